#include "engine/render/Texture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/ResourcePath.h"

namespace engine {

namespace {
std::uint64_t NextTextureId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
}  // namespace

Texture2D::Texture2D(int width, int height, std::vector<std::uint8_t> rgba)
    : w(std::max(width, 1)), h(std::max(height, 1)), data(std::move(rgba)), uniqueId(NextTextureId()) {
    data.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 255);
}

Result<std::shared_ptr<const Texture2D>> Texture2D::Load(std::string_view name) {
    static std::map<std::string, std::shared_ptr<const Texture2D>, std::less<>> cache;
    static std::map<std::string, std::string, std::less<>> failures;
    // Pictures are drawn at build time, so they may sit in the build tree rather than in
    // assets/; data names them with or without the ".png".
    auto candidates = ResolveResourceCandidates("pictures", name);
    if (!candidates) return Error{candidates.ErrorText()};
    std::string key = candidates.Value().front().string();
    std::error_code ec;
    bool found = false;
    for (const std::filesystem::path& base : candidates.Value()) {
        for (const std::filesystem::path& file :
             {base, base.has_extension() ? base : std::filesystem::path(base.string() + ".png")}) {
            if (!found && std::filesystem::is_regular_file(file, ec)) {
                key = file.string();
                found = true;
            }
        }
    }
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    if (auto it = failures.find(key); it != failures.end()) return Error{it->second};
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load(key.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        // Drawn every frame: the fault is told once, and the surface shows plain colour.
        std::string error = "pictures/" + std::string(name) + ": " +
                            (stbi_failure_reason() ? stbi_failure_reason() : "cannot read");
        Log::Warning(error);
        failures.emplace(key, error);
        return Error{error};
    }
    std::vector<std::uint8_t> rgba(pixels,
                                   pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(pixels);
    auto made = std::make_shared<const Texture2D>(w, h, std::move(rgba));
    cache.emplace(key, made);
    return made;
}

RenderTexture::RenderTexture(int width, int height, int depth)
    : w(std::max(width, 1)), h(std::max(height, 1)), depthBits(depth), uniqueId(NextTextureId()) {}

void RenderTexture::SetSize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == w && height == h) return;
    w = width;
    h = height;
    ++revision;
}

Status ImageData::SavePng(const std::string& path) const {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4)
        return Error{path + ": nothing to write"};
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4))
        return Error{path + ": cannot write the PNG file"};
    return {};
}

}  // namespace engine
