// The play scene's touch-control overlay: every control the level needs is on
// a screen, the one for the mode at hand; on each screen every control is on
// the screen, apart from the others, the speedometer and the crane's
// instrument panel, and large enough for a finger, at three screen shapes and
// at a desktop's and a phone's density; each gives exactly its binding's key,
// and the switch hides them all; so at each of the pause panel's control
// sizes, clear of a notch's safe area too. The screens: driving, and crane
// operation's two pages (the outriggers, the boom).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/game_host.hpp"
#include "controls/cntrl_on_off.hpp"
#include "controls/key_controller.hpp"
#include "controls/touch_comfort.hpp"
#include "crane/crane_ui_handler.hpp"
#include "engine/ui/ui_layout.hpp"
#include "engine/ui/ui_test_world.hpp"
#include "shared/ui/ui_pages.hpp"
#include "vehicles/on_off_truck_crane.hpp"
#include "vehicles/speedometer.hpp"
#include "vehicles/ui_speed_tractor.hpp"

namespace outrigger::testing {
namespace {

// Unscoped because the values serve as indices into kScreenNames and byScreen; a new screen has to
// be added to those in the same order.
enum Screen { Driving, Outriggers, Boom };
constexpr TouchComfort::ControlSize kControlSizes[] = {
    TouchComfort::ControlSize::Small, TouchComfort::ControlSize::Normal, TouchComfort::ControlSize::Large};
// Indexed by the ControlSize value itself and not by the position in kControlSizes, so the order
// here must follow the enum.
const char* const kSizeNames[] = {"small controls", "normal controls", "large controls"};
const char* const kScreenNames[] = {"driving", "crane operation, outriggers", "crane operation, boom"};

// Strict comparisons: controls may touch edge to edge without counting as overlapping.
bool overlap(const UiPixelRect& a, const UiPixelRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
// Edges may coincide, so a control flush with the border of the screen is still inside.
bool inside(const UiPixelRect& inner, const UiPixelRect& outer) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

struct ScreenShape {
    int width, height;
    float dpi;
};
// Each shape at a desktop monitor's density and at a phone's, whose screen is 2.7 inches tall.
std::vector<ScreenShape> screenShapes() {
    std::vector<ScreenShape> shapes;
    // Gives six shapes. The phone density follows from the height: 720 / 2.7 is about 267 dpi,
    // 1080 / 2.7 is 400 and 768 / 2.7 about 284, which makes a fingertip far more pixels than at
    // 96.
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{{1280, 720}, {2340, 1080}, {1024, 768}})
        for (float dpi : {96.0f, static_cast<float>(height) / 2.7f}) shapes.push_back({width, height, dpi});
    return shapes;
}

// Loads the real play scene for each test. A test picks a screen with show() and perhaps a size
// with chooseSize(), then reads what is laid out through controls(), buttonsFor() and rectOf();
// these reflect only the screen shown at that moment.
class PlaySceneOverlay : public ::testing::Test {
protected:
    void SetUp() override {
        // The chosen size is static state, so a choice left by an earlier test has to be dropped
        // before the scene loads.
        TouchComfort::forgetChoice();
        ASSERT_EQ(game_.load("MyGame").error(), "");
        ui_.setScreen(1280, 720, 96.0f);
        controls_ = game_.world().findPath("Controls");
        ASSERT_NE(controls_, nullptr);
        keys_ = game_.world().findPath("KeyController")->getComponent<KeyController>();
        ASSERT_NE(keys_, nullptr);
        pages_ = game_.world().findPath("Controls/CranePanel")->getComponent<UiPages>();
        ASSERT_NE(pages_, nullptr);
        // show() relies on there being exactly two pages: one turn then reaches the other page.
        ASSERT_EQ(pages_->pages.size(), 2u);
    }
    // Tests put pointer events in before calling this and read the world's input after it, since
    // the keys are looked at once the frame has run.
    void frame() {
        ui_.beginFrame();
        game_.world().runFrame(1.0f / 60.0f);
    }
    SceneObject* object(const std::string& path) { return game_.world().findPath(path); }
    // Reports a missing or unplaced object as a failure but returns a zero rectangle, so the test
    // goes on and can report further controls.
    UiPixelRect rectOf(const std::string& path) {
        SceneObject* found = object(path);
        EXPECT_NE(found, nullptr) << path;
        if (!found) return {};
        auto placed = ui_.rectOf(*found);
        EXPECT_TRUE(placed.has_value()) << path << " is not on screen";
        return placed.value_or(UiPixelRect{});
    }
    // Shows a screen as switching the crane (and the crane panel's page button) does.
    void show(Screen screen) {
        // SetUp runs no frame, so in a test that begins with show() this is the first one, ahead
        // of the use of the handler's instance.
        frame();
        ASSERT_NE(Crane_UI_Handler::_instance.get(), nullptr);
        if (screen == Driving) {
            Crane_UI_Handler::_instance->CraneTunningOFF();
            return;
        }
        Crane_UI_Handler::_instance->CraneTunningON();
        // ShowNext toggles, so it is called only when the wanted page is not up already. Asking
        // for Boom while page 0 is active turns once; asking again leaves the page alone.
        if (!pages_->pages[screen == Outriggers ? 0 : 1]->activeSelf()) pages_->ShowNext();
    }
    // Every control of the overlay but the camera's drag area, with its rect.
    std::vector<std::pair<UiPointerTarget*, UiPixelRect>> controls() {
        // The drag area is left out because it lies behind the others and would count as
        // overlapping them. The list is a copy, so it keeps the old rectangles if the screen
        // changes while a test walks through it.
        std::vector<std::pair<UiPointerTarget*, UiPixelRect>> found;
        for (const UiElement& element : ui_.layout())
            if (element.target && !dynamic_cast<TouchDragArea*>(element.target))
                found.emplace_back(element.target, element.pixels);
        return found;
    }
    std::vector<TouchButton*> buttonsFor(KeyCode key) {
        // Matches the button's main key only and ignores its enabling key. An empty result means
        // that the screen now shown has no such button, not that the scene has none.
        std::vector<TouchButton*> found;
        for (const auto& [target, rect] : controls())
            if (auto* button = dynamic_cast<TouchButton*>(target); button && button->key == key)
                found.push_back(button);
        return found;
    }

