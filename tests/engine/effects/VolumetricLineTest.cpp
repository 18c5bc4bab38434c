/*
 * Checks that a line's end points are stored in the object's local space, can be set together or
 * singly, and reach world space through the object's transform, and that its fields are registered
 * by name.
 */
#include "engine/effects/VolumetricLine.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

// Compares by distance, which says nothing about the axis at fault, so a failure also prints the
// actual coordinates.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(glm::length(actual - expected), 0.0f, 1e-4f)
        << actual.x << " " << actual.y << " " << actual.z;
}

TEST(VolumetricLine, PointsAreLocalAndFollowTheObject) {
    Runtime runtime;
    GameObject& beam = runtime.CreateGameObject("beam");
    VolumetricLine& line = beam.AddComponent<VolumetricLine>();
    EXPECT_EQ(line.startPos, Vector3(0.0f));
    EXPECT_EQ(line.endPos, Vector3(0.0f, 0.0f, 100.0f));

    line.SetStartAndEndPoints(Vector3(0.0f, 0.0f, 1.0f), Vector3(0.0f, 0.0f, 2.0f));
    // Setting one end must leave the other as it was.
    line.SetStartPoint(Vector3(0.0f, 0.0f, 12.0f));
    EXPECT_EQ(line.startPos, Vector3(0.0f, 0.0f, 12.0f));
    EXPECT_EQ(line.endPos, Vector3(0.0f, 0.0f, 2.0f));
    line.SetEndPoint(Vector3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(line.endPos, Vector3(0.0f, 1.0f, 0.0f));

    // Turned to face +X and moved: the local points move and turn with it.
    beam.transform().SetPosition(Vector3(1.0f, 2.0f, 3.0f));
    beam.transform().SetEulerAngles(Vector3(0.0f, 90.0f, 0.0f));
    // Yaw 90 turns (0, 0, 12) into (12, 0, 0), and adding the position gives (13, 2, 3). The end
    // point lies on the yaw axis, so it only moves.
    ExpectNear(line.WorldStartPoint(), Vector3(13.0f, 2.0f, 3.0f));
    ExpectNear(line.WorldEndPoint(), Vector3(1.0f, 3.0f, 3.0f));
}

TEST(VolumetricLine, RegistersItsFields) {
    const TypeInfo* info = TypeRegistry::Instance().Find("VolumetricLine");
    ASSERT_NE(info, nullptr);
    for (const char* field : {"startPos", "endPos", "lineWidth", "color"})
        EXPECT_NE(info->FindField(field), nullptr) << field;
}

}  // namespace
}  // namespace engine
