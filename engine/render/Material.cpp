/*
 * Routes two built-in colour names to their fields and other names to a map, with the same split
 * in the setter, the getter and the test.
 */
#include "engine/render/Material.h"

namespace engine {

void Material::SetColor(std::string_view name, const Vector4& value) {
    if (name == "_Color")
        color = value;
    else if (name == "_EmissionColor")
        emissionColor = value;
    else if (auto it = colors.find(name); it != colors.end())
        it->second = value;
    else
        colors.emplace(std::string(name), value);
}

Vector4 Material::GetColor(std::string_view name) const {
    if (name == "_Color") return color;
    if (name == "_EmissionColor") return emissionColor;
    if (auto it = colors.find(name); it != colors.end()) return it->second;
    // An unknown name reads as transparent black; HasColor tells it from a stored zero.
    return Vector4(0.0f);
}

bool Material::HasColor(std::string_view name) const {
    return name == "_Color" || name == "_EmissionColor" || colors.find(name) != colors.end();
}

}  // namespace engine
