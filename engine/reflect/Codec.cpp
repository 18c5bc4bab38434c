/*
 * Checks JSON values for registered fields and event calls, then turns checked event lists into
 * calls that can be run. The Check functions come first and record a failure, with its place in
 * the file, in the CheckContext. DecodeEnum, FloatAt and ResolveEventList run afterwards and fall
 * back or skip instead of reporting. ReadRef and ReadEventCall serve both passes: with a context
 * they report errors, with a null one they just return false. InvokeResolved finally runs one
 * resolved call on a live target.
 */
#include "engine/reflect/Codec.h"

#include <optional>
#include <string>

namespace engine::detail {

namespace {

std::string Quoted(std::string_view text) {
    return "\"" + json::Clip(text) + "\"";
}

// Gives the length for arrays, so that a wrong count is visible in the message: two numbers where
// three are wanted read "expected an array of 3 numbers, got an array of 2".
std::string ArrayDescription(const Json& value) {
    if (!json::IsArray(value)) return json::KindName(value);
    return "an array of " + std::to_string(json::Size(value));
}

bool CheckNumbers(const Json& value, CheckContext& context) {
    for (std::size_t i = 0; i < json::Size(value); ++i) {
        const Json& element = json::At(value, i);
        if (!json::IsNumber(element)) {
            // The scope is opened just for the failing element, so the error's pointer ends in its
            // index.
            CheckContext::Scope at(context, i);
            return context.Fail(std::string("expected a number, got ") + json::KindName(element));
        }
    }
    return true;
}

/// "Type.Method" split at its last dot.
bool SplitMethod(std::string_view full, std::string_view& type, std::string_view& method) {
    // Splitting at the last dot lets the type name contain dots itself: "A.B.Run" gives "A.B" and
    // "Run". Text with no dot, ".Run" and "Run." are refused, so neither part is ever empty. Both
    // parts are views into `full` and live no longer than its text.
    const auto dot = full.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == full.size()) return false;
    type = full.substr(0, dot);
    method = full.substr(dot + 1);
    return true;
}

// Tests the JSON kind alone. A whole number fits FLOAT as well as INT, and null fits OBJECT as "no
// object". Whether an integer is in range, or a reference names something, is left to CheckCall.
bool ArgumentFits(ArgKind kind, const Json& value) {
    switch (kind) {
        case ArgKind::INT:
            return json::IsInteger(value);
        case ArgKind::FLOAT:
            return json::IsNumber(value);
        case ArgKind::STRING:
            return json::IsString(value);
        case ArgKind::BOOL:
            return json::IsBool(value);
        case ArgKind::OBJECT:
            return json::IsNull(value) || json::IsObject(value);
        case ArgKind::NONE:
            return json::IsNull(value);
    }
    return false;
}

/// The method a call names: among those of the name, the one taking what the call passes
/// (the event's argument when dynamic, else the fixed "arg", or nothing), else the first.
const MethodInfo* PickMethod(const TypeInfo& type, std::string_view name, const EventCall& call,
                             const ArgKind* eventKind) {
    const std::vector<const MethodInfo*> all = type.FindMethods(name);
    if (all.empty()) return nullptr;
    // A missing "arg" and an explicit null both count as passing nothing. With overloads Play()
    // and Play(string), no "arg" picks the first and "arg": "x" picks the second. A dynamic call
    // whose event kind is not given takes the first overload that has an argument.
    const bool none = !call.argument || json::IsNull(*call.argument);
    for (const MethodInfo* m : all) {
        if (call.dynamic ? (eventKind ? m->arg == *eventKind : m->arg != ArgKind::NONE)
                         : (none ? m->arg == ArgKind::NONE
                                 : m->arg != ArgKind::NONE && ArgumentFits(m->arg, *call.argument)))
            return m;
    }
    // Falling back to the first overload lets CheckCall say which argument that method takes,
    // rather than call the method unknown.
    return all.front();
}

// Fills in what the argument must be: a GameObject, or a component of the method's type that
// `accepts` applies to. ReadRef adds the ids from the JSON afterwards.
RefQuery ObjectArgumentQuery(const MethodInfo& method) {
    RefQuery query;
    query.wantsObject = method.objectIsGameObject;
    if (!method.objectIsGameObject) {
        query.type = TypeRegistry::Instance().Of(method.objectType);
        query.accepts = method.accepts;
    }
    return query;
}

bool CheckCall(const Json& json, const ArgKind* eventKind, CheckContext& context) {
    EventCall call;
    // This settles the method and checks the target, so the rest of the function deals only with
    // the argument.
    if (!ReadEventCall(json, eventKind, call, &context)) return false;
    const std::string full(call.method);
    const ArgKind kind = call.Kind();
    if (call.dynamic) {
        {
            // The inner block ends this scope before the one for "arg" opens; otherwise an error
            // on "arg" would be placed beneath "dynamic".
            CheckContext::Scope at(context, "dynamic");
            if (!eventKind) return context.Fail("this event has no argument to pass on");
            if (*eventKind != kind)
                return context.Fail("method " + Quoted(full) + " takes " + ArgKindName(kind) +
                                    " argument, the event passes " + ArgKindName(*eventKind));
        }
        // Even a null "arg" is refused here, because the key's presence is what counts for a
        // dynamic call.
        if (call.argument) {
            CheckContext::Scope at(context, "arg");
            return context.Fail("a dynamic call takes no fixed argument");
        }
        return true;
    }
    if (kind == ArgKind::NONE) {
        if (call.argument && !json::IsNull(*call.argument)) {
            CheckContext::Scope at(context, "arg");
            return context.Fail("method " + Quoted(full) + " takes no argument");
        }
        return true;
    }
    // Passing no object has to be written as "arg": null; leaving the key out is an error for a
    // method that takes an argument.
    if (!call.argument)
        return context.Fail("missing \"arg\": method " + Quoted(full) + " takes " + ArgKindName(kind) +
                            " argument");
    CheckContext::Scope at(context, "arg");
    if (!ArgumentFits(kind, *call.argument))
        return context.Fail("method " + Quoted(full) + " takes " + ArgKindName(kind) + " argument, got " +
                            json::KindName(*call.argument));
    // ArgumentFits accepts integers of any size, so the range is checked separately with its own
    // message. ResolveEventList relies on this when it narrows the value to int.
    if (kind == ArgKind::INT && !json::IntegerIn(*call.argument))
        return context.Fail(json::IntegerRangeReason(*call.argument));
    // Null names nothing to look up, so it passes without a reference check.
    if (kind == ArgKind::OBJECT && !json::IsNull(*call.argument)) {
        RefQuery query = ObjectArgumentQuery(*call.info);
        if (!ReadRef(*call.argument, query, &context)) return false;
        return context.CheckReference(query);
    }
    return true;
}

}  // namespace

