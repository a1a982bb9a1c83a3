/*
 * Builds a complete crane in code and lets a test drive it by keys and frames. The fixture's
 * constructor creates the bindings, hub, engine sound, panel, boom chain, hook, outriggers and
 * cables, and links them to one CraneController last. Tests hold keys in the world's input system,
 * run frames of one physics step and then read the parts through the fixture's pointers. The rig
 * starts switched off with the hook stowed, so a test of the boom or winch first has to switch the
 * crane on and release the hook.
 */
#pragma once
// A crane rig built in code on a world with every game class registered: the
// bindings, a slewing superstructure with a luffing boom of four telescopic
// sections, a kinematic boom head with the stowed hook under it, the eight
// outrigger parts, the five cables with their anchors, the luffing cylinder,
// the instrument panel, the power hub and the carrier's engine sound.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "controls/key_controller.hpp"
#include "crane/crane_controller.hpp"
#include "crane/hook_crane.hpp"
#include "crane/info_panel_crane.hpp"
#include "game/controls/control_test_world.hpp"
#include "shared/audio/audio_source.hpp"
#include "shared/physics/colliders.hpp"
#include "shared/physics/constant_force.hpp"
#include "shared/physics/joints.hpp"
#include "shared/physics/rigidbody.hpp"
#include "shared/render/line_renderer.hpp"
#include "shared/ui/ui_image.hpp"
#include "shared/ui/ui_rect.hpp"
#include "shared/ui/ui_text.hpp"
#include "vehicles/car_controller_crane.hpp"
#include "vehicles/on_off_truck_crane.hpp"

namespace outrigger::testing {

// The game's fixed step: a frame of this length runs exactly one physics step.
inline constexpr float kStepFrame = 0.02f;

// Every crane binding on a key of its own.
struct Bindings {
    // build() copies these into the KeyController, so tests and crane use the same keys and a key
    // changed here changes for both. The codes must stay distinct from one another and from the
    // outrigger pool in build(), or one key would start two actions.
    KeyCode slewLeft = KeyCode::Q, slewRight = KeyCode::E;
    KeyCode luffUp = KeyCode::R, luffDown = KeyCode::F;
    KeyCode telescopeOut = KeyCode::T, telescopeIn = KeyCode::G, telescopeEnable = KeyCode::Y;
    KeyCode winchOut = KeyCode::U, winchIn = KeyCode::J, winchEnable = KeyCode::I;
    KeyCode hookSwitch = KeyCode::H;
    KeyCode capture = KeyCode::C;
};

// Base of the crane tests. GoogleTest makes a new fixture for each test, so a test may change
// fields, break links or destroy parts without affecting the next one.
class CraneTest : public ::testing::Test {
public:
    // Given to both the crane and the panel, so that the dial keeps pace with the superstructure.
    static constexpr float kSlewSpeed = 10.0f;  // degrees per second
    static constexpr float kHookMass = 3000.0f;

    // No frame has run when the constructor ends. A test can still change starting values, such as
    // the boom's angle, before the controller takes them up.
    CraneTest() { build(); }

    // ---- frames and keys ----
    void frame(float seconds = kStepFrame) { world->runFrame(seconds); }
    void frames(int count, float seconds = kStepFrame) {
        for (int i = 0; i < count; ++i) frame(seconds);
    }
    // The key stays down over any number of frames until it is released, so several held keys act
    // together in one frame.
    void hold(KeyCode code) { world->inputSystem().keyDown(code); }
    void release(KeyCode code) { world->inputSystem().keyUp(code); }
    // Releases the crane's keys whether or not they are down, so a test need not keep track of
    // what it held.
    void releaseAll() {
        for (KeyCode code : allKeys()) release(code);
    }
    // Held for exactly one frame.
    void press(KeyCode code, float seconds = kStepFrame) {
        // The release comes after the frame, so a caller sees the world as that frame left it, and
        // the key is up only from the next frame on.
        hold(code);
        frame(seconds);
        release(code);
    }
    // A key added to Bindings must be added here as well, or releaseAll() would leave it down.
    std::vector<KeyCode> allKeys() const {
        std::vector<KeyCode> codes = {keys.slewLeft,     keys.slewRight,   keys.luffUp,          keys.luffDown,
                                      keys.telescopeOut, keys.telescopeIn, keys.telescopeEnable, keys.winchOut,
                                      keys.winchIn,      keys.winchEnable, keys.hookSwitch,      keys.capture};
        for (KeyCode code : outriggerKeys) codes.push_back(code);
        return codes;
    }