    void expectUsable(const ScreenShape& shape, const SafeArea& safe);
    // The pause panel's CONTROLS choice, as its button sets it.
    void chooseSize(TouchComfort::ControlSize size) {
        // The choice can only be stepped on, so this steps until the size comes round; with three
        // sizes, three steps are enough. A failed ASSERT here leaves this helper only, and the
        // calling test carries on.
        auto* comfort = object("TouchComfort")->getComponent<TouchComfort>();
        ASSERT_NE(comfort, nullptr);
        for (int i = 0; i < 3 && TouchComfort::chosenControlSize() != size; ++i) comfort->NextControlSize();
        ASSERT_EQ(TouchComfort::chosenControlSize(), size);
    }

    void TearDown() override { TouchComfort::forgetChoice(); }

    HeadlessGame game_;
    // Has to follow game_, whose world it is built with: members are initialised in order of
    // declaration.
    UiSystem ui_{game_.world(), uiFontFile()};
    SceneObject* controls_ = nullptr;
    KeyController* keys_ = nullptr;
    UiPages* pages_ = nullptr;
};

TEST_F(PlaySceneOverlay, HoldsAButtonForEveryActionWithTheBindingsKeysOnTheScreenOfItsMode) {
    const KeyController& k = *keys_;
    // Each action, its key, the enabling key its button holds with it, and the screens it is on.
    enum On { DrivingOnly, CraneOnly, Everywhere };
    // The keys come from the scene's KeyController and are not written out here, so a changed
    // binding is followed; what the table fixes is the pairing with the enabling key and the
    // screens.
    const std::vector<std::tuple<const char*, KeyCode, KeyCode, On>> actions = {
        {"horn", k.beepSound, KeyCode::None, DrivingOnly},
        {"hand brake", k.handBrake, KeyCode::None, DrivingOnly},
        {"headlights", k.headlinghts, KeyCode::None, DrivingOnly},
        {"indicators", k.turning, KeyCode::None, DrivingOnly},
        {"lift up", k.uPTruckLift, KeyCode::None, DrivingOnly},
        {"lift down", k.downTruckLift, KeyCode::None, DrivingOnly},
        {"camera", k.cameraCraneA_B, KeyCode::None, DrivingOnly},
        {"couple", k.joinTrailer, KeyCode::None, DrivingOnly},
        {"covers", k.openTrailer, KeyCode::None, DrivingOnly},
        {"crane on/off", k.onOffCrane, KeyCode::None, Everywhere},
        {"hook", k.onOffHook, KeyCode::None, CraneOnly},
        {"cargo", k.cargoCapture, KeyCode::None, CraneOnly},
        {"slew left", k.rotationCraneLeft, KeyCode::None, CraneOnly},
        {"slew right", k.rotationCraneRight, KeyCode::None, CraneOnly},
        {"luff up", k.arrowUp, KeyCode::None, CraneOnly},
        {"luff down", k.arrowDown, KeyCode::None, CraneOnly},
        {"telescope in", k.arrowForward_A, k.arrow_AB, CraneOnly},
        {"telescope out", k.arrowBack_B, k.arrow_AB, CraneOnly},
        {"winch: lower", k.hookUp_A, k.hook_AB, CraneOnly},
        {"winch: hoist", k.hookDown_B, k.hook_AB, CraneOnly},
        {"beam FL in", k.supportsFL_A, k.supportsFL_AB, CraneOnly},
        {"beam FL out", k.supportsFL_B, k.supportsFL_AB, CraneOnly},
        {"beam FR in", k.supportsFR_A, k.supportsFR_AB, CraneOnly},
        {"beam FR out", k.supportsFR_B, k.supportsFR_AB, CraneOnly},
        {"beam BL in", k.supportsBL_A, k.supportsBL_AB, CraneOnly},
        {"beam BL out", k.supportsBL_B, k.supportsBL_AB, CraneOnly},
        {"beam BR in", k.supportsBR_A, k.supportsBR_AB, CraneOnly},
        {"beam BR out", k.supportsBR_B, k.supportsBR_AB, CraneOnly},
        {"jack FL down", k.supportsLiftFL_A, k.supportsLiftFL_AB, CraneOnly},
        {"jack FL up", k.supportsLiftFL_B, k.supportsLiftFL_AB, CraneOnly},
        {"jack FR down", k.supportsLiftFR_A, k.supportsLiftFR_AB, CraneOnly},
        {"jack FR up", k.supportsLiftFR_B, k.supportsLiftFR_AB, CraneOnly},
        {"jack BL down", k.supportsLiftBL_A, k.supportsLiftBL_AB, CraneOnly},
        {"jack BL up", k.supportsLiftBL_B, k.supportsLiftBL_AB, CraneOnly},
        {"jack BR down", k.supportsLiftBR_A, k.supportsLiftBR_AB, CraneOnly},
        {"jack BR up", k.supportsLiftBR_B, k.supportsLiftBR_AB, CraneOnly},
    };
    // Indexed by screen, then by action, giving the buttons found. The pointers are compared and
    // followed after later screens are shown, which relies on panels being hidden and not rebuilt.
    std::vector<std::vector<TouchButton*>> byScreen[3];
    for (Screen screen : {Driving, Outriggers, Boom}) {
        show(screen);
        for (const auto& action : actions) byScreen[screen].push_back(buttonsFor(std::get<1>(action)));
    }
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const auto& [what, key, enabling, on] = actions[i];
        // An unbound action would otherwise be matched against buttons that have no key at all.
        ASSERT_NE(key, KeyCode::None) << what;
        // A set, so one button seen on several screens counts once: the crane switch is found on
        // three screens and still gives size 1, while two separate buttons for it would give 2.
        std::set<TouchButton*> buttons;
        for (const auto& screen : byScreen) {
            ASSERT_LE(screen[i].size(), 1u) << what << ": one button on a screen";
            buttons.insert(screen[i].begin(), screen[i].end());
        }
        ASSERT_EQ(buttons.size(), 1u) << what << ": one button, wherever it is shown";
        EXPECT_EQ((*buttons.begin())->enablingKey, enabling) << what;
        const bool driving = !byScreen[Driving][i].empty();
        // Either page will do here, because most crane actions sit on just one of them. For the
        // horn this gives driving true and crane false, as DrivingOnly asks.
        const bool crane = !byScreen[Outriggers][i].empty() || !byScreen[Boom][i].empty();
        EXPECT_EQ(driving, on != CraneOnly) << what << " while driving";
        EXPECT_EQ(crane, on != DrivingOnly) << what << " in crane operation";
        // The either-page test above would accept the crane switch on a single page, so an action
        // meant for everywhere is held to both.
        if (on == Everywhere) {
            EXPECT_FALSE(byScreen[Outriggers][i].empty() || byScreen[Boom][i].empty()) << what << " on both pages";
        }
    }
    // Steering, the two pedals and the camera's drag area feed the axes while driving; only the drag area
    // in crane operation.
    for (Screen screen : {Driving, Outriggers, Boom}) {
        show(screen);
        int wheels = 0, gas = 0, brake = 0, drags = 0;
        for (const UiElement& element : ui_.layout()) {
            // Adds the comparison's result, so a wheel bound to another axis adds nothing and
            // shows up as a missing wheel.
            if (auto* wheel = dynamic_cast<TouchSteeringWheel*>(element.target)) wheels += wheel->axis == "Horizontal";
            if (auto* pedal = dynamic_cast<TouchPedal*>(element.target)) {
                // Both pedals drive the same axis and are told apart by their value alone: 1 for
                // gas, -1 for the brake.
                gas += pedal->axis == "Vertical" && pedal->value == 1.0f;
                brake += pedal->axis == "Vertical" && pedal->value == -1.0f;
            }
            drags += dynamic_cast<TouchDragArea*>(element.target) != nullptr;
        }
        const int driving = screen == Driving ? 1 : 0;
        // Compared as one list so that a failure prints the four counts together: 1, 1, 1, 1 while
        // driving and 0, 0, 0, 1 on both crane pages.
        EXPECT_EQ(std::vector<int>({wheels, gas, brake, drags}), std::vector<int>({driving, driving, driving, 1}))
            << kScreenNames[screen];
    }
    // The switch must hold the overlay's root: hiding that one object is what takes the whole
    // overlay away.
    EXPECT_EQ(object("ControlsSwitch")->getComponent<Cntrl_OnOff>()->Controls_Canvass.get(), controls_);
}

TEST_F(PlaySceneOverlay, EachCraneButtonSaysWhatTheCraneDoesAndSitsWhereItActs) {
    const KeyController& k = *keys_;
    // The key, the button's label, its arrow (degrees counter-clockwise from up), and for the outriggers
    // the corner of the screen it sits in: the carrier seen from above, front up.
    struct Case {
        KeyCode key;
        const char* label;
        float arrow;
        const char* corner;
    };
    // With angles counted counter-clockwise, 90 points left and -90 right. BEAM OUT therefore has
    // 90 on the left corners and -90 on the right ones, pointing away from the carrier, and BEAM
    // IN has the reverse.
    const Case cases[] = {
        {k.rotationCraneRight, "SLEW", 90, ""},  // anticlockwise from above: to the left
        {k.rotationCraneLeft, "SLEW", -90, ""},
        {k.arrowDown, "BOOM UP", 0, ""},
        {k.arrowUp, "BOOM DOWN", 180, ""},
        {k.arrowForward_A, "RETRACT", 90, ""},
        {k.arrowBack_B, "EXTEND", -90, ""},
        {k.hookDown_B, "HOIST", 0, ""},
        {k.hookUp_A, "LOWER", 180, ""},
        {k.supportsFL_B, "BEAM OUT", 90, "FL"},
        {k.supportsFL_A, "BEAM IN", -90, "FL"},
        {k.supportsFR_B, "BEAM OUT", -90, "FR"},
        {k.supportsFR_A, "BEAM IN", 90, "FR"},
        {k.supportsBL_B, "BEAM OUT", 90, "BL"},
        {k.supportsBR_B, "BEAM OUT", -90, "BR"},
        {k.supportsLiftFL_A, "JACK DOWN", 180, "FL"},
        {k.supportsLiftFL_B, "JACK UP", 0, "FL"},
        {k.supportsLiftFR_A, "JACK DOWN", 180, "FR"},
        {k.supportsLiftBL_A, "JACK DOWN", 180, "BL"},
        {k.supportsLiftBR_A, "JACK DOWN", 180, "BR"},
        {k.supportsLiftBR_B, "JACK UP", 0, "BR"},
    };
    std::vector<UiPixelRect> side[4];  // the outriggers' buttons at the front, the rear, the left, the right
    for (Screen screen : {Outriggers, Boom}) {
        show(screen);
        for (const Case& c : cases) {
            const std::vector<TouchButton*> found = buttonsFor(c.key);
            // The cases are tried on both pages, so a key without a button here belongs to the
            // other page.
            if (found.empty()) continue;
            SceneObject& button = found[0]->sceneObject();
            const std::string name = button.path();
            SceneObject* label = object(name + "/Label");
            SceneObject* icon = object(name + "/Icon");
            ASSERT_TRUE(label && icon) << name;
            EXPECT_EQ(label->getComponent<UiText>()->text, c.label) << name;
            EXPECT_FLOAT_EQ(icon->getComponent<UiRect>()->rotation, c.arrow) << name;
            const std::string corner = c.corner;
            // An empty corner marks a boom control, which has no place in the outriggers' plan and
            // must turn up on the boom page only.
            if (corner.empty()) {
                EXPECT_EQ(screen, Boom) << name;
                continue;
            }
            EXPECT_EQ(screen, Outriggers) << name;
            const UiPixelRect r = *ui_.rectOf(button);
            // Each rectangle goes into two lists, by the corner's first letter into front or rear
            // and by its second into left or right. FL lands in lists 0 and 2, BR in 1 and 3.
            side[corner[0] == 'F' ? 0 : 1].push_back(r);
            side[corner[1] == 'L' ? 2 : 3].push_back(r);
        }
    }
    // Front above rear, left of right.
    for (const UiPixelRect& front : side[0])
        for (const UiPixelRect& rear : side[1]) EXPECT_LE(front.bottom, rear.top);
    // Compares every left button with every right one, so the two halves need a clear vertical
    // line between them, not just order within a row.
    for (const UiPixelRect& left : side[2])
        for (const UiPixelRect& right : side[3]) EXPECT_LE(left.right, right.left);
    // Seven cases at the front and five at the rear. This fails if an outrigger button was not
    // found, which the loop above passes over without a word.
    EXPECT_EQ(side[0].size() + side[1].size(), 12u);
}

TEST_F(PlaySceneOverlay, TheHubsButtonsAndIconsAreWhereItFindsThem) {
    show(Driving);
    const Component* hub = object("PowerHub")->getComponent<ONOFFTruckCrane>();
    ASSERT_NE(hub, nullptr);
    // The engines and the second trailer's switches call the hub.
    for (const auto& [path, operation] :
         std::vector<std::pair<std::string, std::string>>{{"Controls/DrivePanel/StartTruck", "StartTruck"},
                                                          {"Controls/DrivePanel/StartCrane", "StartCrane"},
                                                          {"Controls/DrivePanel/Trailer2", "OnTrailer2"},
                                                          {"Controls/DrivePanel/Trailer2Image", "OnImageOnTraile"}}) {
        // A missing object becomes a null button, so the assertion names the path instead of the
        // test crashing.
        auto* button = object(path) ? object(path)->getComponent<UiButton>() : nullptr;
        ASSERT_NE(button, nullptr) << path;
        EXPECT_EQ(button->target.get(), hub) << path;
        EXPECT_EQ(button->operation, operation) << path;
        // The wiring alone is not enough: the finger on the button's middle must reach this button
        // and not something drawn over it.
        EXPECT_EQ(ui_.targetAt(rectOf(path).centreX(), rectOf(path).centreY()), button) << path;
    }
    // The lights' and the indicators' icons, dimmed until the hub lights them, each over its button, which
    // takes the finger through it.
    for (const auto& [icon, key] : std::vector<std::pair<std::string, KeyCode>>{
             {"Controls/DrivePanel/Lights", keys_->headlinghts}, {"Controls/DrivePanel/Indicators", keys_->turning}}) {
        auto* image = object(icon) ? object(icon)->getComponent<UiImage>() : nullptr;
        ASSERT_NE(image, nullptr) << icon;
        // An alpha of 50 out of 255 leaves about a fifth of the icon's strength, which is the
        // dimmed state.
        EXPECT_EQ(image->color, (Color32{255, 255, 255, 50})) << icon;
        EXPECT_FALSE(image->raycastTarget) << icon;
        const std::vector<TouchButton*> buttons = buttonsFor(key);
        ASSERT_EQ(buttons.size(), 1u) << icon;
        const UiPixelRect picture = rectOf(icon);
        // An icon that stuck out of its button could show over a neighbour, so it is held inside;
        // the next check then proves that a finger on the icon reaches the button below.
        EXPECT_TRUE(inside(picture, *ui_.rectOf(buttons[0]->sceneObject()))) << icon;
        EXPECT_EQ(ui_.targetAt(picture.centreX(), picture.centreY()), buttons[0]) << icon;
    }
    // What the trailers and the cargo light now and then starts unlit.
    for (const char* icon : {"Controls/DrivePanel/TrailerHint", "Controls/Trailer2Picture",
                             "Controls/Trailer2Picture/Frame", "Controls/CranePanel/HookIcon"}) {
        auto* image = object(icon) ? object(icon)->getComponent<UiImage>() : nullptr;
        ASSERT_NE(image, nullptr) << icon;
        // The image component is switched off, not its object, so the picture keeps its place in
        // the layout while unlit.
        EXPECT_FALSE(image->enabled()) << icon;
        EXPECT_FALSE(image->raycastTarget) << icon;
    }
    // Each page of the crane panel has the button that turns to the other one.
    for (Screen screen : {Outriggers, Boom}) {
        show(screen);
        // The button is searched for by its operation among the controls now shown, so a page
        // lacking its own turning button leaves this null.
        UiButton* turn = nullptr;
        for (const auto& [target, rect] : controls())
            if (auto* button = dynamic_cast<UiButton*>(target); button && button->operation == "ShowNext")
                turn = button;
        ASSERT_NE(turn, nullptr) << kScreenNames[screen];
        EXPECT_EQ(turn->target.get(), pages_);
        const UiPixelRect r = *ui_.rectOf(turn->sceneObject());
        // Press and release at one spot make a click, and the page is expected to have turned at
        // once, without a frame in between.
        ui_.pointerDown(1, r.centreX(), r.centreY());
        ui_.pointerUp(1, r.centreX(), r.centreY());
        // The expectation is for the page after the turn: starting from Outriggers, page 0 must be
        // off and page 1 on; starting from Boom, the reverse.
        EXPECT_EQ(pages_->pages[0]->activeSelf(), screen == Boom) << kScreenNames[screen];
        EXPECT_EQ(pages_->pages[1]->activeSelf(), screen == Outriggers) << kScreenNames[screen];
    }
}

TEST_F(PlaySceneOverlay, EveryControlIsOnScreenApartFromTheOthersAndLargeEnoughAtEverySize) {
    for (TouchComfort::ControlSize size : kControlSizes) {
        // Chosen outside the loop over the screens, so switching mode or page also has to keep the
        // size.
        chooseSize(size);
        for (Screen screen : {Driving, Outriggers, Boom}) {
            show(screen);
            // One panel at a time, and on the crane's one page.
            EXPECT_EQ(object("Controls/DrivePanel")->activeInHierarchy(), screen == Driving);
            EXPECT_EQ(object("Controls/CranePanel")->activeInHierarchy(), screen != Driving);
            EXPECT_EQ(object("Controls/CranePanel/Outriggers")->activeInHierarchy(), screen == Outriggers);
            EXPECT_EQ(object("Controls/CranePanel/Boom")->activeInHierarchy(), screen == Boom);
            // The 4:3 shape is recognised without division: 1024 * 3 and 768 * 4 are both 3072, so
            // it is skipped, while 1280 * 3 = 3840 exceeds 2880. Each screen is thus checked ten
            // times per size, six plain and four notched.
            for (const ScreenShape& shape : screenShapes())
                for (bool notched : {false, true}) {
                    // Phones have notches; a 4:3 tablet has none.
                    if (notched && shape.width * 3 <= shape.height * 4) continue;
                    SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height) + " at " +
                                 std::to_string(static_cast<int>(shape.dpi)) + " dpi, " + kScreenNames[screen] + ", " +
                                 kSizeNames[static_cast<int>(size)] + (notched ? ", notched" : ""));
                    // A notch on the left and the rounded corners' share on the right and at the bottom.
                    const SafeArea safe =
                        notched ? SafeArea{shape.width * 0.05f, 0.0f, shape.width * 0.03f, shape.height * 0.03f}
                                : SafeArea{};
                    // The platform tells the layout of the safe area, and expectUsable() gets the
                    // same values to work out the borders on its own.
                    game_.headlessPlatform().setSafeArea(safe);
                    ui_.setScreen(shape.width, shape.height, shape.dpi);
                    expectUsable(shape, safe);
                }
            // Cleared so that the next screen is shown without the last notch still in force.
            game_.headlessPlatform().setSafeArea(SafeArea{});
        }
    }
}

