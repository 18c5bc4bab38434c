/*
 * Runs an animator's pass and the calls that steer it. Parameter calls, state queries, Play and
 * Advance go through Ensure, which compares `controller` with `boundPath` and binds again when
 * they differ, so a path written straight into the field takes effect at the next use. Advance
 * moves the Playback records, gathers events into `pendingEvents`, tests transitions, writes the
 * pose and fires the events last. A `current.state` below 0 means there is nothing to play. Bind,
 * ResetState and Play raise `playSerial`, which tells FireEvents that the state it was working for
 * has been replaced.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationEvent.h"
#include "engine/anim/AnimationWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/Reflect.h"

namespace engine {

namespace {
// A pass whose frame jumps over more cycles than this (a tiny clip after a long stall)
// fires the events of the last cycles only; nobody can tell the difference.
constexpr double MAX_EVENT_CYCLES = 256.0;
}  // namespace

// ---------------------------------------------------------------------------------------
// Binding
// ---------------------------------------------------------------------------------------

void Animator::SetController(std::string path) {
    controller = std::move(path);
    // Binds now rather than at the next use. Setting the path already recorded in `boundPath`
    // changes nothing: the playing state goes on, and a path that failed to load is not tried
    // again until another one has been set in between.
    Ensure();
}

void Animator::SetController(std::shared_ptr<const AnimatorController> loaded) {
    // Both strings are emptied together so that Ensure finds them equal and leaves the given
    // controller bound. With only one cleared, the next call would load the old path or bind null.
    controller.clear();
    boundPath.clear();
    Bind(std::move(loaded));
}

const AnimatorController* Animator::runtimeAnimatorController() {
    Ensure();
    return bound.get();
}

bool Animator::Ensure() {
    // An unchanged path costs one string compare. The answer comes from `bound` and not from the
    // path, because a controller set by code has an empty path and still counts.
    if (controller == boundPath) return bound != nullptr;
    boundPath = controller;
    if (controller.empty()) {
        Bind(nullptr);
        return false;
    }
    Runtime* runtime = Runtime::Find();
    // `world` is null until the first enable; looking the service up through the runtime lets game
    // code set parameters or call Play before that.
    AnimationWorld* service = world     ? world
                              : runtime ? &runtime->GetOrAddSubsystem<AnimationWorld>()
                                        : nullptr;
    if (!service) return false;
    auto loaded = service->LoadController(controller);
    if (!loaded) {
        // Logged once: boundPath now holds the failed path, so the next call returns early.
        Log::Error(loaded.ErrorText());
        Bind(nullptr);
        return false;
    }
    Bind(std::move(loaded).Value());
    return true;
}

// Drops everything indexed by the old controller's states, parameters and paths, since those
// indices mean nothing in the new one. For null, or a controller without states, it stops after
// clearing and `current.state` stays -1, which Play and Advance test before they touch a state.
void Animator::Bind(std::shared_ptr<const AnimatorController> loaded) {
    bound = std::move(loaded);
    ++playSerial;
    transitioning = false;
    current = next = Playback{};
    values.clear();
    targets.clear();
    ownTarget = -1;
    if (!bound || bound->states().empty()) return;
    ResetState();
    const std::size_t count = bound->targetPaths().size();
    // One entry per target path, the same size as `targets`, so a single index serves all three in
    // ApplyPose. The path list is fixed while a controller is bound, so Rebind has no need to
    // resize these.
    sourcePose.assign(count, PoseSample{});
    destinationPose.assign(count, PoseSample{});
    Rebind();
}

void Animator::Rebind() {
    if (!bound) return;
    const auto& paths = bound->targetPaths();
    targets.assign(paths.size(), Ref<Transform>());
    ownTarget = -1;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // An empty path stands for the animator's own object; its index is remembered for the
        // ordering of active flags in ApplyPose.
        if (paths[i].empty()) {
            targets[i] = &transform();
            ownTarget = static_cast<int>(i);
            continue;
        }
        // A path without an object leaves a null target, which ApplyPose skips while the others go
        // on animating.
        targets[i] = transform().Find(paths[i]);
        if (!targets[i])
            WarnOnce("Animator on \"" + GetName() + "\": no object at path \"" + paths[i] + "\"");
    }
}

// Returns parameters and playback to their defaults but leaves targets and pose buffers alone, so
// it also serves OnDisable without a new lookup of the objects.
void Animator::ResetState() {
    if (!bound || bound->states().empty()) return;
    const auto& params = bound->parameters();
    values.assign(params.size(), Slot{});
    for (std::size_t i = 0; i < params.size(); ++i) {
        values[i].number = params[i].defaultFloat;
        values[i].integer = params[i].defaultInt;
        // Only a bool takes its default flag; a trigger starts cleared.
        values[i].flag = params[i].type == AnimatorParameterType::BOOL && params[i].defaultBool;
    }
    current = Playback{bound->defaultState(), 0.0};
    next = Playback{};
    transitioning = false;
    ++playSerial;
}

void Animator::OnEnable() {
    if (Runtime* runtime = Runtime::Find()) world = &runtime->GetOrAddSubsystem<AnimationWorld>();
    // Joining comes before the bind, so an animator without a usable controller is in the pass
    // too. Its Advance returns early until a path binds.
    if (world) world->Register(*this);
    Ensure();
}

void Animator::OnDisable() {
    if (world) world->Unregister(*this);
    // The reset raises `playSerial`, so if an event handler caused the disable, the events still
    // waiting in that pass are dropped.
    if (!keepAnimatorStateOnDisable) ResetState();
}

// The whole text is the key: one parameter name can warn once as missing and once more as having
// the wrong type. The list survives a change of controller.
void Animator::WarnOnce(std::string text) {
    if (std::find(warned.begin(), warned.end(), text) != warned.end()) return;
    Log::Warning(text);
    warned.push_back(std::move(text));
}

// ---------------------------------------------------------------------------------------
// Parameters
// ---------------------------------------------------------------------------------------

Animator::Slot* Animator::FindSlot(std::string_view name, AnimatorParameterType type, const char* typeWord) {
    // Turns a name into its value slot, binding first if needed. The pointer leads into `values`,
    // which a bind or reset refills, so callers use it at once and must not keep it.
    if (!Ensure()) return nullptr;
    const int index = bound->FindParameter(name);
    if (index < 0) {
        WarnOnce("Animator on \"" + GetName() + "\": no parameter \"" + std::string(name) + "\"");
        return nullptr;
    }
    // Types must match exactly, with no conversion. SetFloat on an int parameter would fill
    // `number`, while Passes reads `integer` for ints and would miss the change.
    if (bound->parameters()[index].type != type) {
        WarnOnce("Animator on \"" + GetName() + "\": parameter \"" + std::string(name) + "\" is not " +
                 typeWord);
        return nullptr;
    }
    return &values[index];
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Slot* s = FindSlot(name, AnimatorParameterType::FLOAT, "a float")) s->number = value;
}
float Animator::GetFloat(std::string_view name) {
    const Slot* s = FindSlot(name, AnimatorParameterType::FLOAT, "a float");
    return s ? s->number : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (Slot* s = FindSlot(name, AnimatorParameterType::INT, "an int")) s->integer = value;
}
int Animator::GetInteger(std::string_view name) {
    const Slot* s = FindSlot(name, AnimatorParameterType::INT, "an int");
    return s ? s->integer : 0;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (Slot* s = FindSlot(name, AnimatorParameterType::BOOL, "a bool")) s->flag = value;
}
bool Animator::GetBool(std::string_view name) {
    const Slot* s = FindSlot(name, AnimatorParameterType::BOOL, "a bool");
    return s && s->flag;
}
void Animator::SetTrigger(std::string_view name) {
    if (Slot* s = FindSlot(name, AnimatorParameterType::TRIGGER, "a trigger")) s->flag = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (Slot* s = FindSlot(name, AnimatorParameterType::TRIGGER, "a trigger")) s->flag = false;
}
bool Animator::HasParameter(std::string_view name) {
    // Asks the controller directly, because FindSlot would log a warning for an unknown name.
    return Ensure() && bound->FindParameter(name) >= 0;
}

// ---------------------------------------------------------------------------------------
// States
// ---------------------------------------------------------------------------------------

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (!Ensure() || current.state < 0) return;
    if (layer != 0 && layer != -1) {
        WarnOnce("Animator on \"" + GetName() + "\": no layer " + std::to_string(layer));
        return;
    }
    const int state = bound->FindState(stateName);
    if (state < 0) {
        WarnOnce("Animator on \"" + GetName() + "\": no state \"" + std::string(stateName) + "\"");
        return;
    }
    // Playback time is in clip seconds: a normalizedTime of 0.5 in a 2 second clip starts at 1.0.
    // Naming the state that is already playing restarts it.
    current = Playback{state, static_cast<double>(normalizedTime) * bound->ClipLength(state)};
    next = Playback{};
    transitioning = false;
    ++playSerial;
}

// Not wrapped into 0 to 1: 5 seconds into a 2 second clip gives 2.5, halfway through the third
// cycle. Passes needs the whole cycles to detect exit times.
double Animator::Normalized(const Playback& playback) const {
    return playback.time / bound->ClipLength(playback.state);
}

// Seconds that one cycle takes at the state's own speed, leaving out the animator's `speed`: a 3
// second clip at speed -2 takes 1.5. A state at speed 0 would divide by zero, so it reports the
// clip's length.
double Animator::CycleSeconds(int state) const {
    const double rate = std::abs(bound->states()[state].speed);
    const double length = bound->ClipLength(state);
    return rate > 0.0 ? length / rate : length;
}

AnimatorStateInfo Animator::Info(const Playback& playback) const {
    AnimatorStateInfo info;
    if (!bound || playback.state < 0) return info;
    const AnimatorState& state = bound->states()[playback.state];
    info.name = state.name;
    info.normalizedTime = static_cast<float>(Normalized(playback));
    info.length = static_cast<float>(CycleSeconds(playback.state));
    info.speed = state.speed;
    info.speedMultiplier = speed;
    info.loop = state.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) {
    if (!Ensure() || (layer != 0 && layer != -1)) return {};
    return Info(current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) {
    if (!Ensure() || (layer != 0 && layer != -1) || !transitioning) return {};
    return Info(next);
}

bool Animator::IsInTransition(int layer) {
    return Ensure() && (layer == 0 || layer == -1) && transitioning;
}

// ---------------------------------------------------------------------------------------
// The pass
// ---------------------------------------------------------------------------------------

void Animator::Advance(float deltaTime) {
    // A `speed` of 0 does not stop the pass here: time stands still, yet conditions are still
    // tested and the pose is still written.
    if (deltaTime <= 0.0f || !Ensure() || current.state < 0) return;
    // Events point into clips of this controller: keep it alive even if an event swaps it.
    const std::shared_ptr<const AnimatorController> keep = bound;
    // Read after Ensure, which may itself bind and raise it, and before the pose and events, which
    // can run game code.
    const unsigned serial = playSerial;
    const double step = static_cast<double>(deltaTime) * speed;
    pendingEvents.clear();

    if (transitioning) {
        AdvancePlayback(current, step);
        AdvancePlayback(next, step);
        // The absolute value lets a crossfade finish even when a negative `speed` makes the step
        // negative.
        transitionElapsed += std::abs(step);
        // The destination becomes current before the pose is written, so this pass already shows
        // it alone. It has been advancing all along and loses no time at the handover. Its own
        // transitions are first tested in the next pass.
        if (transitionElapsed >= transitionLength) {
            current = next;
            next = Playback{};
            transitioning = false;
        }
    } else {
        // Taken before the step, because a looping exit time is found by what the step crossed and
        // not by where it ended.
        const double before = Normalized(current);
        AdvancePlayback(current, step);
        TryTransitions(before, Normalized(current));
    }

    // Writing the pose before firing lets handlers see the objects already moved. If the pose
    // switches off the animator's own object, FireEvents notices and drops the events.
    ApplyPose();
    FireEvents(serial);
}

void Animator::AdvancePlayback(Playback& playback, double step) {
    const double from = playback.time;
    // When `speed` and the state's speed have opposite signs, time runs backward and no events are
    // collected.
    playback.time += step * bound->states()[playback.state].speed;
    if (playback.time > from) CollectEvents(playback, from, playback.time);
}

// Events fire on the half-open span [from, to): consecutive passes cover each instant once.
void Animator::CollectEvents(const Playback& playback, double from, double to) {
    const AnimatorState& state = bound->states()[playback.state];
    if (state.clip < 0) return;
    const AnimationClip& clip = *bound->clips()[state.clip].clip;
    if (clip.events.empty()) return;
    const double span = to - from;
    // Keeps an event inside the span together with how far through the pass it lies. The two
    // states of a crossfade run on separate clocks, and this fraction puts their events into one
    // order.
    const auto add = [&](double at, const AnimationEvent& event) {
        if (at >= from && at < to) pendingEvents.push_back({(at - from) / span, &event});
    };
    if (!state.loop) {
        // The time of a state that does not loop runs on past the clip's end, so an event exactly
        // at the end is caught by the pass that goes beyond it.
        for (const AnimationEvent& event : clip.events) add(event.time, event);
        return;
    }
    const double length = clip.length;
    // Cycle c places an event at c * length + time; an event at the very end of a cycle
    // belongs to cycle c - 1, hence the start one cycle back (never before the first).
    double first = std::max(0.0, std::floor(from / length) - 1.0);
    // For a 1 second clip going from 0.75 to 2.25, cycles 0 to 2 are scanned. An event at 0.25 is
    // offered at 0.25, 1.25 and 2.25; only 1.25 lies in the span, and 2.25 is left for the next
    // pass. With a jump from 0 to 1000 cycles, the cap makes the scan start at 744.
    const double last = std::floor(to / length);
    first = std::max(first, last - MAX_EVENT_CYCLES);
    for (double c = first; c <= last; c += 1.0)
        for (const AnimationEvent& event : clip.events) add(c * length + event.time, event);
}

bool Animator::Passes(const AnimatorTransition& transition, double fromNormalized,
                      double toNormalized) const {
    // A looping state with an exit time below 1 must cross that point in this step, once per
    // cycle. With exit 0.75, going from 0.5 to 1.0 compares floor(0.25) = 0 with floor(-0.25) = -1
    // and passes; going from 0.8 to 1.5 gives 0 and 0 and waits for 1.75. Otherwise it is enough
    // to be at or beyond the exit time, which then stays true.
    if (transition.hasExitTime) {
        const double exit = transition.exitTime;
        const bool loop = bound->states()[current.state].loop;
        const bool reached = loop && exit < 1.0
                                 ? std::floor(toNormalized - exit) > std::floor(fromNormalized - exit)
                                 : toNormalized >= exit;
        if (!reached) return false;
    }
    // All conditions must hold; an empty list passes on the exit time alone.
    for (const AnimatorCondition& condition : transition.conditions) {
        const Slot& v = values[condition.parameter];
        const bool isInt = bound->parameters()[condition.parameter].type == AnimatorParameterType::INT;
        // A double holds any int or float value exactly, so EQUALS and NOT_EQUAL compare without
        // added rounding.
        const double number = isInt ? static_cast<double>(v.integer) : static_cast<double>(v.number);
        const double threshold = condition.threshold;
        bool pass = false;
        switch (condition.mode) {
            case AnimatorConditionMode::IF:
                pass = v.flag;
                break;
            case AnimatorConditionMode::IF_NOT:
                pass = !v.flag;
                break;
            case AnimatorConditionMode::GREATER:
                pass = number > threshold;
                break;
            case AnimatorConditionMode::LESS:
                pass = number < threshold;
                break;
            case AnimatorConditionMode::EQUALS:
                pass = number == threshold;
                break;
            case AnimatorConditionMode::NOT_EQUAL:
                pass = number != threshold;
                break;
        }
        if (!pass) return false;
    }
    return true;
}

// The first transition that passes wins, so list order is priority. Those that fail leave their
// triggers set for a later pass.
void Animator::TryTransitions(double fromNormalized, double toNormalized) {
    for (const AnimatorTransition& t : bound->anyStateTransitions()) {
        // Without this, an any-state transition on a bool that stays true would keep restarting
        // its own destination.
        if (t.destination == current.state && !t.canTransitionToSelf) continue;
        if (Passes(t, fromNormalized, toNormalized)) return StartTransition(t);
    }
    for (const AnimatorTransition& t : bound->states()[current.state].transitions)
        if (Passes(t, fromNormalized, toNormalized)) return StartTransition(t);
}

void Animator::StartTransition(const AnimatorTransition& transition) {
    // Triggers are used up here and not in Passes, where a later condition could still fail after
    // a trigger had passed.
    for (const AnimatorCondition& condition : transition.conditions)
        if (bound->parameters()[condition.parameter].type == AnimatorParameterType::TRIGGER)
            values[condition.parameter].flag = false;
    // The offset is a fraction of the destination's clip: 0.5 of a 2 second clip starts at 1.0.
    const Playback destination{transition.destination, static_cast<double>(transition.offset) *
                                                           bound->ClipLength(transition.destination)};
    // A duration that is not fixed is a fraction of the source's cycle: 0.25 of a 2 second clip at
    // speed 2, whose cycle is 1 second, gives 0.25 seconds.
    const double length =
        transition.fixedDuration ? transition.duration : transition.duration * CycleSeconds(current.state);
    if (length <= 0.0) {
        // `next` is already empty, as transitions are tested only outside a crossfade.
        // `playSerial` stays as it is, so events just collected from the state being left still
        // fire.
        current = destination;
        transitioning = false;
        return;
    }
    next = destination;
    transitioning = true;
    transitionElapsed = 0.0;
    transitionLength = length;
}

void Animator::SamplePose(const Playback& playback, std::vector<PoseSample>& out) const {
    // Old flags must go first: a state without a clip, or a target without a track, leaves its
    // entry untouched below, and ApplyPose would write a stale value.
    for (PoseSample& s : out) s.hasPosition = s.hasRotation = s.hasScale = s.hasActive = false;
    const AnimatorState& state = bound->states()[playback.state];
    if (state.clip < 0) return;
    const AnimatorController::ClipBinding& binding = bound->clips()[state.clip];
    const double length = binding.clip->length;
    double t = playback.time;
    if (state.loop) {
        // fmod keeps the sign of the time, so backward play needs the shift: -0.5 in a 2 second
        // clip becomes 1.5.
        t = std::fmod(t, length);
        if (t < 0.0) t += length;
    } else {
        t = std::clamp(t, 0.0, length);
    }
    const float time = static_cast<float>(t);
    for (std::size_t i = 0; i < binding.clip->tracks.size(); ++i) {
        const AnimationTrack& track = binding.clip->tracks[i];
        // `trackTargets` runs parallel to the clip's tracks and gives each one its entry in the
        // controller's shared path list.
        PoseSample& s = out[binding.trackTargets[i]];
        if ((s.hasPosition = !track.position.empty())) s.position = SampleLinear(track.position, time);
        if ((s.hasRotation = track.HasRotation())) s.rotation = track.SampleRotation(time);
        if ((s.hasScale = !track.scale.empty())) s.scale = SampleLinear(track.scale, time);
        if ((s.hasActive = !track.active.empty())) s.active = SampleStep(track.active, time);
    }
}

namespace {
// Blends one property of a crossfade; a side that does not animate it stands at `present`.
template <class T, class Mix>
bool Blend(bool hasA, const T& a, bool hasB, const T& b, float w, const T& present, Mix mix, T& out) {
    if (!hasA && !hasB) return false;
    out = mix(hasA ? a : present, hasB ? b : present, w);
    return true;
}
}  // namespace

void Animator::ApplyPose() {
    SamplePose(current, sourcePose);
    // The weight is 0 in the pass that starts a crossfade, so the source still shows in full.
    const float w =
        transitioning ? static_cast<float>(std::clamp(transitionElapsed / transitionLength, 0.0, 1.0)) : 0.0f;
    if (transitioning) SamplePose(next, destinationPose);
    const auto lerp = [](const Vector3& a, const Vector3& b, float u) { return a + (b - a) * u; };
    const auto slerp = [](const Quaternion& a, const Quaternion& b, float u) { return glm::slerp(a, b, u); };

    for (std::size_t k = 0; k < targets.size(); ++k) {
        Transform* tf = targets[k].Get();
        if (!tf) continue;
        const PoseSample& a = sourcePose[k];
        const PoseSample& b = destinationPose[k];
        Vector3 v;
        Quaternion q;
        // Outside a crossfade `destinationPose` still holds flags from an earlier one, so it
        // counts only while one runs.
        const bool hasB = transitioning;
        // With 4 on the source side, 8 on the destination side and a weight of 0.25, the result is
        // 5. Values equal to the present one are not written, which spares the setter call.
        if (Blend(a.hasPosition, a.position, hasB && b.hasPosition, b.position, w, tf->localPosition(), lerp,
                  v) &&
            v != tf->localPosition())
            tf->SetLocalPosition(v);
        if (Blend(a.hasRotation, a.rotation, hasB && b.hasRotation, b.rotation, w, tf->localRotation(), slerp,
                  q) &&
            q != tf->localRotation())
            tf->SetLocalRotation(q);
        if (Blend(a.hasScale, a.scale, hasB && b.hasScale, b.scale, w, tf->localScale(), lerp, v) &&
            v != tf->localScale())
            tf->SetLocalScale(v);
    }

    // Active flags last, and the animator's own object after every other: switching it off
    // disables this animator.
    const auto applyActive = [&](std::size_t k) {
        Transform* tf = targets[k].Get();
        if (!tf) return;
        // The first half of a crossfade belongs to the source, the second to the destination.
        const PoseSample& s = transitioning && w >= 0.5f ? destinationPose[k] : sourcePose[k];
        if (!s.hasActive) return;
        const bool value = s.active;
        if (tf->gameObject().activeSelf() != value) tf->gameObject().SetActive(value);
    };
    for (std::size_t k = 0; k < targets.size(); ++k)
        if (static_cast<int>(k) != ownTarget) applyActive(k);
    if (ownTarget >= 0) applyActive(static_cast<std::size_t>(ownTarget));
}

void Animator::FireEvents(unsigned serial) {
    if (pendingEvents.empty()) return;
    // The sort is stable, so events at the same fraction keep the order they were collected in,
    // the source's before the destination's.
    std::stable_sort(pendingEvents.begin(), pendingEvents.end(),
                     [](const PendingEvent& a, const PendingEvent& b) { return a.order < b.order; });
    for (const PendingEvent& pending : pendingEvents) {
        // Tested before each event, since the previous handler may have changed the animator. The
        // enabled test is needed as well: with keepAnimatorStateOnDisable a disable does not raise
        // `playSerial`.
        if (playSerial != serial || !IsActiveAndEnabled()) break;
        const AnimationEvent& event = *pending.event;
        if (AnimationWorld::DispatchEvent(*this, event) == 0)
            WarnOnce("Animator on \"" + GetName() + "\": animation event \"" + event.function +
                     "\" has no receiver");
    }
    pendingEvents.clear();
}

}  // namespace engine

HORDA_REFLECT_COMPONENT(engine::Animator, "Animator", engine::Component) {
    type.Field("controller", &engine::Animator::controller);
    type.Field("speed", &engine::Animator::speed);
    type.Field("applyRootMotion", &engine::Animator::applyRootMotion);
    type.Field("keepAnimatorStateOnDisable", &engine::Animator::keepAnimatorStateOnDisable);
    type.Method("SetTrigger", &engine::Animator::SetTrigger);
    type.Method("ResetTrigger", &engine::Animator::ResetTrigger);
    // Play is overloaded, so the cast picks the version that takes only a name.
    type.Method("Play", static_cast<void (engine::Animator::*)(std::string_view)>(&engine::Animator::Play));
}