bool CheckEnum(const EnumInfo* info, const char* cppName, const Json& value, CheckContext& context) {
    if (!info) return context.Fail(std::string("enum ") + cppName + " is not registered");
    if (json::IsString(value)) {
        if (info->ValueOf(json::GetStringView(value))) return true;
        return context.Fail(info->name + " has no value " + json::Dump(value));
    }
    // An integer is accepted only when it is the value of a registered name, so a number between
    // two enumerators fails just as an unknown name does.
    if (json::IsInteger(value)) {
        if (info->NameOf(json::GetInt(value))) return true;
        return context.Fail(info->name + " has no value " + json::Dump(value));
    }
    return context.Fail("expected a " + info->name + " name, got " + json::KindName(value));
}

// Expects a value that CheckEnum has passed. An unregistered enum or an unknown name gives 0,
// while an integer is returned as it stands, without a lookup.
std::int64_t DecodeEnum(const EnumInfo* info, const Json& value) {
    if (!info) return 0;
    if (json::IsString(value)) return info->ValueOf(json::GetStringView(value)).value_or(0);
    return json::GetInt(value);
}

bool CheckStruct(const TypeInfo* info, const char* cppName, const Json& value, CheckContext& context) {
    // A name registered as another kind, such as a component, is treated like one that is not
    // registered at all.
    if (!info || info->Kind() != TypeKind::STRUCT)
        return context.Fail(std::string("struct ") + cppName + " is not registered");
    return info->CheckFields(value, context);
}

bool CheckArray(const Json& value, CheckContext& context) {
    return json::IsArray(value) ||
           context.Fail(std::string("expected an array, got ") + json::KindName(value));
}

// Reads {"object": id, "component": id} into `query`, where "component" is optional. The caller
// sets the wanted kind and type beforehand; this function fills in only the ids and does not look
// them up. That is left to CheckReference or ResolveReference.
bool ReadRef(const Json& value, RefQuery& query, CheckContext* context) {
    auto fail = [&](const std::string& reason) { return context ? context->Fail(reason) : false; };
    if (!json::IsObject(value))
        return fail(std::string("expected a reference {\"object\": id}, got ") + json::KindName(value));
    // Every key is checked before "object" is looked for, so a misspelt key is reported by name
    // rather than as a missing "object". It also guarantees that the ids read below are strings.
    const bool keysOk = json::ForEachMember(value, [&](const std::string& key, const Json& member) {
        if (key == "object" || key == "component") {
            if (json::IsString(member)) return true;
            if (!context) return false;
            CheckContext::Scope at(*context, key);
            return context->Fail(std::string("expected a string, got ") + json::KindName(member));
        }
        if (!context) return false;
        CheckContext::Scope at(*context, key);
        return context->Fail("unknown key \"" + key + "\"");
    });
    if (!keysOk) return false;
    const Json* object = json::Find(value, "object");
    if (!object) return fail("missing \"object\"");
    query.object = json::GetStringView(*object);
    if (const Json* component = json::Find(value, "component")) {
        // A query for a GameObject cannot also name a component. With no context this makes the
        // read fail quietly, like other errors.
        if (query.wantsObject) {
            if (!context) return false;
            CheckContext::Scope at(*context, "component");
            return context->Fail("a GameObject reference names no component");
        }
        query.component = json::GetStringView(*component);
    }
    return true;
}

