// The play scene's lamps and pivots as the power hub and the cameras find them:
// headlight beams that are spot lights, off at start, pointing ahead and down;
// one headlamp material for both lamps; turn indicators whose amber lenses glow
// exactly while their own light is on; the camera pivots. Planned with no GL.
#include <gtest/gtest.h>

#include <string>

#include "app/game_host.hpp"
#include "engine/render/frame_plan.hpp"
#include "shared/render/camera.hpp"
#include "shared/render/light.hpp"
#include "shared/render/mesh_renderer.hpp"

namespace outrigger::testing {
namespace {

// Loads the play scene without GL and checks one vehicle's lamps and camera pivot, the vehicle
// being the test parameter, which is also its object path. Set-up adds a high camera and runs one
// frame. The tests then switch lights or emission and plan the frame again to read what a lens
// would be drawn with. The cab pivot exists for the crane alone in these checks, so its test
// stands outside the fixture with a game of its own.
class PlaySceneLamps : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a scene
        // that did not load.
        ASSERT_EQ(game.load("MyGame").error(), "");
        // A view from high above that takes in every lamp of both vehicles.
        SceneObject& eye = game.world().createObject("Overview");
        // The half metre in z keeps the line of sight off the exact vertical, where an up vector
        // along it could not settle the camera's roll.
        eye.transform().setPosition({0, 60, 0.5f});
        eye.transform().lookAt(Vec3::zero());
        Camera& camera = eye.addComponent<Camera>();
        // 45 degrees to either side from 60 up reaches about 60 across the ground.
        camera.fieldOfView = 90;
        camera.depth = 100;
        game.world().runFrame(0.02f);
    }
    SceneObject& at(const std::string& path) {
        SceneObject* object = game.world().findPath(path);
        // A reference cannot say "not found", so a missing object ends the test with an exception
        // that names its path.
        if (!object) throw std::runtime_error(path + " is not in the play scene");
        return *object;
    }
    std::string path(const std::string& rest) const { return std::string(GetParam()) + "/" + rest; }
    // The emission the frame plan gives the lens.
    Vec3 plannedEmission(const MeshRenderer& lens) {
        FramePlan out;
        // Planned anew on each call, so a light or emission switched since the last call counts.
        planner.plan(game.world(), 1280, 720, PlanOptions{}, out);
        // Lens and draw are matched by where their origins land, and the first draw within the
        // tolerance is taken. The lens's offset is turned with the object but not scaled.
        const Mat4 frame = Mat4::trs(lens.transform().position(), lens.transform().rotation(), Vec3::one()) *
                           Mat4::translation(lens.offset);
        for (const PlannedDraw& draw : out.draws)
            if (approxEqual(transformPoint(draw.model, Vec3::zero()), transformPoint(frame, Vec3::zero()), 1e-4f))
                return draw.material.emission;
        ADD_FAILURE() << lens.sceneObject().path() << " is not drawn";
        // Neither dark nor glowing, so the caller's comparison with zero fails as well as the one
        // with 1.
        return Vec3{-1, -1, -1};
    }

    HeadlessGame game;
    FramePlanner planner;
};

TEST_P(PlaySceneLamps, HeadlightsAreTwoSpotLightsOffAtStartAndOneSharedMaterial) {
    const Vec3 ahead = at(GetParam()).transform().forward();
    for (const char* side : {"BeamL", "BeamR"}) {
        SCOPED_TRACE(side);
        Light* beam = at(path("Headlights/") + side).getComponent<Light>();
        ASSERT_NE(beam, nullptr);
        EXPECT_EQ(beam->type, Light::Spot);
        EXPECT_FALSE(beam->enabled());
        const Vec3 along = beam->transform().forward();
        // A dot product of 0.95 allows about 18 degrees between the beam and the vehicle's forward
        // direction.
        EXPECT_GT(dot(along, ahead), 0.95f) << "shines ahead of the vehicle";
        // Dropping by 0.05 per unit of length is a tilt of nearly 3 degrees.
        EXPECT_LT(along.y, -0.05f) << "and down onto the road";
        EXPECT_GT(beam->range, 15.0f);
    }
    MeshRenderer* left = at(path("Headlights/HeadlightL")).getComponent<MeshRenderer>();
    MeshRenderer* right = at(path("Headlights/HeadlightR")).getComponent<MeshRenderer>();
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_FALSE(left->emission);
    // The right lamp draws with the left one's material, so switching the left must show on the
    // right, as the last check reads it.
    EXPECT_EQ(&right->materialSource(), left);
    EXPECT_EQ(plannedEmission(*right), Vec3::zero());
    left->EnableEmission();
    EXPECT_GT(plannedEmission(*right).x, 1.0f) << "one switch lights both lamps";
}

