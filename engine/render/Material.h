#pragma once
// Material: how a renderer's surface looks. Held by value on each renderer, so changing one
// object's colour never recolours another.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

/// Surface settings of the built-in lit shader.
struct Material {
    /// Base colour (the "_Color" property), RGBA 0 to 1; alpha is used when `transparent`.
    Vector4 color{1.0f, 1.0f, 1.0f, 1.0f};
    /// Picture resource name (pictures/ folder) multiplied into the colour; empty for none.
    std::string mainTexture;
    /// Scale and offset of the texture coordinates.
    Vector2 mainTextureScale{1.0f, 1.0f};
    Vector2 mainTextureOffset{0.0f, 0.0f};
    /// Light the surface gives off on its own (the "_EmissionColor" property), RGB 0 and up.
    Vector4 emissionColor{0.0f, 0.0f, 0.0f, 1.0f};
    /// Blended over what is behind it, drawn after opaque surfaces, far to near.
    bool transparent = false;
    /// Ignores lights and fog: shows the colour (and texture) as is.
    bool unlit = false;

    /// A render target shown instead of `mainTexture` when set (portal views, monitors).
    std::shared_ptr<RenderTexture> renderTexture;
    /// A picture set from code, shown instead of `mainTexture` when set.
    std::shared_ptr<const Texture2D> texture;

    /// Named colour properties. "_Color" and "_EmissionColor" are the fields above; any other
    /// name is kept for whoever reads it.
    void SetColor(std::string_view name, const Vector4& value);
    Vector4 GetColor(std::string_view name) const;
    bool HasColor(std::string_view name) const;
    /// Shows a render target as the main texture (null goes back to `mainTexture`).
    void SetMainTexture(std::shared_ptr<RenderTexture> target) { renderTexture = std::move(target); }

    std::map<std::string, Vector4, std::less<>> colors;
};

}  // namespace engine
