/*
 * Converts letters to keys and keys to names. Both rely on the declaration order of Key: a letter
 * is an offset from Key::A, and a name is a table lookup by enum value.
 */
#include "engine/input/Key.h"

#include <array>

namespace engine {

namespace {

// Entry i names the Key of value i, so a key inserted in the enum needs its name at the same place
// here, or later names shift.
constexpr std::array<std::string_view, static_cast<int>(Key::COUNT)> NAMES = {
    "",        "a",         "b",         "c",          "d",        "e",         "f",       "g",
    "h",       "i",         "j",         "k",          "l",        "m",         "n",       "o",
    "p",       "q",         "r",         "s",          "t",        "u",         "v",       "w",
    "x",       "y",         "z",         "1",          "2",        "3",         "4",       "5",
    "6",       "7",         "8",         "9",          "0",        "space",     "enter",   "tab",
    "escape",  "backspace", "leftShift", "rightShift", "leftCtrl", "rightCtrl", "leftAlt", "rightAlt",
    "upArrow", "downArrow", "leftArrow", "rightArrow",
};

}  // namespace

Key LetterKey(char letter) {
    if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
    if (letter < 'a' || letter > 'z') return Key::NONE;
    return static_cast<Key>(static_cast<int>(Key::A) + (letter - 'a'));
}

std::string_view KeyName(Key key) {
    const auto i = static_cast<std::size_t>(key);
    return i < NAMES.size() ? NAMES[i] : std::string_view{};
}

}  // namespace engine
