/*
 * Checks a JSON recipe, draws its tree of groups and shapes, and delivers the result as an image,
 * PNG bytes or a file. RenderFile calls Render, which calls Draw, where a Painter walks the tree:
 * DrawGroup opens a layer, DrawList passes it the children, and DrawNode builds a path with Shape
 * and fills it, or returns to DrawGroup for a nested group. Transforms travel down as one map to
 * picture pixels, while a group's effects, opacity and blend wait until its layer is finished.
 * Problems in the tree are recorded on the Fields, and Draw turns them into one error at the end.
 */
#include "tools/picgen/Picture.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "tools/common/TextFile.h"
#include "tools/picgen/Raster.h"
#include "tools/picgen/Rng.h"
#include "tools/picgen/Text.h"

namespace picgen {
namespace {

// Bounds memory as well as size: an Image keeps four floats per pixel, so 4096 x 4096 takes 256
// MiB, and each open group holds a full-size layer.
constexpr int MAX_SIDE = 4096;
// The root is depth 0 and a depth equal to the limit still passes, so 16 groups may nest below the
// root.
constexpr int MAX_DEPTH = 16;

// Recipe::Load matches the name against the end of the recipe's path, so it must read as a
// relative path with forward slashes: "ui/button" passes, while "/button", "ui/" and "../button"
// do not.
bool ValidName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    if (name.find("..") != std::string::npos || name.find('\\') != std::string::npos) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        // isalnum is undefined for negative values other than EOF, which a plain char can hold;
        // hence the cast.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '/' || c == ' ' ||
               c == '.';
    });
}

Vec2 Point(const std::vector<double>& v) {
    return {v[0], v[1]};
}

// Draws the nodes of one recipe, in order, onto layers of the picture's size.
class Painter {
public:
    // Keeps a reference to the context, which must outlive the painter.
    Painter(const Recipe& recipe, const DrawContext& context)
        : width(recipe.width), height(recipe.height), context(context) {}

    // Handed to the rasteriser with each shape; Draw sets it from the recipe's "supersample"
    // before any drawing starts.
    int subrows = 4;

    // List order is stacking order: with the normal blend, a later node covers an earlier one.
    void DrawList(const Fields& owner, Image& target, const Affine& map, int depth) {
        for (const Fields& node : owner.Children("draw")) {
            // A failure ends the whole list, not just this node.
            if (node.Failed()) return;
            DrawNode(node, target, map, depth);
        }
    }

