#pragma once
// Physical keyboard keys, named after the key at that position on a US layout.
// Letters in the current layout are found through InputSystem::KeyForCharacter.

#include <cstdint>
#include <string_view>

namespace engine {

/// A physical key. Values are slots of the keyboard device's state.
enum class Key : std::uint8_t {
    NONE,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    DIGIT1,
    DIGIT2,
    DIGIT3,
    DIGIT4,
    DIGIT5,
    DIGIT6,
    DIGIT7,
    DIGIT8,
    DIGIT9,
    DIGIT0,
    SPACE,
    ENTER,
    TAB,
    ESCAPE,
    BACKSPACE,
    LEFT_SHIFT,
    RIGHT_SHIFT,
    LEFT_CTRL,
    RIGHT_CTRL,
    LEFT_ALT,
    RIGHT_ALT,
    UP_ARROW,
    DOWN_ARROW,
    LEFT_ARROW,
    RIGHT_ARROW,
    COUNT
};

/// The key at letter `letter`'s position on a US layout ('a'..'z', either case), else NONE.
Key LetterKey(char letter);
/// The control name of a key in control paths ("a", "1", "space", "leftShift"); empty for NONE.
std::string_view KeyName(Key key);

}  // namespace engine
