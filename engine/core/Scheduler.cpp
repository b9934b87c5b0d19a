/*
 * Runs delayed operations and step-by-step sequences as Advance is called with the game time.
 * Advance first takes the due operations out of their list and runs them, then carries on the
 * waiting sequences, then erases the ended ones. Callbacks may call back into the scheduler and
 * grow its vectors, so a sequence is looked up by id again after each step, and cancelling or
 * stopping only sets a flag; the entry is erased in a later pass.
 */
#include "Scheduler.h"

#include <algorithm>

#include "Time.h"

namespace engine {
namespace {

// Game time is a sum of float frame times; this tolerance makes a wait of 3.5 s at 60 frames per
// second end on frame 210 rather than 211.
constexpr double kTimeTolerance = 1e-5;

}  // namespace

Sequence& Sequence::Do(std::function<void()> action) {
    Step step;
    step.kind = Step::Kind::Action;
    step.action = std::move(action);
    steps_.push_back(std::move(step));
    return *this;
}

Sequence& Sequence::Wait(float seconds) {
    Step step;
    step.kind = Step::Kind::WaitSeconds;
    step.seconds = seconds;
    steps_.push_back(std::move(step));
    return *this;
}

Sequence& Sequence::WaitUntil(std::function<bool()> condition) {
    Step step;
    step.kind = Step::Kind::WaitCondition;
    step.condition = std::move(condition);
    steps_.push_back(std::move(step));
    return *this;
}

Sequence& Sequence::WaitFrames(int frames) {
    Step step;
    step.kind = Step::Kind::WaitFrames;
    step.frames = frames;
    steps_.push_back(std::move(step));
    return *this;
}

void Scheduler::Schedule(Component* owner, const std::string& name, float delaySeconds,
                         std::function<void()> operation) {
    // Counted from the game time of the frame now running, not from the last Advance.
    scheduled_.push_back({owner, name, Time::Now() + delaySeconds, std::move(operation)});
}

bool Scheduler::IsScheduled(const Component* owner, const std::string& name) const {
    return std::any_of(scheduled_.begin(), scheduled_.end(), [&](const Scheduled& s) {
        return !s.cancelled && s.owner == owner && s.name == name;
    });
}

void Scheduler::Cancel(const Component* owner, const std::string& name) {
    for (Scheduled& s : scheduled_) {
        if (s.owner == owner && s.name == name)
            s.cancelled = true;
    }
}

int Scheduler::StartSequence(Component* owner, Sequence sequence, double now) {
    Running running{nextSequenceId_++, owner, std::move(sequence)};
    const int id = running.id;
    sequences_.push_back(std::move(running));
    // The leading actions may start further sequences, which moves the vector: look it up again.
    RunUntilWait(sequences_.back(), now);
    return id;
}

bool Scheduler::IsRunning(int sequenceId) const {
    return std::any_of(sequences_.begin(), sequences_.end(),
                       [&](const Running& r) { return r.id == sequenceId && !r.stopped; });
}

// Only marks the sequence: the call may come from its own action, and RunUntilWait reads the flag
// once that action returns.
void Scheduler::StopSequence(int sequenceId) {
    for (Running& r : sequences_) {
        if (r.id == sequenceId)
            r.stopped = true;
    }
}

void Scheduler::StopSequences(const Component* owner) {
    for (Running& r : sequences_) {
        if (r.owner == owner)
            r.stopped = true;
    }
}

void Scheduler::RunUntilWait(Running& startRunning, double now) {
    const int id = startRunning.id;
    auto find = [this, id]() -> Running* {
        for (Running& r : sequences_) {
            if (r.id == id)
                return &r;
        }
        return nullptr;
    };
    for (Running* r = find(); r && !r->stopped && r->step < r->sequence.steps_.size(); r = find()) {
        Sequence::Step& step = r->sequence.steps_[r->step];
        if (step.kind == Sequence::Step::Kind::Action) {
            // Moved on before the action runs, since r may point at a moved or erased entry
            // afterwards. The loop then finds the sequence again by id, and ends if Clear has
            // removed it.
            ++r->step;
            auto action = step.action;  // the action may start sequences and move `step`
            action();
            continue;
        }
        if (!r->waiting) {
            r->waiting = true;
            // Counted from the time the step is reached, not from when the wait before it fell
            // due: with two waits of 1 s begun at 0 and a frame at 1.01, the second falls due at
            // 2.01.
            r->waitUntil = now + step.seconds;
            r->framesLeft = step.frames;
            return;  // a wait begins: conditions and frames are first checked on the next frame
        }
        bool done = false;
        switch (step.kind) {
            case Sequence::Step::Kind::WaitSeconds:
                done = now + kTimeTolerance >= r->waitUntil;
                break;
            case Sequence::Step::Kind::WaitCondition:
                done = step.condition();
                break;
            case Sequence::Step::Kind::WaitFrames:
                // A count of 3 goes 2, 1, 0 and ends on the third check; counts of 1 and 0 both
                // end on the first.
                done = --r->framesLeft <= 0;
                break;
            case Sequence::Step::Kind::Action:
                break;
        }
        if (!done)
            return;
        r->waiting = false;
        ++r->step;
    }
}

void Scheduler::Advance(double now) {
    // Operations in the order they fall due; ones scheduled while running wait for the next frame.
    std::vector<size_t> due;
    const size_t scheduledCount = scheduled_.size();
    for (size_t i = 0; i < scheduledCount; ++i) {
        if (!scheduled_[i].cancelled && now + kTimeTolerance >= scheduled_[i].dueTime)
            due.push_back(i);
    }
    // Equal due times keep the order they were scheduled in: A at 2.0, B at 1.5 and C at 2.0 run
    // as B, A, C.
    std::stable_sort(due.begin(), due.end(),
                     [this](size_t a, size_t b) { return scheduled_[a].dueTime < scheduled_[b].dueTime; });
    std::vector<std::function<void()>> toRun;
    for (size_t i : due) {
        // Here the flag marks the entry as taken. With the operations moved out and their entries
        // erased before the first one runs, an operation can schedule itself again under its own
        // name.
        scheduled_[i].cancelled = true;
        toRun.push_back(std::move(scheduled_[i].operation));
    }
    scheduled_.erase(
        std::remove_if(scheduled_.begin(), scheduled_.end(), [](const Scheduled& s) { return s.cancelled; }),
        scheduled_.end());
    for (auto& operation : toRun)
        operation();

    // Listed after the operations have run, so a sequence started by one of them is included,
    // while one started by an action in the loop below is first checked in the next Advance.
    std::vector<int> ids;
    for (const Running& r : sequences_)
        ids.push_back(r.id);
    for (int id : ids) {
        for (Running& r : sequences_) {
            if (r.id == id) {
                if (r.waiting && !r.stopped)
                    RunUntilWait(r, now);
                // The inner loop must end here: RunUntilWait may have grown sequences_ and left
                // the loop's iterators invalid.
                break;
            }
        }
    }
    sequences_.erase(
        std::remove_if(sequences_.begin(), sequences_.end(),
                       [](const Running& r) { return r.stopped || r.step >= r.sequence.steps_.size(); }),
        sequences_.end());
}

void Scheduler::Forget(const Component* owner) {
    for (Scheduled& s : scheduled_) {
        if (s.owner == owner)
            s.cancelled = true;
    }
    StopSequences(owner);
}

// Empties both lists at once instead of marking entries. The id counter is not reset, so an old id
// does not match a sequence started later.
void Scheduler::Clear() {
    scheduled_.clear();
    sequences_.clear();
}

}  // namespace engine
