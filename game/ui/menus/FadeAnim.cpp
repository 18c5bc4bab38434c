/*
 * Turns fade requests into animator triggers, using the animator cached in Awake; without one a
 * request does nothing.
 */
#include "game/ui/menus/FadeAnim.h"

#include "engine/core/Find.h"
#include "engine/reflect/Reflect.h"

FadeAnim* FadeAnim::Singleton() {
    // Searches again on each call while no instance is cached, so a FadeAnim that appears later is
    // still found.
    if (!Instance) Instance = engine::FindObjectOfType<FadeAnim>();
    return Instance.Get();
}

void FadeAnim::Awake() {
    anim = GetComponent<engine::Animator>();
}

void FadeAnim::FadeIn() {
    engine::Animator* animator = anim.Get();
    if (!animator) return;
    animator->ResetTrigger("FadeOut");
    animator->SetTrigger("FadeIn");
}

void FadeAnim::FadeOut() {
    engine::Animator* animator = anim.Get();
    if (!animator) return;
    animator->ResetTrigger("FadeIn");
    animator->SetTrigger("FadeOut");
}

HORDA_REFLECT_COMPONENT(FadeAnim, "FadeAnim", engine::Component) {
    type.Method("FadeIn", &FadeAnim::FadeIn);
    type.Method("FadeOut", &FadeAnim::FadeOut);
}
