/*
 * Removes its object during Awake on a desktop, through a helper that the menu variant calls after
 * unregistering.
 */
#include "game/ui/touch/DestroyOnPC.h"

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "game/ui/touch/Platform.h"

void DestroyOnPC::Awake() {
    if (!IsOnPhone()) RemoveObject();
}

void DestroyOnPC::RemoveObject() {
    engine::GameObject& object = gameObject();
    object.SetActive(false);
    engine::Destroy(object);
}

HORDA_REFLECT_COMPONENT(DestroyOnPC, "DestroyOnPC", engine::Component) {}
