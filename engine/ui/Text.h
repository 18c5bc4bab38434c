#pragma once
// Text: a label. The text is drawn as given, in the font and size named here.

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

/// A text label.
class Text final : public Graphic {
public:
    Text() { color = {0.196f, 0.196f, 0.196f, 1.0f}; }

    /// What the label shows (UTF-8).
    std::string text;
    /// Font resource name; empty for the default font.
    std::string font;
    /// Glyph height in canvas units.
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UPPER_LEFT;
};

}  // namespace engine
