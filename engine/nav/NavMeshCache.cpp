/*
 * Stores one built mesh per file as a fixed header followed by the raw mesh bytes, and accepts a
 * file back only if every header field and the checksum agree. FileFor turns a hash into a path;
 * Save and Load take that path together with the same hash, so a renamed file is still caught by
 * the hash inside it. Failures come back as errors naming the file, built by Refuse.
 */
#include "engine/nav/NavMeshCache.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include <unistd.h>

namespace engine {

namespace {

constexpr std::array<char, 4> MAGIC = {'H', 'N', 'A', 'V'};
constexpr std::uint32_t FILE_VERSION = 1;
// Refuses absurd sizes before allocating: a single-tile mesh stays far below this.
constexpr std::uint64_t MAX_DATA_SIZE = 512ULL * 1024ULL * 1024ULL;

// Written and read as raw memory, in the machine's own byte order: 4 + 4 + 8 + 8 + 8 = 32 bytes
// without padding. Changing a field calls for a new FILE_VERSION, or old files would be misread.
struct Header {
    std::array<char, 4> magic;
    std::uint32_t version;
    std::uint64_t hash;
    std::uint64_t size;
    std::uint64_t checksum;
};

// 64-bit FNV-1a: each byte is mixed in before the multiply, so the order of the bytes matters as
// well as their values.
std::uint64_t Checksum(const std::uint8_t* data, std::size_t size) {
    std::uint64_t value = 0xcbf29ce484222325ULL;
    for (std::size_t i = 0; i < size; ++i) {
        value ^= data[i];
        value *= 0x100000001b3ULL;
    }
    return value;
}

Error Refuse(const std::filesystem::path& file, const char* why) {
    return Error{"navigation mesh cache " + file.string() + ": " + why};
}

}  // namespace

std::filesystem::path NavMeshCache::FileFor(const std::filesystem::path& folder, std::uint64_t hash) {
    char name[32];
    // Zero padding keeps names equally long: hash 0x2a gives "000000000000002a.navmesh", 24
    // characters plus the terminator, which fits the buffer.
    std::snprintf(name, sizeof name, "%016llx.navmesh", static_cast<unsigned long long>(hash));
    return folder / name;
}

Result<std::vector<std::uint8_t>> NavMeshCache::Load(const std::filesystem::path& file, std::uint64_t hash) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Refuse(file, "cannot be opened");
    Header header{};
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) return Refuse(file, "truncated header");
    if (header.magic != MAGIC || header.version != FILE_VERSION)
        return Refuse(file, "not a navigation mesh cache");
    if (header.hash != hash) return Refuse(file, "made from other inputs");
    // Must come before the allocation below, because the size is whatever the file claims.
    if (header.size == 0 || header.size > MAX_DATA_SIZE) return Refuse(file, "bad data size");
    std::vector<std::uint8_t> data(static_cast<std::size_t>(header.size));
    if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size())))
        return Refuse(file, "truncated data");
    if (in.peek() != std::ifstream::traits_type::eof()) return Refuse(file, "trailing bytes");
    if (Checksum(data.data(), data.size()) != header.checksum) return Refuse(file, "checksum mismatch");
    return data;
}

Status NavMeshCache::Save(const std::filesystem::path& file, std::uint64_t hash,
                          const std::vector<std::uint8_t>& data) {
    std::error_code error;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), error);
        if (error) return Refuse(file, "folder cannot be made");
    }
    Header header{MAGIC, FILE_VERSION, hash, data.size(), Checksum(data.data(), data.size())};
    std::filesystem::path temporary = file;
    // Another process may be writing the same mesh; each writes its own file and the last rename wins.
    temporary += ".tmp" + std::to_string(getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return Refuse(temporary, "cannot be written");
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        // A failed write leaves the stream in a failed state, so this one test covers both writes
        // and the flush. The enclosing block closes the file before the rename.
        if (!out.flush()) {
            out.close();
            std::filesystem::remove(temporary, error);
            return Refuse(temporary, "write failed");
        }
    }
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return Refuse(file, "cannot be replaced");
    }
    return {};
}

}  // namespace engine
