#pragma once
// Pictures and render targets, as the renderer sees them. Both live on the CPU side here;
// the renderer keeps the GPU copies, keyed by id, and drops them when the last owner goes.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

/// An RGBA picture, 8 bits a channel, rows from the top.
class Texture2D {
public:
    Texture2D(int width, int height, std::vector<std::uint8_t> rgba);

    int width() const { return w; }
    int height() const { return h; }
    const std::vector<std::uint8_t>& pixels() const { return data; }
    /// Stable while the texture lives and never reused.
    std::uint64_t id() const { return uniqueId; }

    /// A picture of the assets' pictures/ folder by resource name (PNG, JPEG, TGA, BMP),
    /// loaded once and shared.
    static Result<std::shared_ptr<const Texture2D>> Load(std::string_view name);

private:
    int w = 0;
    int h = 0;
    std::vector<std::uint8_t> data;
    std::uint64_t uniqueId;
};

/// A colour target with a depth buffer that a camera can render into and a material can show.
class RenderTexture {
public:
    /// `depthBits` 0 makes a target without depth; 16, 24 or 32 ask for that depth precision.
    RenderTexture(int width, int height, int depthBits = 24);

    int width() const { return w; }
    int height() const { return h; }
    int depth() const { return depthBits; }
    std::uint64_t id() const { return uniqueId; }

    /// Changes the size; the renderer re-creates its buffers before the next use.
    void SetSize(int width, int height);
    /// Bumped by SetSize.
    std::uint64_t Revision() const { return revision; }

private:
    int w = 1;
    int h = 1;
    int depthBits = 24;
    std::uint64_t uniqueId;
    std::uint64_t revision = 1;
};

/// Read-back pixels: RGBA, 8 bits a channel, rows from the top.
struct ImageData {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    /// Pixel at column `x`, row `y` from the top, as 0-255 values.
    const std::uint8_t* At(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    }
    /// Writes the image as a PNG file.
    Status SavePng(const std::string& path) const;
};

}  // namespace engine