    // The crane switched on for operation, the hook released, one frame on.
    void switchOnAndRelease() {
        // The switch must be on before the press, since a release is ignored while the crane is
        // off. The hook key toggles, so call this only with the hook stowed; on a hanging hook it
        // would ask for a stow.
        crane->onOffCrane_Bool = true;
        press(keys.hookSwitch);
    }
    // Lengthens the hook's travel with the winch keys until it reaches metres (within one step).
    void winchOutTo(float metres) {
        // Needs the crane switched on and the hook released: otherwise the length never grows and
        // the loop does not end. One frame adds 0.04 at the rig's winch speed, which is the most
        // it can overshoot. If the length is already reached, no frame runs.
        hold(keys.winchEnable);
        hold(keys.winchOut);
        while (crane->limitHook < metres) frame();
        release(keys.winchOut);
        release(keys.winchEnable);
    }

    // ---- places ----
    Vec3 boomHeadPosition() const { return boomHead->transform().position(); }
    // How far the hook's anchor is from the joint's point on the boom head; 0 at the rest point.
    float jointReach() const {
        // The joint exists only while the hook is released, so call this only then.
        const auto* joint = hook->getComponent<ConfigurableJoint>();
        const Vec3 own = hook->transform().transformPoint(joint->anchor);
        const Vec3 other = boomHead->transform().transformPoint(joint->connectedAnchor);
        return distance(own, other);
    }

    // Owns the world and what is in it. The plain pointers below refer to its objects and own
    // nothing.
    testing::ControlTestWorld game;
    World* world = &game.world;
    Bindings keys;
    // Row r starts at 3r: rows 0 to 3 are the racks and 4 to 7 the supports, both in the order FL,
    // FR, BL, BR. The front-left support's enabling key, for example, is entry 12.
    std::array<KeyCode, 24> outriggerKeys{};  // per row: enabling, first, second

    KeyController* bindings = nullptr;
    CraneController* crane = nullptr;
    InfoPanelCrane* panel = nullptr;
    ONOFFTruckCrane* hub = nullptr;
    AudioSource* engineSound = nullptr;
    SceneObject* superstructure = nullptr;
    SceneObject* boom = nullptr;
    std::array<SceneObject*, 4> sections{};
    SceneObject* boomHead = nullptr;
    Rigidbody* boomHeadBody = nullptr;
    SceneObject* hookPoint = nullptr;
    SceneObject* hook = nullptr;
    Rigidbody* hookBody = nullptr;
    HookCrane* hookScript = nullptr;
    SceneObject* dopCable = nullptr;
    std::array<SceneObject*, 4> racks{};     // FL, FR, BL, BR
    std::array<SceneObject*, 4> supports{};  // FL, FR, BL, BR
    std::array<LineRenderer*, 5> cables{};   // boom cable, hook cables A to D
    // Two for each cable, at 2i and 2i + 1, with the boom cable's pair first.
    std::array<SceneObject*, 10> cableEnds{};
    SceneObject* cylinderBarrel = nullptr;
    SceneObject* cylinderRod = nullptr;
    std::array<UiImage*, 6> panelImages{};  // in the panel's field order
    std::array<UiText*, 4> panelTexts{};    // rotation, telescope, luffing, state letter

private:
    // The position is relative to the parent, or to the world when the parent is null.
    SceneObject& object(const std::string& name, SceneObject* parent, Vec3 local = {}) {
        SceneObject& made = world->createObject(name, parent);
        made.transform().setLocalPosition(local);
        return made;
    }

