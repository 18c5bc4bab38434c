#pragma once
// FieldInfo: one registered data field of a component or struct type.

#include <functional>
#include <string>
#include <typeindex>

#include "engine/reflect/Json.h"

namespace engine {

class BuildContext;
class CheckContext;
class CloneContext;

/// How to check, write and copy one field. `self` is the instance: for a component type the
/// Component* (as void*), for a struct type a pointer to the struct.
struct FieldInfo {
    std::string name;
    /// The C++ type of the field.
    std::type_index type = typeid(void);
    /// Validates a JSON value for this field without an instance; records the error in `context`.
    bool (*check)(const Json& value, CheckContext& context) = nullptr;
    /// Writes a checked JSON value into the field of `self`.
    std::function<void(void* self, const Json& value, BuildContext& context)> decode;
    /// Copies the field from one instance to another (cloning), remapping references.
    std::function<void(const void* from, void* to, CloneContext& context)> copy;
    /// The field inside `self`, typed as `type`.
    std::function<void*(void* self)> address;
};

}  // namespace engine
