// The native ad panel on the simulated network: its two requests when it is
// active from the start, the filling and the registration with the newest ad,
// the test unit, the 2-second retry while refused and its end when the object
// goes, showing and hiding, a failed load, and a panel beside its manager.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ads/native_ad_panel.hpp"
#include "game/ads/ads_test_world.hpp"

namespace outrigger::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::string kRefused = "Native. Check internet connection!";

// The panel and its five elements, which hold their scene values until an ad
// fills them; the component sits beside the panel, not on it.
std::string panelObjects() {
    return R"({"name": "Canvas", "children": [{"name": "Panel", "children": [
        {"name": "Icon", "components": [{"type": "UiRawImage", "fields": {"texture": "scene icon"}}]},
        {"name": "Choices", "components": [{"type": "UiRawImage", "fields": {"texture": "scene logo"}}]},
        {"name": "Headline", "components": [{"type": "UiText", "fields": {"text": "scene headline"}}]},
        {"name": "Action", "components": [{"type": "UiText", "fields": {"text": "scene action"}}]},
        {"name": "Advertiser", "components": [{"type": "UiText", "fields": {"text": "scene advertiser"}}]}]}]})";
}

std::string nativeComponent(const std::string& extraFields) {
    return R"({"name": "Native", "components": [{"type": "ZELOIncAdmobNativeAd", "fields": {
        "idNative": "scene-native", "adNativePanel": "Canvas/Panel", "adIcon": "Canvas/Panel/Icon",
        "adChoices": "Canvas/Panel/Choices", "adHeadline": "Canvas/Panel/Headline",
        "adCallToAction": "Canvas/Panel/Action", "adAdvertiser": "Canvas/Panel/Advertiser")" +
           extraFields + "}}]}";
}

// "Shop": the panel alone, entered after the manager has started in the menu.
// "Beside": the manager first, then the panel, in one scene.
std::vector<std::pair<std::string, std::string>> panelScenes(const std::string& extraFields) {
    return {{"Shop", R"({"objects": [)" + panelObjects() + ", " + nativeComponent(extraFields) + "]}"},
            {"Beside", R"({"objects": [{"name": "Ads", "components": [)"
                       R"({"type": "ZELO_ADS_PLUGIN", "fields": {"memoryOk": true}}]}, )" +
                           panelObjects() + ", " + nativeComponent(extraFields) + "]}"}};
}

class NativePanel : public ::testing::Test {
protected:
    explicit NativePanel(const std::string& extraFields = "")
        : t(std::string(kSceneIds) + R"(, "memoryOk": true)", R"("memoryOk": true)", panelScenes(extraFields)) {
        t.ads().settings().native.loadSeconds = 0.35;  // off the 0.1 s frames
    }

    // The manager starts and initializes in the menu; then the panel's scene comes in.
    void startInMenu() {
        t.start();
        t.seconds(1.0);
        t.capture->clear();
        before_ = t.ads().history().size();
    }
    // Enters the scene: the enabled hook runs now, the started hook in the next frame.
    void enter(const std::string& scene = "Shop") { ASSERT_TRUE(t.host->load(scene)); }

    ZELOIncAdmobNativeAd& panel() { return t.component<ZELOIncAdmobNativeAd>("Native"); }
    bool panelShown() { return t.object("Canvas/Panel").activeSelf(); }
    std::string texture(const std::string& name) { return t.component<UiRawImage>("Canvas/Panel/" + name).texture; }
    std::string text(const std::string& name) { return t.component<UiText>("Canvas/Panel/" + name).text; }
    const ClassInfo& panelClass() { return *t.host->classes().find("ZELOIncAdmobNativeAd"); }
    bool readout(const std::string& name) {
        bool value = false;
        panelClass().readout(name)->read(panel(), [&](const void* v) { value = *static_cast<const bool*>(v); });
        return value;
    }

    // The network's record since the panel's scene came in, without times.
    std::vector<std::string> record() {
        std::vector<std::string> out;
        const auto& lines = t.ads().history();
        for (std::size_t i = before_; i < lines.size(); ++i) out.push_back(lines[i].substr(lines[i].find(' ') + 1));
        return out;
    }
    // The record's lines that hold the text.
    std::vector<std::string> recordWith(const std::string& text) {
        std::vector<std::string> out;
        for (const std::string& line : record())
            if (line.find(text) != std::string::npos) out.push_back(line);
        return out;
    }
    // The names of the native ads delivered so far, in order.
    std::vector<std::string> arrivals() {
        std::vector<std::string> out;
        for (const std::string& line : recordWith(" loaded native#")) out.push_back(line.substr(line.rfind(' ') + 1));
        return out;
    }
    std::vector<std::string> registrationsOf(const std::string& ad) {
        std::vector<std::string> out;
        for (const std::string& line : recordWith(ad + " ")) {
            const std::string part = line.substr(ad.size() + 1);
            if (part.ends_with(" registered")) out.push_back(part.substr(0, part.size() - 11));
        }
        return out;
    }