TEST_P(PlaySceneLamps, EachIndicatorGlowsExactlyWhileItsOwnLightIsOn) {
    const char* corners[] = {"FL", "FR", "BL", "BR"};
    for (const char* corner : corners) {
        SCOPED_TRACE(corner);
        SceneObject& indicator = at(path("Indicators/") + corner);
        Light* light = indicator.getComponent<Light>();
        MeshRenderer* lens = indicator.getComponent<MeshRenderer>();
        ASSERT_NE(light, nullptr);
        ASSERT_NE(lens, nullptr);
        EXPECT_EQ(light->type, Light::Point);
        EXPECT_FALSE(light->enabled()) << "off until the hub blinks it";
        EXPECT_GT(light->color.r, light->color.g);
        EXPECT_GT(light->color.g, light->color.b) << "amber";
        EXPECT_LE(light->range, 3.0f) << "it lights what is near the lamp";
        // The lens must refer to the light on its own object; one tied to another corner's light
        // would glow at the wrong time.
        EXPECT_EQ(lens->emissionLight.get(), light);
        EXPECT_EQ(plannedEmission(*lens), Vec3::zero());
    }
    // Lit one at a time: only that lens glows.
    for (const char* lit : corners) {
        SCOPED_TRACE(lit);
        // Sets all four lights, which also turns off the one lit in the previous round. The
        // comparison goes through std::string because two char pointers would compare by address.
        for (const char* corner : corners)
            at(path("Indicators/") + corner).getComponent<Light>()->setEnabled(std::string(corner) == lit);
        for (const char* corner : corners) {
            const Vec3 glow = plannedEmission(*at(path("Indicators/") + corner).getComponent<MeshRenderer>());
            if (std::string(corner) == lit) {
                EXPECT_GT(glow.x, 1.0f) << corner;
                EXPECT_GT(glow.x, glow.z * 4.0f) << corner << " glows amber";
            } else {
                EXPECT_EQ(glow, Vec3::zero()) << corner;
            }
        }
    }
}

TEST_P(PlaySceneLamps, TheOrbitPivotIsOverTheMiddleOfTheVehicle) {
    SceneObject& vehicle = at(GetParam());
    // Measured in the vehicle's own frame, so the limits hold wherever it stands in the scene.
    const Vec3 pivot = at(path("CameraPivot")).transform().localPosition();
    EXPECT_GE(pivot.y, 1.5f);
    EXPECT_LE(pivot.y, 2.0f);
    EXPECT_NEAR(pivot.x, 0.0f, 1e-6f);
    EXPECT_LT(std::abs(pivot.z), 1.0f) << vehicle.path() << ": about its middle";
}

INSTANTIATE_TEST_SUITE_P(BothVehicles, PlaySceneLamps, ::testing::Values("Truck", "Crane"));

TEST(PlaySceneCab, TheCarriersCabPivotIsTheDriversEyeInTheCabLookingAhead) {
    HeadlessGame game;
    ASSERT_EQ(game.load("MyGame").error(), "");
    SceneObject* pivot = game.world().findPath("Crane/CabPivot");
    SceneObject* cab = game.world().findPath("Crane/Cab");
    SceneObject* wheel = game.world().findPath("Crane/Cab/Interior/SteeringWheel");
    ASSERT_NE(pivot, nullptr);
    ASSERT_NE(cab, nullptr);
    ASSERT_NE(wheel, nullptr);
    // The pivot and the cab are both direct children of the crane, so their local positions can be
    // compared.
    const Vec3 eye = pivot->transform().localPosition();
    const Vec3 centre = cab->transform().localPosition();
    EXPECT_LT(eye.x, -0.3f) << "the driver sits on the left";
    EXPECT_GT(eye.y, centre.y) << "above the cab's middle, under its roof";
    EXPECT_LT(eye.y, centre.y + 0.72f);
    EXPECT_GT(pivot->transform().forward().z, 0.95f) << "looking ahead";
    // The wheel sits deeper in the hierarchy, so this difference is taken in world space. The
    // check above has the pivot facing along world z, which makes z the distance ahead and x the
    // sideways one.
    const Vec3 toWheel = wheel->transform().position() - pivot->transform().position();
    EXPECT_NEAR(toWheel.x, 0.0f, 1e-4f) << "the wheel is in front of the driver";
    EXPECT_GT(toWheel.z, 0.2f);
    EXPECT_LT(toWheel.y, 0.0f);
}

}  // namespace
}  // namespace outrigger::testing
