#pragma once
// Lets buttons and animation events, which only reach components on their own objects,
// request a screen fade.

#include "engine/core/Component.h"

class ActivateFade : public engine::Component {
public:
    /// FadeAnim.Singleton's FadeIn, when there is a fade in the scene.
    void ActivateIn();
    /// FadeAnim.Singleton's FadeOut, when there is a fade in the scene.
    void ActivateOut();
};
