#pragma once
// Codec<T>: how a field of type T is read from data, checked without an instance, and
// copied when an object is cloned.
//
//   bool, int            true / 3
//   float, double        1.5 (an integer is fine)
//   std::string          "text"
//   Vector2/3/4          [x, y] / [x, y, z] / [x, y, z, w] (colours are Vector4, 0..1)
//   Quaternion           [ex, ey, ez] Euler degrees, or [x, y, z, w]
//   registered enum      "NAME" (or its number)
//   std::vector<T>       [ ... ]
//   registered struct    { "field": value, ... } (missing fields keep their defaults)
//   Ref<GameObject>      {"object": "id"} or null
//   Ref<Component type>  {"object": "id"} (first such component there) or
//                        {"object": "id", "component": "TypeName or component id"} or null
//   EventList<Args...>   [ {"target": "id", "method": "Type.Method", "arg": value, "dynamic": bool} ]
//   TemplateRef, AssetRef<T>: see engine/scene (asset-relative path strings).
//
// Each codec has:
//   static bool Check(const Json&, CheckContext&);           // records the error, returns false
//   static void Decode(const Json&, T&, BuildContext&);      // only ever given checked values
//   static void Copy(const T& from, T& to, CloneContext&);   // remaps references

#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/EventList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/BuildContext.h"
#include "engine/reflect/CheckContext.h"
#include "engine/reflect/CloneContext.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/MethodBinding.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

namespace detail {

// Non-template halves of the codecs, in Codec.cpp.
bool CheckEnum(const EnumInfo* info, const char* cppName, const Json& value, CheckContext& context);
std::int64_t DecodeEnum(const EnumInfo* info, const Json& value);
bool CheckStruct(const TypeInfo* info, const char* cppName, const Json& value, CheckContext& context);
bool CheckArray(const Json& value, CheckContext& context);
/// Parses {"object": id, "component": name}; false (with the error recorded) when malformed.
bool ReadRef(const Json& value, RefQuery& query, CheckContext* context);
bool CheckFloatVector(const Json& value, std::size_t size, CheckContext& context);
/// Three Euler degrees or four quaternion components.
bool CheckRotation(const Json& value, CheckContext& context);
float FloatAt(const Json& value, std::size_t index);

/// One persistent call of an event list as data writes it,
///   {"target": "id", "method": "Type.Method", "arg": value, "dynamic": bool},
/// read once for both the check and the build.
struct EventCall {
    /// "Type.Method" as written, for messages and descriptions.
    std::string_view method;
    /// The component type and the overload picked; both null for the built-in GameObject.SetActive.
    const TypeInfo* type = nullptr;
    const MethodInfo* info = nullptr;
    /// The id of the target object.
    std::string_view target;
    /// Passes the event's own argument instead of a fixed one.
    bool dynamic = false;
    /// The fixed "arg"; null when absent.
    const Json* argument = nullptr;

    /// The kind of argument the method takes (SetActive takes a bool).
    ArgKind Kind() const { return info ? info->arg : ArgKind::BOOL; }
    /// The target as a reference: the object for SetActive, else a component of the type.
    RefQuery TargetQuery() const;
};
/// Reads a call; the views point into `value`. With a context, also checks its keys and that the
/// target exists, recording the first fault; without one, false for what cannot be built.
bool ReadEventCall(const Json& value, const ArgKind* eventKind, EventCall& out, CheckContext* context);

/// One persistent call of an event list, as resolved for an instance.
struct ResolvedCall {
    Object* target = nullptr;
    const MethodInfo* method = nullptr;  ///< Null for the built-in GameObject.SetActive.
    MethodArgument fixed;
    Ref<Object> fixedObject;  ///< An object argument, held as a handle.
    bool dynamic = false;
    std::string description;
};
/// `eventKind` is the kind of the event's single argument, or null when it has none that data can pass.
bool CheckEventList(const Json& value, const ArgKind* eventKind, CheckContext& context);
std::vector<ResolvedCall> ResolveEventList(const Json& value, BuildContext& context);
/// Calls a resolved call on its live target, with the event's argument when it is dynamic.
void InvokeResolved(const ResolvedCall& call, Object& target, const MethodArgument& eventArgument);

template <class T>
struct IsGlmVector : std::false_type {};
template <glm::length_t N, glm::qualifier Q>
struct IsGlmVector<glm::vec<N, float, Q>> : std::true_type {};

/// The callable stored in a PersistentCall made from data; cloning finds it to remap the argument.
template <class... Args>
struct PersistentInvoker {
    ResolvedCall call;
    void operator()(Object& target, Args... args) const {
        if constexpr (sizeof...(Args) == 1 && (ArgTraits<Args>::supported && ...)) {
            if (call.dynamic) {
                InvokeResolved(call, target, ToArgument(args...));
                return;
            }
        }
        InvokeResolved(call, target, MethodArgument{});
    }
};

}  // namespace detail

