/*
 * Rolls once for whether anything drops and once for which item, then creates that item at the
 * spawn point plus the offset, with the rotation TemplateRotation gives for it.
 */
#include "game/weapons/ItemDropper.h"

#include "engine/core/Random.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Instantiate.h"
#include "game/weapons/TemplatePose.h"

void ItemDropper::Drop() {
    engine::Random::InitState(engine::Clock::Millisecond());
    const int r = engine::Random::Range(0, 100);
    // A dropChance of 100 passes every roll, since the highest is 99.
    if (dropChance < static_cast<float>(r)) return;
    if (items.empty()) return;
    const int index = engine::Random::Range(0, static_cast<int>(items.size()));
    const engine::TemplateRef& item = items[static_cast<std::size_t>(index)];
    // An unset entry still takes its share of the draw and leaves nothing behind.
    if (!item) return;
    const engine::Transform* at = spawnPos ? spawnPos.Get() : &transform();
    engine::Instantiate(item, at->position() + spawnOffset, TemplateRotation(item));
}

HORDA_REFLECT_COMPONENT(ItemDropper, "ItemDropper", engine::Component) {
    type.Field("spawnOffset", &ItemDropper::spawnOffset);
    type.Field("spawnPos", &ItemDropper::spawnPos);
    type.Field("items", &ItemDropper::items);
    type.Field("dropChance", &ItemDropper::dropChance);
    type.Method("Drop", &ItemDropper::Drop);
}
