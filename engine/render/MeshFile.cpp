/*
 * Turns mesh text into indexed triangles and reports the first fault it meets with a label and a
 * line. ParseMeshText does the work in two stages: it reads the records line by line, then checks
 * counts and indices once the whole text is known. Both loaders read a file into memory and pass
 * it through that parser, so the same rules hold for each. LoadMeshFile parses afresh on every
 * call, while LoadMeshResource keeps what it parsed for the life of the program and hands out
 * shared, read-only meshes.
 */
#include "engine/render/MeshFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/ResourcePath.h"

namespace engine {

namespace {

// Carriage returns count as blanks, so files with CRLF line ends parse the same. The words are
// views into the caller's text and must not outlive it.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        // Trailing blanks bring both scans to the end with `i` equal to `start`; without this test
        // they would add an empty word and upset the exact word counts the parser checks.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The number must use up the whole word: "1.5x" stops at the x and fails. from_chars ignores the
// locale but accepts "inf" and "nan", which isfinite then turns away. `out` may have been written
// even when the result is false.
bool ParseFloat(std::string_view word, float& out) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Same whole-word rule, so "2.0" and "3/1" are not indices. A minus sign does parse, which leaves
// negatives for the caller to refuse.
bool ParseIndex(std::string_view word, long long& out) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

Result<Mesh> ParseMeshText(std::string_view text, std::string_view fileName) {
    Mesh mesh;
    // Faces wait here as wide integers because an "f" record may come before the vertices it uses.
    // `faceLines` runs parallel to `faces`, so a range error found after the loop can still name
    // its line.
    std::vector<std::vector<long long>> faces;
    std::vector<int> faceLines;
    bool sawHeader = false;
    int lineNumber = 0;
    auto fail = [&](const std::string& reason, int line) {
        return Error{std::string(fileName) + ":" + std::to_string(line) + ": " + reason};
    };

    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t nl = text.find('\n', pos);
        std::string_view line =
            text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() : nl + 1;
        ++lineNumber;
        // Cut before the split, so '#' ends any record, names too: "name Crate #2" gives "Crate".
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        const auto words = Words(line);
        if (words.empty()) continue;
        const std::string_view key = words[0];

        // Blank and comment lines were skipped above, so they may come before the header.
        if (!sawHeader) {
            if (key != "hordamesh") return fail("expected the header \"hordamesh 1\"", lineNumber);
            if (words.size() != 2 || words[1] != "1")
                return fail("unsupported mesh format version (expected \"hordamesh 1\")", lineNumber);
            sawHeader = true;
            continue;
        }
        auto floats = [&](std::size_t count, float* out) -> bool {
            // The count is exact, with one word more for the key: "v 1 2 3 4" fails just as "v 1
            // 2" does.
            if (words.size() != count + 1) return false;
            for (std::size_t i = 0; i < count; ++i)
                if (!ParseFloat(words[i + 1], out[i])) return false;
            return true;
        };
        if (key == "name") {
            if (words.size() < 2) return fail("\"name\" needs a value", lineNumber);
            const std::size_t at = line.find(words[1]);
            std::string_view rest = line.substr(at);
            while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r'))
                rest.remove_suffix(1);
            mesh.name = std::string(rest);
        } else if (key == "v") {
            float v[3];
            if (!floats(3, v)) return fail("\"v\" needs three numbers", lineNumber);
            mesh.vertices.emplace_back(v[0], v[1], v[2]);
        } else if (key == "vn") {
            float v[3];
            if (!floats(3, v)) return fail("\"vn\" needs three numbers", lineNumber);
            const Vector3 n(v[0], v[1], v[2]);
            const float len = glm::length(n);
            // Guards the division below, which scales normals to unit length: "vn 0 0 2" is stored
            // as 0 0 1.
            if (len < 1e-6f) return fail("\"vn\" is a zero normal", lineNumber);
            mesh.normals.push_back(n / len);
        } else if (key == "vt") {
            float v[2];
            if (!floats(2, v)) return fail("\"vt\" needs two numbers", lineNumber);
            mesh.uv.emplace_back(v[0], v[1]);
        } else if (key == "f") {
            if (words.size() < 4) return fail("a face needs at least three indices", lineNumber);
            std::vector<long long> face;
            for (std::size_t i = 1; i < words.size(); ++i) {
                long long index = 0;
                // Only the lower bound can be checked here, as the number of vertices is not final
                // yet.
                if (!ParseIndex(words[i], index) || index < 0)
                    return fail("bad face index \"" + std::string(words[i]) + "\"", lineNumber);
                face.push_back(index);
            }
            faces.push_back(std::move(face));
            faceLines.push_back(lineNumber);
        } else {
            return fail("unknown record \"" + std::string(key) + "\"", lineNumber);
        }
    }
    // Whole-file faults point at the last line.
    lineNumber = std::max(lineNumber, 1);
    if (!sawHeader) return fail("empty file (expected the header \"hordamesh 1\")", lineNumber);
    if (mesh.vertices.empty()) return fail("no vertices", lineNumber);
    if (faces.empty()) return fail("no faces", lineNumber);
    // A triangle index picks position, normal and uv together, so a shorter or longer array would
    // not line up with the vertices.
    if (!mesh.normals.empty() && mesh.normals.size() != mesh.vertices.size())
        return fail(std::to_string(mesh.normals.size()) + " normals for " +
                        std::to_string(mesh.vertices.size()) + " vertices (give one per vertex, or none)",
                    lineNumber);
    if (!mesh.uv.empty() && mesh.uv.size() != mesh.vertices.size())
        return fail(std::to_string(mesh.uv.size()) + " texture coordinates for " +
                        std::to_string(mesh.vertices.size()) + " vertices (give one per vertex, or none)",
                    lineNumber);
    const auto count = static_cast<long long>(mesh.vertices.size());
    for (std::size_t f = 0; f < faces.size(); ++f) {
        // Runs before the face is split, so the narrowing casts below only see indices from 0 to
        // count - 1.
        for (long long index : faces[f])
            if (index >= count)
                return fail("face index " + std::to_string(index) + " out of range (" +
                                std::to_string(count) + " vertices)",
                            faceLines[f]);
        // Each triangle shares the first corner: face 0 1 2 3 gives (0, 1, 2) and (0, 2, 3). N
        // corners make N - 2 triangles, all wound the same way as the face.
        for (std::size_t i = 1; i + 1 < faces[f].size(); ++i) {
            mesh.triangles.push_back(static_cast<std::uint32_t>(faces[f][0]));
            mesh.triangles.push_back(static_cast<std::uint32_t>(faces[f][i]));
            mesh.triangles.push_back(static_cast<std::uint32_t>(faces[f][i + 1]));
        }
    }
    // Has to follow the loop above, since the normals are worked out from the finished triangles.
    if (mesh.normals.empty()) mesh.RecalculateNormals();
    mesh.MarkChanged();
    return mesh;
}

Result<Mesh> LoadMeshFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Error{path.string() + ": cannot open the mesh file"};
    std::ostringstream text;
    text << in.rdbuf();
    return ParseMeshText(text.str(), path.string());
}

// Only successful loads are cached: a missing or faulty file is tried again on the next call,
// while a loaded one is not read again if it changes on disk.
Result<std::shared_ptr<const Mesh>> LoadMeshResource(std::string_view name) {
    static std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> cache;
    auto path = ResolveResource("meshes", name);
    if (!path) return Error{path.ErrorText()};
    // Keyed by the file, not the name: tests point the asset root elsewhere.
    const std::string key = path.Value().string();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::ifstream in(path.Value(), std::ios::binary);
    if (!in) return Error{"meshes/" + std::string(name) + ": no such mesh file"};
    std::ostringstream text;
    text << in.rdbuf();
    // Errors are labelled with the short resource name, not the resolved path.
    auto parsed = ParseMeshText(text.str(), "meshes/" + std::string(name));
    if (!parsed) return Error{parsed.ErrorText()};
    Mesh mesh = std::move(parsed).Value();
    // Done while the mesh can still be changed; once shared it is const.
    if (mesh.name.empty()) mesh.name = std::string(name);
    auto shared = std::make_shared<const Mesh>(std::move(mesh));
    cache.emplace(key, shared);
    return shared;
}

}  // namespace engine
