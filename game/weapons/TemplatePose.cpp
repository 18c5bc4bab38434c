#include "game/weapons/TemplatePose.h"

#include "engine/scene/TemplateSlot.h"

engine::Quaternion TemplateRotation(const engine::TemplateRef& templ) {
    const engine::TemplateSlot* slot = templ.Slot();
    // Bases nest only a few deep; the bound guards against a malformed cycle.
    for (int depth = 0; slot && depth < 16; depth++) {
        if (slot->root.rotation) return *slot->root.rotation;
        slot = slot->root.base.get();
    }
    return engine::Quaternion(engine::Vector3(0.0f));
}