    // The root and every group: children on a layer of their own, then the layer's effects.
    void DrawGroup(const Fields& group, Image& target, const Affine& parent, int depth) {
        if (depth > MAX_DEPTH) {
            group.Fail("draw", "groups nest too deep");
            return;
        }
        // The group's own transform acts first, then the parent's. With a local move by (10, 0)
        // under a parent that doubles about the origin, (1, 0) goes to (11, 0) and then to (22,
        // 0).
        const Affine map = LocalTransform(group.Child("transform")).Then(parent);
        Image layer(width, height);
        DrawList(group, layer, map, depth + 1);

        // Grunge must come before the outline and shadow are derived from the layer, so that both
        // follow the alpha it leaves when "wear" is set.
        if (group.Has("grunge")) {
            const Fields g = group.Child("grunge");
            Grunge(layer, g.Number("amount", 0.4, 0, 1), g.Number("scale", 8, 0.5, 1000),
                   static_cast<std::uint64_t>(g.Integer("seed", 1, 0, 1 << 30)), g.Flag("wear", false));
        }
        // Effects go under the content: the shadow under the outline under the drawing.
        Image composed(width, height);
        const bool outline = group.Has("outline"), shadow = group.Has("shadow");
        Image outlined(width, height);
        if (outline) {
            const Fields o = group.Child("outline");
            const double w = o.Number("width", 2, 0.1, 64);
            const Color color = ReadColor(o, "color", context.palette, {1, 1, 1, 1});
            // The grown shape is filled whole in the outline's colour; the layer put over it next
            // leaves the rim showing, and also lets the colour through wherever the drawing is
            // translucent.
            outlined.Fill(Dilate(layer, w), Paint(color), Blend::normal);
        }
        // Without an outline this is a plain copy of the layer, so the steps below can use
        // `outlined` in either case.
        outlined.Composite(layer, 1, Blend::normal);
        if (shadow) {
            const Fields s = group.Child("shadow");
            const auto offset = s.Numbers("offset", 2, {0, 4});
            const double blur = s.Number("blur", 8, 0, 256);
            const double spread = s.Number("spread", 0, 0, 64);
            const Color color = ReadColor(s, "color", context.palette, {0, 0, 0, 0.6f});
            // Cast from `outlined`, not from the layer, so that an outline throws a shadow too.
            Mask mask = SoftShadow(outlined, offset[0], offset[1], blur);
            if (spread > 0) {
                // Spread widens the shadow before its edge softens.
                Image grown(width, height);
                // Dilate and SoftShadow read only alpha, so black at alpha 1 serves here to turn a
                // mask back into an image; the shadow's real colour comes in at the final fill.
                // Blur is 0 because softening is left to the last step.
                grown.Fill(SoftShadow(outlined, offset[0], offset[1], 0), Paint(Color{0, 0, 0, 1}),
                           Blend::normal);
                Image widened(width, height);
                widened.Fill(Dilate(grown, spread), Paint(Color{0, 0, 0, 1}), Blend::normal);
                // `widened` already contains the offset. Passing it again would put a (0, 4)
                // shadow at (0, 8).
                mask = SoftShadow(widened, 0, 0, blur);
            }
            composed.Fill(mask, Paint(color), Blend::normal);
        }
        composed.Composite(outlined, 1, Blend::normal);
        const float opacity = static_cast<float>(group.Number("opacity", 1, 0, 1));
        // Opacity acts once on the finished group, so overlapping children do not show through
        // each other. Two opaque shapes in a group at 0.5 overlap at alpha 0.5; the same shapes
        // each at 0.5 would reach 0.75.
        target.Composite(composed, opacity, ReadBlend(group));
    }

private:
    Blend ReadBlend(const Fields& node) {
        const std::string b = node.Choice("blend", "normal", {"normal", "erase", "atop", "add"});
        return b == "erase"  ? Blend::erase
               : b == "atop" ? Blend::atop
               : b == "add"  ? Blend::add
                             : Blend::normal;
    }

    // The order is fixed as scale, rotate, translate, whatever the order of keys in the recipe,
    // and absent parts change nothing. Scale and rotation share one pivot, given in the group's
    // coordinates before any of the three. With scale 2 and a move by (5, 0), the point (1, 0)
    // lands on (7, 0), not (12, 0).
    Affine LocalTransform(const Fields& t) {
        const Vec2 pivot = Point(t.Numbers("pivot", 2, {0, 0}));
        Affine map;
        if (t.Has("scale")) {
            const auto* raw = t.Raw("scale");
            double sx = 1, sy = 1;
            // One number scales both axes alike, a pair scales them separately; a negative factor
            // mirrors about the pivot.
            if (raw->is_number()) {
                sx = sy = t.Number("scale", 1, -100, 100);
            } else {
                const auto s = t.Numbers("scale", 2, {1, 1});
                sx = s[0];
                sy = s[1];
            }
            map = map.Then(Affine::ScaleAbout(sx, sy, pivot));
        }
        if (t.Has("rotate")) map = map.Then(Affine::Rotate(t.Number("rotate", 0, -3600, 3600), pivot));
        if (t.Has("translate")) {
            const auto d = t.Numbers("translate", 2, {0, 0});
            map = map.Then(Affine::Translate(d[0], d[1]));
        }
        return map;
    }

