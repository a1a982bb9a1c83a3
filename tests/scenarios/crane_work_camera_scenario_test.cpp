// The crane work views on the play scene, through the headless runner: the
// crane at work (crane_work.script) with the CAM button pressed during the
// slew with the crate on the hook. In the crane view and in the hook view the
// boom head (crane view), the hook and the load stay inside the picture, the
// camera stays above the ground, and the button cycles the views and back;
// it does nothing while the crane's panel is not shown. Twice the same bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "support/run_game.hpp"
#include "support/scenario_readings.hpp"

namespace outrigger::testing {
namespace {

const std::string kHead = "Crane/Turret/BoomBase/Section0/Section1/Section2/Section3/BoomHead";
const std::string kHook = "Hook";  // a body of its own at run time
const std::string kCamera = "\"Work Camera.";
const std::vector<long> kCraneViewFrames = {2250, 2350, 2450, 2530};
const std::vector<long> kHookViewFrames = {2620, 2700};

std::string workWithViews() {
    std::ifstream base(dataFile("scenarios/crane_work.script"));
    std::string script((std::istreambuf_iterator<char>(base)), std::istreambuf_iterator<char>());
    auto add = [&](const std::string& line) { script += line + "\n"; };
    add("at 20 call \"Work Camera:CraneWorkCamera\" NextView");
    add("at 21 print \"Work Camera:CraneWorkCamera.view\"");
    add("at 2150 mouse down left on Controls/CranePanel/WorkView");
    add("at 2151 mouse up left");
    add("at 2152 print \"Work Camera:CraneWorkCamera.view\"");
    add("at 2600 mouse down left on Controls/CranePanel/WorkView");
    add("at 2601 mouse up left");
    add("at 2602 print \"Work Camera:CraneWorkCamera.view\"");
    add("at 2750 mouse down left on Controls/CranePanel/WorkView");
    add("at 2751 mouse up left");
    add("at 2760 print \"Work Camera:CraneWorkCamera.showing\"");
    add("at 2800 print \"Work Camera:CraneWorkCamera.view\"");
    add("at 2800 print \"Work Camera:CraneWorkCamera.showing\"");
    std::vector<long> frames = kCraneViewFrames;
    frames.insert(frames.end(), kHookViewFrames.begin(), kHookViewFrames.end());
    for (long f : frames) {
        const std::string at = "at " + std::to_string(f) + " print ";
        for (const char* property : {"position", "forward", "up", "right"})
            add(at + kCamera + property + "\"");
        add(at + "\"Work Camera:Camera.fieldOfView\"");
        add(at + kHead + ".position");
        add(at + kHook + ".position");
        add(at + "CargoCrate.position");
    }
    return script;
}

GameRun runViews(const std::string& name) {
    ScratchDir folder(name);
    writeText(folder / "views.script", workWithViews());
    return runGame({"--headless", "--scene", "MyGame", "--script", (folder / "views.script").string(), "--settings",
                    (folder / "settings.db").string()});
}

float dot(PrintedVec a, PrintedVec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
PrintedVec minus(PrintedVec a, PrintedVec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// Whether the point is inside the camera's picture on the runner's 1280x720 screen, with a margin.
::testing::AssertionResult inPicture(const ScenarioReadings& r, long frame, const std::string& what) {
    const PrintedVec eye = r.vec(frame, "Work Camera.position");
    const PrintedVec toPoint = minus(r.vec(frame, what + ".position"), eye);
    const float ahead = dot(toPoint, r.vec(frame, "Work Camera.forward"));
    const float halfHeight = std::tan(r.number(frame, "Work Camera:Camera.fieldOfView") * 0.5f * 3.14159265f / 180.0f);
    const float halfWidth = halfHeight * 1280.0f / 720.0f;
    const float across = dot(toPoint, r.vec(frame, "Work Camera.right")) / ahead;
    const float upward = dot(toPoint, r.vec(frame, "Work Camera.up")) / ahead;
    if (ahead > 0.1f && std::fabs(across) < halfWidth * 0.95f && std::fabs(upward) < halfHeight * 0.95f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << what << " at frame " << frame << ": ahead " << ahead << ", across "
                                         << across / halfWidth << ", up " << upward / halfHeight << " of the half-picture";
}

TEST(CraneWorkCameraScenario, KeepsTheWorkInFrameInBothViewsAndCyclesBack) {
    const GameRun run = runViews("work-views-1");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const ScenarioReadings r = readingsOf(run.out);
    EXPECT_EQ(r.at(21, "Work Camera:CraneWorkCamera.view"), "0") << "the crane's panel is not shown yet";
    EXPECT_EQ(r.at(2152, "Work Camera:CraneWorkCamera.view"), "1");
    EXPECT_EQ(r.at(2602, "Work Camera:CraneWorkCamera.view"), "2");
    EXPECT_EQ(r.at(2760, "Work Camera:CraneWorkCamera.showing"), "true") << "still gliding back";
    EXPECT_EQ(r.at(2800, "Work Camera:CraneWorkCamera.view"), "0");
    EXPECT_EQ(r.at(2800, "Work Camera:CraneWorkCamera.showing"), "false");
    for (long frame : kCraneViewFrames) {
        for (const std::string& what : {kHead, kHook, std::string("CargoCrate")}) EXPECT_TRUE(inPicture(r, frame, what));
        EXPECT_GT(r.vec(frame, "Work Camera.position").y, 1.0f) << frame;
    }
    for (long frame : kHookViewFrames) {
        for (const std::string& what : {kHook, std::string("CargoCrate")}) EXPECT_TRUE(inPicture(r, frame, what));
        EXPECT_LT(dot(r.vec(frame, "Work Camera.forward"), PrintedVec{0, 1, 0}), -0.7f) << "looks down";
    }
    EXPECT_EQ(runViews("work-views-2").out, run.out) << "the same run printed different bytes";
}

}  // namespace
}  // namespace outrigger::testing
