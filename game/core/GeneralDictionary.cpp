/*
 * Both lookups search the scene only while their cached reference is empty; a failed search is not
 * remembered, so the next call searches again.
 */
#include "game/core/GeneralDictionary.h"

#include "engine/core/Find.h"
#include "engine/reflect/Reflect.h"

GeneralDictionary* GeneralDictionary::Singleton() {
    if (!Instance) Instance = engine::FindObjectOfType<GeneralDictionary>();
    return Instance.Get();
}

engine::GameObject* GeneralDictionary::GetPlayer() {
    if (!_player) _player = engine::GameObject::FindWithTag("Player");
    return _player.Get();
}

HORDA_REFLECT_COMPONENT(GeneralDictionary, "GeneralDictionary", engine::Component) {}
