#pragma once
// Event<Args...>: a multicast callback list keyed by the callback's identity.
// Adding twice calls twice; removing takes one occurrence off. A change made while
// the event is being raised takes effect from the next raise, because a raise walks
// a snapshot of the list (a shared, immutable vector: raising never allocates).

#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

/// Identity and call of one listener; shared by Event and EventList.
template <class... Args>
struct Listener {
    using Thunk = void (*)(const Listener&, Args...);

    const void* target = nullptr;  ///< Object the member is called on, or a lambda's owner key.
    alignas(void*) unsigned char member[2 * sizeof(void*)] = {};  ///< Member-function pointer bytes.
    void (*function)(Args...) = nullptr;  ///< Free function, when that is the callback.
    Thunk thunk = nullptr;
    std::function<void(Args...)> lambda;  ///< Keyed lambda, identity is `target`.

    bool SameAs(const Listener& other) const {
        return target == other.target && function == other.function && thunk == other.thunk &&
               std::memcmp(member, other.member, sizeof member) == 0 &&
               static_cast<bool>(lambda) == static_cast<bool>(other.lambda);
    }
    void Call(Args... args) const { thunk(*this, std::forward<Args>(args)...); }

    static Listener Free(void (*fn)(Args...)) {
        Listener l;
        l.function = fn;
        l.thunk = [](const Listener& self, Args... a) { self.function(std::forward<Args>(a)...); };
        return l;
    }
    template <class C, class M>
    static Listener Member(C* object, M method) {
        static_assert(std::is_member_function_pointer_v<M>);
        static_assert(sizeof(M) <= sizeof(member));
        Listener l;
        l.target = object;
        std::memcpy(l.member, &method, sizeof(M));
        l.thunk = [](const Listener& self, Args... a) {
            M m;
            std::memcpy(&m, self.member, sizeof(M));
            (static_cast<C*>(const_cast<void*>(self.target))->*m)(std::forward<Args>(a)...);
        };
        return l;
    }
    static Listener Keyed(const void* owner, std::function<void(Args...)> fn) {
        Listener l;
        l.target = owner;
        l.lambda = std::move(fn);
        l.thunk = [](const Listener& self, Args... a) { self.lambda(std::forward<Args>(a)...); };
        return l;
    }
};

/// Copy-on-write list of listeners, raised from a snapshot.
template <class... Args>
class ListenerList {
public:
    using Entry = Listener<Args...>;

    void Add(Entry entry) {
        auto next =
            list ? std::make_shared<std::vector<Entry>>(*list) : std::make_shared<std::vector<Entry>>();
        next->push_back(std::move(entry));
        list = std::move(next);
    }
    /// Removes the last added occurrence, as delegate removal does.
    bool Remove(const Entry& entry) {
        if (!list) return false;
        for (auto i = list->size(); i-- > 0;) {
            if ((*list)[i].SameAs(entry)) {
                auto next = std::make_shared<std::vector<Entry>>(*list);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                list = next->empty() ? nullptr : std::move(next);
                return true;
            }
        }
        return false;
    }
    void Clear() { list.reset(); }
    std::size_t Count() const { return list ? list->size() : 0; }
    /// The list as it is now; later changes do not touch it.
    std::shared_ptr<const std::vector<Entry>> Snapshot() const { return list; }

private:
    std::shared_ptr<const std::vector<Entry>> list;
};

/// A code event. Subscribers add themselves when enabled and remove themselves when disabled.
template <class... Args>
class Event {
public:
    /// Adds a member function of `object`.
    template <class C, class R, class... P>
    void Add(C* object, R (C::*method)(P...)) {
        listeners.Add(Entry::Member(object, method));
    }
    /// Removes one occurrence of a member function of `object`.
    template <class C, class R, class... P>
    void Remove(C* object, R (C::*method)(P...)) {
        listeners.Remove(Entry::Member(object, method));
    }
    /// Adds a free function.
    void Add(void (*function)(Args...)) { listeners.Add(Entry::Free(function)); }
    /// Removes one occurrence of a free function.
    void Remove(void (*function)(Args...)) { listeners.Remove(Entry::Free(function)); }
    /// Adds a lambda whose identity is `owner`; `Remove(owner)` takes one such lambda off.
    void Add(const void* owner, std::function<void(Args...)> fn) {
        listeners.Add(Entry::Keyed(owner, std::move(fn)));
    }
    void Remove(const void* owner) {
        listeners.Remove(Entry::Keyed(owner, [](Args...) {}));
    }

    /// Calls every listener, in the order they were added.
    void Invoke(Args... args) const {
        auto snapshot = listeners.Snapshot();
        if (!snapshot) return;
        for (const Entry& entry : *snapshot) entry.Call(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

    /// Number of listeners (an occurrence added twice counts twice).
    std::size_t Count() const { return listeners.Count(); }
    bool Empty() const { return listeners.Count() == 0; }
    void Clear() { listeners.Clear(); }

private:
    using Entry = Listener<Args...>;
    ListenerList<Args...> listeners;
};

}  // namespace engine
