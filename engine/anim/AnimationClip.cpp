/*
 * Turns the JSON text of a clip into a checked AnimationClip, or into an error that names the file
 * and the JSON path. Parse hands the root to ReadClip, which reads the tracks, then the events,
 * then settles the length. The curve readers share ReadKeys, which checks shape and order and
 * calls back with one value at a time. Failures are recorded in the reader and passed up as false
 * or null, and a running lastTime goes down by reference to supply the default length.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationJson.h"

namespace engine {

namespace animjson {

namespace {

using Scope = JsonReader::Scope;

// Reads a "value" of exactly `count` numbers into out[0..count).
bool ReadNumbers(const Json& value, std::size_t count, float* out) {
    // The size must match exactly, so [1, 2] fails for a count of 3. Numbers before a bad element
    // are already in out when this returns false, so callers drop the buffer on failure.
    if (!value.is_array() || value.size() != count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!value[i].is_number()) return false;
        out[i] = value[i].get<float>();
    }
    return true;
}

// Walks the keys of the curve under `name`: checks shape and time order, hands each key's
// value to `read` with the reader at that value.
template <class Read>
bool ReadKeys(JsonReader& reader, const Json& track, std::string_view name, float& lastTime, Read read) {
    const auto found = track.find(name);
    // An absent curve leaves the output empty and succeeds, while a present but empty one fails
    // below.
    if (found == track.end()) return true;
    Scope at(reader, name);
    const Json& curve = *found;
    if (!reader.Array(curve)) return false;
    if (curve.empty()) return reader.Fail("a curve needs at least one key");
    float previous = 0.0f;
    for (std::size_t i = 0; i < curve.size(); ++i) {
        Scope element(reader, i);
        const Json& key = curve[i];
        if (!reader.Object(key, {"time", "value"})) return false;
        if (!key.contains("time")) return reader.FailAt("time", "missing");
        if (!key.contains("value")) return reader.FailAt("value", "missing");
        float time = 0.0f;
        if (!reader.Number(key, "time", time)) return false;
        if (time < 0.0f || !std::isfinite(time)) return reader.FailAt("time", "must be 0 or more");
        // Equal times pass: 0, 0.5, 0.5 is accepted, but 0.5 followed by 0.4 is not.
        if (i > 0 && time < previous) return reader.FailAt("time", "keys must be in time order");
        previous = time;
        lastTime = std::max(lastTime, time);
        // Puts the reader at the value, so that a plain Fail inside read reports the value's path
        // and not that of the key object.
        Scope value(reader, "value");
        if (!read(time, key["value"])) return false;
    }
    return true;
}

bool ReadVectorCurve(JsonReader& reader, const Json& track, std::string_view name, float& lastTime,
                     std::vector<Keyframe<Vector3>>& out) {
    return ReadKeys(reader, track, name, lastTime, [&](float time, const Json& value) {
        Vector3 v;
        // Writing through &v.x relies on x, y and z lying next to each other in memory.
        if (!ReadNumbers(value, 3, &v.x)) return reader.Fail("expected [x, y, z]");
        out.push_back({time, v});
        return true;
    });
}

bool ReadRotationCurve(JsonReader& reader, const Json& track, float& lastTime, AnimationTrack& out) {
    return ReadKeys(reader, track, "rotation", lastTime, [&](float time, const Json& value) {
        float n[4] = {};
        // Three elements mean Euler degrees; anything else is tested as a quaternion of four. The
        // first key fixes the kind for the whole curve, since a later key of the other kind finds
        // the opposite list filled: after [0, 90, 0], a key [0, 0, 0, 1] fails.
        const bool euler = value.is_array() && value.size() == 3;
        if (!ReadNumbers(value, euler ? 3 : 4, n))
            return reader.Fail("expected Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
        if (euler ? !out.rotation.empty() : !out.eulerRotation.empty())
            return reader.Fail("a curve mixes Euler angles and quaternions");
        if (euler) {
            out.eulerRotation.push_back({time, Vector3(n[0], n[1], n[2])});
            return true;
        }
        // The file has w last but the constructor takes it first, so [0, 0, 0, 1] becomes (1, 0,
        // 0, 0), the identity.
        const Quaternion q(n[3], n[0], n[1], n[2]);
        // Normalizing divides by the length, so a length near zero has to be refused first. Other
        // lengths are accepted: [0, 0, 0, 2] is stored as the identity.
        if (glm::length(q) < 1e-6f) return reader.Fail("a zero quaternion is no rotation");
        out.rotation.push_back({time, glm::normalize(q)});
        return true;
    });
}

bool ReadActiveCurve(JsonReader& reader, const Json& track, float& lastTime,
                     std::vector<Keyframe<bool>>& out) {
    return ReadKeys(reader, track, "active", lastTime, [&](float time, const Json& value) {
        if (!value.is_boolean()) return reader.Fail("expected true or false");
        out.push_back({time, value.get<bool>()});
        return true;
    });
}

// The time's range is not checked here, because the clip's length is settled after all events are
// read; ReadClip does it then.
bool ReadEvent(JsonReader& reader, const Json& value, AnimationEvent& out) {
    if (!reader.Object(value, {"time", "function", "argument"})) return false;
    if (!value.contains("time")) return reader.FailAt("time", "missing");
    if (!reader.Number(value, "time", out.time) || !reader.Name(value, "function", out.function))
        return false;
    const auto arg = value.find("argument");
    if (arg == value.end()) return true;
    // Integers are tested before general numbers, because is_number is true for them too. The
    // range check precedes get<int>, which would convert an oversized value without an error. An
    // argument of 1 sets intParameter to 1 and floatParameter to 1.0 but is tagged INT; 1.5 goes
    // on to FLOAT.
    if (arg->is_number_integer()) {
        if (!json::IntegerIn(*arg)) return reader.FailAt("argument", json::IntegerRangeReason(*arg));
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
        return reader.FailAt("argument", "expected an int, a float or a string");
    }
    return true;
}

bool ReadTracks(JsonReader& reader, const Json& tracks, float& lastTime, AnimationClip& clip) {
    if (!reader.Array(tracks)) return false;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        Scope element(reader, i);
        const Json& t = tracks[i];
        if (!reader.Object(t, {"path", "position", "rotation", "scale", "active"})) return false;
        AnimationTrack track;
        if (!reader.String(t, "path", track.path)) return false;
        for (const AnimationTrack& other : clip.tracks)
            if (other.path == track.path) return reader.FailAt("path", "two tracks for one object");
        if (!ReadVectorCurve(reader, t, "position", lastTime, track.position) ||
            !ReadRotationCurve(reader, t, lastTime, track) ||
            !ReadVectorCurve(reader, t, "scale", lastTime, track.scale) ||
            !ReadActiveCurve(reader, t, lastTime, track.active))
            return false;
        clip.tracks.push_back(std::move(track));
    }
    return true;
}

bool ReadEvents(JsonReader& reader, const Json& events, float& lastTime, AnimationClip& clip) {
    if (!reader.Array(events)) return false;
    for (std::size_t i = 0; i < events.size(); ++i) {
        Scope element(reader, i);
        AnimationEvent event;
        if (!ReadEvent(reader, events[i], event)) return false;
        lastTime = std::max(lastTime, event.time);
        clip.events.push_back(std::move(event));
    }
    return true;
}

}  // namespace

std::shared_ptr<AnimationClip> ReadClip(JsonReader& reader, const Json& value) {
    if (!reader.Object(value, {"length", "loop", "tracks", "events"})) return nullptr;
    auto clip = std::make_shared<AnimationClip>();
    if (!reader.Bool(value, "loop", clip->loop)) return nullptr;
    float lastTime = 0.0f;
    if (const auto tracks = value.find("tracks"); tracks != value.end()) {
        Scope at(reader, "tracks");
        if (!ReadTracks(reader, *tracks, lastTime, *clip)) return nullptr;
    }
    if (const auto events = value.find("events"); events != value.end()) {
        Scope at(reader, "events");
        if (!ReadEvents(reader, *events, lastTime, *clip)) return nullptr;
    }

    // Needs the tracks and events to be read first. With the last key at 1.0 and an event at 1.4,
    // the length becomes 1.4 unless the file gives its own. A given length of 1.0 makes that event
    // fail below, while a key past the length is let through.
    clip->length = lastTime;
    if (!reader.Number(value, "length", clip->length)) return nullptr;
    // The negated comparison makes NaN fail as well, and isfinite catches numbers too large for a
    // float.
    if (!(clip->length > 0.0f) || !std::isfinite(clip->length)) {
        reader.FailAt("length", "must be above 0 (give it when every key is at time 0)");
        return nullptr;
    }
    // Runs before the sort, so the index in the error is the event's position in the file.
    for (std::size_t i = 0; i < clip->events.size(); ++i) {
        const float t = clip->events[i].time;
        if (t < 0.0f || t > clip->length) {
            Scope events(reader, "events");
            Scope element(reader, i);
            reader.FailAt("time", "must lie within the clip's length");
            return nullptr;
        }
    }
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return clip;
}

}  // namespace animjson

Result<std::shared_ptr<const AnimationClip>> AnimationClip::Parse(std::string_view jsonText,
                                                                  std::string_view fileName) {
    JsonReader reader{std::string(fileName)};
    Json json;
    if (!reader.Parse(jsonText, json, JsonComments::REFUSED)) return reader.ToError();
    auto clip = animjson::ReadClip(reader, json);
    if (!clip) return reader.ToError();
    return std::shared_ptr<const AnimationClip>(std::move(clip));
}

}  // namespace engine
