// The screen-overlay user interface: images and text of every root canvas, lowest sorting
// order first, each canvas in depth-first hierarchy order so children draw over parents.

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystemImpl.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Gathers quads that share a texture and coverage flag into one draw call. Use must come before
// the quads it applies to, and a last Flush after them all, or the remaining quads are not drawn.
// A change of texture flushes what came before, so the drawing order is kept.
struct Batch {
    RenderSystem::Impl& r;
    std::vector<float>& v;
    GLuint texture = 0;
    bool coverage = false;

    void Use(GLuint tex, bool cov) {
        // Flush draws with the stored texture and flag, so it has to run before they are replaced.
        if ((tex != texture || cov != coverage) && !v.empty()) Flush();
        texture = tex;
        coverage = cov;
    }
    void Vertex(Vector2 p, Vector2 uv, const Vector4& c) {
        v.insert(v.end(), {p.x, p.y, uv.x, uv.y, c.x, c.y, c.z, c.w});
    }
    /// Corners lower-left, upper-left, upper-right, lower-right with their uvs.
    void Quad(const Vector2 (&p)[4], const Vector2 (&uv)[4], const Vector4& c) {
        // Two triangles share the lower-left to upper-right diagonal: six vertices of eight
        // floats, 48 floats a quad.
        for (int i : {0, 1, 2, 0, 2, 3}) Vertex(p[i], uv[i], c);
    }
    void Flush() {
        if (v.empty()) return;
        r.uiStream.Upload(v);
        glUniform1i(r.ui.coverage, coverage ? 1 : 0);
        // Bound here rather than in Use, because the cache binds its own textures when it uploads
        // one for a later element while this batch is still filling.
        glBindTexture(GL_TEXTURE_2D, texture);
        glBindVertexArray(r.uiStream.vao.get());
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size() / 8));
        ++r.stats.drawCalls;
        v.clear();
    }
};

void DrawImage(Batch& batch, const Image& image, const Vector4& color) {
    Vector3 c[4];
    image.rectTransform().GetWorldCorners(c);
    Vector2 p[4] = {Vector2(c[0]), Vector2(c[1]), Vector2(c[2]), Vector2(c[3])};
    GLuint texture = batch.r.cache.whiteTexture();
    std::shared_ptr<const Texture2D> picture;
    // Without a sprite, or when loading it fails, the white texture stays and `picture` stays
    // null, which also turns off the aspect fit below.
    if (!image.sprite.empty()) {
        auto loaded = Texture2D::Load(image.sprite);
        if (loaded) {
            picture = loaded.Value();
            texture = batch.r.cache.TextureFor(picture);
        }
    }
    if (picture && image.preserveAspect) {
        // Shrink the rectangle about its centre to the picture's proportions.
        const Vector2 ex = p[3] - p[0], ey = p[1] - p[0];
        const float w = glm::length(ex), h = glm::length(ey);
        const float aspect = static_cast<float>(picture->width()) / static_cast<float>(picture->height());
        if (w > 0 && h > 0) {
            // One side shrinks and the other is kept. A 200 by 100 rectangle with a square picture
            // has w / h = 2 against an aspect of 1, so sx = 1 * 100 / 200 = 0.5 and the picture
            // covers 100 by 100.
            float sx = 1, sy = 1;
            if (w / h > aspect)
                sx = aspect * h / w;
            else
                sy = w / (aspect * h);
            // Built from the edge vectors, so a rotated rectangle keeps its rotation.
            const Vector2 centre = (p[0] + p[2]) * 0.5f;
            const Vector2 hx = ex * (0.5f * sx), hy = ey * (0.5f * sy);
            p[0] = centre - hx - hy;
            p[1] = centre - hx + hy;
            p[2] = centre + hx + hy;
            p[3] = centre + hx - hy;
        }
    }
    const float fill = Math::Clamp01(image.fillAmount);
    if (fill <= 0.0f) return;
    // Position and uv are cut by the same fraction, so the picture is cropped from the right
    // instead of squeezed: a fill of 0.25 keeps the left quarter of the rectangle and u from 0 to
    // 0.25.
    p[2] = p[1] + (p[2] - p[1]) * fill;
    p[3] = p[0] + (p[3] - p[0]) * fill;
    const Vector2 uv[4] = {{0, 0}, {0, 1}, {fill, 1}, {fill, 0}};
    batch.Use(texture, false);
    batch.Quad(p, uv, color);
}

