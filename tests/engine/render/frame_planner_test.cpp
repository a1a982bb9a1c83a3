// What the scene walk makes of a scene, with no GL: which camera renders,
// which light is the sun, what is drawn and with which material, the line
// ribbons, the collider outlines, and the default view with no camera.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/game_host.hpp"
#include "engine/render/frame_plan.hpp"
#include "engine/render/rendering_camera.hpp"
#include "shared/render/camera.hpp"
#include "shared/physics/colliders.hpp"
#include "shared/render/light.hpp"
#include "shared/render/line_renderer.hpp"
#include "shared/render/mesh_renderer.hpp"

namespace outrigger::testing {
namespace {

// Builds small scenes in a headless game and checks the FramePlan that FramePlanner makes of them,
// as plain data. The tests place objects, mostly through the camera and mesh helpers, then call
// plan() and read its draws, lights, ribbons, outlines and matrices. Changes to a component or to
// an active flag show in the next plan() without a frame being run; after a destroy the tests run
// a frame first. One planner and one log sink serve a whole test, so a message that should come
// only once can be counted over several plans.
class FramePlanning : public ::testing::Test {
protected:
    void SetUp() override { game.log().addSink(logged); }

    // Each call fills a new plan and returns it by value, so a test can keep an earlier plan
    // beside a later one.
    FramePlan plan(bool wireframe = false) {
        PlanOptions options;
        options.colliderWireframe = wireframe;
        FramePlan out;
        // The fixed 320 by 200 view has an aspect of 1.6, on which the ground size quoted in the
        // shadow box test depends.
        planner.plan(game.world(), 320, 200, options, out);
        return out;
    }
    // The camera is turned toward the origin from wherever it stands, so the position must not be
    // the origin itself.
    Camera& camera(const char* name, Vec3 position, float depth) {
        SceneObject& object = game.world().createObject(name);
        object.transform().setPosition(position);
        object.transform().lookAt(Vec3::zero());
        auto& c = object.addComponent<Camera>();
        c.depth = depth;
        return c;
    }
    // The position is local: under a parent it is moved and scaled by the parent, without one it
    // is the world position.
    MeshRenderer& mesh(const char* name, Vec3 position, SceneObject* parent = nullptr) {
        SceneObject& object = game.world().createObject(name, parent);
        object.transform().setLocalPosition(position);
        return object.addComponent<MeshRenderer>();
    }

