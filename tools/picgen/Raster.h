#pragma once
// Coverage of a path over the picture's pixels: each pixel row is sampled on `subrows`
// lines and each line's coverage is exact across the row, so edges come out smooth.

#include <vector>

#include "tools/picgen/Geometry.h"

namespace picgen {

/// Per-pixel coverage in [0, 1], row-major.
struct Mask {
    int width = 0, height = 0;
    std::vector<float> value;

    Mask(int w, int h) : width(w), height(h), value(static_cast<std::size_t>(w) * h, 0.f) {}
    float At(int x, int y) const { return value[static_cast<std::size_t>(y) * width + x]; }
    float& At(int x, int y) { return value[static_cast<std::size_t>(y) * width + x]; }
};

/// Rasterises `path` (nonzero rule) into a `width` x `height` mask.
Mask Fill(const Path& path, int width, int height, int subrows);

}  // namespace picgen
