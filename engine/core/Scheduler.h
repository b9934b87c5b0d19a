#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Component;

// A timed sequence: actions separated by waits. Waits run in game time, so a time scale of 0
// holds a sequence where it is. The actions before the first wait run as soon as it starts.
class Sequence {
public:
    Sequence& Do(std::function<void()> action);
    Sequence& Wait(float seconds);
    // Checked once per frame, from the frame after the step is reached.
    Sequence& WaitUntil(std::function<bool()> condition);
    Sequence& WaitFrames(int frames = 1);

private:
    friend class Scheduler;
    struct Step {
        enum class Kind { Action, WaitSeconds, WaitCondition, WaitFrames } kind = Kind::Action;
        std::function<void()> action;
        std::function<bool()> condition;
        float seconds = 0;
        int frames = 0;
    };
    std::vector<Step> steps_;
};

// Runs operations scheduled by name after a delay and timed sequences, both in game time and both
// owned by a component: they end with it. Sequences also end when their object is hidden.
class Scheduler {
public:
    void Schedule(Component* owner, const std::string& name, float delaySeconds,
                  std::function<void()> operation);
    bool IsScheduled(const Component* owner, const std::string& name) const;
    void Cancel(const Component* owner, const std::string& name);

    int StartSequence(Component* owner, Sequence sequence, double now);
    bool IsRunning(int sequenceId) const;
    void StopSequence(int sequenceId);
    void StopSequences(const Component* owner);

    // Runs what is due at game time `now`; called once per frame.
    void Advance(double now);
    // Drops everything the component owns.
    void Forget(const Component* owner);
    void Clear();

private:
    struct Scheduled {
        Component* owner;
        std::string name;
        double dueTime;
        std::function<void()> operation;
        bool cancelled = false;
    };
    struct Running {
        int id;
        Component* owner;
        Sequence sequence;
        size_t step = 0;
        double waitUntil = 0;
        int framesLeft = 0;
        bool waiting = false;
        bool stopped = false;
    };

    void RunUntilWait(Running& running, double now);

    std::vector<Scheduled> scheduled_;
    std::vector<Running> sequences_;
    int nextSequenceId_ = 1;
};

}  // namespace engine