TEST_F(PlaySceneOverlay, AtEverySizeAFingerAnywhereInsideAScaledControlActsOnIt) {
    for (TouchComfort::ControlSize size : kControlSizes) {
        chooseSize(size);
        for (Screen screen : {Driving, Outriggers, Boom}) {
            show(screen);
            frame();
            for (const auto& [target, rect] : controls()) {
                // The trace carries path, screen and size, since the same corner check repeats for
                // many controls and a bare coordinate would not tell which one failed.
                SCOPED_TRACE(target->sceneObject().path() + ", " + kScreenNames[screen] + ", " +
                             kSizeNames[static_cast<int>(size)]);
                // Just inside each corner, where a larger or smaller control's edge has moved to.
                for (const auto& [x, y] : std::vector<std::pair<float, float>>{{rect.left + 1, rect.top + 1},
                                                                               {rect.right - 1, rect.top + 1},
                                                                               {rect.left + 1, rect.bottom - 1},
                                                                               {rect.right - 1, rect.bottom - 1}})
                    EXPECT_EQ(ui_.targetAt(x, y), target) << x << ", " << y;
            }
            // The buttons give their keys there.
            for (const auto& [target, rect] : controls()) {
                auto* button = dynamic_cast<TouchButton*>(target);
                // The crane switch is left out because its key would swap the panels, and the rest
                // of this list would then point at controls no longer shown.
                if (!button || button->key == keys_->onOffCrane) continue;
                // Two pixels inside the bottom-right corner, far from the middle, so a touch area
                // left at its unscaled size would miss it on a grown control.
                ui_.pointerDown(0, rect.right - 2, rect.bottom - 2);
                frame();
                EXPECT_TRUE(game_.world().input().held(button->key)) << button->sceneObject().path();
                // Released, with a frame to let it take effect, before the next button is tried
                // with the same pointer.
                ui_.pointerUp(0, rect.right - 2, rect.bottom - 2);
                frame();
            }
        }
    }
}

