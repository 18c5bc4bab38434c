/*
 * Paints masks and layers into an image of float pixels, derives grown and shadow masks from its
 * alpha, wears it with noise and turns it into PNG bytes on disk. Colours are held multiplied by
 * their alpha, which is why the blends scale colour and alpha together and why colour must not
 * exceed alpha. ToRgba8 divides the alpha out again; its bytes have the layout EncodePng takes,
 * and WriteFile stores a finished byte buffer.
 */
#include "tools/picgen/Image.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include <stb_image_write.h>

#include "tools/picgen/Rng.h"

namespace picgen {
namespace {

// Three box passes along rows and columns approximate a Gaussian.
void BoxBlur(std::vector<float>& v, int w, int h, int radius) {
    if (radius <= 0) return;
    std::vector<float> tmp(v.size());
    const float norm = 1.0f / static_cast<float>(2 * radius + 1);
    // `index` turns a line and a position on it into an offset, so one routine serves both rows
    // and columns.
    auto pass = [&](int count, int length, auto index) {
        for (int line = 0; line < count; ++line) {
            double sum = 0;
            // Clamping repeats the edge pixel, so the window holds 2 * radius + 1 values even at
            // the border and `norm` fits everywhere.
            for (int i = -radius; i <= radius; ++i) sum += v[index(line, std::clamp(i, 0, length - 1))];
            for (int i = 0; i < length; ++i) {
                tmp[index(line, i)] = static_cast<float>(sum) * norm;
                // Slides the window by one: the value entering on the right is added and the one
                // leaving on the left removed, so the cost per pixel does not grow with the
                // radius.
                sum += v[index(line, std::min(i + radius + 1, length - 1))] -
                       v[index(line, std::max(i - radius, 0))];
            }
        }
        v.swap(tmp);
    };
    for (int k = 0; k < 3; ++k) {
        pass(h, w, [w](int y, int x) { return static_cast<std::size_t>(y) * w + x; });
        pass(w, h, [w](int x, int y) { return static_cast<std::size_t>(y) * w + x; });
    }
}

// Runs from 0 to 1 with zero slope at both ends, so the noise shows no creases where lattice cells
// meet.
double Smooth(double t) {
    return t * t * (3 - 2 * t);
}

double ValueNoise(double x, double y, std::uint64_t seed) {
    // Floor rather than a plain cast, which would round negative coordinates towards zero: -0.5
    // belongs to cell -1 with fraction 0.5.
    const double fx = std::floor(x), fy = std::floor(y);
    const auto ix = static_cast<std::int64_t>(fx), iy = static_cast<std::int64_t>(fy);
    const double tx = Smooth(x - fx), ty = Smooth(y - fy);
    const double a = LatticeValue(ix, iy, seed), b = LatticeValue(ix + 1, iy, seed);
    const double c = LatticeValue(ix, iy + 1, seed), d = LatticeValue(ix + 1, iy + 1, seed);
    // Mixes along x on the upper and lower cell edges, then between the two along y.
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

}  // namespace

void Image::Fill(const Mask& mask, const Paint& paint, Blend blend) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float cover = mask.At(x, y);
            if (cover <= 0) continue;
            float* d = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            // The paint is sampled at the pixel's centre, hence the half pixel.
            const Color c = paint.At({x + 0.5, y + 0.5});
            const float a = c.a * cover;
            switch (blend) {
                case Blend::normal:
                    // The paint's colour is not yet multiplied by its alpha, so `a` does that
                    // here. Indexing from c.r relies on r, g and b lying next to each other in
                    // Color.
                    for (int i = 0; i < 3; ++i) d[i] = (&c.r)[i] * a + d[i] * (1 - a);
                    d[3] = a + d[3] * (1 - a);
                    break;
                case Blend::erase:
                    for (int i = 0; i < 4; ++i) d[i] *= 1 - a;
                    break;
                case Blend::atop:
                    // Scaled by the alpha already there and leaving it unchanged, so paint shows
                    // only where something is drawn. Full white over alpha 0.5 gives colour 0.5.
                    for (int i = 0; i < 3; ++i) d[i] = (&c.r)[i] * a * d[3] + d[i] * (1 - a);
                    break;
                case Blend::add:
                    for (int i = 0; i < 3; ++i) d[i] = std::min(d[i] + (&c.r)[i] * a, 1.f);
                    d[3] = a + d[3] * (1 - a);
                    // Capped once the alpha is updated, to keep colour from exceeding alpha.
                    for (int i = 0; i < 3; ++i) d[i] = std::min(d[i], d[3]);
                    break;
            }
        }
    }
}