/// Scalars, vectors, enums and registered structs.
template <class T, class Enable = void>
struct Codec {
    static bool Check(const Json& value, CheckContext& context) {
        if constexpr (std::is_same_v<T, bool>) {
            return json::IsBool(value) ||
                   context.Fail(std::string("expected a boolean, got ") + json::KindName(value));
        } else if constexpr (std::is_integral_v<T>) {
            if (!json::IsNumber(value))
                return context.Fail(std::string("expected a number, got ") + json::KindName(value));
            if (!json::IsInteger(value)) return context.Fail("expected an integer, got " + json::Dump(value));
            constexpr std::int64_t lowest = static_cast<std::int64_t>(std::numeric_limits<T>::min());
            constexpr std::int64_t highest = std::is_unsigned_v<T> && sizeof(T) >= sizeof(std::int64_t)
                                                 ? std::numeric_limits<std::int64_t>::max()
                                                 : static_cast<std::int64_t>(std::numeric_limits<T>::max());
            return json::IntegerIn(value, lowest, highest) ||
                   context.Fail(json::IntegerRangeReason(value, lowest, highest));
        } else if constexpr (std::is_floating_point_v<T>) {
            return json::IsNumber(value) ||
                   context.Fail(std::string("expected a number, got ") + json::KindName(value));
        } else if constexpr (std::is_same_v<T, std::string>) {
            return json::IsString(value) ||
                   context.Fail(std::string("expected a string, got ") + json::KindName(value));
        } else if constexpr (detail::IsGlmVector<T>::value) {
            return detail::CheckFloatVector(value, T::length(), context);
        } else if constexpr (std::is_same_v<T, Quaternion>) {
            return detail::CheckRotation(value, context);
        } else if constexpr (std::is_enum_v<T>) {
            return detail::CheckEnum(TypeRegistry::Instance().EnumOf(typeid(T)), typeid(T).name(), value,
                                     context);
        } else {
            static_assert(std::is_class_v<T> && std::is_default_constructible_v<T>,
                          "no codec for this field type");
            return detail::CheckStruct(TypeOf<T>(), typeid(T).name(), value, context);
        }
    }

    static void Decode(const Json& value, T& out, BuildContext& context) {
        if constexpr (std::is_same_v<T, bool>) {
            out = json::GetBool(value);
        } else if constexpr (std::is_integral_v<T>) {
            out = static_cast<T>(json::GetInt(value));
        } else if constexpr (std::is_floating_point_v<T>) {
            out = static_cast<T>(json::GetNumber(value));
        } else if constexpr (std::is_same_v<T, std::string>) {
            out = json::GetString(value);
        } else if constexpr (detail::IsGlmVector<T>::value) {
            for (glm::length_t i = 0; i < T::length(); ++i)
                out[i] = detail::FloatAt(value, static_cast<std::size_t>(i));
        } else if constexpr (std::is_same_v<T, Quaternion>) {
            if (json::Size(value) == 4)
                out = glm::normalize(Quaternion(detail::FloatAt(value, 3), detail::FloatAt(value, 0),
                                                detail::FloatAt(value, 1), detail::FloatAt(value, 2)));
            else
                out = Math::Euler(
                    Vector3(detail::FloatAt(value, 0), detail::FloatAt(value, 1), detail::FloatAt(value, 2)));
        } else if constexpr (std::is_enum_v<T>) {
            out = static_cast<T>(detail::DecodeEnum(TypeRegistry::Instance().EnumOf(typeid(T)), value));
        } else {
            if (const TypeInfo* info = TypeOf<T>()) info->DecodeFields(&out, value, context);
        }
    }

