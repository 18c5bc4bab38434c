#pragma once
// EventList<Args...>: an editor-wired list of calls. Persistent calls come from scene
// data (a target object, a method resolved through the type registry, maybe a fixed
// argument); run-time listeners are added in code. A call whose target was removed is
// skipped. Like Event, a raise walks a snapshot, so changes made during a raise take
// effect from the next one.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

/// One persistent call: what data wired, already resolved to a callable.
template <class... Args>
struct PersistentCall {
    Ref<Object> target;
    /// Calls the method on the (live) target; gets the raise's arguments for dynamic calls.
    std::function<void(Object& target, Args... args)> invoke;
    /// "Type.Method", for logs and tests.
    std::string description;
};

template <class... Args>
class EventList {
public:
    /// Adds a call wired in data; used by the scene loader.
    void AddPersistent(PersistentCall<Args...> call) {
        auto next = persistent ? std::make_shared<std::vector<PersistentCall<Args...>>>(*persistent)
                               : std::make_shared<std::vector<PersistentCall<Args...>>>();
        next->push_back(std::move(call));
        persistent = std::move(next);
    }
    /// Number of persistent calls, including those whose target is gone.
    std::size_t PersistentCount() const { return persistent ? persistent->size() : 0; }
    /// The persistent calls, in data order.
    const std::vector<PersistentCall<Args...>>& PersistentCalls() const {
        static const std::vector<PersistentCall<Args...>> none;
        return persistent ? *persistent : none;
    }

    /// Run-time listeners, with Event's identity rules.
    template <class C, class R, class... P>
    void AddListener(C* object, R (C::*method)(P...)) {
        runtime.Add(Listener<Args...>::Member(object, method));
    }
    template <class C, class R, class... P>
    void RemoveListener(C* object, R (C::*method)(P...)) {
        runtime.Remove(Listener<Args...>::Member(object, method));
    }
    void AddListener(const void* owner, std::function<void(Args...)> fn) {
        runtime.Add(Listener<Args...>::Keyed(owner, std::move(fn)));
    }
    void RemoveListener(const void* owner) {
        runtime.Remove(Listener<Args...>::Keyed(owner, [](Args...) {}));
    }
    /// Removes the run-time listeners; persistent calls stay, as data wired them.
    void RemoveAllListeners() { runtime.Clear(); }
    std::size_t ListenerCount() const { return runtime.Count(); }

    /// Persistent calls in data order, then run-time listeners in the order added.
    void Invoke(Args... args) const {
        if (auto calls = persistent) {
            for (const auto& call : *calls)
                if (Object* target = call.target.Get()) call.invoke(*target, args...);
        }
        if (auto listeners = runtime.Snapshot())
            for (const auto& l : *listeners) l.Call(args...);
    }

private:
    std::shared_ptr<const std::vector<PersistentCall<Args...>>> persistent;
    ListenerList<Args...> runtime;
};

}  // namespace engine