void DrawText(Batch& batch, const Text& text, const Vector4& color) {
    if (text.text.empty() || text.fontSize <= 0) return;
    std::shared_ptr<Font> font = Font::Default();
    if (!font) return;
    Vector3 c[4];
    text.rectTransform().GetWorldCorners(c);
    const Vector2 ul(c[1]), ur(c[2]), ll(c[0]);
    const float widthPx = glm::length(ur - ul), heightPx = glm::length(ll - ul);
    const Rect local = text.rectTransform().rect();
    if (local.width <= 0.0f || widthPx <= 0.0f) return;
    // Screen pixels per local unit. A rectangle 100 units wide that covers 200 pixels gives 2, so
    // font size 14 asks for an atlas of 28 pixels.
    const float scale = widthPx / local.width;
    const int pixelSize =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * scale)));
    const Font::Atlas& atlas = font->AtlasFor(pixelSize);
    // The atlas may be capped below the asked size; scale its glyphs up to fit.
    const float glyphScale = static_cast<float>(pixelSize) / static_cast<float>(atlas.pixelSize);
    // Layout works in atlas pixels, so the box is divided by glyphScale here and ex and ey are
    // multiplied by it below. Asked for 300 with an atlas of 150, a box 600 pixels wide is laid
    // out as 300 and drawn at twice the size.
    const auto glyphs =
        LayoutText(atlas, DecodeUtf8(text.text), widthPx / glyphScale, heightPx / glyphScale, text.alignment);
    if (glyphs.empty()) return;
    const Vector2 ex = (ur - ul) / widthPx * glyphScale;
    // Points down the rectangle, the way glyph y grows. A rectangle of zero height has no such
    // edge, so straight down is used in place of a division by zero.
    const Vector2 ey = heightPx > 0 ? (ll - ul) / heightPx * glyphScale : Vector2(0, -glyphScale);
    batch.Use(batch.r.cache.FontTexture(atlas), true);
    for (const PlacedGlyph& g : glyphs) {
        // Same corner order as Quad expects; y1 and v1 belong to the lower edge.
        const Vector2 p[4] = {ul + ex * g.x0 + ey * g.y1, ul + ex * g.x0 + ey * g.y0,
                              ul + ex * g.x1 + ey * g.y0, ul + ex * g.x1 + ey * g.y1};
        const Vector2 uv[4] = {{g.u0, g.v1}, {g.u0, g.v0}, {g.u1, g.v0}, {g.u1, g.v1}};
        batch.Quad(p, uv, color);
    }
}

// Draws an object's own graphics first and then its children in order, so later ones cover earlier
// ones. An inactive object hides its whole subtree.
void DrawTree(Batch& batch, const GameObject& object) {
    if (!object.activeSelf()) return;
    const auto run = batch.r.graphicRuns.find(&object);
    if (run != batch.r.graphicRuns.end()) {
        // A button tints the graphics on its own object.
        const Button* button = object.GetComponent<Button>();
        const Vector4 tint = button ? button->tint() : Vector4(1.0f);
        // The run is a half-open range of indices into `graphics`, filled in by DrawInterface
        // before the walk starts.
        for (std::size_t i = run->second.first; i < run->second.second; ++i) {
            const Graphic* graphic = batch.r.graphics[i];
            const float alpha = graphic->EffectiveAlpha() * tint.w;
            // Skips this graphic alone; the children are still visited.
            if (alpha <= 0.0f) continue;
            const Vector4 color(Vector3(graphic->color) * Vector3(tint), alpha);
            if (auto* image = dynamic_cast<const Image*>(graphic))
                DrawImage(batch, *image, color);
            else if (auto* text = dynamic_cast<const Text*>(graphic))
                DrawText(batch, *text, color);
        }
    }
    const Transform& tf = object.transform();
    for (int i = 0; i < tf.childCount(); ++i) DrawTree(batch, tf.GetChild(i)->gameObject());
}

}  // namespace

void RenderSystem::Impl::DrawInterface() {
    Runtime* runtime = Runtime::Find();
    if (!runtime) return;
    SceneList<Canvas>::Instance().Collect(runtime, canvases);
    // The first canvas on an object is the object's canvas; nested ones are plain elements.
    std::erase_if(canvases, [](const Canvas* c) {
        return c->gameObject().GetComponent<Canvas>() != c || !c->isRootCanvas();
    });
    if (canvases.empty()) return;
    // The list is in scene order, so each object's graphics are one run of it.
    SceneList<Graphic>::Instance().Collect(runtime, graphics);
    graphicRuns.clear();
    for (std::size_t i = 0; i < graphics.size(); ++i) {
        // The first graphic of an object stores {i, i + 1} and later ones move the end: graphics
        // 4, 5 and 6 on one object give {4, 7}.
        auto [run, added] = graphicRuns.try_emplace(&graphics[i]->gameObject(), i, i + 1);
        if (!added) run->second.second = i + 1;
    }
    // Stable, so canvases with equal sortingOrder keep their scene order.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });

    glBindFramebuffer(GL_FRAMEBUFFER, frame.fbo.get());
    glViewport(0, 0, frame.width, frame.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that blending does not thin the frame's alpha. Source alpha 0.5
    // over 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(ui.program.get());
    // Canvas positions are in screen pixels from the lower-left; the frame may differ in
    // size from the screen the canvases were laid out for, so map one onto the other.
    const Vector2 screen = Canvas::screenSize();
    glUniform2f(ui.screen, screen.x, screen.y);
    glUniform1i(ui.texture, 0);
    glActiveTexture(GL_TEXTURE0);
    Batch batch{*this, scratch};
    // The batch appends to scratch by reference, so leftovers in it would be drawn as vertices.
    scratch.clear();
    for (Canvas* canvas : canvases) DrawTree(batch, canvas->gameObject());
    batch.Flush();
    glDisable(GL_BLEND);
    // Depth writes must come back on: glClear obeys the mask too, and would leave the depth buffer
    // untouched.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace engine