TEST_F(PlaySceneOverlay, LargeControlsGrowAboutTheirCornersAsFarAsTheyFitAndSmallOnesKeepAFingertip) {
    struct Case {
        const char* path;
        float large;  // the corner's limit; the right-hand column already reaches the speedometer
    };
    // The limit belongs to the corner and not to the control: Gas has 1.0 and so must stay exactly
    // as it is, while Horn and Steering may take the full 1.15.
    const Case cases[] = {{"Controls/DrivePanel/Horn", 1.15f},
                          {"Controls/DrivePanel/Steering", 1.15f},
                          {"Controls/DrivePanel/Gas", 1.0f},
                          {"Controls/DrivePanel/StartTruck", 1.1f},
                          {"Controls/CraneOnOff", 1.15f}};
    show(Driving);
    // Measured before the size is changed; both the large and the small rectangles are compared
    // with these.
    std::vector<UiPixelRect> normal;
    for (const Case& c : cases) normal.push_back(rectOf(c.path));
    chooseSize(TouchComfort::ControlSize::Large);
    for (std::size_t i = 0; i < normal.size(); ++i) {
        const UiPixelRect large = rectOf(cases[i].path);
        const float k = cases[i].large;
        // The width is the old one times the limit: 100 pixels would become 115 at 1.15 and 110 at
        // 1.1.
        EXPECT_NEAR(large.width(), normal[i].width() * k, 0.01f) << cases[i].path;
        // Its distances from its screen corner grow alike.
        const bool left = normal[i].centreX() < 640, top = normal[i].centreY() < 360;
        // 640 and 360 are the middle of the 1280 x 720 screen and decide which corner a control
        // belongs to. Margins scale with the control: one 20 pixels from the right edge at 1.15
        // must end up 23 from it, which keeps the gaps between neighbours in proportion.
        EXPECT_NEAR(left ? large.left : 1280 - large.right, (left ? normal[i].left : 1280 - normal[i].right) * k, 0.01f)
            << cases[i].path;
        EXPECT_NEAR(top ? large.top : 720 - large.bottom, (top ? normal[i].top : 720 - normal[i].bottom) * k, 0.01f)
            << cases[i].path;
    }
    // At 96 dpi these controls are well above a fingertip, so they take the full reduction to
    // 0.85; the denser screen below is where the lower limit comes in.
    chooseSize(TouchComfort::ControlSize::Small);
    for (std::size_t i = 0; i < normal.size(); ++i)
        EXPECT_NEAR(rectOf(cases[i].path).height(), normal[i].height() * 0.85f, 0.01f) << cases[i].path;
    // On a phone whose buttons are a fingertip already, small leaves them so.
    ui_.setScreen(1280, 720, 720 / 2.7f);
    const float fingertip = minimumTouchPixels(720 / 2.7f);
    EXPECT_NEAR(rectOf("Controls/DrivePanel/Horn").height(), fingertip, 0.05f);
    // Together with the line above this allows rounding upwards only: up to 0.05 pixels over the
    // fingertip, but never under it.
    EXPECT_GE(rectOf("Controls/DrivePanel/Horn").height(), fingertip);
    EXPECT_LT(rectOf("Controls/DrivePanel/Steering").height(), 250.0f) << "larger controls still shrink to it";
}

