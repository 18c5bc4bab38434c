/*
 * Advances the registered animators once per animation pass, loads controllers and clips through
 * caches keyed by path, and passes clip events on to components. Animators are held as plain
 * pointers, so one must be unregistered before it is destroyed. Advancing an animator may change
 * the list, so updating and holes put off removals until the pass has ended.
 */
#include "engine/anim/AnimationWorld.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/anim/AnimationEvent.h"
#include "engine/anim/Animator.h"
#include "engine/core/ResourcePath.h"
#include "engine/reflect/JsonReader.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

namespace {

Result<std::string> ReadResource(std::string_view path) {
    // Faults of the file as a whole read as its JSON faults do, at "/".
    JsonReader reader{std::string(path)};
    auto file = ResolveResource("", path);
    if (!file) {
        reader.Fail(file.ErrorText());
        return reader.ToError();
    }
    std::ifstream in(file.Value(), std::ios::binary);
    if (!in) {
        reader.Fail("cannot be read (" + file.Value().string() + ")");
        return reader.ToError();
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

void AnimationWorld::OnAnimate(float deltaTime) {
    if (deltaTime <= 0.0f) return;
    updating = true;
    // Animators enabled during the pass (by an event, say) wait for the next one.
    const std::size_t count = animators.size();
    // Goes by index, since a Register during Advance can make the vector reallocate and would
    // break iterators. With A, B, C registered, B leaving during A's turn gives A, null, C: C is
    // still reached at index 2, and the list shrinks to A, C afterwards.
    for (std::size_t i = 0; i < count; ++i)
        if (Animator* animator = animators[i]) animator->Advance(deltaTime);
    updating = false;
    if (holes) {
        animators.erase(std::remove(animators.begin(), animators.end(), nullptr), animators.end());
        holes = false;
    }
}

Result<std::shared_ptr<const AnimatorController>> AnimationWorld::LoadController(std::string_view path) {
    if (const auto it = controllers.find(path); it != controllers.end()) return it->second;
    auto text = ReadResource(path);
    if (!text) return Error{text.ErrorText()};
    // Clips named by the controller come through LoadClip, so controllers that name the same path
    // share one clip. Those clips stay cached even if the controller itself then fails.
    auto loaded = AnimatorController::Parse(text.Value(), path,
                                            [this](std::string_view clipPath) { return LoadClip(clipPath); });
    if (!loaded) return loaded;
    controllers.emplace(std::string(path), loaded.Value());
    return loaded;
}

Result<std::shared_ptr<const AnimationClip>> AnimationWorld::LoadClip(std::string_view path) {
    if (const auto it = clips.find(path); it != clips.end()) return it->second;
    auto text = ReadResource(path);
    if (!text) return Error{text.ErrorText()};
    auto loaded = AnimationClip::Parse(text.Value(), path);
    if (!loaded) return loaded;
    // Failures are not stored, so a path that failed is read again on the next call.
    clips.emplace(std::string(path), loaded.Value());
    return loaded;
}

void AnimationWorld::ClearCache() {
    // Drops the cache's own references; an asset still held elsewhere lives on, and the next load
    // reads the file again.
    controllers.clear();
    clips.clear();
}

int AnimationWorld::DispatchEvent(Animator& animator, const AnimationEvent& event) {
    MethodArgument argument;
    // The tag decides what is passed: an INT event may have floatParameter filled too, but just
    // the int goes out. NONE leaves the argument as constructed.
    switch (event.argument) {
        case AnimationEventArgument::NONE:
            break;
        case AnimationEventArgument::INT:
            argument.emplace<int>(event.intParameter);
            break;
        case AnimationEventArgument::FLOAT:
            argument.emplace<float>(event.floatParameter);
            break;
        case AnimationEventArgument::STRING:
            argument.emplace<std::string>(event.stringParameter);
            break;
    }
    return TypeRegistry::Instance().InvokeByName(animator.gameObject(), event.function, argument);
}

void AnimationWorld::Register(Animator& animator) {
    // A second registration is ignored, so an animator does not advance twice in a pass.
    if (std::find(animators.begin(), animators.end(), &animator) == animators.end())
        animators.push_back(&animator);
}

void AnimationWorld::Unregister(Animator& animator) {
    const auto it = std::find(animators.begin(), animators.end(), &animator);
    if (it == animators.end()) return;
    // During a pass the list keeps its length, so the pass's indices stay right.
    if (updating) {
        *it = nullptr;
        holes = true;
    } else {
        animators.erase(it);
    }
}

std::size_t AnimationWorld::AnimatorCount() const {
    // Slots emptied during a pass are left out, so the count is right even before the list is
    // compacted.
    return static_cast<std::size_t>(
        std::count_if(animators.begin(), animators.end(), [](const Animator* a) { return a != nullptr; }));
}

}  // namespace engine
