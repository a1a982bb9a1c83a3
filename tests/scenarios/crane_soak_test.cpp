// Ten minutes of random crane work on the play scene from a fixed seed: the
// carrier driven and stopped, crane operation switched on and off, the
// outriggers in and out, the hook released, swung about on every motion (both
// keys of a pair too), loaded and unloaded, and now and then brought home and
// stowed. Nothing turns into NaN or runs away, the physics guard never has to
// step in, no cargo passes through the ground or into the carrier, and the
// hook's joint holds its limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_host.hpp"
#include "controls/key_controller.hpp"
#include "crane/crane_controller.hpp"
#include "crane/info_panel_crane.hpp"
#include "crane/props.hpp"
#include "shared/input/key_code.hpp"
#include "shared/physics/colliders.hpp"
#include "shared/physics/joints.hpp"
#include "shared/physics/rigidbody.hpp"
#include "support/free_play.hpp"
#include "vehicles/on_off_truck_crane.hpp"

namespace outrigger::testing {
namespace {

constexpr float kFrame = 0.02f;  // one fixed step a frame
constexpr int kMinutes = 10;
constexpr int kFrames = kMinutes * 60 * 50;
constexpr float kPlayRadius = 60.0f;  // beyond it the driver steers back
constexpr float kGroundHalfSize = 200.0f;
constexpr float kReachNear = 8.0f, kReachFar = 15.0f;  // from the slewing axis, with the boom 30 degrees up
constexpr Vec3 kCargoYard{16.0f, 0.0f, 4.0f};          // where the cargo stands; the driver keeps near it

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::string text(Vec3 v) {
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

// A box collider's eight corners in the world.
std::vector<Vec3> cornersOf(const BoxCollider& box) {
    std::vector<Vec3> corners;
    const Transform& transform = box.sceneObject().transform();
    for (int i = 0; i < 8; ++i) {
        const Vec3 half = box.size * 0.5f;
        const Vec3 local{box.center.x + ((i & 1) ? half.x : -half.x), box.center.y + ((i & 2) ? half.y : -half.y),
                         box.center.z + ((i & 4) ? half.z : -half.z)};
        corners.push_back(transform.transformPoint(local));
    }
    return corners;
}

bool inside(const BoxCollider& box, Vec3 world) {
    const Vec3 local = box.sceneObject().transform().inverseTransformPoint(world) - box.center;
    const Vec3 half = box.size * 0.5f;
    return std::fabs(local.x) < half.x && std::fabs(local.y) < half.y && std::fabs(local.z) < half.z;
}

// The solid boxes of an object and its children.
void collectBoxes(SceneObject& object, std::vector<const BoxCollider*>& boxes) {
    for (const auto& component : object.components())
        if (const auto* box = dynamic_cast<const BoxCollider*>(component.get()); box && !box->isTrigger)
            boxes.push_back(box);
    for (SceneObject* child : object.children()) collectBoxes(*child, boxes);
}

float distanceToSegment(Vec3 point, Vec3 from, Vec3 to) {
    const Vec3 along = to - from;
    const float span = dot(along, along);
    const float t = span > 0.0f ? std::clamp(dot(point - from, along) / span, 0.0f, 1.0f) : 0.0f;
    return length(point - (from + along * t));
}

struct Cargo {
    SceneObject* object = nullptr;
    Props* props = nullptr;
    SceneObject* zone = nullptr;  // the trigger volume the hook takes it from (over its top while it stands)
    std::vector<const BoxCollider*> boxes;
};

// The keys held this frame; a press is held for one frame and let go the next.
class Keyboard {
public:
    explicit Keyboard(InputSystem& input) : input_(input) {}
    void hold(KeyCode key) { wanted_.insert(key); }
    void press(KeyCode key) { wanted_.insert(key); }
    void apply() {
        for (KeyCode key : held_)
            if (!wanted_.count(key)) input_.keyUp(key);
        for (KeyCode key : wanted_)
            if (!held_.count(key)) input_.keyDown(key);
        held_ = wanted_;
        wanted_.clear();
    }

private:
    InputSystem& input_;
    std::set<KeyCode> held_, wanted_;
};

enum class Stretch { Drive, Stop, Work, Home, Fetch };

struct Statistics {
    long loadedFrames = 0, unloadedHangingFrames = 0, operatingFrames = 0, drivingFrames = 0;
    int captures = 0, drops = 0, releases = 0, stows = 0, switchesOn = 0, switchesOff = 0, homeRuns = 0, fetches = 0;
    float fastest = 0.0f, cargoLowest = 1e9f, worstStretch = -1e9f;
};

class CraneSoak : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(game_.load("MyGame").error(), "");
        World& world = game_.world();
        makeFreePlay(world);
        carrier_ = world.findPath("Crane");
        SceneObject* truck = world.findPath("Truck");
        ASSERT_TRUE(carrier_ && truck);
        crane_ = carrier_->getComponent<CraneController>();
        keys_ = world.findPath("KeyController")->getComponent<KeyController>();
        panel_ = crane_->InfoPanelCraneScript.get();
        hub_ = world.findPath("PowerHub")->getComponent<ONOFFTruckCrane>();
        ASSERT_TRUE(crane_ && keys_ && panel_ && hub_);
        // The level starts with the carrier's engine: the hub starts it in the first frame.
        world.runFrame(kFrame);
        ASSERT_TRUE(hub_->craneRunning() && !hub_->truckRunning());
        for (const char* name : {"CargoCrate", "CargoPipes", "CargoContainer"}) {
            Cargo cargo;
            cargo.object = world.findPath(name);
            ASSERT_TRUE(cargo.object) << name;
            cargo.props = cargo.object->getComponent<Props>();
            cargo.zone = cargo.object->findChild("HookZone");
            collectBoxes(*cargo.object, cargo.boxes);
            ASSERT_TRUE(cargo.props && cargo.zone && !cargo.boxes.empty()) << name;
            cargos_.push_back(cargo);
        }
        for (const char* part : {"Chassis", "Cab", "Deck", "Turret/Housing"}) {
            SceneObject* object = carrier_->findChild(part);
            ASSERT_TRUE(object) << part;
            carrierBoxes_.push_back(object->getComponent<BoxCollider>());
            ASSERT_TRUE(carrierBoxes_.back()) << part;
        }
    }