    AdsTestWorld t;
    std::size_t before_ = 0;
};

TEST_F(NativePanel, TheClassListsItsSceneFieldsStateAndOperationsInOrder) {
    std::vector<std::string> names;
    for (const auto& field : panelClass().fields()) names.push_back(field.name);
    EXPECT_THAT(names, ElementsAre("testAds", "idNative", "adNativePanel", "adIcon", "adChoices", "adHeadline",
                                   "adCallToAction", "adAdvertiser"));
    names.clear();
    for (const auto& readout : panelClass().readouts()) names.push_back(readout.name);
    EXPECT_THAT(names, ElementsAre("condition", "nativeLoaded"));
    names.clear();
    for (const auto& operation : panelClass().operations()) names.push_back(operation.name);
    EXPECT_THAT(names, ElementsAre("InitializeNative", "ShowNativeAd", "HideNativeAd"));
    ASSERT_EQ(panelClass().routines().size(), 1u);
    EXPECT_EQ(panelClass().routines()[0].name, "ReInitialize");
}

TEST_F(NativePanel, ActiveFromTheStartItAsksTwiceAndShowsEachAdTheFrameItArrives) {
    startInMenu();
    enter();
    EXPECT_FALSE(panelShown());  // hidden when created
    // The enabled hook asks now (due at 0.35 s); the started hook in the next frame (due at 0.65 s).
    t.ads().settings().native.loadSeconds = 0.55;
    t.step();
    EXPECT_THAT(record(), ElementsAre("mobileAds initialize", "adloader#4 made for scene-native", "adloader#4 load",
                                      "mobileAds initialize", "adloader#5 made for scene-native", "adloader#5 load"));
    EXPECT_TRUE(readout("condition"));

    t.step(2);  // 0.3 s: the first ad has not come yet
    EXPECT_FALSE(panelShown());
    t.step();  // 0.4 s: the first arrives, and the same frame's update fills the panel
    ASSERT_THAT(arrivals(), ElementsAre("native#6"));
    EXPECT_TRUE(panelShown());
    EXPECT_FALSE(readout("nativeLoaded"));
    EXPECT_EQ(texture("Icon"), "ads.icon");
    EXPECT_EQ(texture("Choices"), "ads.adchoices");
    EXPECT_EQ(text("Headline"), "TEST AD: Heavy Haul Cranes");
    EXPECT_EQ(text("Action"), "Install");
    EXPECT_EQ(text("Advertiser"), "Outrigger test ads");
    EXPECT_THAT(registrationsOf("native#6"),
                ElementsAre("icon", "AdChoices logo", "headline", "call to action", "advertiser"));

    t.step(2);
    EXPECT_EQ(arrivals().size(), 1u);
    t.step();  // 0.7 s: the second arrives, and the elements go to the newer ad
    ASSERT_THAT(arrivals(), ElementsAre("native#6", "native#7"));
    EXPECT_THAT(registrationsOf("native#7"),
                ElementsAre("icon", "AdChoices logo", "headline", "call to action", "advertiser"));
    EXPECT_EQ(registrationsOf("native#6").size(), 5u);
    EXPECT_TRUE(panelShown());
    // Nothing more is asked for, and the panel writes no line.
    t.seconds(5.0);
    EXPECT_EQ(recordWith("made for").size(), 2u);
    EXPECT_EQ(registrationsOf("native#7").size(), 5u);
    EXPECT_THAT(t.lines(), ElementsAre("scene \"Shop\" loaded"));
}

TEST_F(NativePanel, TwoAdsArrivingBeforeOneFrameShowOnlyTheLaterOne) {
    startInMenu();
    enter();
    t.ads().settings().native.loadSeconds = 0.22;  // the second overtakes the first: due at 0.32 s and 0.35 s
    t.seconds(1.0);
    ASSERT_THAT(arrivals(), ElementsAre("native#6", "native#7"));
    EXPECT_THAT(recordWith("adloader#5 loaded"), ElementsAre("adloader#5 loaded native#6"));
    EXPECT_THAT(registrationsOf("native#6"), IsEmpty());
    EXPECT_THAT(registrationsOf("native#7"),
                ElementsAre("icon", "AdChoices logo", "headline", "call to action", "advertiser"));
    EXPECT_TRUE(panelShown());
}

