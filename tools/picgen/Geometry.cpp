/*
 * Builds closed polygons for rectangles, ellipses, thick lines and scratches, and moves them with
 * affine maps. Curves become straight sides, more of them as the radius grows. The sign of a
 * contour's area carries meaning: AddSolid and AddHole use Area to fix the direction, so
 * overlapping pieces, such as the quads and discs of Stroke, unite instead of cancelling.
 */
#include "tools/picgen/Geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace picgen {
namespace {

// Enough sides that the flat steps stay far below a supersample.
int SidesFor(double radius) {
    // Radius 0 gives 12 sides, radius 100 gives 150 + 12 = 162, and from radius 472 on the cap of
    // 720 holds.
    return std::clamp(static_cast<int>(std::ceil(radius * 1.5)) + 12, 12, 720);
}

}  // namespace

// This map runs first, so its offset passes through `o` as well. Translate(1, 0) followed by a
// doubling takes x = 3 to (3 + 1) * 2 = 8.
Affine Affine::Then(const Affine& o) const {
    return {o.a * a + o.c * b, o.b * a + o.d * b,       o.a * c + o.c * d,
            o.b * c + o.d * d, o.a * e + o.c * f + o.e, o.b * e + o.d * f + o.f};
}

// Root of the determinant: axes scaled by 2 and 8 give 4. The absolute value keeps mirroring maps
// positive.
double Affine::Scale() const {
    return std::sqrt(std::abs(a * d - b * c));
}

Affine Affine::Translate(double x, double y) {
    return {1, 0, 0, 1, x, y};
}

Affine Affine::Rotate(double degrees, Vec2 pivot) {
    const double r = degrees * std::numbers::pi / 180.0;
    const double cs = std::cos(r), sn = std::sin(r);
    Affine rotation{cs, sn, -sn, cs, 0, 0};
    return Translate(-pivot.x, -pivot.y).Then(rotation).Then(Translate(pivot.x, pivot.y));
}

Affine Affine::ScaleAbout(double sx, double sy, Vec2 pivot) {
    return Translate(-pivot.x, -pivot.y).Then(Affine{sx, 0, 0, sy, 0, 0}).Then(Translate(pivot.x, pivot.y));
}

// Shoelace sum; the modulo closes the last point to the first. The unit square (0,0), (1,0),
// (1,1), (0,1) gives +1.
double Area(const Contour& c) {
    double sum = 0;
    for (std::size_t i = 0, n = c.size(); i < n; ++i) {
        const Vec2 p = c[i], q = c[(i + 1) % n];
        sum += p.x * q.y - q.x * p.y;
    }
    return sum * 0.5;
}

void Path::Add(Contour contour) {
    // Fewer than three points enclose nothing, so the empty result of a zero-length Sliver is
    // dropped here.
    if (contour.size() >= 3) contours.push_back(std::move(contour));
}

void Path::AddSolid(Contour contour) {
    if (Area(contour) < 0) std::reverse(contour.begin(), contour.end());
    Add(std::move(contour));
}

void Path::AddHole(Contour contour) {
    if (Area(contour) > 0) std::reverse(contour.begin(), contour.end());
    Add(std::move(contour));
}

void Path::Append(const Path& other) {
    contours.insert(contours.end(), other.contours.begin(), other.contours.end());
}

// A mirroring map flips the sign of every area alike, so solids and holes stay opposite to each
// other.
void Path::Transform(const Affine& map) {
    for (auto& c : contours)
        for (auto& p : c) p = map.Apply(p);
}

Contour RoundRect(double x, double y, double w, double h, double radius) {
    radius = std::clamp(radius, 0.0, std::min(w, h) * 0.5);
    if (radius <= 0) return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    Contour out;
    const int steps = std::max(3, SidesFor(radius) / 4);
    // Corner centres clockwise from the top left, each sweeping its quarter.
    const Vec2 centres[4] = {{x + radius, y + radius},
                             {x + w - radius, y + radius},
                             {x + w - radius, y + h - radius},
                             {x + radius, y + h - radius}};
    for (int corner = 0; corner < 4; ++corner) {
        // Angle pi points left and the sweep runs to straight up, since y grows downwards. Both
        // ends of each quarter are emitted, and the straight edges are the gaps between one
        // corner's last point and the next one's first.
        const double start = std::numbers::pi * (1.0 + 0.5 * corner);
        for (int i = 0; i <= steps; ++i) {
            const double t = start + 0.5 * std::numbers::pi * i / steps;
            out.push_back(
                {centres[corner].x + radius * std::cos(t), centres[corner].y + radius * std::sin(t)});
        }
    }
    return out;
}

Contour Ellipse(Vec2 center, double rx, double ry) {
    const int sides = SidesFor(std::max(rx, ry));
    Contour out;
    out.reserve(sides);
    for (int i = 0; i < sides; ++i) {
        const double t = 2.0 * std::numbers::pi * i / sides;
        out.push_back({center.x + rx * std::cos(t), center.y + ry * std::sin(t)});
    }
    return out;
}

Path Stroke(const std::vector<Vec2>& points, double width, bool closed, bool roundCaps) {
    Path out;
    const double h = width * 0.5;
    const std::size_t n = points.size();
    // For an empty open line n - 1 wraps to a huge value; the n >= 2 test in the loop condition
    // stops that case.
    const std::size_t segments = closed ? n : n - 1;
    for (std::size_t i = 0; i < segments && n >= 2; ++i) {
        const Vec2 p = points[i], q = points[(i + 1) % n];
        const Vec2 d = q - p;
        const double len = std::hypot(d.x, d.y);
        // Coincident points have no direction, and dividing by their length would give NaN or huge
        // normals.
        if (len <= 1e-9) continue;
        const Vec2 nrm{-d.y / len * h, d.x / len * h};
        out.AddSolid({p + nrm, q + nrm, q - nrm, p - nrm});
    }
    for (std::size_t i = 0; i < n; ++i) {
        // Discs at inner points fill the wedge between neighbouring quads. A single open point
        // counts as an end, so it draws a dot with round caps and nothing without.
        const bool end = !closed && (i == 0 || i + 1 == n);
        if (end && !roundCaps) continue;
        out.AddSolid(Ellipse(points[i], h, h));
    }
    return out;
}

Contour Sliver(Vec2 from, Vec2 to, double width) {
    const Vec2 d = to - from;
    const double len = std::hypot(d.x, d.y);
    if (len <= 1e-9) return {};
    const Vec2 nrm{-d.y / len, d.x / len};
    constexpr int STEPS = 8;
    Contour out;
    for (int i = 0; i <= STEPS; ++i) {
        const double t = static_cast<double>(i) / STEPS;
        // The half width follows a sine: zero at both tips and 0.5 * width at t = 0.5, so the two
        // sides together span `width` there.
        out.push_back(from + d * t + nrm * (0.5 * width * std::sin(std::numbers::pi * t)));
    }
    // The way back leaves out both tips, which the first side already holds: 9 + 7 = 16 points.
    for (int i = STEPS - 1; i >= 1; --i) {
        const double t = static_cast<double>(i) / STEPS;
        out.push_back(from + d * t - nrm * (0.5 * width * std::sin(std::numbers::pi * t)));
    }
    return out;
}

}  // namespace picgen