// Both images must have the same size, since one offset indexes both. The layer's colours already
// contain their alpha, so they are scaled by `opacity` alone and not by `a`.
void Image::Composite(const Image& layer, float opacity, Blend blend) {
    for (std::size_t p = 0; p < rgba.size(); p += 4) {
        const float* s = &layer.rgba[p];
        float* d = &rgba[p];
        const float a = s[3] * opacity;
        if (a <= 0) continue;
        switch (blend) {
            case Blend::normal:
                for (int i = 0; i < 3; ++i) d[i] = s[i] * opacity + d[i] * (1 - a);
                d[3] = a + d[3] * (1 - a);
                break;
            case Blend::erase:
                for (int i = 0; i < 4; ++i) d[i] *= 1 - a;
                break;
            case Blend::atop:
                for (int i = 0; i < 3; ++i) d[i] = s[i] * opacity * d[3] + d[i] * (1 - a);
                break;
            case Blend::add:
                // Alpha goes first because the next line caps the colour at the new value.
                d[3] = a + d[3] * (1 - a);
                for (int i = 0; i < 3; ++i) d[i] = std::min(d[i] + s[i] * opacity, d[3]);
                break;
        }
    }
}

// Each output pixel takes the largest product of a neighbour's alpha and its disc weight, so the
// work grows with the square of the radius.
Mask Dilate(const Image& image, double radius) {
    Mask out(image.width, image.height);
    // The soft rim ends at radius + 0.5, so this reach holds the whole disc.
    const int reach = static_cast<int>(std::ceil(radius + 1));
    // Weights of the disc, soft over its last pixel.
    std::vector<float> disc;
    // For radius 2, a distance of 1 weighs 1, a distance of 2 weighs 0.5 and a distance of 3
    // weighs 0.
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            disc.push_back(static_cast<float>(std::clamp(radius + 0.5 - std::hypot(dx, dy), 0.0, 1.0)));
    const int side = 2 * reach + 1;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            float best = 0;
            // Stops at full coverage, which further rows need not improve.
            for (int dy = -reach; dy <= reach && best < 1; ++dy) {
                const int sy = y + dy;
                if (sy < 0 || sy >= image.height) continue;
                for (int dx = -reach; dx <= reach; ++dx) {
                    const int sx = x + dx;
                    if (sx < 0 || sx >= image.width) continue;
                    const float w = disc[static_cast<std::size_t>((dy + reach) * side + dx + reach)];
                    best = std::max(best, image.Alpha(sx, sy) * w);
                }
            }
            out.At(x, y) = best;
        }
    }
    return out;
}

Mask SoftShadow(const Image& image, double dx, double dy, double blur) {
    Mask out(image.width, image.height);
    // The offset is rounded to whole pixels, so a shift of 1.4 moves the shadow by 1.
    const int ox = static_cast<int>(std::lround(dx)), oy = static_cast<int>(std::lround(dy));
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const int sx = x - ox, sy = y - oy;
            if (sx >= 0 && sy >= 0 && sx < image.width && sy < image.height)
                out.At(x, y) = image.Alpha(sx, sy);
        }
    // Three box passes of radius r spread like a Gaussian of sigma ~ r.
    BoxBlur(out.value, out.width, out.height, static_cast<int>(std::lround(blur / 2)));
    return out;
}

void Grunge(Image& image, double amount, double scale, std::uint64_t seed, bool wearAlpha) {
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            float* d = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
            if (d[3] <= 0) continue;
            double n = 0, weight = 0.5, total = 0;
            for (int octave = 0; octave < 4; ++octave) {
                // Each octave halves the cell size: a scale of 40 gives cells of 40, 20, 10 and 5
                // pixels. `scale` must not be zero.
                const double f = std::ldexp(1.0, octave) / scale;
                n += weight * ValueNoise(x * f, y * f, seed + octave * 7919);
                total += weight;
                weight *= 0.5;
            }
            // The weights add up to 0.9375; dividing by them makes `n` a true weighted average.
            n /= total;
            // Only the upper part of the noise marks the surface: stains, not an overall tint.
            const double mark = std::clamp((n - 0.45) / 0.4, 0.0, 1.0);
            const float keep = static_cast<float>(1 - amount * mark);
            // Scaling all four channels thins the surface and keeps its hue; scaling the colours
            // alone darkens it at unchanged opacity.
            if (wearAlpha)
                for (int i = 0; i < 4; ++i) d[i] *= keep;
            else
                for (int i = 0; i < 3; ++i) d[i] *= keep;
        }
    }
}

