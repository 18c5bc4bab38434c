/*
 * Forwards each request to whichever FadeAnim the singleton lookup yields at call time, holding no
 * reference itself; without one the request is dropped.
 */
#include "game/ui/menus/ActivateFade.h"

#include "engine/reflect/Reflect.h"
#include "game/ui/menus/FadeAnim.h"

void ActivateFade::ActivateIn() {
    if (FadeAnim* fade = FadeAnim::Singleton()) fade->FadeIn();
}

void ActivateFade::ActivateOut() {
    if (FadeAnim* fade = FadeAnim::Singleton()) fade->FadeOut();
}

HORDA_REFLECT_COMPONENT(ActivateFade, "ActivateFade", engine::Component) {
    type.Method("ActivateIn", &ActivateFade::ActivateIn);
    type.Method("ActivateOut", &ActivateFade::ActivateOut);
}
