#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationJson.h"

namespace engine {

namespace animjson {

namespace {

// Reads a "value" of exactly `count` numbers into out[0..count).
bool ReadNumbers(const Json& value, std::size_t count, float* out) {
    if (!value.is_array() || value.size() != count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!value[i].is_number()) return false;
        out[i] = value[i].get<float>();
    }
    return true;
}

// Walks the keys of a curve: checks shape and time order, hands each key's value to `read`.
template <class Read>
Status ReadKeys(const Reader& reader, const Json& curve, std::string_view path, float& lastTime, Read read) {
    HORDA_ANIM_TRY(reader.Array(curve, path));
    if (curve.empty()) return reader.Fail(path, "a curve needs at least one key");
    float previous = 0.0f;
    for (std::size_t i = 0; i < curve.size(); ++i) {
        const std::string keyPath = Join(path, i);
        const Json& key = curve[i];
        HORDA_ANIM_TRY(reader.Object(key, keyPath, {"time", "value"}));
        if (!key.contains("time")) return reader.Fail(Join(keyPath, "time"), "missing");
        if (!key.contains("value")) return reader.Fail(Join(keyPath, "value"), "missing");
        float time = 0.0f;
        HORDA_ANIM_TRY(reader.Number(key, "time", keyPath, time));
        if (time < 0.0f || !std::isfinite(time))
            return reader.Fail(Join(keyPath, "time"), "must be 0 or more");
        if (i > 0 && time < previous) return reader.Fail(Join(keyPath, "time"), "keys must be in time order");
        previous = time;
        lastTime = std::max(lastTime, time);
        HORDA_ANIM_TRY(read(time, key["value"], Join(keyPath, "value")));
    }
    return {};
}

Status ReadVectorCurve(const Reader& reader, const Json& track, std::string_view key, std::string_view path,
                       float& lastTime, std::vector<Keyframe<Vector3>>& out) {
    if (!track.contains(key)) return {};
    return ReadKeys(reader, track[std::string(key)], Join(path, key), lastTime,
                    [&](float time, const Json& value, const std::string& valuePath) -> Status {
                        Vector3 v;
                        if (!ReadNumbers(value, 3, &v.x)) return reader.Fail(valuePath, "expected [x, y, z]");
                        out.push_back({time, v});
                        return {};
                    });
}

Status ReadRotationCurve(const Reader& reader, const Json& track, std::string_view path, float& lastTime,
                         AnimationTrack& out) {
    if (!track.contains("rotation")) return {};
    return ReadKeys(reader, track["rotation"], Join(path, "rotation"), lastTime,
                    [&](float time, const Json& value, const std::string& valuePath) -> Status {
                        float n[4] = {};
                        const bool euler = value.is_array() && value.size() == 3;
                        if (!ReadNumbers(value, euler ? 3 : 4, n))
                            return reader.Fail(
                                valuePath, "expected Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
                        if (euler ? !out.rotation.empty() : !out.eulerRotation.empty())
                            return reader.Fail(valuePath, "a curve mixes Euler angles and quaternions");
                        if (euler) {
                            out.eulerRotation.push_back({time, Vector3(n[0], n[1], n[2])});
                            return {};
                        }
                        const Quaternion q(n[3], n[0], n[1], n[2]);
                        if (glm::length(q) < 1e-6f)
                            return reader.Fail(valuePath, "a zero quaternion is no rotation");
                        out.rotation.push_back({time, glm::normalize(q)});
                        return {};
                    });
}

Status ReadActiveCurve(const Reader& reader, const Json& track, std::string_view path, float& lastTime,
                       std::vector<Keyframe<bool>>& out) {
    if (!track.contains("active")) return {};
    return ReadKeys(reader, track["active"], Join(path, "active"), lastTime,
                    [&](float time, const Json& value, const std::string& valuePath) -> Status {
                        if (!value.is_boolean()) return reader.Fail(valuePath, "expected true or false");
                        out.push_back({time, value.get<bool>()});
                        return {};
                    });
}

Status ReadEvent(const Reader& reader, const Json& value, const std::string& path, AnimationEvent& out) {
    HORDA_ANIM_TRY(reader.Object(value, path, {"time", "function", "argument"}));
    if (!value.contains("time")) return reader.Fail(Join(path, "time"), "missing");
    HORDA_ANIM_TRY(reader.Number(value, "time", path, out.time));
    HORDA_ANIM_TRY(reader.Name(value, "function", path, out.function));
    const auto arg = value.find("argument");
    if (arg == value.end()) return {};
    if (arg->is_number_integer()) {
        out.argument = AnimationEventArgument::INT;
        out.intParameter = arg->get<int>();
        out.floatParameter = static_cast<float>(out.intParameter);
    } else if (arg->is_number()) {
        out.argument = AnimationEventArgument::FLOAT;
        out.floatParameter = arg->get<float>();
    } else if (arg->is_string()) {
        out.argument = AnimationEventArgument::STRING;
        out.stringParameter = arg->get<std::string>();
    } else {
        return reader.Fail(Join(path, "argument"), "expected an int, a float or a string");
    }
    return {};
}

}  // namespace

Result<std::shared_ptr<AnimationClip>> Reader::Clip(const Json& value, std::string_view path) const {
    HORDA_ANIM_TRY(Object(value, path, {"length", "loop", "tracks", "events"}));
    auto clip = std::make_shared<AnimationClip>();
    HORDA_ANIM_TRY(Bool(value, "loop", path, clip->loop));
    float lastTime = 0.0f;

    if (value.contains("tracks")) {
        const std::string tracksPath = Join(path, "tracks");
        const Json& tracks = value["tracks"];
        HORDA_ANIM_TRY(Array(tracks, tracksPath));
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            const std::string trackPath = Join(tracksPath, i);
            const Json& t = tracks[i];
            HORDA_ANIM_TRY(Object(t, trackPath, {"path", "position", "rotation", "scale", "active"}));
            AnimationTrack track;
            HORDA_ANIM_TRY(String(t, "path", trackPath, track.path));
            for (const AnimationTrack& other : clip->tracks)
                if (other.path == track.path)
                    return Fail(Join(trackPath, "path"), "two tracks for one object");
            HORDA_ANIM_TRY(ReadVectorCurve(*this, t, "position", trackPath, lastTime, track.position));
            HORDA_ANIM_TRY(ReadRotationCurve(*this, t, trackPath, lastTime, track));
            HORDA_ANIM_TRY(ReadVectorCurve(*this, t, "scale", trackPath, lastTime, track.scale));
            HORDA_ANIM_TRY(ReadActiveCurve(*this, t, trackPath, lastTime, track.active));
            clip->tracks.push_back(std::move(track));
        }
    }

