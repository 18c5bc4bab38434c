#pragma once
// Outlines in picture pixels (x right, y down). Every shape the generator draws becomes a
// path of closed polygons, filled by the nonzero rule: builders add their contours with a
// positive area, so shapes added to one path unite and reversed contours cut holes.

#include <vector>

namespace picgen {

struct Vec2 {
    double x = 0, y = 0;
};
inline Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, double s) {
    return {a.x * s, a.y * s};
}

/// An affine map: x' = a x + c y + e, y' = b x + d y + f.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    /// This map applied after `inner`.
    Affine Then(const Affine& outer) const;
    /// The factor lengths grow by (geometric mean of the axes).
    double Scale() const;

    static Affine Translate(double x, double y);
    /// Rotation by `degrees` (clockwise on screen) about `pivot`.
    static Affine Rotate(double degrees, Vec2 pivot);
    static Affine ScaleAbout(double sx, double sy, Vec2 pivot);
};

using Contour = std::vector<Vec2>;

/// Closed polygons filled by the nonzero rule.
struct Path {
    std::vector<Contour> contours;

    /// Adds `contour` as is.
    void Add(Contour contour);
    /// Adds `contour` turned to a positive area (a solid piece).
    void AddSolid(Contour contour);
    /// Adds `contour` turned to a negative area (a hole in the solids around it).
    void AddHole(Contour contour);
    void Append(const Path& other);
    void Transform(const Affine& map);
    bool Empty() const { return contours.empty(); }
};

/// Signed area of a contour (positive clockwise on screen, y down).
double Area(const Contour& contour);

/// Rectangle with corners rounded by `radius` (clamped to half the shorter side).
Contour RoundRect(double x, double y, double w, double h, double radius);
/// Ellipse about `center`.
Contour Ellipse(Vec2 center, double rx, double ry);
/// The thick line through `points` (closed: back to the first), as solids: one quad per
/// segment, with round joins, and round or flat ends.
Path Stroke(const std::vector<Vec2>& points, double width, bool closed, bool roundCaps);
/// A scratch: a thin sliver from `from` to `to`, widest (`width`) in its middle.
Contour Sliver(Vec2 from, Vec2 to, double width);

}  // namespace picgen
