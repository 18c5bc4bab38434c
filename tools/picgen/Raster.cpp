/*
 * Turns closed contours into per-pixel coverage by sweeping sample lines down the picture. Fill
 * makes directed edges from the contours and sorts them by their upper end, then keeps a list of
 * those crossing the current line. The crossings, sorted by x, are paired into spans by winding
 * number, and AddSpan spreads each span over the pixels it touches. Sample lines must be visited
 * in increasing y, because an edge joins the list once and is dropped for good.
 */
#include "tools/picgen/Raster.h"

#include <algorithm>
#include <cmath>

namespace picgen {
namespace {

struct Edge {
    double x0, y0, x1, y1;  // y0 < y1
    int direction;          // +1 downwards in the source contour, -1 upwards
};

struct Crossing {
    double x;
    int direction;
};

// Adds the span [x0, x1) of one sample line, weighted by `weight`, to a row of pixels.
void AddSpan(float* row, int width, double x0, double x1, float weight) {
    x0 = std::max(x0, 0.0);
    x1 = std::min(x1, static_cast<double>(width));
    if (x1 <= x0) return;
    // A span reaching the right border has x1 == width, one past the row, so `last` is held at
    // width - 1 and that pixel gets its full weight.
    const int first = static_cast<int>(x0), last = std::min(static_cast<int>(x1), width - 1);
    if (first == last) {
        row[first] += static_cast<float>((x1 - x0) * weight);
        return;
    }
    // End pixels get only the part covered: a span from 1.25 to 3.5 at weight 0.25 adds 0.1875,
    // 0.25 and 0.125 to pixels 1, 2 and 3.
    row[first] += static_cast<float>((first + 1 - x0) * weight);
    for (int i = first + 1; i < last; ++i) row[i] += weight;
    row[last] += static_cast<float>((x1 - last) * weight);
}

}  // namespace

Mask Fill(const Path& path, int width, int height, int subrows) {
    Mask mask(width, height);
    std::vector<Edge> edges;
    double top = 1e300, bottom = -1e300;
    for (const auto& c : path.contours) {
        for (std::size_t i = 0, n = c.size(); i < n; ++i) {
            const Vec2 p = c[i], q = c[(i + 1) % n];
            // A level edge bounds no span and would make the division for `t` below a division by
            // zero.
            if (p.y == q.y) continue;
            if (p.y < q.y)
                edges.push_back({p.x, p.y, q.x, q.y, 1});
            else
                edges.push_back({q.x, q.y, p.x, p.y, -1});
            top = std::min({top, p.y, q.y});
            bottom = std::max({bottom, p.y, q.y});
        }
    }
    if (edges.empty()) return mask;
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });

    const int firstRow = std::max(0, static_cast<int>(std::floor(top)));
    const int lastRow = std::min(height - 1, static_cast<int>(std::ceil(bottom)));
    const float weight = 1.0f / static_cast<float>(subrows);
    std::vector<Crossing> crossings;
    std::vector<const Edge*> active;
    std::size_t next = 0;
    for (int row = firstRow; row <= lastRow; ++row) {
        float* line = &mask.value[static_cast<std::size_t>(row) * width];
        for (int s = 0; s < subrows; ++s) {
            const double y = row + (s + 0.5) / subrows;
            while (next < edges.size() && edges[next].y0 <= y) active.push_back(&edges[next++]);
            // An edge counts for y0 <= y < y1, so a corner shared by two stacked edges is crossed
            // once, not twice.
            std::erase_if(active, [y](const Edge* e) { return e->y1 <= y; });
            crossings.clear();
            for (const Edge* e : active) {
                if (e->y0 > y) continue;
                const double t = (y - e->y0) / (e->y1 - e->y0);
                crossings.push_back({e->x0 + (e->x1 - e->x0) * t, e->direction});
            }
            std::sort(crossings.begin(), crossings.end(),
                      [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
            // Crossings of +1, +1, -1, -1 give one span from the first to the fourth, so
            // overlapping contours are not added twice.
            int winding = 0;
            for (std::size_t i = 0; i < crossings.size(); ++i) {
                winding += crossings[i].direction;
                if (winding != 0) {
                    // Walk to where the winding returns to zero.
                    std::size_t j = i + 1;
                    for (; j < crossings.size(); ++j) {
                        winding += crossings[j].direction;
                        if (winding == 0) break;
                    }
                    if (j < crossings.size()) AddSpan(line, width, crossings[i].x, crossings[j].x, weight);
                    i = j;
                }
            }
        }
    }
    for (float& v : mask.value) v = std::min(v, 1.0f);
    return mask;
}

}  // namespace picgen