    // Parts come before whatever points at them: the bindings, hub, sound, panel and crane parts
    // are made first, and the controller that takes their addresses comes last.
    void build() {
        bindings = &world->createObject("Bindings").addComponent<KeyController>();
        bindings->rotationCraneLeft = keys.slewLeft;
        bindings->rotationCraneRight = keys.slewRight;
        bindings->arrowUp = keys.luffUp;
        bindings->arrowDown = keys.luffDown;
        bindings->arrowForward_A = keys.telescopeOut;
        bindings->arrowBack_B = keys.telescopeIn;
        bindings->arrow_AB = keys.telescopeEnable;
        bindings->hookUp_A = keys.winchOut;
        bindings->hookDown_B = keys.winchIn;
        bindings->hook_AB = keys.winchEnable;
        bindings->onOffHook = keys.hookSwitch;
        bindings->cargoCapture = keys.capture;
        // Same layout as outriggerKeys: enabling, first, second. The names are easily mixed up:
        // the supports... bindings in the first four rows move the racks, and the supportsLift...
        // bindings in the last four move the supports.
        KeyCode KeyController::*const outriggerBindings[24] = {
            &KeyController::supportsFL_AB,     &KeyController::supportsFL_A,     &KeyController::supportsFL_B,
            &KeyController::supportsFR_AB,     &KeyController::supportsFR_A,     &KeyController::supportsFR_B,
            &KeyController::supportsBL_AB,     &KeyController::supportsBL_A,     &KeyController::supportsBL_B,
            &KeyController::supportsBR_AB,     &KeyController::supportsBR_A,     &KeyController::supportsBR_B,
            &KeyController::supportsLiftFL_AB, &KeyController::supportsLiftFL_A, &KeyController::supportsLiftFL_B,
            &KeyController::supportsLiftFR_AB, &KeyController::supportsLiftFR_A, &KeyController::supportsLiftFR_B,
            &KeyController::supportsLiftBL_AB, &KeyController::supportsLiftBL_A, &KeyController::supportsLiftBL_B,
            &KeyController::supportsLiftBR_AB, &KeyController::supportsLiftBR_A, &KeyController::supportsLiftBR_B};
        // None of these 24 codes appears in Bindings, so an outrigger key never starts another
        // motion.
        const KeyCode pool[24] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3, KeyCode::Alpha4, KeyCode::Alpha5,
                                  KeyCode::Alpha6, KeyCode::Alpha7, KeyCode::Alpha8, KeyCode::Alpha9, KeyCode::Alpha0,
                                  KeyCode::Z,      KeyCode::X,      KeyCode::V,      KeyCode::B,      KeyCode::N,
                                  KeyCode::M,      KeyCode::K,      KeyCode::L,      KeyCode::O,      KeyCode::P,
                                  KeyCode::A,      KeyCode::S,      KeyCode::D,      KeyCode::W};
        for (std::size_t i = 0; i < 24; ++i) {
            outriggerKeys[i] = pool[i];
            // One index fills both the test's table and the controller's binding, so the two
            // cannot drift apart.
            bindings->*outriggerBindings[i] = pool[i];
        }

        hub = &world->createObject("Hub").addComponent<ONOFFTruckCrane>();

        SceneObject& drive = world->createObject("CarrierDrive");
        engineSound = &drive.addComponent<AudioSource>();
        engineSound->setPlayOnAwake(false);
        CarControllerCrane& carrier = drive.addComponent<CarControllerCrane>();
        // The crane reaches the engine sound through this component, so the link has to be set
        // even though the component itself is disabled.
        carrier.audioSourceCar = engineSound;
        carrier.setEnabled(false);  // only its engine sound takes part here

        buildPanel();

        SceneObject& root = world->createObject("Carrier");
        // High enough to leave the hook room to hang: with the boom at 30 degrees the head is at
        // 14 + 0.5 + 10 * 0.5 = 19.5.
        superstructure = &object("Superstructure", &root, {0, 14, 0});
        boom = &object("Boom", superstructure, {0, 0.5f, 0});
        boom->transform().setLocalEulerAngles({330, 0, 0});  // 30 degrees up
        SceneObject* parent = boom;
        // Each section is the child of the one before, so moving one carries along those beyond
        // it. With the four at 2 and the head 2 further, the head starts 10 from the boom's pivot.
        for (std::size_t n = 0; n < 4; ++n) {
            sections[n] = &object("Section" + std::to_string(n), parent, {0, 0, 2.0f});
            parent = sections[n];
        }
        boomHead = &object("Head", sections[3], {0, 0, 2.0f});
        boomHead->addComponent<SphereCollider>().radius = 0.3f;
        boomHeadBody = &boomHead->addComponent<Rigidbody>();
        // Kinematic, so the head follows its parents alone and the weight of the hook on the joint
        // cannot pull it down.
        boomHeadBody->isKinematic = true;
        hookPoint = &object("HookPoint", boomHead, {0, -1.0f, 0});
        dopCable = &object("DopCable", boomHead);

        // Same parent and offset as the hook point, so the rig starts with the hook exactly where
        // a stow would put it.
        hook = &object("Hook", boomHead, {0, -1.0f, 0});
        hook->setTag("Hook");
        hook->addComponent<BoxCollider>().size = {0.5f, 0.8f, 0.5f};
        hookBody = &hook->addComponent<Rigidbody>();
        hookBody->mass = kHookMass;
        // Matches the crane's initial state, in which the hook counts as stowed. A free body here
        // would start falling before any release.
        hookBody->isKinematic = true;
        hookScript = &hook->addComponent<HookCrane>();

