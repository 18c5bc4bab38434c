#pragma once
// Animator: plays an animator controller on its object. Game code drives it through
// named parameters; the controller's transitions pick the state; the animation service
// advances it once per frame (after Update and routines, before LateUpdate), writes the
// pose of the object and its descendants, and fires the clips' animation events.
//
// One pass of an animator, with the frame's scaled delta times `speed`:
//  1. The current state's time advances (during a crossfade, the source's and the
//     destination's both do, and the crossfade's progress).
//  2. Outside a crossfade, the transitions are tested (any-state ones first, then the
//     state's own, in order); the first that passes starts its crossfade, or switches at
//     once when its duration is 0. The new state starts advancing in the next pass.
//  3. The pose is written: the current state's curves, or during a crossfade a linear
//     blend of the source's and destination's (slerp for rotations; a property only one
//     side animates blends from or toward the object's present value; active flags
//     switch at half of the crossfade).
//  4. The events whose time the advancing states passed in step 1 fire in time order:
//     an event fires once for each time its state's time passes it, whatever the frame's
//     length, so each cycle of a looping state fires it again. An event at time 0 fires
//     in the first pass after its state was entered. Events from a crossfade's source and
//     destination both fire. If an event disables the animator or makes it play another
//     state, the rest of that pass's events are dropped.
// With a frame delta of 0 (time scale 0) nothing happens at all.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class AnimationWorld;
struct AnimationEvent;

class Animator : public Component {
public:
    /// The registered type name.

    /// Resource path of the controller inside the assets folder
    /// ("anim/zombie.controller.json"). Read when the animator is enabled or next used;
    /// changing it binds the new controller from its default state.
    std::string controller;
    /// Multiplier of every state's playback and of crossfades.
    float speed = 1.0f;
    /// Kept for data compatibility; the animator never moves its object by root motion.
    bool applyRootMotion = false;
    /// When false, disabling the animator (or its object) returns it to the default state
    /// with default parameters; when true it resumes where it was.
    bool keepAnimatorStateOnDisable = false;

    /// Binds the controller at this resource path (loaded once per path and shared).
    /// A path that fails to load logs the error once; the animator then plays nothing.
    void SetController(std::string path);
    /// Binds a controller built or loaded by code; clears the `controller` path.
    void SetController(std::shared_ptr<const AnimatorController> loaded);
    /// The bound controller, or null.
    const AnimatorController* runtimeAnimatorController();

    // Parameters, by name (no allocation). An unknown name or a parameter of another type
    // logs a warning once per animator and name, and is otherwise ignored (getters give 0).
    /// Float parameter.
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name);
    /// Int parameter.
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name);
    /// Bool parameter.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name);
    /// Sets a trigger; it stays set until a transition that tests it is taken, or ResetTrigger.
    void SetTrigger(std::string_view name);
    /// Clears a trigger that no transition took yet.
    void ResetTrigger(std::string_view name);
    /// True when the bound controller declares this parameter.
    bool HasParameter(std::string_view name);

    /// Switches to the state at once (any crossfade is dropped), from `normalizedTime`
    /// (0 is its start). The state info reports it right away; it advances in the next
    /// pass. An unknown state logs a warning once and changes nothing. Only layer 0 exists
    /// (-1 means it too).
    void Play(std::string_view stateName, int layer, float normalizedTime = 0.0f);
    /// Play on layer 0 from the start of the state.
    void Play(std::string_view stateName) { Play(stateName, 0, 0.0f); }

    /// The state playing on `layer`; during a crossfade, the state being left.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer);
    /// During a crossfade, the state being entered; otherwise an empty info.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer);
    /// True while a crossfade runs on `layer`.
    bool IsInTransition(int layer);

    /// One pass of `deltaTime` seconds (see the top of this file). The animation service
    /// calls it for every enabled animator; tests may call it directly.
    void Advance(float deltaTime);
    /// Finds the animated objects again by their paths (after children were added or renamed).
    void Rebind();

    /// Joins the animation service's pass and binds `controller` if it is not bound yet.
    void OnEnable() override;
    /// Leaves the pass; resets state and parameters unless keepAnimatorStateOnDisable.
    void OnDisable() override;

private:
    struct Slot {
        float number = 0.0f;
        int integer = 0;
        bool flag = false;
    };
    struct Playback {
        int state = -1;
        double time = 0.0;  // seconds of clip time since the state started
    };
    struct PoseSample {
        Vector3 position{0.0f};
        Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vector3 scale{1.0f};
        bool active = false;
        bool hasPosition = false, hasRotation = false, hasScale = false, hasActive = false;
    };
    struct PendingEvent {
        double order = 0.0;  // fraction of the pass at which its time was passed
        const AnimationEvent* event = nullptr;
    };

    /// Binds `controller` if the path changed since the last bind; true when one is bound.
    bool Ensure();
    void Bind(std::shared_ptr<const AnimatorController> loaded);
    void ResetState();
    Slot* FindSlot(std::string_view name, AnimatorParameterType type, const char* typeWord);
    void WarnOnce(std::string text);

    AnimatorStateInfo Info(const Playback& playback) const;
    double Normalized(const Playback& playback) const;
    double CycleSeconds(int state) const;
    void AdvancePlayback(Playback& playback, double step);
    void CollectEvents(const Playback& playback, double from, double to);
    bool Passes(const AnimatorTransition& transition, double fromNormalized, double toNormalized) const;
    void TryTransitions(double fromNormalized, double toNormalized);
    void StartTransition(const AnimatorTransition& transition);
    void SamplePose(const Playback& playback, std::vector<PoseSample>& out) const;
    void ApplyPose();
    void FireEvents(unsigned serial);

    std::shared_ptr<const AnimatorController> bound;
    std::string boundPath;  // the `controller` value `bound` came from ("" when set by code)
    std::vector<Slot> values;
    Playback current;
    Playback next;
    bool transitioning = false;
    double transitionElapsed = 0.0;
    double transitionLength = 0.0;
    unsigned playSerial = 0;  // changes whenever the state is replaced from outside a pass

    std::vector<Ref<Transform>> targets;  // per controller target path
    int ownTarget = -1;                   // index of the "" path, applied last
    std::vector<PoseSample> sourcePose;
    std::vector<PoseSample> destinationPose;
    std::vector<PendingEvent> pendingEvents;
    std::vector<std::string> warned;
    AnimationWorld* world = nullptr;
};

}  // namespace engine
