// The ads of the shipped menus, played through the game's executable as a
// player meets them: the main menu's banner, the interstitial of PLAY that
// holds the level selection behind it until it is closed, and the video of
// NEXT before the play scene; the same with no internet; and the whole run
// again in a process that has no network at all.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "support/run_game.hpp"

namespace outrigger::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

std::vector<std::string> menuAdsArguments(const ScratchDir& folder, const std::string& script, int frames) {
    return {"--headless", "--scene", "MyMenu", "--script", dataFile("scenarios/" + script), "--frames",
            std::to_string(frames), "--settings", (folder / "settings.db").string()};
}

GameRun runMenuAds(const ScratchDir& folder) { return runGame(menuAdsArguments(folder, "menu_ads.script", 620)); }

TEST(MenuAdsScenario, TheMenusAskForTheirAdsAtTheirMomentsAndPlayWaitsForEach) {
    ScratchDir folder("menu-ads");
    const GameRun run = runMenuAds(folder);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string& out = run.out;
    // The main menu: its banner asked for after the coins are shown, up at the top left once loaded.
    EXPECT_THAT(out, HasSubstr("[1] info: Stored coin count read: 0\n"));
    EXPECT_THAT(out, HasSubstr("banner#4 made for ca-app-pub-3940256099942544/6300978111, 320x50 dp at TopLeft\n"));
    EXPECT_THAT(out, HasSubstr("[80] print $ads.banners = 1\n[80] ads banner#4 240x37 px at 0,0\n"));
    // At launch the menu's panel asks for an interstitial that has not loaded yet.
    EXPECT_THAT(out, HasSubstr("[1] info: Interstitial ad is not ready yet\n"));
    // PLAY: the interstitial over the level selection, loaded in the same frame; the game's time stands.
    EXPECT_THAT(out, HasSubstr("[151] info: HandleAdOpened event received\n"
                               "[151] info: scene \"LevelSelection\" loaded\n"));
    EXPECT_THAT(out, HasSubstr("[153] print $ads.shown = interstitial#1 4.967 s left\n"
                               "[153] print $time.scale = 0\n[153] print $time.time = 2.500000\n"));
    EXPECT_THAT(out, HasSubstr("[200] print $time.time = 2.500000\n"));
    // Closed by its button: the level selection's scene starts only now, and the next one is asked for.
    EXPECT_THAT(out, HasSubstr("[211] info: HandleAdClosed event received\n[211] info: START FUNCTION\n"));
    EXPECT_THAT(out, HasSubstr("[213] print $ads.shown = none\n[213] print $time.scale = 1\n"));
    EXPECT_THAT(out, HasSubstr("interstitial#5 made for ca-app-pub-3940256099942544/1033173712\n"));
    // NEXT: the loading panel, then the second network's video; the play scene 1 s after its end.
    EXPECT_THAT(out, HasSubstr("[231] warning: Ad STARTED.\n[233] print Canvas/Loading.active = true\n"
                               "[233] print $ads.shown = video:video 4.967 s left\n[233] print $time.scale = 0\n"));
    EXPECT_THAT(out, HasSubstr("[500] print $scene.name = \"LevelSelection\"\n"));
    EXPECT_THAT(out, HasSubstr("[530] info: The adcompleted.\n"));
    EXPECT_THAT(out, HasSubstr("[590] info: scene \"MyGame\" loaded\n"));
    EXPECT_THAT(out, HasSubstr("[600] print $scene.name = \"MyGame\"\n[600] print $time.scale = 1\n"));
    // Each scene's copy of the manager stays inert: the networks were started once.
    EXPECT_THAT(out, HasSubstr("[600] print $ads.log = 29\n"));
    EXPECT_THAT(out, Not(HasSubstr("No ad manager is running")));

    ScratchDir again("menu-ads-2");
    EXPECT_EQ(runMenuAds(again).out, out) << "the same run printed different bytes";
}

