/*
 * Builds triangle meshes on the CPU and gives them the identity the GPU cache relies on. The shape
 * makers mostly go through a few helpers that append to parallel arrays of positions, normals and
 * uvs; each helper starts its indices at the current vertex count, so several parts can be joined
 * in one mesh. A newly constructed mesh gets a fresh id, while assignment and RecalculateNormals
 * keep the id and raise the revision, which makes GpuCache::MeshFor upload again. Primitive builds
 * the named shapes once and shares them.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>

namespace engine {

namespace {

// Ids start at 1 and are not reused, so a new mesh cannot pick up the GPU entry of one that is
// gone. The atomic counter keeps them distinct across threads.
std::uint64_t NextMeshId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

constexpr float PI = 3.14159265358979f;

// Appends four vertices of its own for each call. Faces that meet at an edge share none, which
// lets each keep its flat normal.
void AddQuad(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
    // a b c d counter-clockwise seen from the side `n` points to.
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.insert(m.vertices.end(), {a, b, c, d});
    m.normals.insert(m.normals.end(), {n, n, n, n});
    m.uv.insert(m.uv.end(), {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)});
    m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// The normal comes from the winding, so a, b, c must run counter-clockwise seen from outside. They
// must also span an area, as a zero cross product cannot be normalised.
void AddTriangle(Mesh& m, Vector3 a, Vector3 b, Vector3 c) {
    const Vector3 n = glm::normalize(glm::cross(b - a, c - a));
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.insert(m.vertices.end(), {a, b, c});
    m.normals.insert(m.normals.end(), {n, n, n});
    m.uv.insert(m.uv.end(), {Vector2(0, 0), Vector2(1, 0), Vector2(0.5f, 1)});
    m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2});
}

/// A ring-by-ring surface of revolution about Y: profile points (radius, y, normal r, normal y).
void Revolve(Mesh& m, const std::vector<Vector4>& profile, int segments) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    const int rows = static_cast<int>(profile.size());
    for (int r = 0; r < rows; ++r) {
        const Vector4& p = profile[static_cast<std::size_t>(r)];
        // Runs to `segments` inclusive, so the first and last vertex of a ring share a place but
        // not a uv. With 4 segments a ring has 5 vertices, and u goes 0, 0.25, 0.5, 0.75, 1
        // without jumping back at the seam.
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * PI * static_cast<float>(s) / static_cast<float>(segments);
            const float cx = std::sin(a), cz = std::cos(a);
            m.vertices.emplace_back(p.x * cx, p.y, p.x * cz);
            Vector3 n(p.z * cx, p.w, p.z * cz);
            const float len = glm::length(n);
            m.normals.push_back(len > 0.0f ? n / len : Vector3(0, 1, 0));
            // v follows the row number, not the height, so widely spaced rows stretch the texture
            // between them.
            m.uv.emplace_back(static_cast<float>(s) / static_cast<float>(segments),
                              rows > 1 ? static_cast<float>(r) / static_cast<float>(rows - 1) : 0.0f);
        }
    }
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r + 1 < rows; ++r) {
        for (int s = 0; s < segments; ++s) {
            // i0 and i1 lie on the lower ring, i2 and i3 straight above them. With 4 segments the
            // stride is 5, so row 1, s = 2 gives i0 = base + 7 and i2 = base + 12.
            const std::uint32_t i0 =
                base + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(s);
            const std::uint32_t i1 = i0 + 1, i2 = i0 + stride, i3 = i2 + 1;
            // Rows climb in y; this order winds counter-clockwise seen from outside.
            if (glm::distance(m.vertices[i0], m.vertices[i1]) > 1e-7f)
                m.triangles.insert(m.triangles.end(), {i0, i1, i3});
            // At a pole the ring shrinks to a point and the triangle with its edge there has no
            // area. Testing both edges leaves one triangle per segment beside the pole instead of
            // two.
            if (glm::distance(m.vertices[i2], m.vertices[i3]) > 1e-7f)
                m.triangles.insert(m.triangles.end(), {i0, i3, i2});
        }
    }
}

// Makes its own rim vertices, with the normal straight up or down, so a cap meets a curved wall in
// a sharp edge.
void AddDisc(Mesh& m, float radius, float y, bool up, int segments) {
    const Vector3 n(0, up ? 1.0f : -1.0f, 0);
    const auto centre = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.emplace_back(0, y, 0);
    m.normals.push_back(n);
    m.uv.emplace_back(0.5f, 0.5f);
    for (int s = 0; s <= segments; ++s) {
        const float a = 2.0f * PI * static_cast<float>(s) / static_cast<float>(segments);
        m.vertices.emplace_back(radius * std::sin(a), y, radius * std::cos(a));
        m.normals.push_back(n);
        m.uv.emplace_back(0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a));
    }
    for (int s = 0; s < segments; ++s) {
        const std::uint32_t a = centre + 1 + static_cast<std::uint32_t>(s), b = a + 1;
        // Angles grow from +Z toward +X; centre, a, b then faces up.
        if (up)
            m.triangles.insert(m.triangles.end(), {centre, a, b});
        else
            m.triangles.insert(m.triangles.end(), {centre, b, a});
    }
}

}  // namespace

// The copy and move constructors take a fresh id as well, so two mesh objects never share one GPU
// entry.
Mesh::Mesh() : uniqueId(NextMeshId()) {}
Mesh::Mesh(const Mesh& o)
    : name(o.name),
      vertices(o.vertices),
      normals(o.normals),
      uv(o.uv),
      triangles(o.triangles),
      uniqueId(NextMeshId()) {}
// Keeps this mesh's own id and raises the revision: the GPU entry stays the same and its contents
// are replaced at the next MeshFor.
Mesh& Mesh::operator=(const Mesh& o) {
    if (this == &o) return *this;
    name = o.name;
    vertices = o.vertices;
    normals = o.normals;
    uv = o.uv;
    triangles = o.triangles;
    ++revision;
    return *this;
}
Mesh::Mesh(Mesh&& o) noexcept
    : name(std::move(o.name)),
      vertices(std::move(o.vertices)),
      normals(std::move(o.normals)),
      uv(std::move(o.uv)),
      triangles(std::move(o.triangles)),
      uniqueId(NextMeshId()) {}
Mesh& Mesh::operator=(Mesh&& o) noexcept {
    name = std::move(o.name);
    vertices = std::move(o.vertices);
    normals = std::move(o.normals);
    uv = std::move(o.uv);
    triangles = std::move(o.triangles);
    ++revision;
    return *this;
}

// Returns the centre and the half size. Heights from 0 to 1 give a centre of 0.5 and an extent of
// 0.5. Each call walks the vertices again, and an empty mesh gives the default bounds.
MeshBounds Mesh::bounds() const {
    if (vertices.empty()) return {};
    Vector3 lo = vertices.front(), hi = vertices.front();
    for (const Vector3& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

// Rebuilds normals by summing the face normals around each vertex. Vertices are matched by index,
// not by place, so duplicated ones along a seam or hard edge are not smoothed together. Writing to
// the arrays directly does not raise the revision, but this call does.
void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3(0.0f));
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const auto a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Left at its full length, which is twice the triangle's area, so larger faces weigh more:
        // a right triangle with legs of 1 adds length 1, one with legs of 2 adds length 4.
        const Vector3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals) {
        const float len = glm::length(n);
        // A vertex in no triangle, or one whose faces cancel out, falls back to up.
        n = len > 1e-12f ? n / len : Vector3(0, 1, 0);
    }
    ++revision;
}

// Six separate quads, 24 vertices and 36 indices, centred on the origin.
Mesh Mesh::Box(Vector3 size) {
    Mesh m;
    m.name = "Cube";
    const Vector3 h = size * 0.5f;
    const Vector3 p[8] = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
                          {-h.x, -h.y, h.z},  {h.x, -h.y, h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z}};
    AddQuad(m, p[1], p[0], p[3], p[2], {0, 0, -1});  // back (-Z)
    AddQuad(m, p[4], p[5], p[6], p[7], {0, 0, 1});   // front (+Z)
    AddQuad(m, p[0], p[4], p[7], p[3], {-1, 0, 0});  // left
    AddQuad(m, p[5], p[1], p[2], p[6], {1, 0, 0});   // right
    AddQuad(m, p[3], p[7], p[6], p[2], {0, 1, 0});   // top
    AddQuad(m, p[0], p[1], p[5], p[4], {0, -1, 0});  // bottom
    return m;
}

Mesh Mesh::Sphere(float radius, int segments, int rings) {
    Mesh m;
    m.name = "Sphere";
    // Fewer than 3 segments or 2 rings would enclose no volume.
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    std::vector<Vector4> profile;
    for (int r = 0; r <= rings; ++r) {
        // With 2 rings, t is PI, PI / 2 and 0: bottom pole, equator, top pole. Going upward
        // matters, because Revolve's winding assumes rows that climb in y.
        const float t =
            PI * (1.0f - static_cast<float>(r) / static_cast<float>(rings));  // from the bottom pole up
        const float s = std::sin(t), c = std::cos(t);
        profile.emplace_back(radius * s, radius * c, s, c);
    }
    Revolve(m, profile, segments);
    return m;
}

Mesh Mesh::Capsule(float radius, float height, int segments, int rings) {
    Mesh m;
    m.name = "Capsule";
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    // Half the length of the straight part. Height 2 and radius 0.5 give 1 - 0.5 = 0.5; a height
    // below twice the radius gives 0, and the shape becomes a sphere of that radius.
    const float half = std::max(height * 0.5f - radius, 0.0f);
    std::vector<Vector4> profile;
    for (int r = 0; r <= rings; ++r) {  // bottom hemisphere, pole to equator
        const float t = PI - 0.5f * PI * static_cast<float>(r) / static_cast<float>(rings);
        profile.emplace_back(radius * std::sin(t), -half + radius * std::cos(t), std::sin(t), std::cos(t));
    }
    // The equator is added a second time, now at +half. Revolve joins it to the row at -half, and
    // that band is the straight wall.
    for (int r = 0; r <= rings; ++r) {  // top hemisphere, equator to pole
        const float t = 0.5f * PI - 0.5f * PI * static_cast<float>(r) / static_cast<float>(rings);
        profile.emplace_back(radius * std::sin(t), half + radius * std::cos(t), std::sin(t), std::cos(t));
    }
    Revolve(m, profile, segments);
    return m;
}

Mesh Mesh::Cylinder(float radius, float height, int segments) {
    Mesh m;
    m.name = "Cylinder";
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    // Two rows with level normals make the wall; the caps are added as discs.
    Revolve(m, {{radius, -h, 1, 0}, {radius, h, 1, 0}}, segments);
    AddDisc(m, radius, h, true, segments);
    AddDisc(m, radius, -h, false, segments);
    return m;
}

Mesh Mesh::Plane(float size, int divisions) {
    Mesh m;
    m.name = "Plane";
    divisions = std::max(divisions, 1);
    // Spacing of the grid. 2 divisions give 3 by 3 vertices, 4 cells and 8 triangles, centred on
    // the origin.
    const float step = size / static_cast<float>(divisions);
    const float origin = -size * 0.5f;
    for (int z = 0; z <= divisions; ++z)
        for (int x = 0; x <= divisions; ++x) {
            m.vertices.emplace_back(origin + step * static_cast<float>(x), 0.0f,
                                    origin + step * static_cast<float>(z));
            m.normals.emplace_back(0, 1, 0);
            m.uv.emplace_back(static_cast<float>(x) / static_cast<float>(divisions),
                              static_cast<float>(z) / static_cast<float>(divisions));
        }
    const auto stride = static_cast<std::uint32_t>(divisions + 1);
    for (int z = 0; z < divisions; ++z)
        for (int x = 0; x < divisions; ++x) {
            const std::uint32_t i0 = static_cast<std::uint32_t>(z) * stride + static_cast<std::uint32_t>(x);
            const std::uint32_t i1 = i0 + 1, i2 = i0 + stride, i3 = i2 + 1;
            // i2 lies one step along +Z from i0 and i1 one step along +X; this order faces up.
            m.triangles.insert(m.triangles.end(), {i0, i2, i3, i0, i3, i1});
        }
    return m;
}

Mesh Mesh::Quad() {
    Mesh m;
    m.name = "Quad";
    AddQuad(m, {0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0, 0, -1});
    // Seen from -Z, +X is on the left: flip u so the picture reads the right way round.
    for (Vector2& t : m.uv) t.x = 1.0f - t.x;
    return m;
}

// A wedge one unit wide, deep and high, rising from y = 0 at z = -0.5 to y = 1 at z = 0.5. Its
// base sits at y = 0, unlike Box, which is centred.
Mesh Mesh::Ramp() {
    Mesh m;
    m.name = "Ramp";
    const Vector3 a(-0.5f, 0, -0.5f), b(0.5f, 0, -0.5f), c(0.5f, 0, 0.5f), d(-0.5f, 0, 0.5f);
    const Vector3 e(-0.5f, 1, 0.5f), f(0.5f, 1, 0.5f);
    AddQuad(m, a, b, c, d, {0, -1, 0});                         // bottom
    AddQuad(m, d, c, f, e, {0, 0, 1});                          // back wall (+Z)
    AddQuad(m, a, e, f, b, glm::normalize(Vector3(0, 1, -1)));  // slope
    AddTriangle(m, a, d, e);                                    // left side (-X)
    AddTriangle(m, b, f, c);                                    // right side (+X)
    return m;
}

std::shared_ptr<const Mesh> Mesh::Primitive(std::string_view name) {
    static std::mutex lock;
    static std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> cache;
    // Held through building as well, so two threads asking for the same name get the same mesh.
    // The cache keeps a reference of its own, so a primitive does not expire in the GPU cache
    // while the program runs.
    std::scoped_lock guard(lock);
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    Mesh made;
    if (name == "Cube" || name == "Box")
        made = Box();
    else if (name == "Sphere")
        made = Sphere();
    else if (name == "Capsule")
        made = Capsule();
    else if (name == "Cylinder")
        made = Cylinder();
    else if (name == "Plane")
        made = Plane();
    else if (name == "Quad")
        made = Quad();
    else if (name == "Ramp")
        made = Ramp();
    else
        return nullptr;
    // Replaces the maker's name with the one asked for. "Box" and "Cube" are therefore cached as
    // two meshes, each under its own name.
    made.name = std::string(name);
    auto shared = std::make_shared<const Mesh>(std::move(made));
    cache.emplace(std::string(name), shared);
    return shared;
}

}  // namespace engine
