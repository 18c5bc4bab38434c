/*
 * Checks an argument against a registered method's kind before calling it: Invoke asks Accepts,
 * returns an Error worded with ArgKindName on a mismatch, and otherwise hands the target to the
 * stored `call`.
 */
#include "engine/reflect/MethodInfo.h"

#include "engine/core/Component.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

const char* ArgKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::NONE:
            return "no";
        case ArgKind::INT:
            return "an int";
        case ArgKind::FLOAT:
            return "a float";
        case ArgKind::STRING:
            return "a string";
        case ArgKind::BOOL:
            return "a bool";
        case ArgKind::OBJECT:
            return "an object";
    }
    return "no";
}

bool MethodInfo::Accepts(const MethodArgument& argument) const {
    switch (arg) {
        case ArgKind::NONE:
            return true;
        case ArgKind::INT:
            return std::holds_alternative<int>(argument);
        case ArgKind::FLOAT:
            // An int 3 passes here and FromArgument later turns it into 3.0f; a float for an int
            // parameter is refused.
            return std::holds_alternative<float>(argument) || std::holds_alternative<int>(argument);
        case ArgKind::STRING:
            return std::holds_alternative<std::string>(argument);
        case ArgKind::BOOL:
            return std::holds_alternative<bool>(argument);
        case ArgKind::OBJECT:
            // A null Object* passes too, and ObjectAs then gives the method a null pointer.
            return std::holds_alternative<Object*>(argument);
    }
    return false;
}

Status MethodInfo::Invoke(Component& target, const MethodArgument& argument) const {
    const std::string full = (owner ? owner->Name() : std::string("?")) + "." + name;
    if (!Accepts(argument)) return Error{full + " takes " + ArgKindName(arg) + " argument"};
    // The void* must hold a Component*, because that is the type TypeBuilder's Self casts it back
    // to.
    call(static_cast<void*>(&target), arg == ArgKind::NONE ? MethodArgument{} : argument);
    return {};
}

}  // namespace engine
