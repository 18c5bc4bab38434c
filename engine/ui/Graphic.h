#pragma once
// Graphic: base of the visible elements (text labels, images). It holds what every
// drawable shares, a colour, and whether pointers can hit it.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SceneList.h"

namespace engine {

class RectTransform;

/// A drawable element. Only graphics are hit by pointers; handlers above them in the
/// hierarchy receive the events.
class Graphic : public Component {
public:
    /// Tint, red, green, blue and opacity from 0 to 1.
    Vector4 color{1.0f, 1.0f, 1.0f, 1.0f};
    /// Whether pointers hit this element; false lets them through to what is below.
    bool raycastTarget = true;

    /// The element's rectangle, added to the object when it has none.
    RectTransform& rectTransform() const;
    /// Opacity as drawn: colour alpha times the alpha of the canvas groups above.
    float EffectiveAlpha() const;

    /// Joins the drawn graphics; OnDisable leaves them.
    void OnEnable() override;
    void OnDisable() override;

private:
    SceneListEntry<Graphic> drawn;
};

}  // namespace engine
