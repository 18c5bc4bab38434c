#pragma once
// Runtime: owns the scene's objects and runs the frame.
//
// One frame, in order: subsystems' input → pending Starts → fixed steps (each:
// FixedUpdate, subsystems' physics step and contacts, fixed-update routines) → pending
// Starts → Update → routines → subsystems' animation → LateUpdate → subsystems' render →
// end of frame (end-of-frame routines, subsystems' end of frame, removals, scene load).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;
class GameObject;
class Object;

/// An engine service driven by the frame (physics, navigation, animation, audio, input,
/// rendering, settings). Owned by the runtime; created on first use with GetOrAddSubsystem.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    /// Lower runs first within each hook.
    virtual int Order() const { return 0; }
    /// Start of the frame: read devices, raise input callbacks.
    virtual void OnInput() {}
    /// After FixedUpdate in each fixed step: simulate `step` seconds and deliver contacts.
    virtual void OnFixedStep(float /*step*/) {}
    /// After routines: advance animators by the frame's scaled delta.
    virtual void OnAnimate(float /*deltaTime*/) {}
    /// After LateUpdate: draw, mix.
    virtual void OnRender() {}
    /// End of frame, after end-of-frame routines and before removals (settings flush).
    virtual void OnEndOfFrame() {}
    /// After removals of the frame have run: a good time to release per-object state.
    virtual void OnAfterRemovals() {}
    /// The scene's objects are about to be removed for a scene load.
    virtual void OnSceneUnload() {}
};

/// Settings of one runtime.
struct RuntimeSettings {
    /// Frame time used by Step() without an argument (headless runs use 1/60 s).
    float fixedFrameTime = 1.0f / 60.0f;
};

class Runtime {
public:
    explicit Runtime(RuntimeSettings settings = {});
    /// Removes every object (OnDisable, OnDestroy), then the subsystems.
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// The runtime that is running: the last one made. Null when none lives (it never makes one).
    static Runtime* Find() { return current; }

    /// Runs one frame with an unscaled delta of `deltaTime` seconds (capped).
    void Step(float deltaTime);
    /// Runs one frame with the fixed frame time of the settings.
    void Step() { Step(settings.fixedFrameTime); }
    /// Runs `frames` frames with the fixed frame time.
    void Run(int frames);

    /// Makes a root object, active, with only a transform.
    GameObject& CreateGameObject(std::string name = "GameObject");
    /// Requests removal of an object (with its children) or a component at the end of the frame.
    void Destroy(Object* object);
    /// Every live object, roots and children, in creation order.
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects; }
    /// Runs `load` at the end of this frame after removing every object of the scene.
    void RequestSceneChange(std::function<void()> load);
    /// True while a scene change waits for the end of the frame.
    bool SceneChangePending() const { return static_cast<bool>(pendingScene); }
    /// Removes every object now (OnDisable then OnDestroy). Not for use inside a frame.
    void Clear();
    /// Tells every subsystem the scene goes, then Clear(). Not for use inside a frame.
    void UnloadScene();

    /// Asks the application to quit after this frame.
    void Quit() { quitRequested = true; }
    bool QuitRequested() const { return quitRequested; }

    template <class T>
    T& GetOrAddSubsystem() {
        if (Subsystem* s = FindSubsystem(typeid(T))) return static_cast<T&>(*s);
        auto made = std::make_unique<T>();
        T& ref = *made;
        AddSubsystem(typeid(T), std::move(made));
        return ref;
    }
    template <class T>
    T* GetSubsystem() const {
        return static_cast<T*>(FindSubsystem(typeid(T)));
    }
    /// Adds a subsystem made elsewhere (for one with constructor arguments).
    template <class T>
    T& AddSubsystem(std::unique_ptr<T> subsystem) {
        T& ref = *subsystem;
        AddSubsystem(typeid(T), std::move(subsystem));
        return ref;
    }

    // Routines, on behalf of Component.
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(const Component& owner, RoutineHandle handle);
    void StopRoutines(const Component& owner);
    /// Number of routines that have not ended.
    std::size_t RoutineCount() const;

    /// Number of components receiving per-frame calls (for diagnostics and benchmarks).
    std::size_t BehaviourCount() const { return behaviours.size(); }

private:
    friend class GameObject;
    friend class Component;

    struct RoutineEntry {
        std::uint64_t id = 0;
        Component* owner = nullptr;
        Routine::Handle handle;
        bool running = false;
        bool stopped = false;
    };
    struct SubsystemEntry {
        std::type_index type;
        std::unique_ptr<Subsystem> subsystem;
    };

    Subsystem* FindSubsystem(std::type_index type) const;
    void AddSubsystem(std::type_index type, std::unique_ptr<Subsystem> subsystem);

    // Lifecycle, for GameObject and Component: every change of a component's state goes
    // through SetRunning or Retire, so the hooks keep one order whoever asks.

    /// What moves a component in or out of running.
    enum class Cause : std::uint8_t {
        OWN_SWITCH,  ///< its own enabled flag
        HIERARCHY,   ///< joining or leaving the active hierarchy (attach, SetActive)
        RETIRING,    ///< its removal; Retire stops its routines
    };
    void OnComponentAttached(Component& component);
    /// Running: Awake the first time it joins the active hierarchy (a retired component does
    /// not rejoin), then OnEnable and a queued Start if it is enabled. Not running: OnDisable
    /// if it had OnEnable. Only leaving the active hierarchy stops routines here; switching
    /// the component off keeps them.
    void SetRunning(Component& component, bool running, Cause cause);
    /// The destroy path: OnDisable if it had OnEnable, OnDestroy if it was ever awoken, then
    /// its routines stop, with any its last hooks started. The per-frame passes skip it from
    /// now on; the caller erases it from the lists.
    void Retire(Component& component);
    void QueueStart(Component& component);

    void RunStarts();
    void MergeBehaviours();
    void RunFixedSteps();
    void ResumeRoutines(WaitKind pass);
    bool Resume(RoutineEntry& entry);
    void CompactRoutines();
    void EndOfFrame();
    /// Calls `hook` on every subsystem in order. A subsystem made during the pass (a sound
    /// played from an input callback makes the audio world) joins it if it sorts later,
    /// else from the next pass; none is called twice.
    template <typename Hook>
    void ForEachSubsystem(Hook&& hook);
    void RunRemovals();
    /// OnDisable then OnDestroy for an object and its descendants, detached from its parent;
    /// it stays listed until EraseLeavingObjects.
    void TearDownObject(GameObject& object);
    /// Drops every torn-down object and component from the runtime's lists.
    void EraseLeavingObjects();
    void RemoveComponentNow(Component& component);

    static inline Runtime* current = nullptr;
    Runtime* previous = nullptr;
    RuntimeSettings settings;

    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<Component*> behaviours;     // sorted by (execution order, creation)
    std::vector<Component*> newBehaviours;  // join `behaviours` before the next pass
    std::vector<Component*> pendingStarts;
    std::vector<HandleId> pendingRemovals;
    std::vector<std::unique_ptr<RoutineEntry>> routines;  // stable addresses: a routine may start another
    std::vector<SubsystemEntry> subsystems;
    std::uint64_t subsystemGeneration = 0;  // bumped when the list changes
    std::function<void()> pendingScene;
    std::uint64_t nextRoutineId = 1;
    std::uint64_t nextSequence = 1;
    double fixedAccumulator = 0.0;
    int routineDepth = 0;
    bool quitRequested = false;
    bool behavioursDirty = false;
    bool clearing = false;
};

}  // namespace engine