// A call without method info is the built-in SetActive, so its target is the GameObject itself.
// Other calls need a component of the method's type.
RefQuery EventCall::TargetQuery() const {
    RefQuery query;
    query.object = target;
    query.wantsObject = !info;
    query.type = type;
    return query;
}

// Reads one event call into `out` in a fixed order: argument and "dynamic", then the method, then
// the target. Each step uses what the earlier ones stored. A fixed argument is kept but not
// checked against the method here; CheckCall does that.
bool ReadEventCall(const Json& value, const ArgKind* eventKind, EventCall& out, CheckContext* context) {
    auto fail = [&](const std::string& reason) { return context ? context->Fail(reason) : false; };
    if (!json::IsObject(value)) return fail(std::string("expected an object, got ") + json::KindName(value));
    // Unknown keys are looked for only while checking; the build pass reads the known keys and
    // ignores others.
    if (context) {
        const bool keysOk = json::ForEachMember(value, [&](const std::string& key, const Json&) {
            if (key == "target" || key == "method" || key == "arg" || key == "dynamic") return true;
            CheckContext::Scope at(*context, key);
            return context->Fail("unknown key " + Quoted(key));
        });
        if (!keysOk) return false;
    }
    // The argument and the dynamic flag must be stored before the method is looked up, because
    // PickMethod chooses between overloads by them.
    out.argument = json::Find(value, "arg");
    const Json* dynamic = json::Find(value, "dynamic");
    // The method is picked by what the call passes, before "dynamic" itself is checked.
    out.dynamic = dynamic && json::IsBool(*dynamic) && json::GetBool(*dynamic);

    const Json* method = json::Find(value, "method");
    if (!method) return fail("missing \"method\"");
    {
        // A scope needs a context, so it is optional here. It ends with the block, before the
        // scope for "target" opens.
        std::optional<CheckContext::Scope> at;
        if (context) at.emplace(*context, "method");
        if (!json::IsString(*method))
            return fail(std::string("expected a string, got ") + json::KindName(*method));
        out.method = json::GetStringView(*method);
        std::string_view typeName;
        std::string_view methodName;
        if (!SplitMethod(out.method, typeName, methodName))
            return fail("method " + Quoted(out.method) + " is not \"Type.Method\"");
        // GameObject.SetActive is built in: the object itself is the target, with no method info.
        if (typeName != "GameObject" || methodName != "SetActive") {
            // Only methods of components can be called. An unknown type, a type of another kind
            // and an unknown method all leave `info` null and share one message.
            out.type = TypeRegistry::Instance().Find(typeName);
            if (out.type && out.type->Kind() == TypeKind::COMPONENT)
                out.info = PickMethod(*out.type, methodName, out, eventKind);
            if (!out.info) return fail("unknown method " + Quoted(out.method));
        }
    }

    // The target comes after the method, since TargetQuery needs the method's type and info to
    // know whether an object or a component is wanted.
    const Json* target = json::Find(value, "target");
    if (!target) return fail("missing \"target\"");
    {
        std::optional<CheckContext::Scope> at;
        if (context) at.emplace(*context, "target");
        if (!json::IsString(*target))
            return fail(std::string("expected a string, got ") + json::KindName(*target));
        out.target = json::GetStringView(*target);
        if (context && !context->CheckReference(out.TargetQuery())) return false;
    }

    // Until here a "dynamic" that is not a boolean has counted as false. It is reported last, so
    // errors in the method or target come first.
    if (context && dynamic && !json::IsBool(*dynamic)) {
        CheckContext::Scope at(*context, "dynamic");
        return context->Fail(std::string("expected a boolean, got ") + json::KindName(*dynamic));
    }
    return true;
}

bool CheckFloatVector(const Json& value, std::size_t size, CheckContext& context) {
    if (!json::IsArray(value) || json::Size(value) != size)
        return context.Fail("expected an array of " + std::to_string(size) + " numbers, got " +
                            ArrayDescription(value));
    return CheckNumbers(value, context);
}