    // The font is loaded at the first text node and kept for later ones, so a recipe without
    // lettering needs no font file. A failed load is recorded on the node and gives null. The
    // painter keeps ownership of the returned font.
    const Font* LoadFont(const Fields& node) {
        if (!font) {
            auto loaded = Font::Load(context.font);
            if (!loaded) {
                node.Fail("text", loaded.ErrorText());
                return nullptr;
            }
            font = loaded.Value();
        }
        return font.get();
    }

    static std::vector<Vec2> ToPoints(const std::vector<std::pair<double, double>>& raw) {
        std::vector<Vec2> out;
        for (const auto& [x, y] : raw) out.push_back({x, y});
        return out;
    }

    std::pair<double, double> Range(const Fields& node, std::string_view key,
                                    std::pair<double, double> fallback, double lo, double hi) {
        const auto v = node.Numbers(key, 2, {fallback.first, fallback.second});
        // Testing the low end against `lo`, the high end against `hi` and their order bounds both
        // values. Equal ends are allowed and fix the value, as in [2, 2].
        if (v[0] < lo || v[1] > hi || v[0] > v[1]) {
            node.Fail(key,
                      "expected [min, max] within [" + std::to_string(lo) + ", " + std::to_string(hi) + "]");
            return fallback;
        }
        return {v[0], v[1]};
    }

