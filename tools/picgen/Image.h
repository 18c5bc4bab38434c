#pragma once
// A picture being drawn: premultiplied RGBA in floats, so layers and soft edges compose
// without fringes; converted to straight 8-bit RGBA only when written.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "tools/picgen/Paint.h"
#include "tools/picgen/Raster.h"

namespace picgen {

/// How a source meets what is already drawn.
enum class Blend {
    normal,  ///< over
    erase,   ///< removes what is drawn, by the source's alpha
    atop,    ///< over, but only where something is drawn (the drawn alpha is kept)
    add,     ///< light added, alpha kept as for normal
};

struct Image {
    int width = 0, height = 0;
    std::vector<float> rgba;  ///< premultiplied, row-major

    Image(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0.f) {}
    float Alpha(int x, int y) const { return rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3]; }

    /// Paints `paint` through `mask` (pixel centres sample the paint).
    void Fill(const Mask& mask, const Paint& paint, Blend blend);
    /// Puts `layer` (same size) on this image, its alpha scaled by `opacity`.
    void Composite(const Image& layer, float opacity, Blend blend);
};

/// The alpha of `image` grown by `radius` pixels (soft-edged), as a mask.
Mask Dilate(const Image& image, double radius);
/// The alpha of `image` moved by (dx, dy) and blurred over about `blur` pixels.
Mask SoftShadow(const Image& image, double dx, double dy, double blur);
/// Darkens (or, `wearAlpha`, wears away) the drawn pixels by a fractal noise of feature size
/// `scale` pixels, at most by `amount`.
void Grunge(Image& image, double amount, double scale, std::uint64_t seed, bool wearAlpha);

/// Straight 8-bit RGBA rows. Fully transparent pixels take the colour of their nearest
/// drawn neighbours, so filtered sampling of the texture shows no dark halo at the edges.
std::vector<std::uint8_t> ToRgba8(const Image& image);
/// PNG file bytes of straight RGBA rows.
std::vector<std::uint8_t> EncodePng(const std::vector<std::uint8_t>& rgba, int width, int height);
/// Writes `bytes` to `path` through a temporary, so a failed run leaves no half file.
engine::Status WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace picgen
