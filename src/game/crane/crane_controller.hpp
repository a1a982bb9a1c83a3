#pragma once
// Turns the crane controls into motion of the crane on the carrier: slewing,
// luffing, telescoping, the winch, releasing and stowing the hook, and the
// outriggers, with the cables redrawn and the instrument panel kept in step
// each frame. The boom moves kinematically (its transforms are set); only the
// released hook is a physics body, hanging from the boom head on a
// configurable joint whose linear limit the winch changes.
#include <array>
#include <vector>

#include "controls/key_controller.hpp"
#include "crane/info_panel_crane.hpp"
#include "shared/core/reflect.hpp"
#include "shared/core/scene_object.hpp"
#include "shared/core/transform.hpp"
#include "shared/math.hpp"
#include "shared/physics/rigidbody.hpp"
#include "shared/render/line_renderer.hpp"
#include "vehicles/car_controller_crane.hpp"
#include "vehicles/on_off_truck_crane.hpp"

namespace outrigger {

class HookCrane;

class CraneController : public Component {
public:
    // The engine pitch the crane's motions pull towards, and how fast (per second).
    static constexpr float kWorkingPitch = 1.89f;
    static constexpr float kPitchRate = 0.8f;
    // Where the hook's joint holds it, in the hook's frame.
    static constexpr Vec3 kHookAnchor{0.0f, 0.62f, 0.0f};
    static constexpr float kHangingHookDrag = 2.0f;
    static constexpr Vec3 kWinchForce{0.0f, 0.01f, 0.0f};
    static constexpr float kHookCableBWidth = 0.017f;

    // Links.
    Ref<KeyController> keyControllerScript;
    Ref<ONOFFTruckCrane> oNOFFTruckCraneScripr;  // told every frame whether the hook is stowed
    Ref<InfoPanelCrane> InfoPanelCraneScript;
    Ref<CarControllerCrane> carControllerCraneScript;  // its audioSourceCar's pitch rises while the crane works

    // Superstructure and boom.
    Ref<Transform> rotationCrane;     // slews about the world's up axis
    float speedRotationCrane = 0.0f;  // degrees per second
    Ref<Transform> arrow0;            // the boom's base section, hinged for luffing
    float minValueArrow0 = 0.0f;      // luffing range: arrow0's local Euler x, degrees in [0, 360)
    float maxValueArrow0 = 0.0f;
    float speedArrow0 = 0.0f;  // degrees per second

private:
    Vec3 myRotationArrow0{};  // arrow0's local Euler angles as kept here; x is the luffing angle

public:
    Ref<Transform> pisA;  // the luffing cylinder's two halves, turned to face each other after every frame
    Ref<Transform> pisB;
    std::vector<Ref<Transform>> arrowFor;  // telescopic sections; the first four move
    Vec3 forArrow_0{};
    Vec3 backArrow_0{};
    Vec3 forArrow_1{};
    Vec3 backArrow_1{};
    Vec3 forArrow_2{};
    Vec3 backArrow_2{};
    Vec3 forArrow_3{};
    Vec3 backArrow_3{};
    float speedArrowFor = 0.0f;  // local-position units per second

private:
    bool arrowFor_Bool = true;  // telescoping towards the forward positions (true) or the back ones

public:
    // Hook.
    bool onHook_Bool = true;     // stowed at its hook point (true) or hanging on its joint
    Ref<Rigidbody> arrowToHook;  // the boom-head body the hanging hook's joint connects to
    Ref<SceneObject> dopCable;   // extra cable, shown only while the hook is stowed
    Ref<SceneObject> hook;       // carries a Rigidbody and a HookCrane
    Ref<Transform> onHookPoint;  // where the stowed hook sits
    float limitHook = 0.0f;      // metres the hook may travel from the joint's rest point

private:
    bool stopHook = true;  // limitHook >= 0: shortening allowed

public:
    float speedHoock = 0.0f;  // metres per second of limitHook
    Ref<HookCrane> hookCraneScript;

private:
    bool startArrow_Bool = false;  // crane motions allowed: from the release until the stow

public:
    // Outriggers: at each corner a rack between up and down and a support between forward and back.
    Ref<Transform> rackFL;
    Vec3 uPRackFL{};
    Vec3 downRackFL{};

private:
    bool rackFL_Bool = true;  // towards up (true) or down

public:
    Ref<Transform> rackFR;
    Vec3 uPRackFR{};
    Vec3 downRackFR{};

private:
    bool rackFR_Bool = true;

public:
    Ref<Transform> rackBL;
    Vec3 uPRackBL{};
    Vec3 downRackBL{};

private:
    bool rackBL_Bool = true;

public:
    Ref<Transform> rackBR;
    Vec3 uPRackBR{};
    Vec3 downRackBR{};

private:
    bool rackBR_Bool = true;

public:
    Ref<Transform> supportFL;
    Vec3 forSupportFL{};
    Vec3 backSupportFL{};

private:
    bool supportFL_Bool = true;  // towards forward (true) or back

public:
    Ref<Transform> supportFR;
    Vec3 forSupportFR{};
    Vec3 backSupportFR{};

private:
    bool supportFR_Bool = true;

public:
    Ref<Transform> supportBL;
    Vec3 forSupportBL{};
    Vec3 backSupportBL{};

private:
    bool supportBL_Bool = true;

public:
    Ref<Transform> supportBR;
    Vec3 forSupportBR{};
    Vec3 backSupportBR{};

private:
    bool supportBR_Bool = true;

public:
    float speedRack = 0.0f;     // local-position units per second, every rack
    float speedSupport = 0.0f;  // local-position units per second, every support