TEST(MenuAdsScenario, WithNoInternetEachAdIsRefusedWithItsLineAndPlayGoesOn) {
    ScratchDir folder("menu-ads-offline");
    const GameRun run = runGame(menuAdsArguments(folder, "menu_ads_offline.script", 240));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string& out = run.out;
    EXPECT_THAT(out, HasSubstr("[1] info: Error. Check internet connection!\n"));
    EXPECT_THAT(out, HasSubstr("[1] info: Stored coin count read: 0\n[1] info: SmallBannerTL. Check internet "
                               "connection!\n"));
    EXPECT_THAT(out, HasSubstr("[80] print $ads.banners = 0\n"));
    EXPECT_THAT(out, HasSubstr("[151] info: Interstitial. Check internet connection!\n"
                               "[151] info: scene \"LevelSelection\" loaded\n"));
    EXPECT_THAT(out, HasSubstr("[171] info: Interstitial ad not ready at the moment! Please try again later!\n"));
    EXPECT_THAT(out, HasSubstr("[230] info: scene \"MyGame\" loaded\n"));
    EXPECT_THAT(out, HasSubstr("[240] print $ads.log = 0\n"));
}

TEST(MenuAdsScenario, TheSponsoredPanelShowsItsNativeAdWhoseButtonIsItsClick) {
    ScratchDir folder("menu-sponsored");
    const GameRun run = runGame(menuAdsArguments(folder, "menu_sponsored.script", 252));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string& out = run.out;
    const std::string native = "Canvas/adpanel/Dialog/AdPlace/Native";
    EXPECT_THAT(out, HasSubstr("[132] print Canvas/adpanel.active = true\n[132] print " + native + ".active = false\n"));
    EXPECT_THAT(out, HasSubstr("[240] print " + native + ".active = true\n"));
    EXPECT_THAT(out, HasSubstr(native + "/Headline:UiText.text = \"TEST AD: Heavy Haul Cranes\"\n"));
    EXPECT_THAT(out, HasSubstr(native + "/Action:UiText.text = \"Install\"\n"));
    EXPECT_THAT(out, HasSubstr(native + "/Advertiser:UiText.text = \"Outrigger test ads\"\n"));
    EXPECT_THAT(out, HasSubstr(native + "/Icon:UiRawImage.texture = \"ads.icon\"\n"));
    // Enabled, then started: two requests, and the panel filled by each ad in turn.
    EXPECT_THAT(out, HasSubstr("adloader#5 made for ca-app-pub-3940256099942544/2247696110\n"));
    EXPECT_THAT(out, HasSubstr("ads 3.183 native#8 advertiser registered\n"));
    EXPECT_THAT(out, HasSubstr("native#8 clicked on its call to action\n"));
    EXPECT_THAT(out, HasSubstr("[252] print Canvas/adpanel.active = false\n[252] print Canvas/Menupanel.active = true\n"));
    EXPECT_THAT(out, Not(HasSubstr("Native. Check internet connection!")));
}

// The symbols the executable takes from shared libraries, one a line.
std::string importedSymbols() {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen("nm -D --undefined-only " OUTRIGGER_BINARY, "r"), pclose);
    if (!pipe) return {};
    std::string text;
    char buffer[4096];
    while (std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe.get())) text.append(buffer, read);
    return text;
}

TEST(MenuAdsScenario, TheWholeAdFlowRunsTheSameInAProcessWithNoNetwork) {
    const std::string imports = importedSymbols();
    ASSERT_THAT(imports, HasSubstr(" U ")) << "nm could not read the executable";
    for (const char* call : {" socket", " connect", " getaddrinfo", " gethostbyname", " sendto"})
        EXPECT_THAT(imports, Not(HasSubstr(std::string(call) + "@"))) << "the game itself calls" << call;

    ScratchDir plain("menu-ads-net"), isolated("menu-ads-nonet");
    const GameRun reference = runMenuAds(plain);
    // A network namespace of its own: no interface but a loopback that is down.
    GameRun run = runGameWrapped({"unshare", "--net"}, menuAdsArguments(isolated, "menu_ads.script", 620));
    if (run.exitCode != 0 && run.out.empty())
        run = runGameWrapped({"unshare", "--map-root-user", "--net"},
                             menuAdsArguments(isolated, "menu_ads.script", 620));
    if (run.exitCode != 0 && run.out.empty()) GTEST_SKIP() << "no network namespace can be made here: " << run.err;
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, reference.out);
}

}  // namespace
}  // namespace outrigger::testing
