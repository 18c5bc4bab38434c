#pragma once
// A shared runner that calls a callback once per frame on an object it makes itself.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Vorlan::Utilidades {

class UpdateClass : public engine::Component {
public:
    /// The shared runner: the cached one if alive, else the only one in the scene, else the
    /// one on "Updater_From_Vorlan", else a new object of that name.
    static UpdateClass& Singleton();
    static inline engine::Ref<UpdateClass> Instance;

    /// Calls `action` now and then once every frame until stopped.
    engine::RoutineHandle StartUpdate(std::function<void()> action);
    /// The frame loop StartUpdate runs: call `action` if set, wait a frame, repeat.
    engine::Routine Run(std::function<void()> action);
    /// Stops one routine of this runner.
    void StopRoutine(engine::RoutineHandle routine);
    /// Stops every routine of `update`.
    static void StopRoutines(UpdateClass& update);

    static constexpr const char* OBJECT_NAME = "Updater_From_Vorlan";
};

}  // namespace Vorlan::Utilidades