    bool loaded() const {
        return std::any_of(cargos_.begin(), cargos_.end(), [](const Cargo& c) { return c.props->slingsDrawn(); });
    }
    // The nearest cargo the boom can reach over from where the carrier stands, or null.
    const Cargo* cargoInReach() const {
        const Vec3 axis = crane_->rotationCrane->position();
        const Cargo* nearest = nullptr;
        float best = 1e9f;
        for (const Cargo& cargo : cargos_) {
            const Vec3 at = cargo.object->transform().position();
            const float distance = std::hypot(at.x - axis.x, at.z - axis.z);
            if (distance > kReachNear && distance < kReachFar && distance < best) best = distance, nearest = &cargo;
        }
        return nearest;
    }
    // A load on the slings that stands on (or hangs just over) the ground.
    bool loadOnTheGround() const {
        return std::any_of(cargos_.begin(), cargos_.end(), [](const Cargo& c) {
            if (!c.props->slingsDrawn()) return false;
            float lowest = 1e9f;
            for (const BoxCollider* box : c.boxes)
                for (Vec3 corner : cornersOf(*box)) lowest = std::min(lowest, corner.y);
            return lowest < 0.15f;
        });
    }
    bool touching() const {
        return std::any_of(cargos_.begin(), cargos_.end(), [](const Cargo& c) { return c.props->hookTouching(); });
    }