TEST_F(NativePanel, AnAdThatArrivesWhileTheComponentIsOffIsFilledOnlyOnceItRuns) {
    startInMenu();
    enter();
    t.step();
    panel().setEnabled(false);
    t.seconds(1.0);
    ASSERT_EQ(arrivals().size(), 2u);
    EXPECT_TRUE(readout("nativeLoaded"));  // the handler only notes it
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(text("Headline"), "scene headline");
    panel().setEnabled(true);  // its enabled hook asks again
    t.step();
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(text("Headline"), "TEST AD: Heavy Haul Cranes");
    EXPECT_EQ(registrationsOf("native#7").size(), 5u);
    EXPECT_EQ(recordWith("made for").size(), 3u);
}

struct TestUnitCase {
    bool testAds;
    const char* id;
};

class NativeTestUnit : public NativePanel, public ::testing::WithParamInterface<TestUnitCase> {
protected:
    NativeTestUnit() : NativePanel(std::string(R"(, "testAds": )") + (GetParam().testAds ? "true" : "false")) {}
};

TEST_P(NativeTestUnit, TheIdIsWrittenFromTheFirstEnablingOn) {
    startInMenu();
    enter();
    EXPECT_EQ(panel().idNative, GetParam().id);  // the enabled hook has run, the started one not yet
    t.step();
    EXPECT_EQ(panel().idNative, GetParam().id);
    EXPECT_THAT(recordWith("made for"), ElementsAre(std::string("adloader#4 made for ") + GetParam().id,
                                                    std::string("adloader#5 made for ") + GetParam().id));
}

INSTANTIATE_TEST_SUITE_P(Modes, NativeTestUnit,
                         ::testing::Values(TestUnitCase{false, "scene-native"},
                                           TestUnitCase{true, "ca-app-pub-3940256099942544/2247696110"}),
                         [](const auto& c) { return std::string(c.param.testAds ? "TestAds" : "SceneId"); });

TEST_F(NativePanel, RefusedItLogsTwiceAtOnceThenTwiceEveryTwoSecondsAndLoadsWhenAllowed) {
    startInMenu();
    t.platform().setReachability(Reachability::NotReachable);
    enter();
    EXPECT_EQ(t.logged(kRefused), 1);  // the enabled hook
    t.step();
    EXPECT_EQ(t.logged(kRefused), 2);  // the started hook: a retry routine of its own
    EXPECT_FALSE(readout("condition"));
    EXPECT_FALSE(ZELO_ADS_PLUGIN::condition);  // the manager's test, run for the panel
    // The two routines wake 2 s after their attempts: at 2.0 s and at 2.1 s.
    t.seconds(1.8);
    EXPECT_EQ(t.logged(kRefused), 2);
    t.world().runFrame(0.15f);  // 2.05 s
    EXPECT_EQ(t.logged(kRefused), 3);
    t.step();  // 2.15 s
    EXPECT_EQ(t.logged(kRefused), 4);
    t.seconds(2.0);  // 4.15 s
    EXPECT_EQ(t.logged(kRefused), 6);
    EXPECT_THAT(record(), IsEmpty());
    EXPECT_FALSE(panelShown());

    // Allowed again: each routine's next attempt asks for an ad, and the retries end.
    t.platform().setReachability(Reachability::ViaLocalAreaNetwork);
    t.seconds(2.0);
    EXPECT_EQ(t.logged(kRefused), 6);
    EXPECT_EQ(recordWith("made for").size(), 2u);
    EXPECT_TRUE(ZELO_ADS_PLUGIN::condition);
    t.seconds(1.0);
    EXPECT_TRUE(panelShown());
    t.seconds(10.0);
    EXPECT_EQ(t.logged(kRefused), 6);
    EXPECT_EQ(recordWith("made for").size(), 2u);
}

struct ReactivationCase {
    const char* name;
    bool internetBack;
    long refusedAtOnce;   // lines at the reactivation
    long refusedLater;    // lines 4.05 s after it
    std::size_t loaders;  // made by then
    bool shown;
};

class NativeReactivation : public NativePanel, public ::testing::WithParamInterface<ReactivationCase> {};

