#pragma once
// Image: a picture stretched over its rectangle, tinted by its colour.

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

/// A picture element. Without a picture it draws a plain rectangle of its colour.
class Image final : public Graphic {
public:
    /// Picture resource name (resolved in the pictures folder); empty for none.
    std::string sprite;
    /// Fraction of the picture drawn, from the left; values outside 0 to 1 count as the nearest bound.
    float fillAmount = 1.0f;
    /// Keep the picture's proportions inside the rectangle.
    bool preserveAspect = false;
};

}  // namespace engine
