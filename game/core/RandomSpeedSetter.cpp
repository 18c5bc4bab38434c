/*
 * Draws one speed between minSpeed and maxSpeed when the component wakes and writes it to the
 * agent; later changes to the limits have no effect on it.
 */
#include "game/core/RandomSpeedSetter.h"

#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/reflect/Reflect.h"

void RandomSpeedSetter::Awake() {
    engine::Random::InitState(engine::Clock::Millisecond());
    const float speed = engine::Random::Range(minSpeed, maxSpeed);
    if (auto* agent = GetComponent<engine::NavMeshAgent>()) agent->speed = speed;
}

HORDA_REFLECT_COMPONENT(RandomSpeedSetter, "RandomSpeedSetter", engine::Component) {
    type.Field("minSpeed", &RandomSpeedSetter::minSpeed);
    type.Field("maxSpeed", &RandomSpeedSetter::maxSpeed);
}
