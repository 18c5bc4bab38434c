#pragma once
// Where text sits inside its rectangle.

namespace engine {

/// Text alignment: vertical band, then horizontal position.
enum class TextAnchor {
    UPPER_LEFT,
    UPPER_CENTER,
    UPPER_RIGHT,
    MIDDLE_LEFT,
    MIDDLE_CENTER,
    MIDDLE_RIGHT,
    LOWER_LEFT,
    LOWER_CENTER,
    LOWER_RIGHT,
};

}  // namespace engine
