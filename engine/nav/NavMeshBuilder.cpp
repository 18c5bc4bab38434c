/*
 * Turns level triangles into the bytes of a single Detour navigation mesh tile. Build checks its
 * input, then runs Recast's stages in a fixed order, each reading what the one before produced:
 * voxels, filtered spans, compact field, regions, contours, polygons and height detail. The first
 * stage to fail ends the build with an Error naming it. Hash condenses the same geometry and
 * settings, plus a format number, into a key that tells whether stored bytes still match their
 * input.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

namespace engine {

namespace {

// Bump when the build steps or their constants change, so old cache files stop matching.
constexpr std::uint64_t BUILD_FORMAT = 1;

// Detour accepts at most six vertices per polygon, so a larger value would make the tile creation
// fail.
constexpr int MAX_VERTS_PER_POLY = 6;
// A solo mesh over more cells than this is a level that needs tiling, not a bigger grid.
constexpr long long MAX_GRID_CELLS = 4096LL * 4096LL;
// Polygon flag every walkable polygon carries; the query filter includes it.
constexpr unsigned short POLY_FLAG_WALK = 1;

// 64-bit FNV-1a: each byte is xored in before the multiply, so the result depends on the order of
// the bytes as well as their values.
class Fnv {
public:
    void Bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value ^= p[i];
            value *= 0x100000001b3ULL;
        }
    }
    // Hashes the bytes in memory, so T must have no padding, and 0.0f and -0.0f give different
    // results.
    template <class T>
    void Value(const T& v) {
        Bytes(&v, sizeof v);
    }
    std::uint64_t value = 0xcbf29ce484222325ULL;
};

// Keeps Recast's own error text, so a failed build says why.
class BuildContext final : public rcContext {
public:
    // Passing true switches on both logging and timers; logging is needed for doLog to be called,
    // and the timers are turned off again.
    BuildContext() : rcContext(true) { enableTimer(false); }
    std::string lastError;

protected:
    // Copies the text, because the message buffer does not outlive the call; a later error
    // replaces an earlier one.
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        if (category == RC_LOG_ERROR) lastError.assign(message, static_cast<std::size_t>(length));
    }
};

// Recast objects must go back through their own free functions. These deleters let unique_ptr do
// that on every early return in Build.
struct HeightfieldFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactFree {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourFree {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshFree {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailFree {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// The bracketed part appears only if Recast logged an error; a failed input check gives just
// "navigation mesh build failed: no geometry".
Error Fail(const std::string& what, const BuildContext& context) {
    std::string text = "navigation mesh build failed: " + what;
    if (!context.lastError.empty()) text += " (" + context.lastError + ")";
    return Error{text};
}

}  // namespace

std::uint64_t NavMeshBuilder::Hash(const Geometry& geometry, const Settings& settings) {
    Fnv fnv;
    fnv.Value(BUILD_FORMAT);
    fnv.Value(settings.agentRadius);
    fnv.Value(settings.agentHeight);
    fnv.Value(settings.agentMaxClimb);
    fnv.Value(settings.agentMaxSlope);
    fnv.Value(settings.cellSize);
    fnv.Value(settings.cellHeight);
    // Each array's length goes in before its contents, so values cannot slide from the end of one
    // array to the start of the next and give the same byte stream.
    fnv.Value(static_cast<std::uint64_t>(geometry.vertices.size()));
    for (const Vector3& v : geometry.vertices) {
        fnv.Value(v.x);
        fnv.Value(v.y);
        fnv.Value(v.z);
    }
    fnv.Value(static_cast<std::uint64_t>(geometry.triangles.size()));
    if (!geometry.triangles.empty())
        fnv.Bytes(geometry.triangles.data(), geometry.triangles.size() * sizeof(int));
    fnv.Value(static_cast<std::uint64_t>(geometry.walkable.size()));
    if (!geometry.walkable.empty()) fnv.Bytes(geometry.walkable.data(), geometry.walkable.size());
    return fnv.value;
}

Result<std::vector<std::uint8_t>> NavMeshBuilder::Build(const Geometry& geometry, const Settings& settings) {
    BuildContext context;
    const int vertexCount = static_cast<int>(geometry.vertices.size());
    const int triangleCount = static_cast<int>(geometry.triangles.size() / 3);
    if (vertexCount < 3 || triangleCount < 1) return Fail("no geometry", context);
    if (geometry.walkable.size() != static_cast<std::size_t>(triangleCount))
        return Fail("one walkable flag per triangle is needed", context);
    // Recast uses the indices without checking them, so a bad one would read outside the vertex
    // array.
    for (int index : geometry.triangles)
        if (index < 0 || index >= vertexCount) return Fail("triangle index out of range", context);
    // The comparisons are negated so that NaN is rejected too: NaN > 0 is false, so !(NaN > 0) is
    // true, whereas NaN <= 0 would let it through.
    if (!(settings.cellSize > 0.0f) || !(settings.cellHeight > 0.0f) || !(settings.agentHeight > 0.0f) ||
        !(settings.agentRadius >= 0.0f) || !(settings.agentMaxClimb >= 0.0f) ||
        !(settings.agentMaxSlope >= 0.0f && settings.agentMaxSlope < 90.0f))
        return Fail("settings out of range", context);

    // Recast reads vertices as a flat run of x, y, z floats, which works only if Vector3 has no
    // padding. Taking element 0 is valid because fewer than three vertices were refused above.
    static_assert(sizeof(Vector3) == 3 * sizeof(float));
    const float* verts = &geometry.vertices[0].x;

    rcConfig config{};
    config.cs = settings.cellSize;
    config.ch = settings.cellHeight;
    config.walkableSlopeAngle = settings.agentMaxSlope;
    // Recast wants these in whole cells. Height and radius round up and climb rounds down, so the
    // voxel agent is never smaller or more able than the real one. With 0.25 cells, height 1.9
    // gives 7.6 and becomes 8, climb 0.4 gives 1.6 and becomes 1, radius 0.6 gives 2.4 and becomes
    // 3.
    config.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / config.ch));
    config.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / config.ch));
    config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / config.cs));
    config.maxEdgeLen = static_cast<int>(12.0f / config.cs);
    config.maxSimplificationError = 1.3f;
    // Region areas are in cells: drop specks under ~0.5 m² and merge pieces under ~1.25 m².
    config.minRegionArea = static_cast<int>(std::ceil(0.5f / (config.cs * config.cs)));
    // With 0.25 cells one cell covers 0.0625 m², so the two limits come to 8 and 20 cells.
    config.mergeRegionArea = static_cast<int>(std::ceil(1.25f / (config.cs * config.cs)));
    config.maxVertsPerPoly = MAX_VERTS_PER_POLY;
    // Unlike the cell counts above, both detail values are in world units: a height sample every
    // six cells, off by at most about one cell height.
    config.detailSampleDist = config.cs * 6.0f;
    config.detailSampleMaxError = config.ch;
    rcCalcBounds(verts, vertexCount, config.bmin, config.bmax);
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);
    // Widened before multiplying, since the product of two ints could overflow. The limit is
    // tested before the grid is allocated; at 0.25 cells it allows a square of 1024 m a side.
    if (static_cast<long long>(config.width) * config.height > MAX_GRID_CELLS)
        return Fail("level too large for the cell size", context);
    // A flat floor has zero height; Recast needs some room above it for the spans.
    config.bmax[1] += settings.agentHeight;

    std::unique_ptr<rcHeightfield, HeightfieldFree> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin,
                                       config.bmax, config.cs, config.ch))
        return Fail("heightfield", context);

    // Everything starts as unwalkable, and Recast then marks only the triangles whose slope is
    // below the limit.
    std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), RC_NULL_AREA);
    rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, verts, vertexCount,
                            geometry.triangles.data(), triangleCount, areas.data());
    // A cleared flag overrides a gentle slope. The triangle is still rasterised, so it remains
    // solid and can block the way or the headroom.
    for (int i = 0; i < triangleCount; ++i)
        if (!geometry.walkable[static_cast<std::size_t>(i)])
            areas[static_cast<std::size_t>(i)] = RC_NULL_AREA;
    if (!rcRasterizeTriangles(&context, verts, vertexCount, geometry.triangles.data(), areas.data(),
                              triangleCount, *solid, config.walkableClimb))
        return Fail("rasterisation", context);

    // This filter can make spans walkable again, such as kerbs within climbing height, while the
    // next two only take walkability away. Run later, it could restore ledges or low gaps they had
    // removed.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactFree> compact(rcAllocCompactHeightfield());
    if (!compact ||
        !rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *compact))
        return Fail("compact heightfield", context);
    // The compact field holds all that the later stages need, so the voxel grid's memory is
    // released early.
    solid.reset();
    // Pulls the walkable area back from walls and drops by the agent's radius, so that its centre
    // can follow the mesh edge without the body overlapping them.
    if (!rcErodeWalkableArea(&context, config.walkableRadius, *compact)) return Fail("erosion", context);
    // The region step grows its regions from this distance field, so it must be built first.
    if (!rcBuildDistanceField(&context, *compact)) return Fail("distance field", context);
    if (!rcBuildRegions(&context, *compact, 0, config.minRegionArea, config.mergeRegionArea))
        return Fail("regions", context);

    std::unique_ptr<rcContourSet, ContourFree> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours))
        return Fail("contours", context);
    std::unique_ptr<rcPolyMesh, PolyMeshFree> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polys))
        return Fail("polygon mesh", context);
    if (polys->npolys == 0) return Fail("no walkable floor", context);
    // Polygons store 16-bit vertex indices, and 0xffff marks an unused slot.
    if (polys->nverts >= 0xffff) return Fail("too many vertices for one tile", context);
    std::unique_ptr<rcPolyMeshDetail, DetailFree> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&context, *polys, *compact, config.detailSampleDist,
                                          config.detailSampleMaxError, *detail))
        return Fail("detail mesh", context);

    // Recast leaves the flags to the caller. A polygon with flags 0 matches no include mask, so
    // queries would pass over it.
    for (int i = 0; i < polys->npolys; ++i)
        polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? POLY_FLAG_WALK : 0;

    // The params only point into `polys` and `detail`, so both must stay alive until the tile data
    // has been created.
    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // World units here, not the rounded cell counts used for the build.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    std::memcpy(params.bmin, polys->bmin, sizeof params.bmin);
    std::memcpy(params.bmax, polys->bmax, sizeof params.bmax);
    // Polygon vertices are stored as cell steps from bmin, so Detour needs the cell sizes to place
    // them: x step 10 at 0.25 lies 2.5 from bmin.
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return Fail("tile data", context);
    // Detour allocated the buffer, so it is copied into the vector and returned with dtFree rather
    // than delete.
    std::vector<std::uint8_t> bytes(data, data + size);
    dtFree(data);
    return bytes;
}

}  // namespace engine
