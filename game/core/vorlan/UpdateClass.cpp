#include "game/core/vorlan/UpdateClass.h"

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"

namespace Vorlan::Utilidades {

UpdateClass& UpdateClass::Singleton() {
    if (UpdateClass* cached = Instance.Get()) return *cached;

    const std::vector<UpdateClass*> found = engine::FindObjectsOfType<UpdateClass>();
    if (found.size() == 1) {
        Instance = found.front();
        return *found.front();
    }
    if (found.size() > 1) {
        // An object of that name without a runner would leave us with nothing: make one instead.
        if (engine::GameObject* named = engine::GameObject::Find(OBJECT_NAME))
            if (UpdateClass* runner = named->GetComponent<UpdateClass>()) {
                Instance = runner;
                return *runner;
            }
    }
    engine::GameObject& object = engine::GameObject::Create(OBJECT_NAME);
    UpdateClass& runner = object.AddComponent<UpdateClass>();
    Instance = &runner;
    return runner;
}

engine::RoutineHandle UpdateClass::StartUpdate(std::function<void()> action) {
    return StartRoutine(Run(std::move(action)));
}

engine::Routine UpdateClass::Run(std::function<void()> action) {
    // An exception out of `action` ends this routine for good; the runtime logs it.
    for (;;) {
        if (action) action();
        co_await engine::NextFrame{};
    }
}

void UpdateClass::StopRoutine(engine::RoutineHandle routine) {
    Component::StopRoutine(routine);
}

void UpdateClass::StopRoutines(UpdateClass& update) {
    update.StopAllRoutines();
}

}  // namespace Vorlan::Utilidades
