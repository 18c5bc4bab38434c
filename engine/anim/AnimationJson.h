#pragma once
// Reading the animation assets' JSON with the engine's JsonReader: strict field checks whose
// errors name the file and the JSON path. Private to engine/anim; nothing outside includes
// nlohmann headers.

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/reflect/JsonReader.h"

namespace engine::animjson {

/// Reads a clip object (a clip file's root or a state's inline clip) at the reader's position.
std::shared_ptr<AnimationClip> ReadClip(JsonReader& reader, const Json& value);

}  // namespace engine::animjson
