// A vehicle put down past the edge of the play scene's ground: the physics guard
// reports it once, stops it where it left the scene's bounds, and the run
// ends with exit code 3, the same way every time.
#include <gtest/gtest.h>

#include <string>

#include "support/run_game.hpp"

namespace outrigger::testing {
namespace {

TEST(PhysicsGuardScenario, AVehicleDrivenOffTheEdgeIsReportedOnceAndStopped) {
    ScratchDir scratch("off-the-edge");
    const std::vector<std::string> arguments = {"--headless", "--scene", "MyGame", "--script",
                                                dataFile("scenarios/off_the_edge.script"), "--settings",
                                                (scratch / "settings.db").string()};
    const GameRun run = runGame(arguments);
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.err, "the physics guard put 1 body to rest in this run (see the log)\n");

    int reports = 0;
    std::string at2100, at2400, speed;
    for (const auto& line : outputLines(run.out)) {
        if (line.text.find("warning: physics: ") != std::string::npos) {
            ++reports;
            EXPECT_NE(line.text.find("\"Crane\" left the world's bounds"), std::string::npos) << line.text;
        }
        if (line.text.rfind("print Crane.position = ", 0) == 0) (line.frame == 2100 ? at2100 : at2400) = line.text;
        if (line.text.rfind("print Crane:Rigidbody.speed = ", 0) == 0) speed = line.text;
    }
    EXPECT_EQ(reports, 1) << run.out;
    ASSERT_FALSE(at2100.empty());
    EXPECT_EQ(at2100, at2400);  // at rest, not falling for ever
    EXPECT_EQ(speed, "print Crane:Rigidbody.speed = 0");

    const GameRun again = runGame(arguments);
    EXPECT_EQ(again.out, run.out);
}

}  // namespace
}  // namespace outrigger::testing
