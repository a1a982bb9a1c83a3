// The play scene's yard holds what is driven in it: every way out of it meets
// a wall before the world's bounds, the ground holds everywhere inside the
// walls (the river's bed too, lower down), the start area is open and flat,
// and the bridge's gap is shut until its two pieces are swapped.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "app/game_host.hpp"
#include "shared/physics/physics.hpp"
#include "shared/render/light.hpp"
#include "shared/render/mesh_renderer.hpp"

namespace outrigger::testing {

namespace {

// The yard's plan (tools/play_scene/yard.py).
constexpr float kHalfWidth = 150.0f, kSouth = -150.0f, kNorth = 230.0f;
constexpr float kNearBank = 140.0f, kFarBank = 160.0f, kBed = -4.0f;

std::string text(Vec3 v) {
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

// How far a ray from inside the box goes along a level direction before it leaves it.
float toBoundsEdge(Vec3 origin, Vec3 direction, Vec3 low, Vec3 high) {
    float reach = 1e9f;
    if (direction.x > 1e-6f) reach = std::min(reach, (high.x - origin.x) / direction.x);
    if (direction.x < -1e-6f) reach = std::min(reach, (low.x - origin.x) / direction.x);
    if (direction.z > 1e-6f) reach = std::min(reach, (high.z - origin.z) / direction.z);
    if (direction.z < -1e-6f) reach = std::min(reach, (low.z - origin.z) / direction.z);
    return reach;
}

class PlaySceneYard : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(game.load("MyGame").error(), "");
        game.world().runFrame(0.02f);
    }

    // The nearest solid collider of the scene's fixed parts along the ray: vehicles, trailers and cargo (bodies)
    // are looked through.
    bool fixedHit(Vec3 origin, Vec3 direction, float reach, RaycastHit& hit) {
        float travelled = 0.0f;
        while (travelled < reach) {
            if (!game.physics().raycast(origin, direction, reach - travelled, hit, false)) return false;
            if (!hit.rigidbody) {
                hit.distance += travelled;
                return true;
            }
            travelled += hit.distance + 0.05f;
            origin = hit.point + direction * 0.05f;
        }
        return false;
    }

    SceneObject& object(const std::string& path) {
        SceneObject* found = game.world().findPath(path);
        if (!found) throw std::runtime_error("no object " + path);
        return *found;
    }

    HeadlessGame game;
};

TEST_F(PlaySceneYard, EveryWayOutMeetsAWallBeforeTheWorldsBounds) {
    const Vec3 low = game.physics().worldBoundsLow(), high = game.physics().worldBoundsHigh();
    // The bounds are round the walls, with room to spare.
    EXPECT_LT(low.x, -kHalfWidth - 10.0f);
    EXPECT_GT(high.x, kHalfWidth + 10.0f);
    EXPECT_LT(low.z, kSouth - 10.0f);
    EXPECT_GT(high.z, kNorth + 10.0f);
    EXPECT_LT(low.y, kBed - 10.0f);
    // From the start, the corners, the quay and the far bank; at wheel height and at a cab's.
    const Vec3 places[] = {{0, 0, 0},     {-140, 0, -140}, {140, 0, -140}, {-140, 0, 130},
                           {140, 0, 130}, {0, 0, 130},     {0, 0, 185},    {-120, 0, 215}};
    for (const Vec3 place : places)
        for (const float height : {0.5f, 1.8f})
            for (int degrees = 0; degrees < 360; degrees += 2) {
                const float angle = static_cast<float>(degrees) * kDeg2Rad;
                const Vec3 origin{place.x, height, place.z};
                const Vec3 direction{std::sin(angle), 0.0f, std::cos(angle)};
                RaycastHit hit;
                ASSERT_TRUE(fixedHit(origin, direction, toBoundsEdge(origin, direction, low, high), hit))
                    << "a way out from " << text(origin) << " at " << degrees << " degrees";
                EXPECT_LE(std::fabs(hit.point.x), kHalfWidth + 0.5f) << text(origin) << " " << degrees;
                EXPECT_GE(hit.point.z, kSouth - 0.5f) << text(origin) << " " << degrees;
                EXPECT_LE(hit.point.z, kNorth + 0.5f) << text(origin) << " " << degrees;
            }
}

TEST_F(PlaySceneYard, TheGroundHoldsEverywhereInsideTheWallsAndTheRiverHasABed) {
    int inRiver = 0;
    for (float x = -kHalfWidth + 0.5f; x < kHalfWidth; x += 2.5f)
        for (float z = kSouth + 0.5f; z < kNorth; z += 2.5f) {
            RaycastHit hit;
            const Vec3 above{x, 60.0f, z};
            ASSERT_TRUE(fixedHit(above, {0, -1, 0}, 80.0f, hit)) << "nothing under " << text(above);
            const bool river = z > kNearBank && z < kFarBank;
            if (river) {
                ++inRiver;
                EXPECT_NEAR(hit.point.y, kBed, 0.01f) << "the river's bed under " << text(above);
            } else {
                EXPECT_GE(hit.point.y, -0.01f) << "a hole under " << text(above);
            }
        }
    EXPECT_GT(inRiver, 0);
}

TEST_F(PlaySceneYard, TheStartAreaIsOpenAndFlat) {
    // 40 m by 40 m round the two vehicles and the cargo, and the trailer's place behind the truck.
    for (float x = -17.0f; x <= 27.0f; x += 1.0f)
        for (float z = -24.0f; z <= 20.0f; z += 1.0f) {
            RaycastHit hit;
            const Vec3 above{x, 30.0f, z};
            ASSERT_TRUE(fixedHit(above, {0, -1, 0}, 40.0f, hit)) << text(above);
            EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f) << "something stands at " << text(above);
            EXPECT_GT(hit.normal.y, 0.999f) << text(above);
        }
}