    bool onOffCrane_Bool = false;  // switched on for operation; written by the power hub

    // Cables, redrawn at the start of every frame between their two anchors.
    Ref<LineRenderer> cableArrow1;
    Ref<LineRenderer> cableHook1;
    Ref<LineRenderer> cableHook2;
    Ref<LineRenderer> cableHook3;
    Ref<LineRenderer> cableHook4;
    Ref<Transform> pointCable_1A;
    Ref<Transform> pointCable_2A;
    Ref<Transform> pointHook1A;
    Ref<Transform> pointHook2A;
    Ref<Transform> pointHook1B;
    Ref<Transform> pointHook2B;
    Ref<Transform> pointHook1C;
    Ref<Transform> pointHook2C;
    Ref<Transform> pointHook1D;
    Ref<Transform> pointHook2D;

    void CheckIsKin();
    void Arron0UP();
    void Arron0DOWN();
    void ArrowFor();
    // Releases the hook while onHook_Bool is true, stows it while false; the caller flips the flag.
    void OnOffHook();
    void SoundPitchCraneON();

    void RackFL();
    void RackFR();
    void RackBL();
    void RackBR();
    void SupportFL();
    void SupportFR();
    void SupportBL();
    void SupportBR();

    void ArrowCableLine();
    void HookCableLine1();
    void HookCableLine2();
    void HookCableLine3();
    void HookCableLine4();

    // Read-only views of the run-time state.
    Vec3 luffingAngles() const { return myRotationArrow0; }
    bool telescopingForward() const { return arrowFor_Bool; }
    bool shorteningAllowed() const { return stopHook; }
    bool motionsAllowed() const { return startArrow_Bool; }
    bool rackFLUp() const { return rackFL_Bool; }
    bool rackFRUp() const { return rackFR_Bool; }
    bool rackBLUp() const { return rackBL_Bool; }
    bool rackBRUp() const { return rackBR_Bool; }
    bool supportFLForward() const { return supportFL_Bool; }
    bool supportFRForward() const { return supportFR_Bool; }
    bool supportBLForward() const { return supportBL_Bool; }
    bool supportBRForward() const { return supportBR_Bool; }

    static void describe(ClassBuilder<CraneController>& c);

protected:
    void onStarted() override;
    void update() override;
    void lateUpdate() override;

private:
    struct OutriggerRow;
    static const std::array<OutriggerRow, 8>& outriggerRows();

    bool active() const { return onOffCrane_Bool && startArrow_Bool; }
    void slew(const KeyController& keys, float dt);
    void luff(const KeyController& keys, float dt);
    void telescope(const KeyController& keys, float dt);
    void winch(const KeyController& keys, float dt);
    void releaseOrStow(const KeyController& keys);
    bool carriesLoad() const;
    void moveOutriggers(const KeyController& keys);
    void luffBy(float degrees);
    void releaseHook();
    void stowHook();
    void moveOutrigger(const OutriggerRow& row);

    // The object the stowed hook sits under, so that it moves with the boom head
    // (empty: the root). While the hook hangs it is a body of its own at the
    // scene's root: a dynamic body under a moving parent would be carried along
    // with it instead of swinging.
    Ref<SceneObject> stowedUnder_;
};

}  // namespace outrigger
