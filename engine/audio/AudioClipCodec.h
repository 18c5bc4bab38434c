#pragma once
// How a clip field is written in scene data: the sound's resource name, or null.

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/ResourcePath.h"
#include "engine/reflect/Codec.h"

namespace engine {

/// A clip field reads as a resource name of the sounds folder ("step-1"). A name that
/// would leave the folder refuses the file; a sound that is missing or unreadable leaves
/// the field empty with a warning, so a build without its sound assets still runs.
template <>
struct Codec<std::shared_ptr<AudioClip>> {
    static bool Check(const Json& value, CheckContext& context) {
        if (json::IsNull(value)) return true;
        if (!json::IsString(value))
            return context.Fail(std::string("expected a sound name, got ") + json::KindName(value));
        auto path = ResolveResource("sounds", json::GetStringView(value));
        return path || context.Fail(path.ErrorText());
    }
    static void Decode(const Json& value, std::shared_ptr<AudioClip>& out, BuildContext&) {
        out = nullptr;
        if (json::IsNull(value)) return;
        auto clip = AudioClip::Load(json::GetStringView(value));
        if (clip)
            out = std::move(clip).Value();
        else
            Log::Warning(clip.ErrorText());
    }
    static void Copy(const std::shared_ptr<AudioClip>& from, std::shared_ptr<AudioClip>& to, CloneContext&) {
        to = from;
    }
};

}  // namespace engine
