#pragma once
// Every test in this executable talks to OpenAL Soft's wave-file writer, set up before
// main so the library reads our configuration on its first call.

#include <filesystem>

namespace horda::test {

/// The file the wave writer fills while a device is open; rewritten by each open.
const std::filesystem::path& WaveOutputPath();

}  // namespace horda::test
