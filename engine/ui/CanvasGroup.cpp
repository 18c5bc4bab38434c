/*
 * Combines the canvas groups that apply to an object, walking from the object itself up to the
 * root. Alpha multiplies across the groups visited, while the two permission checks end at the
 * first group that refuses. With no enabled group the answers are 1 and true.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"

namespace engine {

namespace {

// Visits the enabled groups from `object` upward, stopping after the object whose group
// ignores its parents, or when `visit` returns false.
template <class F>
void ForEachGroup(const GameObject& object, F&& visit) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        bool stop = false;
        for (const auto& component : t->gameObject().Components()) {
            auto* group = dynamic_cast<const CanvasGroup*>(component.get());
            if (!group || !group->IsEnabled()) continue;
            if (!visit(*group)) return;
            // Only noted here, so other groups on the same object still count; the walk ends once
            // its components are done.
            stop = stop || group->ignoreParentGroups;
        }
        if (stop) return;
    }
}

}  // namespace

float CanvasGroup::GroupAlpha(const GameObject& object) {
    float alpha = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        // Groups of 0.5 and 0.4 on the way up give 0.2.
        alpha *= g.alpha;
        return true;
    });
    return alpha;
}

bool CanvasGroup::GroupsAllowInteraction(const GameObject& object) {
    bool allowed = true;
    // The assignment is also the return value: a false both records the refusal and stops the
    // walk, so no later group can overwrite it.
    ForEachGroup(object, [&](const CanvasGroup& g) { return allowed = g.interactable; });
    return allowed;
}

bool CanvasGroup::GroupsAllowRaycasts(const GameObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { return allowed = g.blocksRaycasts; });
    return allowed;
}

}  // namespace engine

HORDA_REFLECT_COMPONENT(engine::CanvasGroup, "CanvasGroup", engine::Component) {
    type.Field("alpha", &engine::CanvasGroup::alpha);
    type.Field("interactable", &engine::CanvasGroup::interactable);
    type.Field("blocksRaycasts", &engine::CanvasGroup::blocksRaycasts);
    type.Field("ignoreParentGroups", &engine::CanvasGroup::ignoreParentGroups);
}
