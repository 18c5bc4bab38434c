#pragma once
// A value that moves over time: pitch contours, filter sweeps, gain shapes.

#include <utility>
#include <vector>

namespace soundgen {

/// Breakpoints (time, value) joined by straight lines; flat before the first and after the last.
class Curve {
public:
    /// A curve that is always 0.
    Curve() = default;
    /// A curve that is always `value`.
    explicit Curve(double value) : points{{0.0, value}} {}
    /// Breakpoints in any order; they are sorted by time.
    explicit Curve(std::vector<std::pair<double, double>> points);

    /// Value at time `t`.
    double At(double t) const;
    /// Time of the last breakpoint (0 for a constant).
    double End() const { return points.empty() ? 0.0 : points.back().first; }

private:
    std::vector<std::pair<double, double>> points;
};

}  // namespace soundgen
