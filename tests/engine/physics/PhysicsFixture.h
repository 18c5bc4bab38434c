#pragma once
// Small scenes for the physics tests: a runtime stepped one fixed step per frame, helpers
// that place primitive colliders, and a probe that records contact callbacks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine::test {

/// Records every contact callback as "<hook> <other object's name>", into its own log or
/// into `sink` (which outlives the probe when its object is removed).
class ContactProbe final : public Component {
public:
    std::vector<std::string> log;
    std::vector<std::string>* sink = nullptr;
    std::vector<Collision> collisions;

    void OnTriggerEnter(Collider& other) override { Write("enter ", other); }
    void OnTriggerStay(Collider& other) override { Write("stay ", other); }
    void OnTriggerExit(Collider& other) override { Write("exit ", other); }
    void OnCollisionEnter(const Collision& collision) override {
        Write("collision ", *collision.collider);
        collisions.push_back(collision);
    }
    /// The log so far, emptied.
    std::vector<std::string> Take() { return TakeAll(log); }
    static std::vector<std::string> TakeAll(std::vector<std::string>& lines) {
        std::vector<std::string> taken;
        taken.swap(lines);
        return taken;
    }

private:
    void Write(const char* hook, const Collider& other) {
        (sink ? *sink : log).push_back(hook + other.gameObject().GetName());
    }
};

class PhysicsFixture : public ::testing::Test {
public:
    static constexpr float STEP = 0.02f;

    Runtime runtime;

    /// One frame holding exactly one fixed step.
    void Frame() { runtime.Step(Time::fixedDeltaTime()); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }

    GameObject& Object(const std::string& name, const Vector3& position, int layer = 0) {
        GameObject& go = runtime.CreateGameObject(name);
        go.transform().SetPosition(position);
        go.SetLayer(layer);
        return go;
    }
    BoxCollider& Box(const std::string& name, const Vector3& position, const Vector3& size,
                     bool trigger = false, int layer = 0) {
        auto& box = Object(name, position, layer).AddComponent<BoxCollider>();
        box.size = size;
        box.isTrigger = trigger;
        return box;
    }
    SphereCollider& Sphere(const std::string& name, const Vector3& position, float radius,
                           bool trigger = false, int layer = 0) {
        auto& sphere = Object(name, position, layer).AddComponent<SphereCollider>();
        sphere.radius = radius;
        sphere.isTrigger = trigger;
        return sphere;
    }
    /// A body without gravity, so it stays where it is put.
    Rigidbody& Floating(GameObject& go, bool kinematic = false) {
        auto& rb = go.AddComponent<Rigidbody>();
        rb.useGravity = false;
        rb.isKinematic = kinematic;
        return rb;
    }
};

}  // namespace engine::test