TEST_P(NativeReactivation, DeactivatedWhileWaitingTheRetriesStopAndActivationStartsOver) {
    const ReactivationCase& c = GetParam();
    startInMenu();
    t.platform().setReachability(Reachability::NotReachable);
    enter();
    t.step();
    t.seconds(1.0);
    t.object("Native").setActive(false);
    t.seconds(10.0);
    EXPECT_EQ(t.logged(kRefused), 2);  // the two pending retries ended with the object

    if (c.internetBack) t.platform().setReachability(Reachability::ViaCarrierDataNetwork);
    t.capture->clear();
    t.object("Native").setActive(true);  // the enabled hook only: one attempt
    EXPECT_EQ(t.logged(kRefused), c.refusedAtOnce);
    t.seconds(4.05);
    EXPECT_EQ(t.logged(kRefused), c.refusedLater);
    EXPECT_EQ(recordWith("made for").size(), c.loaders);
    EXPECT_EQ(panelShown(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, NativeReactivation,
                         ::testing::Values(ReactivationCase{"StillRefused", false, 1, 3, 0, false},
                                           ReactivationCase{"Allowed", true, 0, 0, 1, true}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(NativePanel, RefusedOnAnInactiveObjectItWaitsForTheNextEnabling) {
    startInMenu();
    enter();
    t.step();
    t.seconds(1.0);
    t.platform().setReachability(Reachability::NotReachable);
    t.object("Native").setActive(false);
    t.capture->clear();
    panel().InitializeNative();  // a call from outside while it is inactive
    EXPECT_EQ(t.logged(kRefused), 1);
    t.seconds(6.0);
    EXPECT_EQ(t.logged(kRefused), 1);
}

TEST_F(NativePanel, ShowAndHideOnlySwitchThePanelAndALaterArrivalShowsItAgain) {
    startInMenu();
    enter();
    panel().ShowNativeAd();  // before any ad: the scene's values
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(text("Headline"), "scene headline");
    EXPECT_EQ(texture("Icon"), "scene icon");
    panel().HideNativeAd();
    EXPECT_FALSE(panelShown());

    t.seconds(1.0);
    ASSERT_EQ(arrivals().size(), 2u);
    EXPECT_TRUE(panelShown());
    panel().HideNativeAd();
    EXPECT_FALSE(panelShown());
    t.seconds(2.0);
    EXPECT_FALSE(panelShown());  // nothing fills it again by itself
    panel().ShowNativeAd();
    panel().HideNativeAd();
    EXPECT_EQ(recordWith("made for").size(), 2u);  // neither asks for an ad
    EXPECT_EQ(registrationsOf(arrivals().back()).size(), 5u);

    // Activated again, it asks once more; that ad shows the panel again.
    t.object("Native").setActive(false);
    t.object("Native").setActive(true);
    t.seconds(0.5);
    ASSERT_EQ(arrivals().size(), 3u);
    EXPECT_TRUE(panelShown());
    EXPECT_THAT(registrationsOf(arrivals().back()),
                ElementsAre("icon", "AdChoices logo", "headline", "call to action", "advertiser"));
}

TEST_F(NativePanel, AFailedLoadLeavesThePanelHiddenWithNoLineAndNoRetry) {
    t.ads().settings().native.fills = false;
    startInMenu();
    enter();
    t.seconds(10.0);
    EXPECT_THAT(recordWith("failed to load"), ElementsAre("adloader#4 failed to load", "adloader#5 failed to load"));
    EXPECT_EQ(recordWith("made for").size(), 2u);
    EXPECT_FALSE(panelShown());
    EXPECT_FALSE(readout("nativeLoaded"));
    EXPECT_EQ(text("Headline"), "scene headline");
    EXPECT_THAT(t.lines(), ElementsAre("scene \"Shop\" loaded"));
}

TEST_F(NativePanel, BesideAManagerThatHasNotStartedItIsRefusedUntilTheManagerIsThere) {
    enter("Beside");  // the panel is enabled before any manager has started
    EXPECT_EQ(t.logged(kRefused), 1);
    EXPECT_THAT(t.ads().history(), IsEmpty());
    t.step();  // the manager starts first, then the panel: its started hook asks
    EXPECT_EQ(t.logged("START FUNCTION"), 1);
    EXPECT_EQ(t.recorded("adloader#"), 2);  // made, load
    t.seconds(2.0);                         // the enabled hook's retry now passes too
    EXPECT_EQ(t.logged(kRefused), 1);
    EXPECT_EQ(t.recorded("made for"), 5);  // the manager's three and the panel's two
    EXPECT_TRUE(panelShown());
}

}  // namespace
}  // namespace outrigger::testing