    // The shape's own outline in its local coordinates; `closed` tells whether a stroke
    // along it goes round.
    Path Shape(const Fields& node, const std::string& type, bool& strokable) {
        Path path;
        // Line, arc, text, scratches and spots clear this below, and DrawNode then refuses a
        // "stroke" on them.
        strokable = true;
        if (type == "rect") {
            const auto r = node.Numbers("rect", 4, {0, 0, 1, 1});
            // A failure here does not stop the building of the path; DrawNode drops the path when
            // it finds the node failed.
            if (r[2] <= 0 || r[3] <= 0) node.Fail("rect", "width and height must be above 0");
            path.AddSolid(RoundRect(r[0], r[1], r[2], r[3], node.Number("radius", 0, 0, 1e5)));
        } else if (type == "circle") {
            const Vec2 c = Point(node.Numbers("center", 2, {0, 0}));
            if (node.Has("radii")) {
                const auto r = node.Numbers("radii", 2, {1, 1});
                if (r[0] <= 0 || r[1] <= 0) node.Fail("radii", "must be above 0");
                path.AddSolid(Ellipse(c, r[0], r[1]));
            } else {
                const double r = node.Number("radius", 1, 0.01, 1e5);
                path.AddSolid(Ellipse(c, r, r));
            }
        } else if (type == "ring") {
            const Vec2 c = Point(node.Numbers("center", 2, {0, 0}));
            const double r = node.Number("radius", 1, 0.01, 1e5);
            const double w = node.Number("width", 1, 0.01, 1e5);
            path.AddSolid(Ellipse(c, r, r));
            // The radius is the outer edge and the width grows inwards: radius 10 and width 3
            // leave a hole of radius 7. A width of at least the radius leaves no hole, so the ring
            // becomes a disc.
            if (w < r) path.AddHole(Ellipse(c, r - w, r - w));
        } else if (type == "polygon") {
            path.Add(ToPoints(node.Points("points", 3)));
        } else if (type == "line" || type == "arc") {
            strokable = false;
            std::vector<Vec2> points;
            bool closed = false;
            if (type == "line") {
                points = ToPoints(node.Points("points", 2));
                closed = node.Flag("closed", false);
            } else {
                const Vec2 c = Point(node.Numbers("center", 2, {0, 0}));
                const double r = node.Number("radius", 1, 0.01, 1e5);
                const double from = node.Number("from", 0, -3600, 3600),
                             to = node.Number("to", 360, -3600, 3600);
                // Segments grow with the sweep and the radius: a full circle of radius 100 gets
                // 1.5 * 100 + 24 = 174, a quarter of radius 10 gets 0.25 * 39, cut to 9. The
                // radius is the local one, before any group scaling.
                const int steps =
                    std::clamp(static_cast<int>(std::abs(to - from) / 360.0 * (r * 1.5 + 24)), 4, 720);
                // Runs to `steps` inclusive, so that both end angles get a point.
                for (int i = 0; i <= steps; ++i) {
                    const double a = (from + (to - from) * i / steps) * std::numbers::pi / 180.0;
                    points.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
                }
            }
            const double w = node.Number("width", 1, 0.01, 1e4);
            const bool round = node.Choice("cap", "round", {"round", "butt"}) == "round";
            if (points.size() >= 2) path = Stroke(points, w, closed, round);
        } else if (type == "text") {
            strokable = false;
            const std::string text = node.Text("text", "");
            if (text.empty()) node.Fail("text", "expected a non-empty string");
            const Vec2 at = Point(node.Numbers("position", 2, {0, 0}));
            const double size = node.Number("size", 32, 1, 4096);
            const double spacing = node.Number("spacing", 0, -1000, 1000);
            const std::string align = node.Choice("align", "left", {"left", "center", "right"});
            const std::string valign = node.Choice("valign", "baseline", {"baseline", "center"});
            const Font* f = LoadFont(node);
            // Either case has already been recorded as a failure, so the empty path is not drawn.
            if (!f || text.empty()) return path;
            double advance = 0;
            path = f->Outline(text, size, spacing, advance);
            // Outline has set `advance` by now. Centring steps back by half of it: a position of
            // 100 with an advance of 80 starts the text at 60.
            double dx = at.x - (align == "center" ? advance / 2 : align == "right" ? advance : 0);
            double dy = at.y;
            if (valign == "center") {
                // Centres the drawn outline itself, not the font's line height. An outline from
                // -20 to 4 moves down by 8 and then reaches 12 above and below the position. If
                // there are no points, top stays above bottom and the baseline is kept.
                double top = 1e300, bottom = -1e300;
                for (const auto& c : path.contours)
                    for (const auto& p : c) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
                if (top <= bottom) dy -= (top + bottom) / 2;
            }
            path.Transform(Affine::Translate(dx, dy));
        } else if (type == "scratches" || type == "spots") {
            strokable = false;
            const auto area =
                node.Numbers("area", 4, {0, 0, static_cast<double>(width), static_cast<double>(height)});
            const int count = node.Integer("count", 10, 1, 10000);
            Rng rng(static_cast<std::uint64_t>(node.Integer("seed", 1, 0, 1 << 30)));
            if (type == "scratches") {
                const auto length = Range(node, "length", {10, 40}, 0.1, 1e4);
                const auto thick = Range(node, "width", {0.8, 2}, 0.05, 100);
                const auto angle = Range(node, "angle", {-30, 30}, -3600, 3600);
                for (int i = 0; i < count; ++i) {
                    // The order of draws is part of the picture: x, y, length, angle, width, all
                    // from one sequence, so an added or swapped draw changes the marks after it.
                    // Braces guarantee that x is drawn before y; function arguments would not.
                    const Vec2 mid{rng.Range(area[0], area[0] + area[2]),
                                   rng.Range(area[1], area[1] + area[3])};
                    const double len = rng.Range(length.first, length.second);
                    const double a = rng.Range(angle.first, angle.second) * std::numbers::pi / 180.0;
                    const double w = rng.Range(thick.first, thick.second);
                    // Half the length to each side of the middle: length 20 at angle 0 gives ends
                    // 10 to the left and right.
                    const Vec2 half{std::cos(a) * len / 2, std::sin(a) * len / 2};
                    path.AddSolid(Sliver(mid - half, mid + half, w));
                }
            } else {
                const auto radius = Range(node, "radius", {1, 3}, 0.05, 1e4);
                for (int i = 0; i < count; ++i) {
                    const Vec2 c{rng.Range(area[0], area[0] + area[2]),
                                 rng.Range(area[1], area[1] + area[3])};
                    const double r = rng.Range(radius.first, radius.second);
                    path.AddSolid(Ellipse(c, r, r));
                }
            }
        } else {
            node.Fail("type",
                      "\"" + type +
                          "\" is not a shape (rect, circle, ring, polygon, line, arc, text, scratches, "
                          "spots, group)");
        }
        return path;
    }