    if (value.contains("events")) {
        const std::string eventsPath = Join(path, "events");
        const Json& events = value["events"];
        HORDA_ANIM_TRY(Array(events, eventsPath));
        for (std::size_t i = 0; i < events.size(); ++i) {
            AnimationEvent event;
            HORDA_ANIM_TRY(ReadEvent(*this, events[i], Join(eventsPath, i), event));
            lastTime = std::max(lastTime, event.time);
            clip->events.push_back(std::move(event));
        }
    }

    clip->length = lastTime;
    HORDA_ANIM_TRY(Number(value, "length", path, clip->length));
    if (!(clip->length > 0.0f) || !std::isfinite(clip->length))
        return Fail(Join(path, "length"), "must be above 0 (give it when every key is at time 0)");
    for (std::size_t i = 0; i < clip->events.size(); ++i) {
        const float t = clip->events[i].time;
        if (t < 0.0f || t > clip->length)
            return Fail(Join(Join(Join(path, "events"), i), "time"), "must lie within the clip's length");
    }
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return clip;
}

}  // namespace animjson

Result<std::shared_ptr<const AnimationClip>> AnimationClip::Parse(std::string_view jsonText,
                                                                  std::string_view fileName) {
    const animjson::Reader reader(fileName);
    auto json = reader.Parse(jsonText);
    if (!json) return Error{json.ErrorText()};
    auto clip = reader.Clip(json.Value(), "");
    if (!clip) return Error{clip.ErrorText()};
    return std::shared_ptr<const AnimationClip>(std::move(clip).Value());
}

}  // namespace engine
