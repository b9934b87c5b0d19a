#pragma once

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
class MotionAnimator : public Component {
public:
    void ReadFields(FieldReader& fields) override;
    void OnLateFrame() override;
    void OnDisabled() override;

    // Turns a named state on or off; Play turns it on and every other state off.
    void SetState(const std::string& name, bool on);
    void Play(const std::string& name);
    bool IsStateOn(const std::string& name) const { return on_.count(name) > 0; }
    // Starts a trigger's motions from the beginning.
    void SetTrigger(const std::string& name);
    bool IsPlaying(const std::string& trigger) const;
    bool HasState(const std::string& name) const { return states_.count(name) > 0; }
    bool HasTrigger(const std::string& name) const { return triggers_.count(name) > 0; }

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
    };
    struct Running {
        std::string name;
        const Clip* clip = nullptr;
        float time = 0.0f;
        std::vector<Track> tracks;
    };

    bool ParseClip(const nlohmann::json& data, const std::string& context, Clip* clip);
    std::vector<Track> StartTracks(const Clip& clip);
    void Step(Track& track, float seconds, bool continuous);
    void Restore(Track& track);
    void SetOpacity(Track& track, float opacity);
    void ComplainOnce(const std::string& what, const std::string& name);

    std::map<std::string, Clip> states_;
    std::map<std::string, Clip> triggers_;
    std::set<std::string> on_;
    std::map<std::string, std::vector<Track>> stateTracks_;
    std::vector<Running> running_;
    std::set<std::string> complained_;
};

}  // namespace engine