// Checks the screen now shown against one shape. The caller has to have set the same shape and
// safe area on the UI and the platform, since the limits here are worked out from the arguments
// and the rectangles from the layout.
void PlaySceneOverlay::expectUsable(const ScreenShape& shape, const SafeArea& safe) {
    // The part of the screen left by the safe area. Notched at 1280 x 720 it runs from 64 to
    // 1241.6 across and from 0 to 698.4 down.
    const UiPixelRect screen{safe.left, safe.top, static_cast<float>(shape.width) - safe.right,
                             static_cast<float>(shape.height) - safe.bottom};
    // Turned into pixels by way of inches, 25.4 mm each: about 34 pixels at 96 dpi and about 142
    // at 400.
    const float nineMillimetres = 9.0f / 25.4f * shape.dpi;
    const auto all = controls();
    // Keeps the checks below from passing on an almost empty screen.
    ASSERT_GE(all.size(), 12u);
    // The instruments count as controls: nothing may cover them.
    std::vector<std::pair<std::string, UiPixelRect>> boxes;
    for (const auto& [target, rect] : all) boxes.emplace_back(target->sceneObject().path(), rect);
    // These take no finger, so controls() does not list them. rectOf() fails for what is not laid
    // out, so both have to be present while driving as well as in crane operation.
    for (const char* instrument : {"Controls/Speedometer", "Controls/CraneInfo"})
        boxes.emplace_back(instrument, rectOf(instrument));
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const auto& [name, rect] = boxes[i];
        EXPECT_TRUE(inside(rect, screen)) << name;
        // Starts after i because overlapping works both ways: each pair is compared once, and no
        // box with itself.
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(overlap(rect, boxes[j].second)) << name << " and " << boxes[j].first;
    }
    for (const auto& [target, rect] : all) {
        const std::string name = target->sceneObject().path();
        // The shorter side counts, so a long but thin control does not pass.
        EXPECT_GE(std::min(rect.width(), rect.height()), nineMillimetres) << name;
        // Nothing covers it: a finger on its middle reaches it.
        EXPECT_EQ(ui_.targetAt(rect.centreX(), rect.centreY()), target) << name;
    }
    // The pictures that light up now and then keep off every control.
    for (const char* picture :
         {"Controls/DrivePanel/TrailerHint", "Controls/Trailer2Picture", "Controls/CranePanel/HookIcon"}) {
        SceneObject* found = object(picture);
        ASSERT_NE(found, nullptr) << picture;
        // A picture in a hidden panel has no place to check: HookIcon is passed over while
        // driving, when CranePanel is inactive. An unlit picture in a shown panel is still
        // checked, since it may light up later.
        if (!found->activeInHierarchy()) continue;
        const UiPixelRect rect = rectOf(picture);
        EXPECT_TRUE(inside(rect, screen)) << picture;
        for (const auto& [name, box] : boxes) EXPECT_FALSE(overlap(rect, box)) << picture << " and " << name;
    }
    // The speedometer in the top-right corner, the crane's instruments at the top.
    const UiPixelRect dial = rectOf("Controls/Speedometer");
    // Limits relative to the usable edges: on a plain 1280 x 720 screen the dial starts right of
    // 896 and ends above 252, and the crane's panel ends above 180.
    EXPECT_GT(dial.left, screen.right * 0.7f);
    EXPECT_LT(dial.bottom, screen.bottom * 0.35f);
    EXPECT_LT(rectOf("Controls/CraneInfo").bottom, screen.bottom * 0.25f);
}