bool CheckRotation(const Json& value, CheckContext& context) {
    // The length alone tells the two forms apart: 3 numbers are Euler angles, 4 are a quaternion.
    if (!json::IsArray(value) || (json::Size(value) != 3 && json::Size(value) != 4))
        return context.Fail("expected 3 Euler angles or 4 quaternion numbers, got " +
                            ArrayDescription(value));
    return CheckNumbers(value, context);
}

// An index past the end reads as 0, so index 2 of [1, 2] gives 0 rather than an access outside the
// array.
float FloatAt(const Json& value, std::size_t index) {
    if (index >= json::Size(value)) return 0.0f;
    return static_cast<float>(json::GetNumber(json::At(value, index)));
}

bool CheckEventList(const Json& value, const ArgKind* eventKind, CheckContext& context) {
    if (!CheckArray(value, context)) return false;
    for (std::size_t i = 0; i < json::Size(value); ++i) {
        // The index becomes part of the pointer, so an error names the call it belongs to. The
        // first bad call ends the check.
        CheckContext::Scope at(context, i);
        if (!CheckCall(json::At(value, i), eventKind, context)) return false;
    }
    return true;
}

// Reads the list again without a context and binds each call to the instance being built. Calls
// keep their order, but one that cannot be read or has no target is left out, so the result may be
// shorter than the JSON list.
std::vector<ResolvedCall> ResolveEventList(const Json& value, BuildContext& context) {
    std::vector<ResolvedCall> calls;
    for (std::size_t i = 0; i < json::Size(value); ++i) {
        EventCall call;
        if (!ReadEventCall(json::At(value, i), nullptr, call, nullptr)) continue;
        ResolvedCall resolved;
        // The name is copied into a string of its own, so the description does not depend on the
        // JSON staying alive.
        resolved.description = std::string(call.method);
        resolved.method = call.info;
        resolved.target = context.ResolveReference(call.TargetQuery());
        if (!resolved.target) continue;

        resolved.dynamic = call.dynamic;
        // A dynamic call gets its argument when the event fires, so nothing fixed is stored for
        // it.
        if (!resolved.dynamic && call.argument) {
            const Json& argument = *call.argument;
            switch (call.Kind()) {
                case ArgKind::INT:
                    resolved.fixed = static_cast<int>(json::GetInt(argument));
                    break;
                case ArgKind::FLOAT:
                    // Going through GetNumber stores a whole number as a float too: "arg": 3
                    // becomes 3.0f.
                    resolved.fixed = static_cast<float>(json::GetNumber(argument));
                    break;
                case ArgKind::STRING:
                    resolved.fixed = json::GetString(argument);
                    break;
                case ArgKind::BOOL:
                    resolved.fixed = json::GetBool(argument);
                    break;
                case ArgKind::OBJECT: {
                    // An object argument goes into `fixedObject` instead of `fixed`, and
                    // InvokeResolved asks for the object at each call. A null argument leaves the
                    // reference as it was created.
                    RefQuery argQuery = ObjectArgumentQuery(*resolved.method);
                    if (!json::IsNull(argument) && ReadRef(argument, argQuery, nullptr))
                        resolved.fixedObject = Ref<Object>(context.ResolveReference(argQuery));
                    break;
                }
                case ArgKind::NONE:
                    break;
            }
        }
        calls.push_back(std::move(resolved));
    }
    return calls;
}

void InvokeResolved(const ResolvedCall& call, Object& target, const MethodArgument& eventArgument) {
    MethodArgument argument = call.dynamic ? eventArgument : call.fixed;
    // No method info means the built-in SetActive. It acts only when the target is a GameObject
    // and the argument holds a bool; otherwise the call does nothing.
    if (!call.method) {
        if (auto* object = dynamic_cast<GameObject*>(&target))
            if (const bool* value = std::get_if<bool>(&argument)) object->SetActive(*value);
        return;
    }
    // The method receives its target as a void pointer, which carries no type, so it must be made
    // from a Component pointer. Passing the Object pointer directly could give a different
    // address.
    auto* component = dynamic_cast<Component*>(&target);
    if (!component) return;
    // An object argument whose object was removed arrives as null, as a missing reference would.
    if (call.method->arg == ArgKind::OBJECT && !call.dynamic) argument = call.fixedObject.Get();
    // An argument the method does not accept drops the call without an error. A method that takes
    // none is handed an empty argument, whatever the event passed.
    if (call.method->Accepts(argument))
        call.method->call(static_cast<void*>(component),
                          call.method->arg == ArgKind::NONE ? MethodArgument{} : argument);
}

}  // namespace engine::detail
