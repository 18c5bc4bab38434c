/*
 * Turns text such as "<XRController>{LeftHand}/primaryButton" into a device kind, an optional
 * usage and a pointer to a layout entry, and tests devices against the result. Parsing runs left
 * to right and stops at the first problem with an error that quotes the whole text, so a
 * successfully parsed path has a non-null control. Kind and usage names share one case-insensitive
 * comparison.
 */
#include "engine/input/ControlPath.h"

#include "engine/reflect/Json.h"

namespace engine {

namespace {

// Folds ASCII letters only, independent of locale; other bytes must be identical.
bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace

Result<ControlPath> ControlPath::Parse(std::string_view text) {
    auto fail = [&](std::string_view why) {
        return Error{"control path \"" + std::string(text) + "\": " + std::string(why)};
    };
    if (text.empty() || text.front() != '<') return fail("must start with a device in angle brackets");
    const std::size_t close = text.find('>');
    if (close == std::string_view::npos) return fail("missing '>'");
    // For "<Gamepad>/x", `close` is 8, so this takes the 7 characters from index 1.
    const std::string_view kindName = text.substr(1, close - 1);

    ControlPath path;
    bool known = false;
    for (int k = 0; k < static_cast<int>(DeviceKind::COUNT); ++k) {
        if (EqualNoCase(kindName, DeviceKindName(static_cast<DeviceKind>(k)))) {
            path.kind = static_cast<DeviceKind>(k);
            known = true;
        }
    }
    if (!known) return fail("unknown device kind \"" + json::Clip(kindName) + "\"");

    std::string_view rest = text.substr(close + 1);
    if (!rest.empty() && rest.front() == '{') {
        const std::size_t end = rest.find('}');
        if (end == std::string_view::npos) return fail("missing '}'");
        path.usage = std::string(rest.substr(1, end - 1));
        if (path.usage.empty()) return fail("empty usage");
        rest = rest.substr(end + 1);
    }
    // The size check also refuses a lone "/", which would otherwise ask the layout for an empty
    // name.
    if (rest.size() < 2 || rest.front() != '/') return fail("missing control name");
    path.control = ControlLayout::For(path.kind).Find(rest.substr(1));
    if (!path.control)
        return fail("no control \"" + std::string(rest.substr(1)) + "\" on " + DeviceKindName(path.kind));
    return path;
}

bool ControlPath::Matches(const InputDevice& device) const {
    return device.kind() == kind && (usage.empty() || EqualNoCase(usage, device.usage()));
}

}  // namespace engine