TEST_F(PlaySceneOverlay, ClicksGiveTheirKeysAndTheSwitchHidesTheOverlay) {
    // Driving comes last on purpose: the horn's rectangle is taken after the loop and exists only
    // while the drive panel is shown.
    for (Screen screen : {Boom, Outriggers, Driving}) {
        show(screen);
        frame();
        int clicked = 0;
        for (const auto& [target, rect] : controls()) {
            auto* button = dynamic_cast<TouchButton*>(target);
            if (!button) continue;
            // Down and up both arrive before the frame, as in a tap shorter than a frame, and the
            // key must still count as pressed in that frame.
            ui_.pointerDown(0, rect.centreX(), rect.centreY());
            ui_.pointerUp(0, rect.centreX(), rect.centreY());
            frame();
            ++clicked;
            EXPECT_TRUE(game_.world().input().pressed(button->key)) << button->sceneObject().path();
            // A paired control works only with both keys, so the enabling key has to arrive in the
            // same frame as the main one.
            if (button->enablingKey != KeyCode::None) {
                EXPECT_TRUE(game_.world().input().pressed(button->enablingKey));
            }
            // The crane switch swaps the panels: back to the screen under test.
            if (button->key == keys_->onOffCrane) show(screen);
        }
        // Buttons are counted as they are clicked, so a screen whose controls were not found
        // cannot pass unnoticed.
        EXPECT_GE(clicked, 9) << kScreenNames[screen];
    }
    // Taken while the horn is still shown; once the overlay is hidden it has no rectangle to aim
    // at.
    const UiPixelRect horn = rectOf("Controls/DrivePanel/Horn");
    ASSERT_NE(Cntrl_OnOff::_instance.get(), nullptr);
    // The level's own canvases (the countdown, the coins, PAUSE; the level's instructions) stay; hidden here so
    // that only the controls count.
    game_.world().findPath("LevelCanvas")->setActive(false);
    game_.world().findPath("Levels")->setActive(false);
    Cntrl_OnOff::_instance->Off_CF();
    EXPECT_FALSE(ui_.pointerDown(1, horn.centreX(), horn.centreY())) << "hidden: nothing there takes the finger";
    frame();
    // The refused touch must not reach the key by another way either, hence the frame before
    // looking.
    EXPECT_FALSE(game_.world().input().held(keys_->beepSound));
    EXPECT_TRUE(ui_.buildDrawList().quads.empty());
    Cntrl_OnOff::_instance->ON_CF();
    // Shows that the empty list came from the switch and that switching on undoes it.
    EXPECT_FALSE(ui_.buildDrawList().quads.empty());
}