    HeadlessGame game;
    std::shared_ptr<CaptureLogSink> logged = std::make_shared<CaptureLogSink>();
    FramePlanner planner;
};

TEST_F(FramePlanning, TheEnabledCameraOnAnActiveObjectWithTheHighestDepthRenders) {
    Camera& low = camera("Low", {0, 5, -10}, 0);
    Camera& high = camera("High", {10, 5, 0}, 2);
    // Same depth as High but created later, so High wins while it is enabled and Tie comes next,
    // ahead of Low.
    Camera& tie = camera("Tie", {-10, 5, 0}, 2);
    EXPECT_EQ(plan().eye, high.transform().position());
    // The free function must choose the same camera as the planner does.
    EXPECT_EQ(findRenderingCamera(game.world()), &high);
    high.setEnabled(false);
    EXPECT_EQ(plan().eye, tie.transform().position()) << "the next highest";
    // This time the object is switched off and not the component; either one takes a camera out of
    // the choice.
    tie.sceneObject().setActive(false);
    EXPECT_EQ(plan().eye, low.transform().position());
    high.setEnabled(true);
    EXPECT_EQ(plan().eye, high.transform().position());
    EXPECT_FALSE(plan().defaultView);
    // A usable camera was there for every plan, so the message about a missing one must not
    // appear.
    EXPECT_TRUE(logged->lines().empty());
}

TEST_F(FramePlanning, WithNoCameraADefaultViewLooksAtTheSceneCentreAndSaysSoOnce) {
    mesh("A", {10, 0, 20});
    mesh("B", {30, 4, 40});
    const FramePlan first = plan();
    // A second plan of the unchanged scene, to show that the view stays put and the message is not
    // repeated.
    const FramePlan second = plan();
    EXPECT_TRUE(first.defaultView);
    // The centre is midway between A and B: x (10 + 30) / 2 = 20, y (0 + 4) / 2 = 2, z (20 + 40) /
    // 2 = 30. In view space it must lie on the view axis, with x and y near 0.
    const Vec3 centre = transformPoint(first.view, {20, 2, 30});
    EXPECT_NEAR(centre.x, 0.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-3f);
    EXPECT_GT(centre.z, 0.0f) << "in front of the eye";
    EXPECT_GT(first.eye.y, 2.0f) << "from above";
    ASSERT_EQ(logged->lines().size(), 1u);
    EXPECT_TRUE(logged->contains(LogLevel::Info, {"no camera"}));
    EXPECT_EQ(second.eye, first.eye);
}

TEST_F(FramePlanning, TheSunIsTheFirstEnabledDirectionalLightOrAFallbackWithShadows) {
    camera("Cam", {0, 5, -10}, 0);
    // There is no light in the scene yet, so this plan can only use the fallback.
    EXPECT_TRUE(plan().shadows) << "the fallback sun casts shadows";
    // Created before either sun, so a planner that took the first light of whatever type would
    // fail.
    SceneObject& spotObject = game.world().createObject("Spot");
    auto& spot = spotObject.addComponent<Light>();
    spot.type = Light::Spot;
    SceneObject& sunObject = game.world().createObject("Sun");
    sunObject.transform().setEulerAngles({90, 0, 0});  // shining straight down
    auto& sun = sunObject.addComponent<Light>();
    sun.type = Light::Directional;
    sun.color = Color32::white();
    sun.intensity = 2.0f;
    // Unlike the fallback, this sun casts no shadows, so the plan's shadows flag also tells which
    // of the two was used.
    sun.shadows = false;
    SceneObject& otherObject = game.world().createObject("OtherSun");
    otherObject.transform().setEulerAngles({10, 0, 0});
    otherObject.addComponent<Light>().type = Light::Directional;

    FramePlan withSun = plan();
    // A pitch of 90 turns forward from +z to straight down, and towardSun points the opposite way,
    // up.
    EXPECT_TRUE(approxEqual(withSun.towardSun, Vec3::up(), 1e-5f));
    // White is 1 in each channel, times the intensity of 2.
    EXPECT_TRUE(approxEqual(withSun.sunColor, {2, 2, 2}, 1e-5f));
    EXPECT_FALSE(withSun.shadows);
    ASSERT_EQ(withSun.lights.size(), 1u) << "the spot light; directional ones are not among them";
    EXPECT_EQ(withSun.lights[0].kind, Light::Spot);

    sun.setEnabled(false);
    // OtherSun is pitched by only 10 degrees, so the direction toward it is close to level, with a
    // y of about 0.17.
    EXPECT_FALSE(approxEqual(plan().towardSun, Vec3::up(), 1e-3f)) << "the other one takes over";
    spot.setEnabled(false);
    EXPECT_TRUE(plan().lights.empty()) << "a disabled light gives no light";
}

TEST_F(FramePlanning, MeshesDrawWithTheirWorldFrameOffsetMaterialAndSwitchedEmission) {
    camera("Cam", {0, 10, -30}, 0);
    SceneObject& parent = game.world().createObject("Parent");
    parent.transform().setPosition({5, 0, 0});
    parent.transform().setLocalScale({2, 2, 2});
    MeshRenderer& lamp = mesh("Lamp", {1, 0, 0}, &parent);
    lamp.offset = {0, 1, 0};
    lamp.color = {255, 0, 0, 255};
    lamp.emissionColor = Color32::white();
    lamp.emissionIntensity = 3.0f;
    lamp.texture = "grass";
    MeshRenderer& twin = mesh("Twin", {-1, 0, 0}, &parent);
    // Twin sets no colour or emission of its own; what it shows of them has to come from Lamp.
    twin.sharedMaterial = Ref<MeshRenderer>(lamp);
    MeshRenderer& unknown = mesh("Odd", {0, 0, 0});
    unknown.shape = "teapot";

    FramePlan off = plan();
    ASSERT_EQ(off.draws.size(), 2u) << "the unknown shape is left out";
    // Draws are expected in the order the meshes were created: Lamp at 0, Twin at 1.
    const PlannedDraw& drawn = off.draws[0];
    // Parent at x 5 scaled 2: the child at local x 1 sits at 7, its offset of 1 up lifts it by 2.
    EXPECT_TRUE(approxEqual(transformPoint(drawn.model, Vec3::zero()), {7, 2, 0}, 1e-5f));
    // A direction ignores position and offset, so this shows the parent's scale alone: 1 becomes
    // 2.
    EXPECT_TRUE(approxEqual(transformDirection(drawn.model, Vec3::right()), {2, 0, 0}, 1e-5f));
    EXPECT_FLOAT_EQ(drawn.material.color.r, 1.0f);
    // The colour and intensity are already set, yet they must give no glow until EnableEmission is
    // called.
    EXPECT_EQ(drawn.material.emission, Vec3::zero()) << "the switch is off";
    EXPECT_GE(drawn.material.texture, 0);
    // The message has to name both the shape and the object, so that the mesh can be found in the
    // scene.
    EXPECT_TRUE(logged->contains(LogLevel::Info, {"teapot", "Odd"}));

    ASSERT_TRUE(lamp.callOperation("EnableEmission"));
    FramePlan on = plan();
    // White times the intensity of 3 gives 3 in each channel.
    EXPECT_TRUE(approxEqual(on.draws[0].material.emission, {3, 3, 3}, 1e-5f));
    EXPECT_TRUE(approxEqual(on.draws[1].material.emission, {3, 3, 3}, 1e-5f)) << "through the shared material";
    ASSERT_TRUE(lamp.callOperation("DisableEmission"));
    EXPECT_EQ(plan().draws[1].material.emission, Vec3::zero());

    parent.setActive(false);
    EXPECT_TRUE(plan().draws.empty()) << "an inactive object hides its children";
}

TEST_F(FramePlanning, ALampThatFollowsALightGlowsExactlyWhileThatLightShines) {
    camera("Cam", {0, 10, -30}, 0);
    // The light sits under a holder so that the light's object can be made inactive while the lens is drawn.
    SceneObject& holder = game.world().createObject("Holder");
    SceneObject& indicator = game.world().createObject("Indicator", &holder);
    auto& light = indicator.addComponent<Light>();
    MeshRenderer& lens = mesh("Lens", {0, 0, 0});
    lens.emissionColor = Color32::white();
    lens.emissionIntensity = 2.0f;
    lens.emissionLight = Ref<Light>(light);
    // Another lamp drawn with the lens's material, following a light of its own.
    auto& otherLight = game.world().createObject("OtherIndicator").addComponent<Light>();
    MeshRenderer& twin = mesh("Twin", {2, 0, 0});
    twin.sharedMaterial = Ref<MeshRenderer>(lens);
    twin.emissionLight = Ref<Light>(otherLight);
    // Plans afresh on each call and finds the mesh by where its model matrix puts the origin. The
    // meshes looked up must therefore stand in different places and have no offset. A mesh that is
    // not found gives -1, which matches no expected glow.
    auto glowOf = [&](const MeshRenderer& which) {
        const Vec3 at = which.sceneObject().transform().position();
        for (const PlannedDraw& draw : plan().draws)
            if (approxEqual(transformPoint(draw.model, Vec3::zero()), at, 1e-5f)) return draw.material.emission.x;
        ADD_FAILURE() << which.sceneObject().path() << " is not drawn";
        return -1.0f;
    };
    struct Case {
        const char* what;
        bool lightEnabled, indicatorActive, holderActive, emissionSwitch;
        float lensGlow;
    };
    // In each row the emission switch is set against the expected glow: off where the lens should
    // shine, on where it should be dark. A planner that read the switch instead of the light would
    // fail every row. The last row repeats the first, to show that the glow comes back.
    const Case cases[] = {
        {"the light enabled", true, true, true, false, 2.0f},
        {"the light disabled, though the emission switch is on", false, true, true, true, 0.0f},
        {"the light's object inactive", true, false, true, true, 0.0f},
        {"the light enabled on an active object under an inactive parent", true, true, false, true, 0.0f},
        {"the light enabled again, the switch off", true, true, true, false, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        light.setEnabled(c.lightEnabled);
        indicator.setActive(c.indicatorActive);
        holder.setActive(c.holderActive);
        lens.emission = c.emissionSwitch;
        // The twin's light is enabled exactly when the lens's light is not, so a twin that took
        // the lens's light along with its material would show the wrong glow.
        otherLight.setEnabled(!c.lightEnabled);
        EXPECT_FLOAT_EQ(glowOf(lens), c.lensGlow);
        // The strength of 2 still comes from the lens's material; only whether it glows is decided
        // by the twin's own light.
        EXPECT_FLOAT_EQ(glowOf(twin), c.lightEnabled ? 0.0f : 2.0f) << "the twin follows its own light";
    }

    // Once the light is gone the lens is an ordinary lamp again, lit by its switch.
    game.world().destroy(indicator);
    // A frame runs between the destroy and the next plan, so the lens is looked at once the light
    // is gone.
    game.world().runFrame(0.02f);
    lens.emission = true;
    EXPECT_FLOAT_EQ(glowOf(lens), 2.0f);
    // The light was enabled when it was destroyed. If it still counted, the lens would glow at 2
    // here.
    lens.emission = false;
    EXPECT_FLOAT_EQ(glowOf(lens), 0.0f);
}

TEST_F(FramePlanning, MeshesOutsideTheViewAreNotDrawnUnlessTheyShadowIt) {
    camera("Cam", {0, 2, -10}, 0);  // looking at the origin along +z
    SceneObject& sunObject = game.world().createObject("Sun");
    sunObject.transform().setEulerAngles({45, 0, 0});  // from behind the eye, shining along +z and down
    auto& sun = sunObject.addComponent<Light>();
    sun.type = Light::Directional;
    sun.shadows = true;
    mesh("Ahead", {0, 0, 0});
    // Behind the eye at z -10 and so out of view, but the sunlight passing it runs on down and
    // toward +z, into the scene.
    mesh("BetweenSunAndView", {0, 12, -25});
    // Also behind the eye, but too far off for its shadow to matter, so it must be missing from
    // the draws altogether.
    mesh("FarAway", {0, 0, -400});
    FramePlan out = plan();
    // Casters out of view stay in the same list as visible meshes; inView and castsShadow tell
    // them apart.
    ASSERT_EQ(out.draws.size(), 2u);
    EXPECT_TRUE(out.draws[0].inView);
    EXPECT_FALSE(out.draws[1].inView);
    EXPECT_TRUE(out.draws[1].castsShadow) << "its shadow falls into the view";

    sun.shadows = false;
    out = plan();
    ASSERT_EQ(out.draws.size(), 1u) << "without shadows only what is in view is drawn";
    EXPECT_TRUE(out.draws[0].inView);
}

// The shadow map's box: every visible mesh within the covered distance inside it (so its shadows and the
// shadows on it are drawn), and no larger than the visible heights need.
TEST_F(FramePlanning, TheShadowBoxHoldsEveryVisibleMeshItCoversAndFitsTheirHeights) {
    SceneObject& sunObject = game.world().createObject("Sun");
    sunObject.transform().setRotation(fromEuler(50.0f, -30.0f, 0.0f));
    auto& sun = sunObject.addComponent<Light>();
    sun.type = Light::Directional;
    sun.shadows = true;
    // Its top lies at y 0, where the crates stand. Half its diagonal is about 141 m, which is why
    // the corner check below leaves it out by radius.
    mesh("Ground", {0, -0.1f, 0}).size = {200, 0.2f, 200};
    for (int x = -30; x <= 30; x += 6)
        for (int z = -30; z <= 60; z += 6) mesh("Crate", {static_cast<float>(x), 0.5f, static_cast<float>(z)});
    // Reaches from y 0 to 12, far above the crates, so the box has to allow for more than their
    // height.
    mesh("Tower", {6, 6, 12}).size = {2, 12, 2};
    // The x row of an orthographic matrix is a unit axis scaled by 2 / side, so its length gives
    // the side back: a length of 0.04 means 50 m.
    auto sideOf = [](const Mat4& box) {  // metres across the box, from its x row: 2 / side
        return 2.0f / length(Vec3{box.at(0, 0), box.at(0, 1), box.at(0, 2)});
    };
    const struct {
        const char* view;
        Vec3 eye, target;
    } views[] = {
        {"level", {0, 3, -10}, {0, 1, 10}}, {"down", {0, 20, 0}, {0, 0, 0.5f}}, {"aside", {25, 8, 5}, {0, 0, 20}}};
    // plan() leaves shadowDistance at its default, so the default is the distance in force here.
    const float covered = PlanOptions{}.shadowDistance;
    for (const auto& view : views) {
        SCOPED_TRACE(view.view);
        SceneObject& eye = game.world().createObject("Eye");
        eye.transform().setPosition(view.eye);
        eye.transform().lookAt(view.target);
        eye.addComponent<Camera>();
        const FramePlan out = plan();
        ASSERT_TRUE(out.shadows);
        std::size_t checked = 0;
        for (const PlannedDraw& draw : out.draws) {
            // Leaves out meshes not in view, those whose bounding sphere reaches past the covered
            // distance, and very large ones such as the ground.
            if (!draw.inView || distance(draw.centre, out.eye) + draw.radius > covered || draw.radius > 50) continue;
            ++checked;
            EXPECT_TRUE(draw.castsShadow);
            // The three low bits of i choose the sign on each axis. For i = 5, binary 101, the
            // corner is (0.5, -0.5, 0.5).
            for (int i = 0; i < 8; ++i) {
                const Vec3 corner{i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f};
                // The corner is scaled by the draw's key.size before the model matrix is applied,
                // so the unit corner becomes a real corner of the mesh.
                const Vec3 p =
                    projectPoint(out.shadowViewProjection,
                                 transformPoint(draw.model, Vec3{corner.x * draw.key.size.x, corner.y * draw.key.size.y,
                                                                 corner.z * draw.key.size.z}));
                // Inside the box means from -1 to 1 on each axis after projection, depth included.
                EXPECT_TRUE(std::fabs(p.x) <= 1 && std::fabs(p.y) <= 1 && std::fabs(p.z) <= 1)
                    << "a corner of a visible mesh at " << draw.centre.x << ", " << draw.centre.z
                    << " is outside the shadow box";
            }
        }
        // If the filter above let nothing through, the corner checks would pass without testing a
        // thing.
        EXPECT_GT(checked, 5u);
        if (std::string(view.view) == "down") {
            // Straight down from 20 m the ground seen is about 37 m by 23 m; a box round the whole slice of
            // the view out to the covered distance would be more than 60 m across.
            EXPECT_LT(sideOf(out.shadowViewProjection), 50.0f);
        }
        // Every eye here has the same depth, and the earlier camera wins a tie, so one left behind
        // would go on rendering in the next view.
        game.world().destroy(eye);
        game.world().runFrame(0.0f);
    }
}

TEST_F(FramePlanning, EachMeshListsOnlyTheLampsWhoseRangeReachesIt) {
    camera("Cam", {0, 2, -10}, 0);
    auto lamp = [&](const char* name, Vec3 position, float range) {
        SceneObject& object = game.world().createObject(name);
        object.transform().setPosition(position);
        Light& light = object.addComponent<Light>();
        light.type = Light::Point;
        light.range = range;
        return &light;
    };
    lamp("Near", {-3, 1, 0}, 4);
    // About 10 m above the meshes with a range of 30, so it reaches all three and its bit is
    // expected in every mask.
    lamp("Wide", {0, 10, 0}, 30);
    mesh("UnderNear", {-3, 0, 0});
    mesh("OutOfReach", {3.2f, 1, 0});   // 6.2 m from Near, a box of half-diagonal 0.87: out of its reach
    // The nearest face is at x 0.9, which is 3.9 m from Near and within its range of 4. A test on
    // the centre's distance alone would miss it.
    mesh("Edge", {1.4f, 1, 0});         // 4.4 m from Near: its corner inside the range
    const FramePlan out = plan();
    ASSERT_EQ(out.lights.size(), 2u);
    // Bit i of a draw's mask stands for out.lights[i], so the light at index 1 has the value 2.
    // Looking the light up by position keeps the test free of the order in which the planner lists
    // them.
    auto bit = [&](Vec3 position) {
        for (std::size_t i = 0; i < out.lights.size(); ++i)
            if (out.lights[i].position == position) return static_cast<std::uint8_t>(1u << i);
        ADD_FAILURE() << "no such light";
        return std::uint8_t{0};
    };
    const std::uint8_t nearBit = bit({-3, 1, 0}), wideBit = bit({0, 10, 0});
    ASSERT_EQ(out.draws.size(), 3u);
    EXPECT_EQ(out.draws[0].lights, nearBit | wideBit);
    EXPECT_EQ(out.draws[1].lights, wideBit);
    EXPECT_EQ(out.draws[2].lights, nearBit | wideBit);
}

TEST_F(FramePlanning, LineRenderersBecomeBandsOfTheirWidthFacingTheEye) {
    camera("Cam", {0, 0, -10}, 0);
    SceneObject& object = game.world().createObject("Cable");
    object.transform().setPosition({100, 0, 0});  // world-space points ignore where the object is
    auto& line = object.addComponent<LineRenderer>();
    // The count comes first, so that the indexes set below exist.
    line.setPositionCount(3);
    line.setPosition(0, {-2, 0, 0});
    line.setPosition(1, {0, 0, 0});
    line.setPosition(2, {0, 0, 0});  // a segment of no length draws nothing
    line.startWidth = 0.2f;
    line.endWidth = 0.2f;
    line.widthMultiplier = 0.5f;
    FramePlan out = plan();
    // One segment is a band of two triangles, six vertices. A band for the segment of no length
    // would make it twelve.
    ASSERT_EQ(out.ribbons.size(), 6u);
    float top = -1e9f, bottom = 1e9f;
    for (const ColoredVertex& v : out.ribbons) {
        top = std::max(top, v.position.y);
        bottom = std::min(bottom, v.position.y);
        // The points run from x -2 to 0. Had the object's x of 100 been added, this would fail.
        EXPECT_LE(v.position.x, 0.0f);
    }
    // 0.2 times 0.5 is 0.1. The line runs along x and the eye looks along z, so the width shows in
    // y.
    EXPECT_NEAR(top - bottom, 0.1f, 1e-5f) << "width times multiplier, across the line as seen from the eye";

    line.useWorldSpace = false;
    out = plan();
    ASSERT_FALSE(out.ribbons.empty());
    // The points now become x 98 and 100.
    EXPECT_GT(out.ribbons[0].position.x, 90.0f) << "local points move with the object";
    // A single point makes no segment, so there is nothing to draw.
    line.setPositionCount(1);
    EXPECT_TRUE(plan().ribbons.empty());
}

TEST_F(FramePlanning, ColliderOutlinesOnlyOnRequest) {
    camera("Cam", {0, 5, -10}, 0);
    // It has a collider but no mesh, so the outline has to come from the collider itself.
    SceneObject& object = game.world().createObject("Crate");
    auto& box = object.addComponent<BoxCollider>();
    box.size = {2, 2, 2};
    EXPECT_TRUE(plan(false).outlines.empty());
    const FramePlan out = plan(true);
    // The outline is a list of lines with two vertices to an edge: 12 times 2 is 24.
    ASSERT_EQ(out.outlines.size(), 24u) << "twelve edges";
    for (const ColoredVertex& v : out.outlines) {
        // A size of 2 round the origin puts each face at 1 or -1, so a vertex with all three at
        // that distance is a corner of the box.
        EXPECT_FLOAT_EQ(std::fabs(v.position.x), 1.0f);
        EXPECT_FLOAT_EQ(std::fabs(v.position.y), 1.0f);
        EXPECT_FLOAT_EQ(std::fabs(v.position.z), 1.0f);
    }
}

}  // namespace
}  // namespace outrigger::testing