    void DrawNode(const Fields& node, Image& target, const Affine& parent, int depth) {
        const std::string type = node.Text("type", "");
        if (type.empty()) {
            node.Fail("type", "expected the shape's type");
            return;
        }
        if (type == "group") {
            DrawGroup(node, target, parent, depth);
            return;
        }
        bool strokable = true;
        Path local = Shape(node, type, strokable);
        // By now the path may be built from fallback values, so a failed node must stop before it
        // is drawn.
        if (node.Failed()) return;

        Affine map = parent;
        if (node.Has("rotate")) {
            // Without a pivot the shape turns about the centre of its box, measured in its own
            // coordinates and without any stroke. The extremes start reversed so that the first
            // point replaces them; for an empty path they cancel to a centre of 0.
            double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
            for (const auto& c : local.contours)
                for (const auto& p : c)
                    left = std::min(left, p.x), right = std::max(right, p.x), top = std::min(top, p.y),
                    bottom = std::max(bottom, p.y);
            const Vec2 centre = node.Has("pivot") ? Point(node.Numbers("pivot", 2, {0, 0}))
                                                  : Vec2{(left + right) / 2, (top + bottom) / 2};
            // The rotation comes before the parent's map because its centre is in local
            // coordinates.
            map = Affine::Rotate(node.Number("rotate", 0, -3600, 3600), centre).Then(parent);
        }
        const float opacity = static_cast<float>(node.Number("opacity", 1, 0, 1));
        const Blend blend = ReadBlend(node);
        const bool hasFill = node.Has("fill"), hasStroke = node.Has("stroke");
        if (!hasFill && !hasStroke) {
            node.Fail("fill", "nothing to draw: give a fill or a stroke");
            return;
        }
        if (hasStroke && !strokable) {
            node.Fail("stroke", "only rect, circle, ring and polygon take a stroke; outline a group instead");
            return;
        }
        // The fill goes first, so the stroke lies over it where they overlap. Opacity is applied
        // to each paint separately, so a translucent stroke lets the fill show through; opacity on
        // a group avoids that.
        if (hasFill) {
            Paint paint = Paint::Read(node, "fill", context.palette, {1, 1, 1, 1});
            // Gradient points are given in the shape's coordinates and must take the same map as
            // the path, or the colours would slide off the shape.
            paint.Transform(map);
            paint.Fade(opacity);
            Path shape = local;
            shape.Transform(map);
            // Paint::Read reports a bad paint only through the Fields and returns the fallback, so
            // this check keeps that white from being drawn.
            if (node.Failed()) return;
            target.Fill(Fill(shape, width, height, subrows), paint, blend);
        }
        if (hasStroke) {
            const Fields s = node.Child("stroke");
            const double w = s.Number("width", 2, 0.01, 1e4);
            Paint paint = Paint::Read(s, "paint", context.palette, {1, 1, 1, 1});
            paint.Transform(map);
            paint.Fade(opacity);
            Path ring;
            // The stroke is built in local coordinates and mapped afterwards, so its width scales
            // with the groups around it: width 2 under a scale of 3 is drawn 6 wide. A group's
            // outline width is in picture pixels instead. Every contour is followed, so a ring
            // gets a line along its hole too.
            for (const auto& c : local.contours) ring.Append(Stroke(c, w, true, true));
            ring.Transform(map);
            if (node.Failed()) return;
            target.Fill(Fill(ring, width, height, subrows), paint, blend);
        }
    }

    int width, height;
    const DrawContext& context;
    // Empty until LoadFont succeeds for the first time.
    std::shared_ptr<Font> font;
};

}  // namespace