TEST_F(PlaySceneYard, TheBridgesGapIsShutUntilItsPiecesAreSwapped) {
    SceneObject& one = object("Bridge/PieceOne");
    SceneObject& two = object("Bridge/PieceTwo");
    EXPECT_FALSE(one.activeSelf()) << "the finished deck waits for the bridge level";
    EXPECT_TRUE(two.activeSelf()) << "the broken ends and their barricades";
    const Vec3 onTheRoad{0.0f, 0.5f, 120.0f};
    const float overTheRiver = kFarBank + 2.0f - onTheRoad.z;

    // Shut: the barricade stops a vehicle on the main road before the edge, and the gap is open below.
    RaycastHit hit;
    ASSERT_TRUE(fixedHit(onTheRoad, {0, 0, 1}, overTheRiver, hit));
    EXPECT_LT(hit.point.z, kNearBank);
    for (const float z : {kNearBank + 3.0f, (kNearBank + kFarBank) / 2, kFarBank - 3.0f}) {
        ASSERT_TRUE(fixedHit({0, 10, z}, {0, -1, 0}, 30.0f, hit));
        EXPECT_NEAR(hit.point.y, kBed, 0.01f) << "the gap at z " << z;
    }

    one.setActive(true);
    two.setActive(false);
    game.world().runFrame(0.02f);
    // Swapped: the road runs on over the deck, level with both banks, between its parapets.
    EXPECT_FALSE(fixedHit(onTheRoad, {0, 0, 1}, overTheRiver, hit)) << "stopped at " << text(hit.point);
    for (const float z : {kNearBank + 0.5f, (kNearBank + kFarBank) / 2, kFarBank - 0.5f}) {
        ASSERT_TRUE(fixedHit({0, 10, z}, {0, -1, 0}, 30.0f, hit));
        EXPECT_NEAR(hit.point.y, 0.0f, 0.01f) << "the deck at z " << z;
        for (const float side : {-1.0f, 1.0f}) {
            ASSERT_TRUE(fixedHit({0, 0.5f, z}, {side, 0, 0}, 10.0f, hit)) << "a parapet at z " << z;
            EXPECT_LT(std::fabs(hit.point.x), 5.0f);
        }
    }
}

TEST_F(PlaySceneYard, TheYardsLampsAreDarkByDay) {
    int lights = 0, heads = 0;
    for (SceneObject* lamp : object("YardLamps").children()) {
        SceneObject* head = lamp->findChild("Head");
        ASSERT_NE(head, nullptr) << lamp->name();
        const MeshRenderer* glass = head->getComponent<MeshRenderer>();
        ASSERT_NE(glass, nullptr) << lamp->name();
        ++heads;
        if (const Light* flood = glass->emissionLight.get()) {
            ++lights;
            EXPECT_FALSE(flood->isActiveAndEnabled()) << lamp->name();
        } else {
            EXPECT_FALSE(glass->materialSource().emission) << lamp->name();
        }
    }
    EXPECT_GT(heads, 10);
    EXPECT_GT(lights, 0);
}

}  // namespace
}  // namespace outrigger::testing