        const char* racksNames[4] = {"RackFL", "RackFR", "RackBL", "RackBR"};
        const char* supportNames[4] = {"SupportFL", "SupportFR", "SupportBL", "SupportBR"};
        for (std::size_t i = 0; i < 4; ++i) {
            // The x offset keeps the four apart and comes back in the targets below. A rack starts
            // at its upper target and a support at its back target.
            racks[i] = &object(racksNames[i], &root, {static_cast<float>(i), 1.0f, 0});
            supports[i] = &object(supportNames[i], &root, {static_cast<float>(i), 0.5f, 0});
        }

        const char* cableNames[5] = {"CableArrow1", "CableHook1", "CableHook2", "CableHook3", "CableHook4"};
        for (std::size_t i = 0; i < 5; ++i) {
            cables[i] = &object(cableNames[i], nullptr).addComponent<LineRenderer>();
            // A width the crane does not use itself, so a test can see which cables it changes.
            cables[i]->widthMultiplier = 0.5f;
        }
        cableEnds[0] = &object("Cable1A", superstructure, {0, 1.0f, -1.0f});
        cableEnds[1] = &object("Cable2A", boom, {0, 0.3f, 1.5f});
        const Vec3 sheaves[4] = {{-0.2f, 0, -0.1f}, {0.2f, 0, -0.1f}, {-0.2f, 0, 0.1f}, {0.2f, 0, 0.1f}};
        for (std::size_t i = 0; i < 4; ++i) {
            cableEnds[2 + 2 * i] = &object("Sheave" + std::to_string(i), boomHead, sheaves[i]);
            // Directly below the matching sheave in x and z, so the four hook cables run parallel
            // while the hook hangs straight.
            cableEnds[3 + 2 * i] = &object("Block" + std::to_string(i), hook, sheaves[i] + Vec3{0, 0.3f, 0});
        }

        // The barrel rides on the superstructure and the rod on the boom, so luffing changes the
        // direction between them and gives the crane something to correct.
        cylinderBarrel = &object("Barrel", superstructure, {0, 0.2f, 1.0f});
        cylinderRod = &object("Rod", boom, {0, -0.3f, 2.0f});

        crane = &world->createObject("Crane").addComponent<CraneController>();
        crane->keyControllerScript = bindings;
        crane->oNOFFTruckCraneScripr = hub;
        crane->InfoPanelCraneScript = panel;
        crane->carControllerCraneScript = &carrier;
        crane->rotationCrane = &superstructure->transform();
        crane->speedRotationCrane = kSlewSpeed;
        crane->arrow0 = &boom->transform();
        // Local Euler x in degrees. The range does not cross 360, so it can be compared as plain
        // numbers, and the starting 330 leaves 30 below and 25 above.
        crane->minValueArrow0 = 300.0f;
        crane->maxValueArrow0 = 355.0f;
        crane->speedArrow0 = 5.0f;
        crane->pisA = &cylinderBarrel->transform();
        crane->pisB = &cylinderRod->transform();
        // The order matters: entry n moves between backArrow_n and forArrow_n.
        for (SceneObject* section : sections) crane->arrowFor.push_back(&section->transform());
        // The strokes are 2, 1, 0.5 and 0, so at 0.5 a second the sections arrive after 4, 2, 1
        // and 0 seconds, and a test can catch some landed while another is still moving.
        crane->forArrow_0 = {0, 0, 4.0f};
        crane->backArrow_0 = {0, 0, 2.0f};
        crane->forArrow_1 = {0, 0, 3.0f};
        crane->backArrow_1 = {0, 0, 2.0f};
        crane->forArrow_2 = {0, 0, 2.5f};
        crane->backArrow_2 = {0, 0, 2.0f};
        crane->forArrow_3 = {0, 0, 2.0f};  // the last section's two ends are one: it never moves
        crane->backArrow_3 = {0, 0, 2.0f};
        crane->speedArrowFor = 0.5f;
        crane->arrowToHook = boomHeadBody;
        crane->dopCable = dopCable;
        crane->hook = hook;
        crane->onHookPoint = &hookPoint->transform();
        crane->limitHook = 0.0f;
        crane->speedHoock = 2.0f;
        crane->hookCraneScript = hookScript;
        // The link goes both ways: the controller has the hook's script, and the script has the
        // controller.
        hookScript->craneControllerScript = crane;

