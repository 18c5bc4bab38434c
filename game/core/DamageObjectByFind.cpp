/*
 * Looks up the default target once, in Awake, by tag or by name, and stores its health component
 * in obj for the DealDamage form without arguments. An object that appears later is not picked up.
 */
#include "game/core/DamageObjectByFind.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"

void DamageObjectByFind::Awake() {
    // The base creates cooldownTimer, which OnEnable dereferences, so this call must stay even
    // when the search finds nothing.
    DamageObject::Awake();
    engine::GameObject* found = nullptr;
    switch (searchType) {
        case SEARCHTYPE::TAG:
            found = engine::GameObject::FindWithTag(searchString);
            break;
        case SEARCHTYPE::NAME:
            found = engine::GameObject::Find(searchString);
            break;
        default:
            // An unlisted search type keeps whatever obj already held.
            return;
    }
    // The scene must hold the target; without it there is simply no default target.
    obj = found ? found->GetComponent<DestructableObject>() : nullptr;
}

HORDA_REFLECT_ENUM(SEARCHTYPE, "SEARCHTYPE", {{"TAG", SEARCHTYPE::TAG}, {"NAME", SEARCHTYPE::NAME}});

HORDA_REFLECT_COMPONENT(DamageObjectByFind, "DamageObjectByFind", DamageObject) {
    type.Field("searchType", &DamageObjectByFind::searchType);
    type.Field("searchString", &DamageObjectByFind::searchString);
}