std::vector<std::uint8_t> ToRgba8(const Image& image) {
    const int w = image.width, h = image.height;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4, 0);
    std::vector<float> colour(static_cast<std::size_t>(w) * h * 3, 0.f);
    std::vector<char> known(static_cast<std::size_t>(w) * h, 0);
    for (std::size_t p = 0; p < known.size(); ++p) {
        const float* s = &image.rgba[p * 4];
        const float a = std::clamp(s[3], 0.f, 1.f);
        const auto alpha = static_cast<std::uint8_t>(std::lround(a * 255));
        out[p * 4 + 3] = alpha;
        // Tested after rounding, so an alpha of 0.001 counts as transparent too and the division
        // below never meets a zero.
        if (alpha == 0) continue;
        known[p] = 1;
        // Takes the alpha back out of the colour: 0.25 at alpha 0.5 is stored as 0.5.
        for (int i = 0; i < 3; ++i) colour[p * 3 + i] = std::clamp(s[i] / a, 0.f, 1.f);
    }
    // Spread the drawn colours a few pixels into the transparent area.
    for (int pass = 0; pass < 4; ++pass) {
        // Pixels filled in this pass become sources only in the next one, so the colour grows by
        // one ring per pass, whatever the scan order.
        std::vector<char> next = known;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::size_t p = static_cast<std::size_t>(y) * w + x;
                if (known[p]) continue;
                float sum[3] = {0, 0, 0};
                int count = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int sx = x + dx, sy = y + dy;
                        if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                        const std::size_t q = static_cast<std::size_t>(sy) * w + sx;
                        if (!known[q]) continue;
                        for (int i = 0; i < 3; ++i) sum[i] += colour[q * 3 + i];
                        ++count;
                    }
                if (count == 0) continue;
                // The plain average of the known neighbours. Alpha stays 0, so this colour matters
                // only to a reader that filters across the edge, where black would otherwise bleed
                // in.
                for (int i = 0; i < 3; ++i) colour[p * 3 + i] = sum[i] / static_cast<float>(count);
                next[p] = 1;
            }
        known.swap(next);
    }
    for (std::size_t p = 0; p < known.size(); ++p)
        for (int i = 0; i < 3; ++i)
            out[p * 4 + i] = static_cast<std::uint8_t>(std::lround(colour[p * 3 + i] * 255));
    return out;
}

std::vector<std::uint8_t> EncodePng(const std::vector<std::uint8_t>& rgba, int width, int height) {
    std::vector<std::uint8_t> bytes;
    // The encoder may hand over its output in several pieces, so the callback appends. It captures
    // nothing, as a C function pointer requires, and gets the vector through `context`.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* out = static_cast<std::vector<std::uint8_t>*>(context);
            const auto* begin = static_cast<const std::uint8_t*>(data);
            out->insert(out->end(), begin, begin + size);
        },
        &bytes, width, height, 4, rgba.data(), width * 4);
    return bytes;
}

engine::Status WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::error_code error;
    const std::filesystem::path target(path);
    // A failure here is not reported at once; without the directory, opening the file below fails
    // and returns the error.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), error);
    std::filesystem::path temporary = target;
    // The bytes go to a neighbouring file that is then renamed, so a failed write leaves an
    // existing target as it was.
    temporary += ".part";
    {
        // The inner block closes the stream before the rename, which needs the data flushed and,
        // on Windows, the file released.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return engine::Error{"cannot write " + temporary.string()};
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) return engine::Error{"cannot write " + temporary.string()};
    }
    std::filesystem::rename(temporary, target, error);
    if (error) {
        // This call overwrites `error`, so the message below is built from the path alone.
        std::filesystem::remove(temporary, error);
        return engine::Error{"cannot write " + path};
    }
    return {};
}

}  // namespace picgen
