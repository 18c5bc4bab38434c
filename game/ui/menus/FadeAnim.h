#pragma once
// The screen fade: drives the "FadeIn" and "FadeOut" triggers of the animator on its
// object. Each request clears the opposite trigger first, so the last request wins when
// both arrive before the animator reacts.

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class FadeAnim : public engine::Component {
public:
    /// Cached instance for Singleton.
    static inline engine::Ref<FadeAnim> Instance;
    /// The cached instance, or the first active FadeAnim of the scene (then cached); null when none.
    static FadeAnim* Singleton();

    /// The animator on the same object, taken when created.
    engine::Ref<engine::Animator> anim;

    void Awake() override;

    void FadeIn();
    void FadeOut();
};