    static void Copy(const T& from, T& to, CloneContext& context) {
        if constexpr (std::is_copy_assignable_v<T>) to = from;
        if constexpr (std::is_class_v<T> && !detail::IsGlmVector<T>::value &&
                      !std::is_same_v<T, Quaternion> && !std::is_same_v<T, std::string>) {
            // Field-wise after the plain copy, so references inside the struct are remapped.
            if (const TypeInfo* info = TypeOf<T>()) info->CopyFields(&from, &to, context);
        }
    }
};

template <class T>
struct Codec<std::vector<T>> {
    static bool Check(const Json& value, CheckContext& context) {
        if (!detail::CheckArray(value, context)) return false;
        for (std::size_t i = 0; i < json::Size(value); ++i) {
            CheckContext::Scope at(context, i);
            if (!Codec<T>::Check(json::At(value, i), context)) return false;
        }
        return true;
    }
    static void Decode(const Json& value, std::vector<T>& out, BuildContext& context) {
        out.clear();
        for (std::size_t i = 0; i < json::Size(value); ++i) {
            T item{};
            Codec<T>::Decode(json::At(value, i), item, context);
            out.push_back(std::move(item));
        }
    }
    static void Copy(const std::vector<T>& from, std::vector<T>& to, CloneContext& context) {
        to.clear();
        for (std::size_t i = 0; i < from.size(); ++i) {
            T item{};
            const T& source = from[i];
            Codec<T>::Copy(source, item, context);
            to.push_back(std::move(item));
        }
    }
};

template <class T>
struct Codec<Ref<T>> {
    static RefQuery Query() {
        RefQuery query;
        if constexpr (std::is_same_v<T, GameObject>) {
            query.wantsObject = true;
        } else {
            static_assert(std::is_base_of_v<Component, T>, "references name game objects or components");
            query.type = TypeOf<T>();
            query.accepts = [](const Component& c) {
                if constexpr (std::is_base_of_v<T, Component>) {
                    (void)c;
                    return true;  // every component is one
                } else {
                    return dynamic_cast<const T*>(&c) != nullptr;
                }
            };
        }
        return query;
    }
    static bool Check(const Json& value, CheckContext& context) {
        if (json::IsNull(value)) return true;
        RefQuery query = Query();
        if (!detail::ReadRef(value, query, &context)) return false;
        return context.CheckReference(query);
    }
    static void Decode(const Json& value, Ref<T>& out, BuildContext& context) {
        out = nullptr;
        RefQuery query = Query();
        if (json::IsNull(value) || !detail::ReadRef(value, query, nullptr)) return;
        out = Ref<T>(dynamic_cast<T*>(context.ResolveReference(query)));
    }
    static void Copy(const Ref<T>& from, Ref<T>& to, CloneContext& context) {
        T* original = from.Get();
        to = original ? Ref<T>(dynamic_cast<T*>(context.Remap(original))) : Ref<T>();
    }
};

template <class... Args>
struct Codec<EventList<Args...>> {
    static bool Check(const Json& value, CheckContext& context) {
        if constexpr (sizeof...(Args) == 1 && (detail::ArgTraits<Args>::supported && ...)) {
            const ArgKind kind = (detail::ArgTraits<Args>::kind, ...);
            return detail::CheckEventList(value, &kind, context);
        } else {
            return detail::CheckEventList(value, nullptr, context);
        }
    }
    static void Decode(const Json& value, EventList<Args...>& out, BuildContext& context) {
        out = EventList<Args...>();
        for (auto& resolved : detail::ResolveEventList(value, context)) {
            PersistentCall<Args...> call;
            call.target = Ref<Object>(resolved.target);
            call.description = resolved.description;
            call.invoke = detail::PersistentInvoker<Args...>{std::move(resolved)};
            out.AddPersistent(std::move(call));
        }
    }
    static void Copy(const EventList<Args...>& from, EventList<Args...>& to, CloneContext& context) {
        // Run-time listeners belong to the original's subscribers; only data-wired calls are copied.
        to = EventList<Args...>();
        for (const auto& original : from.PersistentCalls()) {
            PersistentCall<Args...> call = original;
            Object* target = original.target.Get();
            call.target = Ref<Object>(target ? context.Remap(target) : nullptr);
            if (auto* invoker = call.invoke.template target<detail::PersistentInvoker<Args...>>()) {
                if (Object* argument = invoker->call.fixedObject.Get())
                    invoker->call.fixedObject = Ref<Object>(context.Remap(argument));
            }
            to.AddPersistent(std::move(call));
        }
    }
};

}  // namespace engine
