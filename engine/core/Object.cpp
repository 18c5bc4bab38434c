/*
 * Issues and retires the handles that let a reference notice its object is gone: constructing an
 * Object acquires a slot, and destroying it frees that slot for reuse.
 */
#include "engine/core/Object.h"

namespace engine {

std::vector<HandleTable::Slot>& HandleTable::Slots() {
    static std::vector<Slot> slots(1);  // slot 0 is never issued: a default HandleId is null
    return slots;
}

std::vector<std::uint32_t>& HandleTable::FreeList() {
    static std::vector<std::uint32_t> freeList;
    return freeList;
}

HandleId HandleTable::Acquire(Object* object) {
    auto& slots = Slots();
    auto& freeList = FreeList();
    std::uint32_t index;
    if (!freeList.empty()) {
        index = freeList.back();
        freeList.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.push_back({});
    }
    slots[index].object = object;
    return {index, slots[index].generation};
}

void HandleTable::Release(HandleId id) {
    auto& slots = Slots();
    // A stale or repeated release stops here, so an index can't enter the free list twice.
    if (id.index == 0 || id.index >= slots.size() || slots[id.index].generation != id.generation) return;
    slots[id.index].object = nullptr;
    // Handle {5, 1} stops matching once slot 5 moves to generation 2; the next object there gets
    // {5, 2}.
    ++slots[id.index].generation;
    FreeList().push_back(id.index);
}

Object::Object() : handle(HandleTable::Acquire(this)) {}

Object::~Object() {
    HandleTable::Release(handle);
}

}  // namespace engine
