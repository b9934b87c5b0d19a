/*
 * Plays small movements on scene objects: JSON is parsed into clips, a state or trigger that
 * starts turns its clip into tracks, and each late frame carries those tracks forward. States go
 * on until switched off, while triggers end when their clip's length has passed. A step may be
 * noted instead of made while nothing reads the target's placement; noted steps are replayed later
 * in order and with the same frame lengths. Tracks point into the clips and the resting list
 * points into the tracks, so the resting list must be emptied before track lists change.
 */
#include "MotionAnimator.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <nlohmann/json.hpp>

#include "JsonValueReaders.h"
#include "PresentationSystem.h"
#include "ShapeModel.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/ImageWidget.h"
#include "engine/ui/TextWidget.h"

namespace engine {
namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kPopRise = 0.35f;  // share of a pop spent growing to its peak

// Fast at first and slowing to a stop: 0 gives 0, 0.5 gives 0.75 and 1 gives 1.
float EaseOut(float p) {
    return 1.0f - (1.0f - p) * (1.0f - p);
}

// How far the motion is at time t, from 0 to 1. With a delay of 1 and a duration of 2, t = 2 gives
// 0.5.
float Progress(const Motion& m, float t) {
    // No duration means a jump from 0 to 1 at the delay, which also keeps the division below from
    // dividing by zero.
    if (m.duration <= 0.0f)
        return t >= m.delay ? 1.0f : 0.0f;
    return Clamp((t - m.delay) / m.duration, 0.0f, 1.0f);
}

// The scale factor of a one-shot pop at progress p: up to the peak, then down to its end value.
float PopFactor(const Motion& m, float p) {
    // Both branches give the peak at p = 0.35, so the size does not jump there. With a peak of
    // 1.4, p = 0.175 is half the rise: EaseOut(0.5) = 0.75 and the factor is 1.3.
    if (p < kPopRise)
        return 1.0f + (m.peak - 1.0f) * EaseOut(p / kPopRise);
    return m.peak + (m.to - m.peak) * EaseOut((p - kPopRise) / (1.0f - kPopRise));
}

// The float's bits: equal bits, equal results (where == would take -0 for +0).
uint32_t FloatBits(float value) {
    uint32_t bits = 0;
    // Copying the bytes is the defined way to see a float's bits; reading through a cast pointer
    // would break the aliasing rules.
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// A unit axis along the given one. One too short to have a direction becomes straight up, since
// dividing by its length would give useless numbers.
Vec3 SafeAxis(const Vec3& axis) {
    const float length = glm::length(axis);
    return length > 1e-6f ? axis / length : Vec3(0.0f, 1.0f, 0.0f);
}

template <class Visit>
void VisitTree(SceneObject& object, const Visit& visit) {
    // Parents come before their children, and the object itself is visited too.
    visit(object);
    for (const auto& child : object.Children())
        VisitTree(*child, visit);
}

}  // namespace

// Fills `motion` from one JSON entry, or logs why it cannot and returns false. On failure `motion`
// may be partly filled, so the caller must drop it.
bool MotionAnimator::ParseMotion(const nlohmann::json& data, const std::string& context, Motion* motion) {
    if (!data.is_object() || !data.contains("motion") || !data["motion"].is_string()) {
        Log::Error(context + ": a motion needs a \"motion\" name");
        return false;
    }
    const std::string kind = data["motion"].get<std::string>();
    static const std::pair<const char*, Motion::Kind> kKinds[] = {{"spin", Motion::Kind::Spin},
                                                                  {"bob", Motion::Kind::Bob},
                                                                  {"pop", Motion::Kind::Pop},
                                                                  {"fade", Motion::Kind::Fade},
                                                                  {"move", Motion::Kind::Move}};
    bool known = false;
    for (const auto& [name, value] : kKinds) {
        if (kind == name) {
            motion->kind = value;
            known = true;
        }
    }
    if (!known) {
        Log::Error(context + ": unknown motion '" + kind + "' (spin, bob, pop, fade or move)");
        return false;
    }
    // The default end value depends on the kind, so it is set after the kind is known and before
    // the readers run, which leave it alone when "to" is absent.
    motion->to = motion->kind == Motion::Kind::Fade ? 0.0f : 1.0f;
    if (auto target = data.find("target"); target != data.end() && target->is_string())
        motion->target = target->get<std::string>();
    // The chain stops at the first unusable value; one message then covers them all.
    const bool ok = ReadVec3(data, "axis", &motion->axis) && ReadNumber(data, "speed", &motion->speed) &&
                    ReadNumber(data, "height", &motion->height) &&
                    ReadNumber(data, "period", &motion->period) && ReadNumber(data, "peak", &motion->peak) &&
                    ReadNumber(data, "to", &motion->to) && ReadVec3(data, "by", &motion->by) &&
                    ReadNumber(data, "duration", &motion->duration) &&
                    ReadNumber(data, "delay", &motion->delay);
    if (!ok) {
        Log::Error(context + ": a " + kind + " motion has a value of the wrong kind");
        return false;
    }
    // With a unit axis, a bob's height is its true distance and a spin's angle is a true angle.
    // The smallest period keeps the divisions in the bob and the pulse finite, and a negative
    // duration becomes 0, which in a state means without end.
    motion->axis = SafeAxis(motion->axis);
    motion->period = std::max(0.01f, motion->period);
    motion->duration = std::max(0.0f, motion->duration);
    motion->delay = std::max(0.0f, motion->delay);
    return true;
}

// Takes either a bare list of motions or an object with "motions" and an optional "after". A wrong
// "after" is logged and leaves the clip's own value, and a wrong motion is dropped while the rest
// of the list is kept.
bool MotionAnimator::ParseClip(const nlohmann::json& data, const std::string& context, Clip* clip) {
    const nlohmann::json* list = &data;
    if (data.is_object()) {
        if (auto after = data.find("after"); after != data.end()) {
            const std::string value = after->is_string() ? after->get<std::string>() : "";
            if (value != "none" && value != "hide" && value != "remove") {
                Log::Error(context + ": \"after\" should be none, hide or remove");
            } else {
                clip->after = value;
            }
        }
        auto motions = data.find("motions");
        if (motions == data.end()) {
            Log::Error(context + ": a trigger needs a \"motions\" list");
            return false;
        }
        list = &*motions;
    }
    if (!list->is_array()) {
        Log::Error(context + ": motions should be a list");
        return false;
    }
    for (const nlohmann::json& entry : *list) {
        Motion motion;
        if (ParseMotion(entry, context, &motion)) {
            clip->motions.push_back(motion);
            // The clip lasts until its latest motion ends: a delay of 0.2 with a duration of 0.5
            // beside a plain 0.6 gives 0.7.
            clip->length = std::max(clip->length, motion.End());
        }
    }
    return true;
}

void MotionAnimator::ReadFields(FieldReader& fields) {
    const std::string context = Object() ? Object()->PathName() + " MotionAnimator" : "MotionAnimator";
    for (const auto& [key, target] :
         {std::pair<const char*, std::map<std::string, Clip>*>{"States", &states_},
          std::pair<const char*, std::map<std::string, Clip>*>{"Triggers", &triggers_}}) {
        const nlohmann::json* data = fields.Raw(key);
        if (!data)
            continue;
        if (!data->is_object()) {
            Log::Error(context + ": " + key + " should map names to motions");
            continue;
        }
        for (auto it = data->begin(); it != data->end(); ++it) {
            Clip clip;
            if (ParseClip(it.value(), context + " " + it.key(), &clip))
                (*target)[it.key()] = std::move(clip);
        }
    }
    // Read after the maps above, because SetState looks each name up in `states_`.
    std::vector<std::string> on;
    fields.Read("On", on);
    for (const std::string& name : on)
        SetState(name, true);
}

void MotionAnimator::ComplainOnce(const std::string& what, const std::string& name) {
    // The insert succeeds only for a pair not seen before, so a call repeated every frame logs one
    // line.
    if (complained_.insert(what + name).second) {
        Log::Error((Object() ? Object()->PathName() : std::string("?")) + " MotionAnimator has no " + what +
                   " " + name);
    }
}

// Makes one track for each motion whose target is found; a missing child costs only its own
// motion. Needs an object.
std::vector<MotionAnimator::Track> MotionAnimator::StartTracks(const Clip& clip) {
    std::vector<Track> tracks;
    for (const Motion& motion : clip.motions) {
        SceneObject* target = motion.target.empty() ? Object() : Object()->FindChild(motion.target);
        if (!target) {
            ComplainOnce("child", motion.target);
            continue;
        }
        Track track;
        // Points into the clip's own list, so the track is good only while that list is neither
        // changed nor replaced.
        track.motion = &motion;
        track.target = target;
        // A pop multiplies this size, so an earlier pop on the target must be restored before a
        // new track reads it.
        track.baseScale = target->LocalScale();
        tracks.push_back(std::move(track));
    }
    return tracks;
}

// Switches one state on or off. Switching off puts back what its tracks changed, except turns.
void MotionAnimator::SetState(const std::string& name, bool on) {
    // The resting list holds plain pointers to tracks, which would dangle once the lists below
    // change.
    resting_.clear();
    auto state = states_.find(name);
    if (state == states_.end()) {
        ComplainOnce("state", name);
        return;
    }
    // Asking again for the present setting changes nothing, so a looping state does not start
    // over.
    if (on == IsStateOn(name))
        return;
    if (on) {
        on_.insert(name);
        if (Object()) {
            stateTracks_[name] = StartTracks(state->second);
            SettleSharedTargets();
        }
        return;
    }
    on_.erase(name);
    for (Track& track : stateTracks_[name])
        Restore(track);
    stateTracks_.erase(name);
}

// Makes `name` the only state that is on. If it was on already it carries on without restarting,
// and an unknown name leaves the others as they are.
void MotionAnimator::Play(const std::string& name) {
    if (!HasState(name)) {
        ComplainOnce("state", name);
        return;
    }
    // A copy, because SetState erases from `on_` during the walk.
    const std::set<std::string> others = on_;
    for (const std::string& other : others) {
        if (other != name)
            SetState(other, false);
    }
    SetState(name, true);
}

// Starts a trigger, or starts it over when it is running, so a name has at most one run at a time.
void MotionAnimator::SetTrigger(const std::string& name) {
    resting_.clear();
    auto trigger = triggers_.find(name);
    if (trigger == triggers_.end()) {
        ComplainOnce("trigger", name);
        return;
    }
    for (auto it = running_.begin(); it != running_.end(); ++it) {
        if (it->name == name) {
            // The old run is undone before new tracks are made. Otherwise a pop caught at 1.3
            // times its size would take that as its base, and a fade would take a half-faded look
            // as full.
            for (Track& track : it->tracks)
                Restore(track);
            running_.erase(it);
            break;
        }
    }
    Running run;
    run.name = name;
    run.clip = &trigger->second;
    run.tracks = StartTracks(trigger->second);
    running_.push_back(std::move(run));
    SettleSharedTargets();
}

namespace {

// The part of its target a motion moves: 0 its place, 1 its turn, 2 its size, 3 its looks' opacity.
int MovedPart(Motion::Kind kind) {
    switch (kind) {
        case Motion::Kind::Bob:
        case Motion::Kind::Move:
            return 0;
        case Motion::Kind::Spin:
            return 1;
        case Motion::Kind::Pop:
            return 2;
        case Motion::Kind::Fade:
            return 3;
    }
    return 3;
}

}  // namespace

// Finds tracks that write the same part of the same target and makes them step every frame from
// now on. If one of such a pair waited while the other stepped, their changes would be made in
// another order.
void MotionAnimator::SettleSharedTargets() {
    resting_.clear();
    std::vector<Track*> tracks;
    for (auto& [name, list] : stateTracks_) {
        for (Track& track : list)
            tracks.push_back(&track);
    }
    for (Running& run : running_) {
        for (Track& track : run.tracks)
            tracks.push_back(&track);
    }
    // Each pair is looked at once. Pointers are used so that the flag lands on the stored tracks.
    for (size_t i = 0; i < tracks.size(); ++i) {
        for (size_t j = i + 1; j < tracks.size(); ++j) {
            Track& a = *tracks[i];
            Track& b = *tracks[j];
            // Fades reach the models below their targets: they never wait on one another.
            const bool fades = a.motion->kind == Motion::Kind::Fade && b.motion->kind == Motion::Kind::Fade;
            // A spin and a bob on one object are parts 1 and 0 and may both wait; a bob and a move
            // are both part 0 and may not.
            if ((a.target.Get() != b.target.Get() ||
                 MovedPart(a.motion->kind) != MovedPart(b.motion->kind)) &&
                !fades)
                continue;
            for (Track* track : {&a, &b}) {
                // Owed steps are made before the flag goes down, so none is left behind.
                CatchUp(*track);
                track->mayWait = false;
            }
        }
    }
}

// Whether any clip, playing or not, has a motion aimed at `object`. Looking at all clips keeps the
// answer from changing when a state or trigger starts.
bool MotionAnimator::MayMove(const SceneObject& object) const {
    for (const auto* clips : {&states_, &triggers_}) {
        for (const auto& [name, clip] : *clips) {
            for (const Motion& motion : clip.motions) {
                if ((motion.target.empty() ? Object() : Object()->FindChild(motion.target)) == &object)
                    return true;
            }
        }
    }
    return false;
}

bool MotionAnimator::IsPlaying(const std::string& trigger) const {
    return std::any_of(running_.begin(), running_.end(), [&](const Running& r) { return r.name == trigger; });
}

void MotionAnimator::OnLateFrame() {
    // Looked up again each frame until it is found; without it no step waits.
    if (!presentation_)
        presentation_ = Object()->GetRuntime().FindService<PresentationSystem>();
    Advance(Time::Delta());
}

// Ends running triggers and puts their targets back, but keeps the state tracks with their times.
void MotionAnimator::OnDisabled() {
    resting_.clear();
    // Steps still waiting are made (switched off, nothing here would make them later), unless the
    // object is on its way out of the world.
    const bool leaving = Object()->IsRemovalPending();
    for (auto& [name, tracks] : stateTracks_) {
        for (Track& track : tracks) {
            // Dropping the owed steps first also leaves Restore nothing to replay.
            if (leaving)
                track.waiting.clear();
            else
                CatchUp(track);
        }
    }
    // A trigger cut short by hiding ends here; states carry on when shown again.
    std::vector<Running> running;
    // Taken into a local list, so `running_` is already empty while the targets are written.
    running.swap(running_);
    for (Running& run : running) {
        for (Track& track : run.tracks) {
            if (leaving)
                track.waiting.clear();
            Restore(track);
        }
    }
}

// Moves all tracks on by `seconds`. When all of them rested last time, noting the frame is enough
// and the full walk is skipped.
void MotionAnimator::Advance(float seconds) {
    if (seconds <= 0.0f || NoteWhileResting(seconds))
        return;
    resting_.clear();
    // A running trigger rules out resting, since its time must be counted and its end acted on.
    bool allWaited = running_.empty() && Object();
    for (auto& [name, tracks] : stateTracks_) {
        // Step stands first so that it runs for each track; the other way round, the first track
        // that did not wait would keep the later ones from stepping.
        for (Track& track : tracks)
            allWaited = Step(track, seconds, true) && allWaited;
    }
    if (allWaited)
        Rest();
    std::vector<std::string> afterwards;
    for (size_t i = 0; i < running_.size();) {
        Running& run = running_[i];
        run.time += seconds;
        for (Track& track : run.tracks)
            Step(track, seconds, false);
        // The small margin keeps rounding in the summed frame times from costing one more frame.
        if (run.time + 1e-6f < run.clip->length) {
            ++i;
            continue;
        }
        for (Track& track : run.tracks) {
            // A clip that hides or removes is undone first, so an object shown again has its old
            // place, size and opacity.
            if (run.clip->after != "none")
                Restore(track);
            else
                CatchUp(track);  // the clip's end stays as it left its targets
        }
        afterwards.push_back(run.clip->after);
        // The next run slides into slot i, so i stays. `run` no longer refers to this run after
        // the erase, which is why its "after" was kept first.
        running_.erase(running_.begin() + static_cast<long>(i));
    }
    // Hiding runs our own disabling step, so it waits until the lists are no longer walked.
    for (const std::string& after : afterwards) {
        if (after == "hide") {
            Object()->SetActive(false);
        } else if (after == "remove") {
            Object()->GetRuntime().Remove(Object());
        }
    }
}

// Notes the step and returns true when nobody would see it, or else makes it and returns false. A
// track whose target is gone returns false.
bool MotionAnimator::Step(Track& track, float seconds, bool continuous) {
    const SceneObject* target = track.target.Get();
    if (target && PlacementUnread(track, *target)) {
        track.continuous = continuous;
        // The stamp as of this frame; a different one later shows that something else moved the
        // target while steps were owed.
        track.waitingStamp = target->OwnPlacementStamp();
        NoteWaiting(track, seconds);
        return true;
    }
    // Owed steps come before this one, since moves and turns build on where the last step ended.
    CatchUp(track);
    Apply(track, seconds, continuous);
    return false;
}

// Equal frame lengths in a row share one entry: three frames of 0.016 and one of 0.033 become
// (0.016, 3) and (0.033, 1). Comparing bits makes the replay use exactly the lengths that were
// noted.
void MotionAnimator::NoteWaiting(Track& track, float seconds) {
    if (!track.waiting.empty() && FloatBits(track.waiting.back().first) == FloatBits(seconds))
        ++track.waiting.back().second;
    else
        track.waiting.emplace_back(seconds, 1);
}

// The short way through a frame for an animator at rest. Returns false, with nothing noted, when a
// full step is needed.
bool MotionAnimator::NoteWhileResting(float seconds) {
    if (resting_.empty() || !running_.empty() || !Object() ||
        restingVersion_ != Object()->GetRuntime().StructureVersion())
        return false;
    // All stamps are checked before any frame is noted. Noting as it went and then giving up would
    // count this frame twice, as Advance steps every track afterwards.
    for (const auto& [track, target] : resting_) {
        if (target->OwnPlacementStamp() != track->waitingStamp)
            return false;  // moved by another: the full step sees to it
    }
    for (const auto& [track, target] : resting_)
        NoteWaiting(*track, seconds);
    return true;
}

// Lists the state tracks with their targets and the scene's version, so later frames can be noted
// without asking again who reads each placement.
void MotionAnimator::Rest() {
    resting_.clear();
    for (auto& [name, tracks] : stateTracks_) {
        for (Track& track : tracks)
            resting_.emplace_back(&track, track.target.Get());
    }
    restingVersion_ = Object()->GetRuntime().StructureVersion();
}

void MotionAnimator::CatchUp(Track& track) {
    if (track.waiting.empty())
        return;
    std::vector<std::pair<float, int>> waiting;
    // Emptied before the replay, so a call that comes back here while a step is made finds nothing
    // owed.
    waiting.swap(track.waiting);
    for (const auto& [seconds, frames] : waiting) {
        // Made one frame at a time: three steps of 0.016 round differently from one of 0.048, and
        // the result should match stepping every frame.
        for (int i = 0; i < frames; ++i)
            Apply(track, seconds, track.continuous);
    }
}

// Whether this frame's step may wait.
bool MotionAnimator::PlacementUnread(Track& track, const SceneObject& target) {
    if (!presentation_ || !presentation_->NoDrawingPromised() || track.movedByOthers || !track.mayWait)
        return false;
    if (!track.waiting.empty() && target.OwnPlacementStamp() != track.waitingStamp) {
        // From then on the track steps every frame, so its changes mix with the other mover's in
        // the order they are made.
        track.movedByOthers = true;
        return false;
    }
    // Anything made, attached or moved under another parent anywhere may change the answer.
    const uint64_t version = target.GetRuntime().StructureVersion();
    // The walk through the tree is costly, so its answer is kept until the scene's version
    // changes.
    if (track.checkedVersion != version) {
        track.checkedVersion = version;
        track.unread = NothingReadsPlacement(target, version);
    }
    return track.unread;
}

namespace {

// Whether anything on `object` reads the placements below it or is another animator that may
// move `target`.
bool ReadsOrMoves(const SceneObject& object, const SceneObject& target, const MotionAnimator* self) {
    for (const auto& component : object.Components()) {
        // A reader on the target itself does not count here, as it reads what lies below the
        // target; the target's own components are checked by NothingReadsPlacement.
        if (&object != &target && component->ReadsPlacementsBelow())
            return true;
        const auto* other = dynamic_cast<const MotionAnimator*>(component.get());
        if (other && other != self && other->MayMove(target))
            return true;
    }
    return false;
}

}  // namespace

bool MotionAnimator::NothingReadsPlacement(const SceneObject& target, uint64_t version) {
    // Nothing above reads it, and no other animator moves it (their steps would have to go in
    // turn). Above this animator's object the answer is the same for all its targets unless an
    // animator or a reader sits there, so that walk is made once for each change of the scene.
    const SceneObject* above = Object()->Parent();
    const SceneObject* object = &target;
    // From the target up to and including this animator's object, stopping at that object's
    // parent.
    for (; object && object != above; object = object->Parent()) {
        if (ReadsOrMoves(*object, target, this))
            return false;
    }
    if (object != above)
        return false;  // moved away from under this animator's object
    if (aboveVersion_ != version) {
        aboveVersion_ = version;
        aboveHoldsNone_ = true;
        for (const SceneObject* object = Object()->Parent(); object && aboveHoldsNone_;
             object = object->Parent()) {
            for (const auto& component : object->Components()) {
                if (component->ReadsPlacementsBelow() || dynamic_cast<const MotionAnimator*>(component.get()))
                    aboveHoldsNone_ = false;
            }
        }
    }
    // Something up there reads or animates, so each target has to be checked against it on its
    // own.
    if (!aboveHoldsNone_) {
        for (const SceneObject* object = Object()->Parent(); object; object = object->Parent()) {
            if (ReadsOrMoves(*object, target, this))
                return false;
        }
    }
    bool onlyLooks = true;
    // The cast is needed because VisitTree takes a changeable object; the visitor only reads.
    // Everything on the target and below it moves along, so a single component that uses its place
    // for more than drawing rules out waiting.
    VisitTree(const_cast<SceneObject&>(target), [&onlyLooks](SceneObject& object) {
        for (const auto& component : object.Components())
            onlyLooks = onlyLooks && component->UsesPlacementOnlyToDraw();
    });
    return onlyLooks;
}

// Makes one step of `seconds` on the target. Spins, bobs and moves add a difference to what is
// there, so changes by others are kept; pops and fades set the value from the base they remember.
void MotionAnimator::Apply(Track& track, float seconds, bool continuous) {
    SceneObject* target = track.target.Get();
    if (!target)
        return;
    const Motion& m = *track.motion;
    const float t0 = track.time;
    const float t1 = t0 + seconds;
    track.time = t1;
    const bool forever = continuous && m.duration <= 0.0f;
    const float windowEnd = forever ? 1e30f : m.End();
    // Only the part of the frame inside the motion's window counts. A spin at 360 degrees per
    // second with a delay of 0.5, stepped from 0.4 to 0.6, turns for 0.1 seconds, or 36 degrees.
    const float from = Clamp(t0, m.delay, windowEnd);
    const float to = Clamp(t1, m.delay, windowEnd);
    switch (m.kind) {
        case Motion::Kind::Spin:
            // Multiplied on the right, so the axis is taken in the object's own space.
            if (to > from)
                target->SetLocalRotation(target->LocalRotation() * SpinTurn(track, m.speed * (to - from)));
            break;
        case Motion::Kind::Bob: {
            // This step mostly starts where the last one ended, so that offset is reused and one
            // sine is saved. The bits must match for the result to be the same.
            const Vec3 start = track.bobEndKnown && track.bobEndBits == FloatBits(from) ? track.bobEndOffset
                                                                                        : BobOffset(m, from);
            const Vec3 end = BobOffset(m, to);
            track.bobEndBits = FloatBits(to);
            track.bobEndKnown = true;
            track.bobEndOffset = end;
            const Vec3 delta = end - start;
            target->SetLocalPosition(target->LocalPosition() + delta);
            // The sum of this track's own shifts, which Restore takes away again.
            track.movedBy += delta;
            break;
        }
        case Motion::Kind::Pop: {
            // Before the delay the size is left alone.
            if (t1 < m.delay)
                break;
            float factor = 1.0f;
            if (forever) {
                // An endless pulse from 1 to the peak and back, without using `to`. With a peak of
                // 1.4 and a period of 1 it is 1.2 at 0.25 seconds, 1.4 at 0.5 and 1 again at 1.
                factor =
                    1.0f + (m.peak - 1.0f) * 0.5f * (1.0f - std::cos(kTwoPi * (t1 - m.delay) / m.period));
            } else {
                factor = PopFactor(m, Progress(m, t1));
            }
            target->SetLocalScale(track.baseScale * factor);
            break;
        }
        case Motion::Kind::Fade:
            if (t1 >= m.delay)
                SetOpacity(track, 1.0f + (m.to - 1.0f) * Progress(m, t1));
            break;
        case Motion::Kind::Move: {
            const float eased = EaseOut(Progress(m, t1));
            // `applied` is the share already travelled. At half time the eased share is 0.75; if
            // 0.5 was applied before, this step adds a quarter of `by`.
            const Vec3 delta = m.by * (eased - track.applied);
            track.applied = eased;
            target->SetLocalPosition(target->LocalPosition() + delta);
            track.movedBy += delta;
            break;
        }
    }
}

// The turn for an angle, from the two computed last when one matches. Two are kept so that frame
// lengths that alternate still find theirs.
Quat MotionAnimator::SpinTurn(Track& track, float degrees) {
    const uint32_t bits = FloatBits(degrees);
    for (const Track::Turn& known : track.turns) {
        if (known.known && known.degreesBits == bits)
            return known.turn;
    }
    Track::Turn& slot = track.turns[track.nextTurn];
    // Flips between 0 and 1, so the older turn is the one replaced.
    track.nextTurn = 1 - track.nextTurn;
    slot = Track::Turn{bits, true, glm::angleAxis(glm::radians(degrees), track.motion->axis)};
    return slot.turn;
}

// The offset from the middle at time t: zero at the delay, and the full height along the axis a
// quarter period later.
Vec3 MotionAnimator::BobOffset(const Motion& m, float t) {
    return m.axis * m.height * std::sin(kTwoPi * (t - m.delay) / m.period);
}

// Sets the opacity of all models, images and texts on the target and below it, as a share of each
// one's own.
void MotionAnimator::SetOpacity(Track& track, float opacity) {
    SceneObject* target = track.target.Get();
    if (!target)
        return;
    opacity = Clamp(opacity, 0.0f, 1.0f);
    auto base = [&track](const Component* component, float current) {
        // emplace keeps the first alpha seen for a component. One that began at 0.5 goes to 0.25
        // at opacity 0.5 and to 0.2 at 0.4; working from the current alpha would fade it twice.
        auto [it, added] = track.baseAlpha.emplace(component, current);
        return it->second;
    };
    VisitTree(*target, [&](SceneObject& object) {
        for (ShapeModel* model : object.GetAll<ShapeModel>())
            model->SetAlpha(base(model, model->Alpha()) * opacity);
        for (ImageWidget* image : object.GetAll<ImageWidget>()) {
            Color color = image->GetColor();
            color.a = base(image, color.a) * opacity;
            image->SetColor(color);
        }
        for (TextWidget* text : object.GetAll<TextWidget>()) {
            Color color = text->GetColor();
            color.a = base(text, color.a) * opacity;
            text->SetColor(color);
        }
    });
}

// Undoes what a track did to its target. Its time and `applied` are not reset, so a restored track
// must be dropped, as the callers here do.
void MotionAnimator::Restore(Track& track) {
    // Owed steps are made first, because `movedBy` does not hold them yet.
    CatchUp(track);
    SceneObject* target = track.target.Get();
    if (!target)
        return;
    switch (track.motion->kind) {
        case Motion::Kind::Pop:
            target->SetLocalScale(track.baseScale);
            break;
        case Motion::Kind::Fade:
            // An empty map means the fade never touched anything, so there is nothing to put back.
            if (!track.baseAlpha.empty())
                SetOpacity(track, 1.0f);
            break;
        case Motion::Kind::Bob:
        case Motion::Kind::Move:
            // Takes away only this track's share, so a shift made by something else in the
            // meantime stays.
            target->SetLocalPosition(target->LocalPosition() - track.movedBy);
            track.movedBy = Vec3(0.0f);
            break;
        case Motion::Kind::Spin:
            break;  // a turn has no resting place to go back to
    }
}

}  // namespace engine
