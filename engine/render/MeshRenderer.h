#pragma once
// MeshRenderer: draws the mesh of the MeshFilter on its object with its material.

#include "engine/core/SceneList.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshFilter;

class MeshRenderer final : public Renderer {
public:
    MeshBounds worldBounds() const override;
    /// The filter on the same object, or null.
    MeshFilter* filter() const;

    /// Joins the drawn renderers; OnDisable leaves them.
    void OnEnable() override;
    void OnDisable() override;

private:
    SceneListEntry<MeshRenderer> drawn;
};

}  // namespace engine
