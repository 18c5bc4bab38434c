/*
 * Turns colour texts and JSON fills into values and works out a fill's colour at a point. Palette
 * loading, single colours and gradient stops all go through ParseColor, so a text means the same
 * wherever it stands. Errors take two routes: ParseColor and LoadPalette return them, while
 * ReadColor and Paint::Read record them on the Fields and hand back the fallback, so their callers
 * must ask the Fields before using the value. A gradient's points and stops are stored as read;
 * Transform and Fade then change them in place, before At samples them.
 */
#include "tools/picgen/Paint.h"

#include <algorithm>
#include <cmath>

#include "tools/common/TextFile.h"

namespace picgen {
namespace {

// Gives -1 for a character that is not a hex digit, so that a bad digit stays distinct from '0'.
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

engine::Result<Color> ParseColor(const std::string& text, const Palette& palette) {
    if (!text.empty() && text[0] == '$') {
        const auto at = text.find('@');
        const std::string name = text.substr(1, at == std::string::npos ? std::string::npos : at - 1);
        auto it = palette.find(name);
        if (it == palette.end()) return engine::Error{"\"" + name + "\" is not a palette colour"};
        Color c = it->second;
        if (at != std::string::npos) {
            char* end = nullptr;
            const std::string alpha = text.substr(at + 1);
            const double a = std::strtod(alpha.c_str(), &end);
            // An empty alpha needs its own test, since strtod also ends at the terminator there.
            // The negated range test refuses NaN as well, which strtod accepts as a number.
            if (alpha.empty() || *end != '\0' || !(a >= 0 && a <= 1))
                return engine::Error{"\"" + text + "\": the alpha after @ must be a number in [0, 1]"};
            // Scales the palette's own alpha instead of replacing it: a colour stored with 0.5 and
            // asked for as @0.5 ends at 0.25.
            c.a *= static_cast<float>(a);
        }
        return c;
    }
    if ((text.size() == 7 || text.size() == 9) && text[0] == '#') {
        // Alpha starts at 1, so the six-digit form is opaque.
        float channel[4] = {0, 0, 0, 1};
        for (std::size_t i = 1; i < text.size(); i += 2) {
            const int hi = Hex(text[i]), lo = Hex(text[i + 1]);
            if (hi < 0 || lo < 0) return engine::Error{"\"" + text + "\" is not a colour"};
            // i runs over 1, 3, 5 and 7, which i / 2 maps to channels 0 to 3. "80" gives 8 * 16 +
            // 0 = 128, about 0.502.
            channel[i / 2] = static_cast<float>(hi * 16 + lo) / 255.f;
        }
        return Color{channel[0], channel[1], channel[2], channel[3]};
    }
    return engine::Error{"\"" + text + "\" is not a colour (#rrggbb, #rrggbbaa or $name)"};
}

engine::Result<Palette> LoadPalette(const std::string& path) {
    const auto text = tools::ReadTextFile(path);
    if (!text) return engine::Error{text.ErrorText()};
    const auto json = nlohmann::json::parse(text.Value(), nullptr, false);
    if (json.is_discarded()) return engine::Error{path + ": not valid JSON"};
    Fields root(json, path);
    Palette palette;
    const auto* colors = root.Raw("colors");
    if (!colors || !colors->is_object()) return engine::Error{path + ".colors: expected an object"};
    Fields entries = root.Child("colors");
    for (auto it = colors->begin(); it != colors->end(); ++it) {
        const std::string value = entries.Text(it.key(), "");
        if (entries.Failed()) break;
        // The palette built so far is passed in, so an entry may name an earlier one. Earlier
        // means key order, in which nlohmann::json keeps objects, not file order: "b" can use
        // "$a", but "a" cannot use "$b".
        auto color = ParseColor(value, palette);
        if (!color) return engine::Error{entries.PathOf(it.key()) + ": " + color.ErrorText()};
        palette[it.key()] = color.Value();
    }
    if (auto problems = root.Problems(); !problems.empty()) return engine::Error{problems};
    return palette;
}

Color ReadColor(const Fields& fields, std::string_view key, const Palette& palette, Color fallback) {
    if (!fields.Has(key)) return fallback;
    const std::string text = fields.Text(key, "");
    // Stops here so that the empty default is not parsed and reported as a second problem.
    if (fields.Failed()) return fallback;
    auto color = ParseColor(text, palette);
    if (!color) {
        fields.Fail(key, color.ErrorText());
        return fallback;
    }
    return color.Value();
}

Paint Paint::Read(const Fields& fields, std::string_view key, const Palette& palette, Color fallback) {
    const auto* raw = fields.Raw(key);
    if (!raw) return Paint(fallback);
    if (raw->is_string()) return Paint(ReadColor(fields, key, palette, fallback));
    if (!raw->is_object()) {
        fields.Fail(key, "expected a colour or a gradient object");
        return Paint(fallback);
    }
    const Fields g = fields.Child(key);
    Paint paint;
    const std::string type = g.Choice("type", "linear", {"linear", "radial"});
    if (type == "linear") {
        paint.kind = Kind::linear;
        const auto a = g.Numbers("from", 2, {0, 0}), b = g.Numbers("to", 2, {0, 1});
        paint.from = {a[0], a[1]};
        paint.to = {b[0], b[1]};
    } else {
        paint.kind = Kind::radial;
        const auto c = g.Numbers("center", 2, {0, 0});
        const double r = g.Number("radius", 1, 1e-3);
        paint.from = {c[0], c[1]};
        // The radius is kept as a point on the rim: centre (10, 10) with radius 5 stores (15, 10).
        // Transform can then treat both kinds of gradient alike.
        paint.to = {c[0] + r, c[1]};
    }
    const auto* stops = g.Raw("stops");
    // At reads the first and last stop of a gradient unchecked, so a gradient must not leave here
    // without stops.
    if (!stops || !stops->is_array() || stops->size() < 2) {
        g.Fail("stops", "expected a list of at least 2 [position, colour] pairs");
        return Paint(fallback);
    }
    for (std::size_t i = 0; i < stops->size(); ++i) {
        const auto& s = (*stops)[i];
        const std::string at = "stops[" + std::to_string(i) + "]";
        if (!s.is_array() || s.size() != 2 || !s[0].is_number() || !s[1].is_string()) {
            g.Fail(at, "expected a [position, colour] pair");
            return Paint(fallback);
        }
        auto color = ParseColor(s[1].get<std::string>(), palette);
        if (!color) {
            g.Fail(at, color.ErrorText());
            return Paint(fallback);
        }
        const float position = s[0].get<float>();
        // At searches the stops in ascending order. Equal positions are allowed and make a hard
        // edge between two colours.
        if (!paint.stops.empty() && position < paint.stops.back().first) {
            g.Fail(at, "positions must not decrease");
            return Paint(fallback);
        }
        paint.stops.emplace_back(position, color.Value());
    }
    return paint;
}

Color Paint::At(Vec2 p) const {
    if (kind == Kind::solid) return color;
    double t;
    const Vec2 d = to - from, q = p - from;
    if (kind == Kind::linear) {
        const double len2 = d.x * d.x + d.y * d.y;
        // Projects the point onto the from-to line: from (0, 0) to (0, 10), the point (3, 4) gives
        // 40 / 100 = 0.4. Coinciding ends give 0 instead of a division by zero.
        t = len2 > 0 ? (q.x * d.x + q.y * d.y) / len2 : 0;
    } else {
        const double r = std::hypot(d.x, d.y);
        t = r > 0 ? std::hypot(q.x, q.y) / r : 0;
    }
    const float f = static_cast<float>(t);
    // Outside the stops the end colours hold, so the search below starts with a value strictly
    // between the first and last position.
    if (f <= stops.front().first) return stops.front().second;
    if (f >= stops.back().first) return stops.back().second;
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (f <= stops[i].first) {
            const float span = stops[i].first - stops[i - 1].first;
            // Between stops at 0.2 and 0.6, the value 0.3 lies a quarter of the way. At a hard
            // edge such as 0, 0.5, 0.5, 1, exactly 0.5 takes the first colour of the pair and
            // anything above it starts from the second.
            return Mix(stops[i - 1].second, stops[i].second,
                       span > 0 ? (f - stops[i - 1].first) / span : 1.f);
        }
    }
    return stops.back().second;
}

// Only the two points are mapped, so a radial gradient stays round: its radius is the distance
// between them after mapping.
void Paint::Transform(const Affine& map) {
    from = map.Apply(from);
    to = map.Apply(to);
}

void Paint::Fade(float opacity) {
    color.a *= opacity;
    for (auto& s : stops) s.second.a *= opacity;
}

}  // namespace picgen