TEST_F(PlaySceneOverlay, TheSpeedometerFollowsTheDrivenCarrier) {
    // Kept as a pointer and read again after each stretch of frames, so it follows the needle as
    // it turns.
    auto* needle = object("Controls/Speedometer/Needle")->getComponent<UiRect>();
    frame();
    EXPECT_NEAR(needle->rotation, UISpeedTractor::minSpeed, 0.5f) << "standing";
    const UiPixelRect gas = rectOf("Controls/DrivePanel/Gas");
    // The finger stays down through the 180 frames of 1/60 second that follow, so the carrier has
    // time to gather speed; the pointer is lifted only at the end.
    ui_.pointerDown(1, gas.centreX(), gas.centreY());
    for (int i = 0; i < 180; ++i) frame();
    EXPECT_EQ(game_.world().input().axis("Vertical"), 1.0f);
    // Rotation counts counter-clockwise, so a rising speed turns the needle clockwise and its
    // angle falls below minSpeed.
    EXPECT_LT(needle->rotation, UISpeedTractor::minSpeed - 10.0f) << "three seconds of gas move the needle round";
    // The needle must show the very value that the speedometer reads out, not just move in the
    // right direction.
    EXPECT_FLOAT_EQ(needle->rotation, UISpeedTractor::thisSpeed->readout());
    ui_.pointerUp(1, gas.centreX(), gas.centreY());
}

}  // namespace
}  // namespace outrigger::testing
