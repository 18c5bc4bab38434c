/*
 * Drives a scene through its frames and takes components from attachment to destruction. Step sets
 * the clocks, then walks the sorted behaviours and the subsystems, resuming routines between those
 * passes. Hooks may create, enable or destroy things mid-pass, so such changes wait in side lists
 * (newBehaviours, pendingStarts, pendingRemovals, pendingScene) until a set point in the frame.
 * Torn-down components are flagged `removed` first and dropped from the lists that point at them
 * before their memory goes. The clocks in Time are static, so nested runtimes share them.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <cassert>
#include <exception>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace detail {
// A wait made between frames belongs to the frame about to run, so it ends in that frame.
std::int64_t RoutineFrame() {
    const auto frame = static_cast<std::int64_t>(Time::frameCount());
    // Before the first frame this gives 0 - 1 = -1, so the routine pass of frame 0 already counts
    // as later.
    return Time::InsideFrame() ? frame : frame - 1;
}
double RoutineGameTime() {
    return Time::timeAsDouble();
}
double RoutineRealTime() {
    return Time::realtimeAsDouble();
}
}  // namespace detail

void Time::SetFixedDeltaTime(float seconds) {
    // Zero must be refused: RunFixedSteps subtracts this step until too little is left, and would
    // never end.
    if (seconds > 0.0f) fixedStep = seconds;
}
void Time::SetTimeScale(float value) {
    scale = value < 0.0f ? 0.0f : value;
}
void Time::SetMaximumDeltaTime(float seconds) {
    // A negative cap would break the clamp in Step, whose lower bound is 0.
    if (seconds > 0.0f) maxDelta = seconds;
}
void Time::ResetClocks() {
    scaledDelta = unscaledDelta = 0.0f;
    gameTime = fixedTimeNow = realTime = 0.0;
    frames = 0;
    inFixedStep = false;
    insideFrame = false;
    // A new runtime is a new run: its clock starts at normal speed.
    scale = 1.0f;
}

// `previous` takes the old `current` before the body overwrites it, so runtimes can nest; the
// destructor hands it back.
Runtime::Runtime(RuntimeSettings settings) : previous(current), settings(settings) {
    current = this;
    Time::ResetClocks();
}

Runtime::~Runtime() {
    // Objects go first, while the subsystems and `current` are still there for their OnDisable and
    // OnDestroy. The subsystem list is sorted by Order(), so popping from the back removes the
    // highest Order() first and, among equals, the newest.
    Clear();
    // Subsystems go in reverse order of creation: later ones may lean on earlier ones.
    while (!subsystems.empty()) subsystems.pop_back();
    current = previous;
}

// ---------------------------------------------------------------------------------------
// The frame
// ---------------------------------------------------------------------------------------

template <typename Hook>
void Runtime::ForEachSubsystem(Hook&& hook) {
    // `s` stays valid when the list grows, since only the owning pointers move. If a hook adds a
    // subsystem that sorts before `s`, `s` shifts from, say, index 1 to 2; `i` follows it, so `s`
    // is not called twice.
    for (std::size_t i = 0; i < subsystems.size(); ++i) {
        Subsystem* s = subsystems[i].subsystem.get();
        const std::uint64_t generation = subsystemGeneration;
        hook(*s);
        if (generation == subsystemGeneration) continue;
        // The list was re-sorted under us: carry on after `s`, wherever it is now.
        for (std::size_t j = 0; j < subsystems.size(); ++j)
            if (subsystems[j].subsystem.get() == s) i = j;
    }
}

void Runtime::Run(int frames) {
    // A quit asked for during a frame lets that frame finish; the test stops the next one.
    for (int i = 0; i < frames && !quitRequested; ++i) Step();
}

void Runtime::Step(float deltaTime) {
    assert(current == this);
    Time::insideFrame = true;
    const float unscaled = std::clamp(deltaTime, 0.0f, Time::maxDelta);
    Time::unscaledDelta = unscaled;
    Time::scaledDelta = unscaled * Time::scale;
    Time::gameTime += Time::scaledDelta;
    Time::realTime += unscaled;

    ForEachSubsystem([&](Subsystem& s) { s.OnInput(); });

    // Starts run before the fixed steps so that FixedUpdate finds these components started. The
    // second merge and start pass below picks up what the fixed steps created or enabled, in time
    // for this frame's Update.
    MergeBehaviours();
    RunStarts();
    RunFixedSteps();
    MergeBehaviours();
    RunStarts();

    // Components attached from here on wait in newBehaviours, so the same count serves Update and
    // LateUpdate. One that is listed but not yet started is passed over.
    const std::size_t count = behaviours.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = behaviours[i];
        if (c->started && !c->removed && c->IsActiveAndEnabled()) c->Update();
    }

    // NEXT_FRAME stands for the whole main pass: it also resumes routines waiting on SECONDS,
    // REALTIME and UNTIL.
    ResumeRoutines(WaitKind::NEXT_FRAME);

    ForEachSubsystem([&](Subsystem& s) { s.OnAnimate(Time::scaledDelta); });

    for (std::size_t i = 0; i < count; ++i) {
        Component* c = behaviours[i];
        if (c->started && !c->removed && c->IsActiveAndEnabled()) c->LateUpdate();
    }

    ForEachSubsystem([&](Subsystem& s) { s.OnRender(); });

    EndOfFrame();
}

void Runtime::RunFixedSteps() {
    const double step = Time::fixedStep;
    // Scaled time is added, so a time scale of 0 yields no steps. With a step of 0.02, frames of
    // 1/60 s run 0, 1, 1, 1, 1, 1 steps; on the sixth the sum is about 0.02, and rounding could
    // leave it just short.
    fixedAccumulator += Time::scaledDelta;
    // A little slack, so 1/60 s frames give the expected 5 steps every 6 frames.
    while (fixedAccumulator + 1e-7 >= step) {
        fixedAccumulator -= step;
        Time::fixedTimeNow += step;
        Time::inFixedStep = true;
        // Components attached in an earlier step join here, but RunStarts does not run between
        // steps, so those not yet started are skipped below.
        MergeBehaviours();
        const std::size_t count = behaviours.size();
        for (std::size_t i = 0; i < count; ++i) {
            Component* c = behaviours[i];
            if (c->started && !c->removed && c->IsActiveAndEnabled()) c->FixedUpdate();
        }
        ForEachSubsystem([&](Subsystem& s) { s.OnFixedStep(Time::fixedStep); });
        ResumeRoutines(WaitKind::FIXED_UPDATE);
        Time::inFixedStep = false;
    }
    // The slack can let a step run on slightly too little time, leaving a tiny negative rest.
    if (fixedAccumulator < 0.0) fixedAccumulator = 0.0;
}

void Runtime::EndOfFrame() {
    ResumeRoutines(WaitKind::END_OF_FRAME);
    ForEachSubsystem([&](Subsystem& s) { s.OnEndOfFrame(); });
    RunRemovals();
    if (pendingScene) {
        // Moved to a local because UnloadScene ends in Clear, which empties pendingScene. A change
        // requested by an OnDestroy during the unload is therefore dropped, while one requested by
        // `load` itself waits for the next frame's end.
        auto load = std::move(pendingScene);
        pendingScene = nullptr;
        UnloadScene();
        load();
    }
    ForEachSubsystem([&](Subsystem& s) { s.OnAfterRemovals(); });
    // Counted last, so removals and the scene load still see this frame's number. Once insideFrame
    // is false, RoutineFrame subtracts the one added here.
    ++Time::frames;
    Time::insideFrame = false;
}

void Runtime::MergeBehaviours() {
    if (newBehaviours.empty()) return;
    for (Component* c : newBehaviours)
        if (!c->removed) behaviours.push_back(c);
    newBehaviours.clear();
    // `sequence` is handed out once per attachment, so components of equal order run in the order
    // they were attached.
    std::stable_sort(behaviours.begin(), behaviours.end(), [](const Component* a, const Component* b) {
        return a->order != b->order ? a->order < b->order : a->sequence < b->sequence;
    });
}

void Runtime::RunStarts() {
    // Starts run in the order components were enabled; a Start may enable more.
    for (std::size_t i = 0; i < pendingStarts.size(); ++i) {
        Component* c = pendingStarts[i];
        if (c->removed || c->started) {
            c->startQueued = false;
            continue;
        }
        if (!c->IsActiveAndEnabled()) {
            c->startQueued = false;  // queued again by its next OnEnable
            continue;
        }
        // Set before the call, so a Start that switches its component off and on again does not
        // queue a second Start.
        c->started = true;
        c->startQueued = false;
        c->Start();
    }
    pendingStarts.clear();
}

// ---------------------------------------------------------------------------------------
// Objects and lifecycle
// ---------------------------------------------------------------------------------------

GameObject& Runtime::CreateGameObject(std::string name) {
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
    GameObject& object = *owned;
    object.runtime = this;
    objects.push_back(std::move(owned));
    auto transform = std::make_unique<Transform>();
    object.tf = transform.get();
    object.Attach(std::move(transform));
    return object;
}

void Runtime::OnComponentAttached(Component& component) {
    component.sequence = nextSequence++;
    // A transform gets a sequence number but joins no per-frame list and has no Awake called here;
    // Retire likewise skips its OnDestroy.
    if (dynamic_cast<Transform*>(&component)) {
        component.awoken = true;
        return;
    }
    component.order = component.ExecutionOrder();
    newBehaviours.push_back(&component);
    // On an inactive object the component is listed all the same, but its Awake waits until the
    // object joins the active hierarchy.
    if (component.owner->activeInHierarchy()) SetRunning(component, true, Cause::HIERARCHY);
}

void Runtime::SetRunning(Component& c, bool running, Cause cause) {
    if (!running) {
        if (c.enabledCalled) {
            // Cleared before the hook, so an OnDisable that leads back here is not called twice.
            c.enabledCalled = false;
            c.OnDisable();
        }
        // A routine lives while its object is in the active scene, whatever the component's
        // own switch says, so a disabled component's routines carry on. Retire stops them.
        if (cause == Cause::HIERARCHY) StopRoutines(c);
        return;
    }
    if (cause == Cause::HIERARCHY) {
        if (c.removed) return;
        if (!c.awoken) {
            c.awoken = true;
            c.Awake();
            if (!c.owner->activeInHierarchy()) return;  // Awake deactivated its own object
        }
    }
    // Tested after Awake, which may have changed the component's own switch or already caused
    // OnEnable. Nothing here checks the hierarchy for OWN_SWITCH, so that is left to the caller.
    if (c.enabled && !c.enabledCalled) {
        c.enabledCalled = true;
        c.OnEnable();
        if (!c.started) QueueStart(c);
    }
}

void Runtime::Retire(Component& c) {
    SetRunning(c, false, Cause::RETIRING);
    // A component that never woke gets no OnDestroy, and a second Retire finds `removed` set and
    // calls no hook again. The flag is raised before OnDestroy so the hook cannot bring the
    // component back through the hierarchy.
    if (c.awoken && !c.removed && !dynamic_cast<Transform*>(&c)) {
        c.removed = true;
        c.OnDestroy();
    }
    // Also covers transforms and components that never woke; EraseLeavingObjects goes by this
    // flag.
    c.removed = true;
    // After the last hooks, so a routine they started does not outlive the component.
    StopRoutines(c);
}

void Runtime::QueueStart(Component& c) {
    // Switching a component off and on several times before its Start still leaves one entry.
    if (c.startQueued || c.started) return;
    c.startQueued = true;
    pendingStarts.push_back(&c);
}

void Runtime::Destroy(Object* object) {
    if (!object || object->destroyRequested) return;
    if (dynamic_cast<Transform*>(object)) {
        Log::Error("Destroying the transform component is not allowed.");
        return;
    }
    object->destroyRequested = true;
    // A handle rather than a pointer, as the object may be gone before its turn comes.
    pendingRemovals.push_back(object->GetHandle());
}

void Runtime::RequestSceneChange(std::function<void()> load) {
    // A later request in the same frame replaces the earlier one.
    pendingScene = std::move(load);
}

void Runtime::RunRemovals() {
    // A removal's OnDestroy may ask for more; they go in this same frame.
    for (int round = 0; !pendingRemovals.empty() && round < 64; ++round) {
        std::vector<HandleId> batch;
        // Swapped out so that Destroy calls made by hooks fill a fresh list while this one is
        // walked. After 64 rounds, what is left stays queued.
        batch.swap(pendingRemovals);
        bool objectsLeft = false;
        for (HandleId id : batch) {
            // An object in the batch may already be gone with its parent.
            Object* o = HandleTable::Resolve(id);
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                // Happens when parent and child are both in the batch: the child went down with
                // its parent but is still listed.
                if (go->leavingScene) continue;
                TearDownObject(*go);
                objectsLeft = true;
            } else {
                // If its object was torn down earlier in this batch, Retire finds the component
                // already `removed` and runs no second OnDestroy.
                RemoveComponentNow(static_cast<Component&>(*o));
            }
        }
        // One pass over the lists for the whole batch: a scene of thousands unloads in
        // linear time.
        if (objectsLeft) EraseLeavingObjects();
    }
}

namespace {
void CollectHierarchy(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    Transform& t = root.transform();
    for (int i = 0; i < t.childCount(); ++i) CollectHierarchy(t.GetChild(i)->gameObject(), out);
}
}  // namespace

void Runtime::TearDownObject(GameObject& root) {
    std::vector<GameObject*> doomed;
    CollectHierarchy(root, doomed);
    // Every OnDisable of the hierarchy runs before any OnDestroy.
    for (GameObject* g : doomed) {
        g->destroyRequested = true;
        g->leavingScene = true;
        // Goes by index and reads the size anew, so a component that a hook attaches here is
        // reached too. The Retire loop below catches those attached to objects already passed.
        for (std::size_t i = 0; i < g->components.size(); ++i)
            SetRunning(*g->components[i], false, Cause::RETIRING);
    }
    for (GameObject* g : doomed)
        for (std::size_t i = 0; i < g->components.size(); ++i) Retire(*g->components[i]);

    // Detach the root from its parent; the children go with it.
    Transform& rt = root.transform();
    // Done after the hooks, which can thus still see the parent. Left in place, the parent's child
    // list would point at a freed transform.
    if (Transform* p = rt.parentTf) {
        std::erase(p->children, &rt);
        p->MarkChanged();
        rt.parentTf = nullptr;
    }
}

void Runtime::EraseLeavingObjects() {
    auto isRemoved = [](const Component* c) { return c->removed; };
    // These lists hold plain pointers and the test reads the component, so they must be purged
    // before `objects` frees it.
    std::erase_if(behaviours, isRemoved);
    std::erase_if(newBehaviours, isRemoved);
    std::erase_if(pendingStarts, isRemoved);
    CompactRoutines();
    std::erase_if(objects, [](const std::unique_ptr<GameObject>& o) {
        return o->leavingScene ? (o->components.clear(), true) : false;
    });
}

void Runtime::RemoveComponentNow(Component& c) {
    GameObject& owner = *c.owner;
    Retire(c);
    std::erase(behaviours, &c);
    std::erase(newBehaviours, &c);
    std::erase(pendingStarts, &c);
    CompactRoutines();
    // Last, because this frees `c`; `owner` was taken at the top for the same reason.
    std::erase_if(owner.components, [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
}

void Runtime::UnloadScene() {
    // Subsystems hear of it while the objects are still alive.
    ForEachSubsystem([&](Subsystem& s) { s.OnSceneUnload(); });
    Clear();
}

void Runtime::Clear() {
    // Stops an OnDestroy that calls Clear from starting a second one inside the first.
    if (clearing) return;
    clearing = true;
    // Objects made by OnDestroy handlers during the clear go too.
    for (int round = 0; !objects.empty() && round < 64; ++round) {
        pendingRemovals.clear();
        for (const auto& o : objects)
            if (!o->transform().parent()) {
                // Queued directly, not through Destroy, which would skip an object whose flag was
                // already set though its request was just cleared. Roots are enough, since
                // children are torn down with them.
                o->destroyRequested = true;
                pendingRemovals.push_back(o->GetHandle());
            }
        RunRemovals();
    }
    pendingScene = nullptr;
    fixedAccumulator = 0.0;
    clearing = false;
}

// ---------------------------------------------------------------------------------------
// Routines
// ---------------------------------------------------------------------------------------

RoutineHandle Runtime::StartRoutine(Component& owner, Routine routine) {
    if (!routine.Valid()) return {};
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = nextRoutineId++;
    entry->owner = &owner;
    entry->handle = routine.Release();
    // Nothing is nested yet, so the routine is its own innermost one.
    entry->handle.promise().leaf = entry->handle;
    RoutineEntry* raw = entry.get();
    routines.push_back(std::move(entry));
    const RoutineHandle handle{raw->id};
    // Runs the routine up to its first wait before returning. It is listed first so that it can be
    // stopped from its own body, and `raw` stays valid if it starts others and the list grows.
    Resume(*raw);
    return handle;
}

bool Runtime::Resume(RoutineEntry& entry) {
    auto& root = entry.handle.promise();
    root.wait = WaitKind::NONE;
    root.predicate = nullptr;
    // A coroutine may only be destroyed while suspended. While this is set, a stop merely marks
    // the entry, and the frame is destroyed below once control is back.
    entry.running = true;
    ++routineDepth;
    // Resumes the innermost routine; when that ends, control passes straight on to the one
    // awaiting it.
    root.leaf.resume();
    --routineDepth;
    entry.running = false;
    if (entry.handle.done()) {
        if (root.error) {
            try {
                std::rethrow_exception(root.error);
            } catch (const std::exception& e) {
                Log::Error(std::string("Routine on '") + entry.owner->GetName() +
                           "' ended by an exception: " + e.what());
            } catch (...) {
                Log::Error(std::string("Routine on '") + entry.owner->GetName() + "' ended by an exception.");
            }
        }
        entry.stopped = true;
    }
    if (entry.stopped && entry.handle) {
        entry.handle.destroy();
        entry.handle = {};
    }
    return !entry.stopped;
}

void Runtime::ResumeRoutines(WaitKind pass) {
    const auto frame = static_cast<std::int64_t>(Time::frameCount());
    const double gameTime = Time::timeAsDouble();
    const double realTime = Time::realtimeAsDouble();
    // Routines started during this pass have already run to their first wait and are not visited
    // until a later one.
    const std::size_t count = routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineEntry& e = *routines[i];
        if (e.stopped || e.running || !e.handle) continue;
        auto& p = e.handle.promise();
        bool due = false;
        switch (pass) {
            case WaitKind::FIXED_UPDATE:
            case WaitKind::END_OF_FRAME:
                // No frame test here, so a routine looping on fixed updates can resume in each of
                // several steps in one frame.
                due = p.wait == pass;
                break;
            default:
                // A wait begun in frame 7 is first tested in frame 8, so even WaitForSeconds{0}
                // takes until the next frame.
                if (frame <= p.waitFrame) break;
                switch (p.wait) {
                    case WaitKind::NEXT_FRAME:
                        due = true;
                        break;
                    case WaitKind::SECONDS:
                        due = gameTime >= p.until;
                        break;
                    case WaitKind::REALTIME:
                        due = realTime >= p.until;
                        break;
                    case WaitKind::UNTIL:
                        due = !p.predicate || p.predicate();
                        break;
                    default:
                        break;
                }
        }
        // The predicate may have stopped this routine (or all of its owner's).
        if (due && !routines[i]->stopped) Resume(*routines[i]);
    }
    if (routineDepth == 0) CompactRoutines();
}

void Runtime::StopRoutine(const Component& owner, RoutineHandle handle) {
    if (!handle) return;
    for (auto& e : routines) {
        if (e->id != handle.id) continue;
        // A handle works only for the component that started the routine.
        if (e->owner != &owner || e->stopped) return;
        e->stopped = true;
        if (!e->running && e->handle) {
            e->handle.destroy();
            e->handle = {};
        }
        return;
    }
}

void Runtime::StopRoutines(const Component& owner) {
    for (auto& e : routines) {
        if (e->owner != &owner || e->stopped) continue;
        e->stopped = true;
        if (!e->running && e->handle) {
            e->handle.destroy();
            e->handle = {};
        }
    }
}

void Runtime::CompactRoutines() {
    // ResumeRoutines walks by index and Resume holds a reference to its entry, so nothing may be
    // erased while a routine runs.
    if (routineDepth != 0) return;
    std::erase_if(routines, [](const std::unique_ptr<RoutineEntry>& e) { return e->stopped && !e->running; });
}

std::size_t Runtime::RoutineCount() const {
    std::size_t n = 0;
    for (const auto& e : routines)
        if (!e->stopped) ++n;
    return n;
}

// ---------------------------------------------------------------------------------------
// Subsystems
// ---------------------------------------------------------------------------------------

Subsystem* Runtime::FindSubsystem(std::type_index type) const {
    // Matches the exact type it was added under; asking for a base class does not find a derived
    // subsystem.
    for (const auto& s : subsystems)
        if (s.type == type) return s.subsystem.get();
    return nullptr;
}

void Runtime::AddSubsystem(std::type_index type, std::unique_ptr<Subsystem> subsystem) {
    // Tells a ForEachSubsystem pass in progress that positions may have shifted.
    ++subsystemGeneration;
    subsystems.push_back({type, std::move(subsystem)});
    std::stable_sort(subsystems.begin(), subsystems.end(),
                     [](const SubsystemEntry& a, const SubsystemEntry& b) {
                         return a.subsystem->Order() < b.subsystem->Order();
                     });
}

}  // namespace engine
