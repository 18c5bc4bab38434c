/*
 * Sorts breakpoints by time once, then finds values between them by binary search and linear
 * interpolation.
 */
#include "tools/soundgen/Curve.h"

#include <algorithm>

namespace soundgen {

Curve::Curve(std::vector<std::pair<double, double>> pointList) : points(std::move(pointList)) {
    // Stable, so points with equal times keep their given order and form a jump: with (1, 2) then
    // (1, 5) inside a curve, the value at 1 is 5.
    std::stable_sort(points.begin(), points.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

double Curve::At(double t) const {
    if (points.empty()) return 0.0;
    if (t <= points.front().first) return points.front().second;
    if (t >= points.back().first) return points.back().second;
    // The two returns above guarantee a point on either side of t.
    auto next = std::upper_bound(points.begin(), points.end(), t,
                                 [](double v, const auto& p) { return v < p.first; });
    auto prev = next - 1;
    const double span = next->first - prev->first;
    if (span <= 0.0) return next->second;
    const double u = (t - prev->first) / span;
    return prev->second + (next->second - prev->second) * u;
}

}  // namespace soundgen