// Checks only the name and size, which are needed before drawing; the rest of the tree is checked
// as it is drawn.
engine::Result<Recipe> Recipe::Parse(std::string_view text, std::string source) {
    // The last argument turns exceptions off, so bad JSON comes back as a discarded value.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) return engine::Error{source + ": not valid JSON"};
    if (!json.is_object()) return engine::Error{source + ": expected an object"};
    Recipe recipe;
    // `source` is moved from here, so the messages below must use recipe.source.
    recipe.source = std::move(source);
    const auto name = json.find("name");
    if (name == json.end() || !name->is_string() || !ValidName(name->get<std::string>()))
        return engine::Error{recipe.source + ".name: expected the picture's name, like \"ui/button\""};
    for (const char* key : {"width", "height"}) {
        const auto v = json.find(key);
        // The type test comes first, so get is reached only for integers; 64.0 is refused because
        // it is stored as a float. Comparing as long long catches large values before they are
        // narrowed to int.
        if (v == json.end() || !v->is_number_integer() || v->get<long long>() < 1 ||
            v->get<long long>() > MAX_SIDE)
            return engine::Error{recipe.source + "." + key + ": expected a whole number of pixels in [1, " +
                                 std::to_string(MAX_SIDE) + "]"};
    }
    recipe.name = name->get<std::string>();
    recipe.width = json["width"].get<int>();
    recipe.height = json["height"].get<int>();
    // Must stay last: `name` points into `json`, and the sizes are read from it.
    recipe.json = std::move(json);
    return recipe;
}

engine::Result<Recipe> Recipe::Load(const std::filesystem::path& path) {
    const auto text = tools::ReadTextFile(path);
    if (!text) return engine::Error{text.ErrorText()};
    auto recipe = Parse(text.Value(), path.string());
    if (!recipe) return recipe;
    const std::string tail = recipe.Value().name + ".json";
    const std::string file = path.generic_string();
    // The slash makes the match start at a whole folder name: for "ui/button",
    // "recipes/ui/button.json" passes and "recipes/gui/button.json" does not. The first comparison
    // covers a path that is nothing but the tail.
    if (file != tail && !file.ends_with("/" + tail))
        return engine::Error{path.string() + ".name: \"" + recipe.Value().name +
                             "\" does not match the file's path"};
    return recipe;
}

engine::Result<Image> Draw(const Recipe& recipe, const DrawContext& context) {
    Fields root(recipe.json, recipe.source);
    root.Has("name");
    root.Has("width");
    root.Has("height");
    Painter painter(recipe, context);
    painter.subrows = root.Integer("supersample", 4, 1, 16);
    Image image(recipe.width, recipe.height);
    // The root is drawn as a group at depth 0, so it may carry a transform, effects, opacity and a
    // blend of its own.
    painter.DrawGroup(root, image, Affine{}, 0);
    // Drawing returns no status, so this is where recorded problems surface; a partly drawn image
    // is then dropped.
    if (auto problems = root.Problems(); !problems.empty()) return engine::Error{problems};
    return image;
}

engine::Result<std::vector<std::uint8_t>> Render(const Recipe& recipe, const DrawContext& context) {
    auto image = Draw(recipe, context);
    if (!image) return engine::Error{image.ErrorText()};
    auto bytes = EncodePng(ToRgba8(image.Value()), recipe.width, recipe.height);
    // An empty result is how EncodePng's failure is recognised.
    if (bytes.empty()) return engine::Error{recipe.source + ": the PNG encoder failed"};
    return bytes;
}

engine::Status RenderFile(const Recipe& recipe, const DrawContext& context, const std::string& out) {
    auto bytes = Render(recipe, context);
    // Returns before WriteFile, so a recipe that fails to render leaves the output path untouched.
    if (!bytes) return engine::Error{bytes.ErrorText()};
    return WriteFile(out, bytes.Value());
}

}  // namespace picgen
