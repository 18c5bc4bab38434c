#pragma once
// MethodInfo: one registered method that data (event lists, animation events) may call.

#include <functional>
#include <string>
#include <typeindex>

#include "engine/core/Result.h"
#include "engine/reflect/MethodArgument.h"

namespace engine {

class Component;
class TypeInfo;

/// The kind of the method's single argument.
enum class ArgKind { NONE, INT, FLOAT, STRING, BOOL, OBJECT };

/// Words for an argument kind in messages: "no", "an int", "a float", "a string", "a bool", "an object".
const char* ArgKindName(ArgKind kind);

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::NONE;
    /// For OBJECT: the parameter's pointee type (GameObject or a component type).
    std::type_index objectType = typeid(void);
    /// For OBJECT: true when the parameter is a GameObject*.
    bool objectIsGameObject = false;
    /// For OBJECT with a component parameter: whether a component fits it.
    bool (*accepts)(const Component& component) = nullptr;
    /// The registered type that declared the method.
    const TypeInfo* owner = nullptr;
    /// Calls the method on `self` (a Component*, as void*) with an argument already of kind `arg`
    /// (an OBJECT argument may be a GameObject or any component; it is converted here).
    std::function<void(void* self, const MethodArgument& argument)> call;

    /// Calls the method on `target`. The argument must fit: an int passes for a float, and a
    /// method without a parameter ignores whatever it is given. Errors name the method.
    Status Invoke(Component& target, const MethodArgument& argument) const;
    /// Whether `argument` fits this method, under the rules of Invoke.
    bool Accepts(const MethodArgument& argument) const;
};

}  // namespace engine
