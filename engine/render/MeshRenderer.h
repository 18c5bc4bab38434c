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
    ~MeshRenderer() override;
    /// The mesh renderers enabled on active objects, in scene order.
    static const SceneList<MeshRenderer>& Drawn();

private:
    bool drawn = false;
};

}  // namespace engine