        // The member pointer tables down to the loop share the order FL, FR, BL, BR. A swapped
        // entry would pair a part with another part's targets.
        Ref<Transform> CraneController::*const rackFields[4] = {&CraneController::rackFL, &CraneController::rackFR,
                                                                &CraneController::rackBL, &CraneController::rackBR};
        Ref<Transform> CraneController::*const supportFields[4] = {
            &CraneController::supportFL, &CraneController::supportFR, &CraneController::supportBL,
            &CraneController::supportBR};
        Vec3 CraneController::*const rackUp[4] = {&CraneController::uPRackFL, &CraneController::uPRackFR,
                                                  &CraneController::uPRackBL, &CraneController::uPRackBR};
        Vec3 CraneController::*const rackDown[4] = {&CraneController::downRackFL, &CraneController::downRackFR,
                                                    &CraneController::downRackBL, &CraneController::downRackBR};
        Vec3 CraneController::*const supportFor[4] = {&CraneController::forSupportFL, &CraneController::forSupportFR,
                                                      &CraneController::forSupportBL, &CraneController::forSupportBR};
        Vec3 CraneController::*const supportBack[4] = {&CraneController::backSupportFL, &CraneController::backSupportFR,
                                                       &CraneController::backSupportBL,
                                                       &CraneController::backSupportBR};
        for (std::size_t i = 0; i < 4; ++i) {
            const float x = static_cast<float>(i);
            crane->*rackFields[i] = &racks[i]->transform();
            // The same place the rack was created at, so pressing up first leaves it there. The
            // way down is 1 unit, or 2 seconds at the speed set below.
            crane->*rackUp[i] = {x, 1.0f, 0};
            crane->*rackDown[i] = {x, 0.0f, 0};
            crane->*supportFields[i] = &supports[i]->transform();
            crane->*supportFor[i] = {x, 0.5f, 1.0f};
            crane->*supportBack[i] = {x, 0.5f, 0};
        }
        crane->speedRack = 0.5f;
        crane->speedSupport = 1.0f;

        crane->cableArrow1 = cables[0];
        crane->cableHook1 = cables[1];
        crane->cableHook2 = cables[2];
        crane->cableHook3 = cables[3];
        crane->cableHook4 = cables[4];
        Ref<Transform> CraneController::*const ends[10] = {
            &CraneController::pointCable_1A, &CraneController::pointCable_2A, &CraneController::pointHook1A,
            &CraneController::pointHook2A,   &CraneController::pointHook1B,   &CraneController::pointHook2B,
            &CraneController::pointHook1C,   &CraneController::pointHook2C,   &CraneController::pointHook1D,
            &CraneController::pointHook2D};
        // The table follows the order of cableEnds, so each anchor lands in the field of its own
        // cable.
        for (std::size_t i = 0; i < 10; ++i) crane->*ends[i] = &cableEnds[i]->transform();
    }

    // Must run before the crane is set up, which takes the panel pointer.
    void buildPanel() {
        SceneObject& root = world->createObject("Panel");
        const char* imageNames[6] = {"Background", "Dial", "TelescopeMarker", "LuffingMarker", "Icon", "IconBase"};
        for (std::size_t i = 0; i < 6; ++i) {
            SceneObject& made = object(imageNames[i], &root);
            made.addComponent<UiRect>();
            panelImages[i] = &made.addComponent<UiImage>();
        }
        const char* textNames[4] = {"RotationText", "TelescopeText", "LuffingText", "StateText"};
        for (std::size_t i = 0; i < 4; ++i) {
            SceneObject& made = object(textNames[i], &root);
            made.addComponent<UiRect>();
            panelTexts[i] = &made.addComponent<UiText>();
            // The luffing number starts at zero, so a released hook can be stowed straight away
            // unless a test has moved the reading.
            panelTexts[i]->text = i < 3 ? "0" : "P";
        }
        panel = &root.addComponent<InfoPanelCrane>();
        panel->panelCraneIm = panelImages[0];
        panel->panelCraneRot = panelImages[1];
        panel->panelArrowPos1 = panelImages[2];
        panel->panelArrowPos2 = panelImages[3];
        panel->panelCraneImage = panelImages[4];
        panel->panelCraneBot = panelImages[5];
        panel->textRotation = panelTexts[0];
        panel->textPosition1 = panelTexts[1];
        panel->textPosition2 = panelTexts[2];
        panel->textStartCrane = panelTexts[3];
        // The panel computes its dial from its own speed, so the reading agrees with the crane
        // only while the two speeds are equal.
        panel->speesRotation = kSlewSpeed;
        panel->arrowPos1 = 208.3227f;
        panel->speesArrowPos1 = 10.0f;
        panel->arrowPos2 = 23.9f;
        panel->speesArrowPos2 = 5.0f;
    }
};

}  // namespace outrigger::testing