    HeadlessGame game_;
    SceneObject* carrier_ = nullptr;
    CraneController* crane_ = nullptr;
    const KeyController* keys_ = nullptr;
    const InfoPanelCrane* panel_ = nullptr;
    const ONOFFTruckCrane* hub_ = nullptr;
    std::vector<Cargo> cargos_;
    std::vector<const BoxCollider*> carrierBoxes_;
};

TEST_F(CraneSoak, TenMinutesOfRandomCraneWorkStaySane) {
    World& world = game_.world();
    Keyboard keyboard(world.inputSystem());
    // SOAK_SEED=N runs another seed, to explore (the counts checked at the end hold for the fixed one; the run
    // is chaotic, so a change to the scene's colliders can call for another seed that gets to load the cargo).
    std::mt19937 random{std::getenv("SOAK_SEED") ? static_cast<unsigned>(std::atoi(std::getenv("SOAK_SEED")))
                                                 : 8u};
    auto chance = [&](double p) { return std::bernoulli_distribution(p)(random); };
    auto seconds = [&](float low, float high) {
        return static_cast<int>(std::uniform_real_distribution<float>(low, high)(random) / kFrame);
    };
    // A pair's keys: the first, the second or both at once.
    auto pairKeys = [&](KeyCode first, KeyCode second, std::vector<KeyCode>& into) {
        const int pick = std::uniform_int_distribution<int>(0, 4)(random);
        if (pick <= 1 || pick == 4) into.push_back(first);
        if (pick >= 2) into.push_back(second);
    };
    const KeyCode outriggerKeys[] = {
        keys_->supportsFL_A,     keys_->supportsFL_B,     keys_->supportsFR_A,     keys_->supportsFR_B,
        keys_->supportsBL_A,     keys_->supportsBL_B,     keys_->supportsBR_A,     keys_->supportsBR_B,
        keys_->supportsLiftFL_A, keys_->supportsLiftFL_B, keys_->supportsLiftFR_A, keys_->supportsLiftFR_B,
        keys_->supportsLiftBL_A, keys_->supportsLiftBL_B, keys_->supportsLiftBR_A, keys_->supportsLiftBR_B};

    Rigidbody* carrierBody = carrier_->getComponent<Rigidbody>();
    SceneObject& hook = *crane_->hook;
    Rigidbody* head = crane_->arrowToHook.get();
    Statistics stats;
    Stretch stretch = Stretch::Stop;
    int framesLeft = seconds(1, 2), framesHooked = 0;
    float throttle = 0, steer = 0;
    std::vector<KeyCode> working;   // the keys held through a working stretch
    const Cargo* target = nullptr;  // the cargo a fetch goes for
    bool descending = false;        // the fetch's hook is over its cargo and on its way down
    Vec3 restOnHead{};              // the joint's rest point, in the boom head's frame
    Vec3 lastMove{};                // how far the rest point moved in the last frame
    int sunkFrames[3] = {};         // frames in a row each cargo has been more than 5 cm into the ground
    float fallSpeed[3] = {};        // each cargo's fastest falling corner after the frame before
    bool wasHanging = false, wasLoaded = false, wasOperating = false, dropWhenDone = false;

    for (int frame = 0; frame < kFrames; ++frame) {
        const bool operating = !hub_->craneOperationOff();
        const bool hanging = !crane_->onHook_Bool;
        if (framesLeft-- <= 0) {
            working.clear();
            if (!operating) {
                if (chance(0.5)) {
                    stretch = Stretch::Drive;
                    throttle = std::uniform_real_distribution<float>(-1, 1)(random);
                    steer = std::uniform_real_distribution<float>(-1, 1)(random);
                    framesLeft = seconds(2, 10);
                } else if (chance(0.8)) {
                    stretch = Stretch::Stop;
                    framesLeft = seconds(1, 4);
                } else {
                    keyboard.press(keys_->onOffCrane);  // on the move, now and then
                    stretch = Stretch::Stop;
                    framesLeft = seconds(0.5f, 2);
                }
            } else if (!hanging && chance(0.25)) {
                keyboard.press(chance(0.5) ? keys_->onOffCrane : keys_->onOffHook);
                stretch = Stretch::Work;
                framesLeft = seconds(0.2f, 1);
            } else if (hanging && !loaded() && cargoInReach() && chance(0.4)) {
                stretch = Stretch::Fetch;
                target = cargoInReach();
                descending = false;
                ++stats.fetches;
                framesLeft = seconds(60, 70);
            } else if (hanging && chance(0.2)) {
                stretch = Stretch::Home;
                ++stats.homeRuns;
                dropWhenDone = chance(0.7);
                framesLeft = seconds(150, 160);
            } else {
                stretch = Stretch::Work;
                if (chance(0.6)) pairKeys(keys_->rotationCraneLeft, keys_->rotationCraneRight, working);
                if (chance(0.5)) pairKeys(keys_->arrowUp, keys_->arrowDown, working);
                if (chance(0.5)) pairKeys(keys_->arrowForward_A, keys_->arrowBack_B, working);
                // The winch kept from running far out.
                if (chance(0.6)) pairKeys(keys_->hookUp_A, keys_->hookDown_B, working);
                if (crane_->limitHook > 12.0f) working.push_back(keys_->hookDown_B);
                for (KeyCode key : outriggerKeys)
                    if (chance(0.06)) working.push_back(key);
                if (chance(0.8)) working.push_back(keys_->arrow_AB);  // the enabling key (shared by the groups)
                if (chance(0.05)) working.push_back(keys_->onOffHook);
                framesLeft = seconds(0.3f, 6);
            }
        }

        float axisThrottle = 0, axisSteer = 0;
        bool brake = false;
        switch (stretch) {
            case Stretch::Drive: {
                axisThrottle = throttle;
                axisSteer = steer;
                const Vec3 at = carrierBody->transform().position();
                if (length(Vec3{at.x - kCargoYard.x, 0, at.z - kCargoYard.z}) > kPlayRadius) {
                    const Vec3 home = normalized(Vec3{kCargoYard.x - at.x, 0, kCargoYard.z - at.z});
                    axisSteer = cross(carrierBody->transform().forward(), home).y > 0 ? 1.0f : -1.0f;
                    axisThrottle = std::fabs(throttle) < 0.3f ? 0.6f : std::fabs(throttle);
                }
                break;
            }
            case Stretch::Stop: brake = true; break;
            case Stretch::Work:
                // As at home: the boom is not lowered onto a load that stands on the ground.
                for (KeyCode key : working)
                    if (key != keys_->arrowUp || !loadOnTheGround()) keyboard.hold(key);
                break;
            case Stretch::Fetch: {
                // The boom up a third of its range, slewed and reached out over the cargo, the hook down into
                // its hook zone.
                const Vec3 axis = crane_->rotationCrane->position();
                const Vec3 headAt = head->transform().transformPoint(restOnHead);  // the hook hangs under it
                // Over its hook zone: a cargo knocked over has it beside it.
                const Vec3 cargoAt = target->zone->transform().position();
                const Vec3 toHead = Vec3{headAt.x - axis.x, 0, headAt.z - axis.z};
                const Vec3 toCargo = Vec3{cargoAt.x - axis.x, 0, cargoAt.z - axis.z};
                const float across = cross(normalized(toHead), toCargo).y;  // the cargo's side of the boom
                const float reachShort = length(toCargo) - length(toHead);
                bool over = true;
                // Up clear of everything first: a hook dragged over the ground would not hang under the head.
                const bool clear = hook.transform().position().y > cargoAt.y + 2.5f;
                if (!clear && crane_->shorteningAllowed() && panel_->meterArrowPos2 >= 500)
                    keyboard.hold(keys_->hookDown_B);
                if (panel_->meterArrowPos2 < 500) keyboard.hold(keys_->arrowDown), over = false;
                if (std::fabs(across) > 0.15f || dot(toHead, toCargo) < 0.0f) {
                    // Left turns the superstructure clockwise seen from above.
                    keyboard.hold(across > 0.0f || dot(toHead, toCargo) < 0.0f ? keys_->rotationCraneLeft
                                                                               : keys_->rotationCraneRight);
                    over = false;
                }
                keyboard.hold(keys_->arrow_AB);
                if (reachShort > 0.15f && panel_->meterArrowPos1 < InfoPanelCrane::kTelescopeCounterMax)
                    keyboard.hold(keys_->arrowBack_B), over = false;
                if (reachShort < -0.15f && panel_->meterArrowPos1 > 0)
                    keyboard.hold(keys_->arrowForward_A), over = false;
                // Down into the zone, as an operator would, not onto the cargo.
                if (over && !touching() && (clear || descending) && hook.transform().position().y > cargoAt.y + 0.5f)
                    keyboard.hold(keys_->hookUp_A), descending = true;
                if (touching()) {
                    keyboard.press(keys_->cargoCapture);
                    stretch = Stretch::Work;
                    framesLeft = seconds(0.5f, 2);
                }
                break;
            }
            case Stretch::Home: {
                // Each readout back to 0 and the hook up, then the cargo let go and the hook stowed.
                // (The numbers read one frame behind their counters.)
                if (panel_->textRotation->text != "0" || std::fabs(panel_->rotZ) > 0.3f)
                    keyboard.hold(panel_->rotZ > 0.0f ? keys_->rotationCraneLeft : keys_->rotationCraneRight);
                // Not down onto a load that stands on the ground: the boom and the hook are driven, not pushed
                // back, and the kinematic head would press the load into the ground with no limit of force.
                // The load is lifted clear (or let go) first.
                if ((panel_->textPosition2->text != "0" || panel_->meterArrowPos2 > 0) && !loadOnTheGround())
                    keyboard.hold(keys_->arrowUp);
                keyboard.hold(keys_->arrow_AB);
                if (panel_->textPosition1->text != "0" || panel_->meterArrowPos1 > 0)
                    keyboard.hold(keys_->arrowForward_A);
                if (crane_->shorteningAllowed()) keyboard.hold(keys_->hookDown_B);
                if (dropWhenDone && loaded() && touching() && frame % 25 == 0) keyboard.press(keys_->cargoCapture);
                if (!hanging) {
                    if (chance(0.5)) keyboard.press(keys_->onOffCrane);
                    stretch = Stretch::Work;
                    framesLeft = seconds(0.5f, 2);
                } else if (panel_->OnOffHoohIndicator_Bool && !crane_->shorteningAllowed() && frame % 10 == 0) {
                    keyboard.press(keys_->onOffHook);
                }
                break;
            }
        }
        // The hook on a cargo: take it now and then; carry it a while, then let it go.
        // Only with the hook hanging. A stowed hook takes a cargo too (Props does not look at the crane),
        // but then holds it on a fixed joint to a kinematic body that drives off with the carrier: the 8 t
        // container dragged that way sinks over 20 cm into the ground. Left open: whether
        // taking a cargo on the stowed hook should be allowed at all.
        if (hanging && (stretch != Stretch::Home || dropWhenDone)) {
            if (!loaded() && touching() && chance(0.01)) keyboard.press(keys_->cargoCapture);
            if (loaded() && touching() && framesHooked > 1500 && chance(0.002)) keyboard.press(keys_->cargoCapture);
        }
        world.inputSystem().setAxis("Vertical", axisThrottle);
        world.inputSystem().setAxis("Horizontal", axisSteer);
        if (brake) keyboard.hold(keys_->handBrake);
        keyboard.apply();

        // The frame's physics step runs before its updates move the boom head and the winch: the step sees
        // the head's pose and the joint's limit as they are now.
        const Vec3 restBefore = head->transform().transformPoint(restOnHead);
        const auto* jointBefore = hook.getComponent<ConfigurableJoint>();
        const float limitBefore = jointBefore ? std::max(jointBefore->linearLimit, 0.0f) : 0.0f;
        world.runFrame(kFrame);

        // ---- the checks ----
        std::ostringstream when;
        when << "frame " << frame;
        ASSERT_EQ(game_.physics().bodiesPutToRest(), 0) << when.str();
        for (SceneObject* object : world.objectsInOrder()) {
            const Rigidbody* body = object->getComponent<Rigidbody>();
            if (!body || body->isKinematic || !object->activeInHierarchy()) continue;
            const Vec3 position = object->transform().position();
            const Vec3 velocity = body->velocity();
            ASSERT_TRUE(finite(position) && finite(velocity) && finite(body->angularVelocity()))
                << object->name() << " at " << when.str();
            ASSERT_LT(length(velocity), 50.0f) << object->name() << " at " << when.str() << " " << text(position);
            stats.fastest = std::max(stats.fastest, length(velocity));
        }
        for (const Cargo& cargo : cargos_) {
            const Vec3 centre = cargo.object->transform().position();
            if (std::fabs(centre.x) < kGroundHalfSize && std::fabs(centre.z) < kGroundHalfSize) {
                float lowest = 1e9f;
                for (const BoxCollider* box : cargo.boxes)
                    for (Vec3 corner : cornersOf(*box)) lowest = std::min(lowest, corner.y);
                // A falling or tipping cargo's corner moves one step before its contact acts, so its first
                // step on the ground may end that far in (a 9 m/s landing: 18 cm), and the contacts take a few
                // steps to push it out (up to 9 cm seen under a load pressed by the others); it must never go
                // deeper, never stay.
                const std::size_t index = static_cast<std::size_t>(&cargo - cargos_.data());
                const float allowed = 0.1f + std::max(fallSpeed[index], 0.0f) * kFrame;
                int& sunk = sunkFrames[index];
                sunk = lowest < -0.05f ? sunk + 1 : 0;
                ASSERT_TRUE(lowest > -allowed && sunk <= 10)
                    << cargo.object->name() << " into the ground at " << when.str() << ": lowest " << lowest
                    << " (allowed " << allowed << ", " << sunk << " frames) at " << text(centre);
                stats.cargoLowest = std::min(stats.cargoLowest, lowest);
            }
            // How fast its lowest-going corner falls: the body's fall and its turn together.
            const Rigidbody& body = *cargo.object->getComponent<Rigidbody>();
            float cornerFall = 0.0f;
            for (const BoxCollider* box : cargo.boxes)
                for (Vec3 corner : cornersOf(*box)) {
                    const Vec3 arm = corner - body.worldCenterOfMass();
                    cornerFall = std::max(cornerFall, -(body.velocity() + cross(body.angularVelocity(), arm)).y);
                }
            fallSpeed[static_cast<std::size_t>(&cargo - cargos_.data())] = cornerFall;
            for (const BoxCollider* box : carrierBoxes_)
                ASSERT_FALSE(inside(*box, centre))
                    << cargo.object->name() << " inside the carrier's " << box->sceneObject().name() << " at "
                    << when.str() << " " << text(centre);
        }
        const bool nowHanging = !crane_->onHook_Bool;
        if (nowHanging && !wasHanging) {
            // The joint's rest point: where its anchor was as the hook was let go.
            restOnHead =
                head->transform().inverseTransformPoint(hook.transform().transformPoint(CraneController::kHookAnchor));
            ++stats.releases;
        } else if (nowHanging) {
            const auto* joint = hook.getComponent<ConfigurableJoint>();
            ASSERT_TRUE(joint) << when.str();
            // The head is kinematic: a step gives the hook the head's last move as a velocity, so the hook
            // runs up to one frame of that move ahead of the head's pose in the step (the head then usually
            // catches up; when it stops or turns back, the hook needs a step to follow). Measured from the
            // nearer of the head's move over this frame and the continuation of its last one.
            const Vec3 anchor = hook.transform().transformPoint(joint->anchor);
            const Vec3 restAfter = head->transform().transformPoint(restOnHead);
            const float stretched = std::min(distanceToSegment(anchor, restBefore, restAfter),
                                             distanceToSegment(anchor, restBefore, restBefore + lastMove)) -
                                    limitBefore;
            ASSERT_LT(stretched, 0.02f) << "the hook's joint at " << when.str() << ": limit " << limitBefore
                                        << ", loaded " << loaded();
            stats.worstStretch = std::max(stats.worstStretch, stretched);
        }
        lastMove = head->transform().transformPoint(restOnHead) - restBefore;
        if (!nowHanging && wasHanging) ++stats.stows;
        const bool nowLoaded = loaded();
        if (nowLoaded && !wasLoaded) ++stats.captures, framesHooked = 0;
        if (!nowLoaded && wasLoaded) ++stats.drops;
        ++framesHooked;
        if (nowLoaded) ++stats.loadedFrames;
        if (!nowLoaded && nowHanging) ++stats.unloadedHangingFrames;
        const bool nowOperating = !hub_->craneOperationOff();
        if (nowOperating && !wasOperating) ++stats.switchesOn;
        if (!nowOperating && wasOperating) ++stats.switchesOff;
        if (nowOperating) ++stats.operatingFrames;
        if (stretch == Stretch::Drive) ++stats.drivingFrames;
        wasHanging = nowHanging;
        wasLoaded = nowLoaded;
        wasOperating = nowOperating;
    }

    EXPECT_EQ(game_.world().time().timeScale(), 1.0f) << "free play: nothing stopped time";
    std::ostringstream summary;
    summary << "crane soak: " << kFrames << " frames, " << stats.operatingFrames << " operating, "
            << stats.drivingFrames << " driving, " << stats.loadedFrames << " loaded, " << stats.unloadedHangingFrames
            << " hanging unloaded; " << stats.switchesOn << " switches on, " << stats.switchesOff << " off, "
            << stats.releases << " releases, " << stats.stows << " stows (" << stats.homeRuns << " runs home), "
            << stats.fetches << " fetches, " << stats.captures << " captures, " << stats.drops << " drops; fastest "
            << stats.fastest << " m/s, cargo lowest " << stats.cargoLowest << " m, joint stretched at most "
            << stats.worstStretch << " m past its limit";
    std::cout << summary.str() << "\n";
    RecordProperty("summary", summary.str());
    // The run did each thing: it is no test if the crane never worked.
    EXPECT_GT(stats.loadedFrames, 0);
    EXPECT_GT(stats.unloadedHangingFrames, 0);
    EXPECT_GT(stats.captures, 0);
    EXPECT_GT(stats.drops, 0);
    EXPECT_GT(stats.stows, 0);
    EXPECT_GT(stats.switchesOff, 0);
    EXPECT_GT(stats.drivingFrames, 0);
}

}  // namespace
}  // namespace outrigger::testing
