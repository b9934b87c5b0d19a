#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Motion.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {

class PresentationSystem;
class SceneObject;

// Plays simple built-in motions on its object: spin, bob, scale pop, fade and move, enough for a
// coin's take animation and a car's stop/run. Named states ("00_Stop", "01_Run") play their motions
// for as long as they are on; named triggers (SetTrigger("Take")) play theirs once, and may then
// hide or remove the object. Spins, bobs and moves add to whatever else moves the object, so a
// script may drive it at the same time. Runs in game time after the frame's moves.
//
// Template fields:
//   "States": {"01_Run": [motion, ...], "00_Stop": []}, "On": ["01_Run"] (the states on at start),
//   "Triggers": {"Take": {"motions": [motion, ...], "after": "none" | "hide" | "remove"}}.
//   A motion: {"motion": "spin" | "bob" | "pop" | "fade" | "move", "target" (child path), "axis",
//   "speed" (spin, deg/s), "height", "period" (bob), "peak", "to" (pop scale; fade opacity),
//   "by" (move offset), "duration", "delay"}.
// A trigger that hides or removes its object first puts back the scale, opacity and place its
// motions changed, so a pooled coin comes back as it was.
//
// In a run that promised to draw nothing (PresentationSystem::PromiseNoDrawing), the steps of a
// target that holds only looks (models, particles, animators) and that nothing else reads or moves
// (nothing above reads the placements below it, no other animator or script moves it, no other
// motion here moves the same part of it) wait instead of being made. They are made, in their order,
// as soon as that may change (anything made, attached or moved under another parent, another mover
// at work) and before anything is put back or a trigger's end is left standing; the placements then
// are the very ones made frame by frame.
class MotionAnimator : public Component {
public:
    void ReadFields(FieldReader& fields) override;
    void OnLateFrame() override;
    void OnDisabled() override;
    // It reads only the local placements of its targets.
    bool UsesPlacementOnlyToDraw() const override { return true; }

    // Turns a named state on or off; Play turns it on and every other state off.
    void SetState(const std::string& name, bool on);
    void Play(const std::string& name);
    bool IsStateOn(const std::string& name) const { return on_.count(name) > 0; }
    // Starts a trigger's motions from the beginning.
    void SetTrigger(const std::string& name);
    bool IsPlaying(const std::string& trigger) const;
    bool HasState(const std::string& name) const { return states_.count(name) > 0; }
    bool HasTrigger(const std::string& name) const { return triggers_.count(name) > 0; }
    // True when one of its states' or triggers' motions moves `object`.
    bool MayMove(const SceneObject& object) const;

    // Advances every running motion by `seconds` (OnLateFrame does this with the frame's time).
    void Advance(float seconds);

    static bool ParseMotion(const nlohmann::json& data, const std::string& context, Motion* motion);

private:
    struct Clip {
        std::vector<Motion> motions;
        std::string after = "none";
        float length = 0.0f;
    };
    // A motion running on one target, with what it must put back.
    struct Track {
        const Motion* motion = nullptr;
        ObjectRef target;
        float time = 0.0f;
        float applied = 0.0f;  // the eased progress already added (moves)
        Vec3 baseScale{1.0f};
        Vec3 movedBy{0.0f};
        std::unordered_map<const Component*, float> baseAlpha;
        // Sines and cosines asked for again: at a steady frame rate a spin's step is one of two
        // angles (the clock's rounding) and a bob's step starts where the last one ended.
        struct Turn {
            uint32_t degreesBits = 0;
            bool known = false;
            Quat turn{1.0f, 0.0f, 0.0f, 0.0f};
        };
        Turn turns[2];
        int nextTurn = 0;
        uint32_t bobEndBits = 0;
        bool bobEndKnown = false;
        Vec3 bobEndOffset{0.0f};
        // In a run that draws nothing, the steps of a track whose target nothing else reads wait
        // here in order (seconds, and how many frames of them), to be made only if that changes.
        std::vector<std::pair<float, int>> waiting;
        bool continuous = false;
        bool unread = false;
        uint64_t checkedVersion = ~uint64_t{0};
        // The target's own placement stamp while steps wait: another mover changing it means the
        // track waits no more (the moves must go in the order they were made).
        uint64_t waitingStamp = 0;
        bool movedByOthers = false;
        // Off once another track of this animator moves the same part of the same target: their
        // steps must go in turn.
        bool mayWait = true;
    };
    struct Running {
        std::string name;
        const Clip* clip = nullptr;
        float time = 0.0f;
        std::vector<Track> tracks;
    };

    bool ParseClip(const nlohmann::json& data, const std::string& context, Clip* clip);
    std::vector<Track> StartTracks(const Clip& clip);
    // One step of a track, made now or, where nothing would read its target, kept waiting.
    // True when the step was left waiting.
    bool Step(Track& track, float seconds, bool continuous);
    static void NoteWaiting(Track& track, float seconds);
    // While every state track waits, no trigger runs and nothing has changed (the scene's structure,
    // the states, the targets' own placements), a frame only notes its step for each of them.
    bool NoteWhileResting(float seconds);
    void Rest();
    void Apply(Track& track, float seconds, bool continuous);
    // Makes the steps kept waiting, in order.
    void CatchUp(Track& track);
    // True in a run that draws nothing while no rule of the game can read the target's placement
    // (only its looks hang below it, and nothing above reads placements below it).
    bool PlacementUnread(Track& track, const SceneObject& target);
    bool NothingReadsPlacement(const SceneObject& target, uint64_t version);
    // Tracks of this animator that move the same part of the same target wait no more.
    void SettleSharedTargets();
    // The turn of a spin's step of `degrees` about its axis, as glm::angleAxis gives it.
    static Quat SpinTurn(Track& track, float degrees);
    // A bob's offset from its rest at time `t` of its motion.
    static Vec3 BobOffset(const Motion& m, float t);
    void Restore(Track& track);
    void SetOpacity(Track& track, float opacity);
    void ComplainOnce(const std::string& what, const std::string& name);

    std::map<std::string, Clip> states_;
    std::map<std::string, Clip> triggers_;
    std::set<std::string> on_;
    std::map<std::string, std::vector<Track>> stateTracks_;
    std::vector<Running> running_;
    std::set<std::string> complained_;
    const PresentationSystem* presentation_ = nullptr;  // the runtime's, once there is one
    // Whether nothing above this animator's object reads placements or animates, as last seen.
    uint64_t aboveVersion_ = ~uint64_t{0};
    bool aboveHoldsNone_ = false;
    // The state tracks and their targets while they rest (see NoteWhileResting).
    std::vector<std::pair<Track*, const SceneObject*>> resting_;
    uint64_t restingVersion_ = 0;
};

}  // namespace engine
