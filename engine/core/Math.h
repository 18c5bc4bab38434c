#pragma once
// The engine's math types, glm underneath, and helpers on them.
// Axes: +X right, +Y up, +Z forward. Euler angles are degrees, applied Z, then X, then Y.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

/// Math helpers on the engine's types.
namespace Math {
/// Quaternion from Euler degrees (Z, then X, then Y).
Quaternion Euler(const Vector3& degrees);
/// Euler degrees in [0, 360) of a quaternion.
Vector3 ToEuler(const Quaternion& rotation);
/// Rotation that looks along `forward` with `up` as the up hint.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0, 1, 0));
/// Rotation by `degrees` about `axis`.
Quaternion AngleAxis(float degrees, const Vector3& axis);
/// Angle in degrees between two rotations.
float Angle(const Quaternion& a, const Quaternion& b);
/// Angle in degrees between two vectors.
float Angle(const Vector3& a, const Vector3& b);
float Clamp01(float value);
float Lerp(float a, float b, float t);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance);
constexpr float DEG2RAD = 0.017453292519943295f;
constexpr float RAD2DEG = 57.29577951308232f;
}  // namespace Math

}  // namespace engine
