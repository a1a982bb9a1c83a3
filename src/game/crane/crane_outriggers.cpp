// The outriggers: at each corner a rack and a support, each moved kinematically
// towards one of its two local positions while its key group is held.
#include "controls/key_pairing.hpp"
#include "crane/crane_controller.hpp"

namespace outrigger {

// One movable part with its keys: the enabling key with the first key moves it
// towards its first target, with the second key towards its second.
struct CraneController::OutriggerRow {
    KeyCode KeyController::*enabling;
    KeyCode KeyController::*first;
    KeyCode KeyController::*second;
    bool CraneController::*latch;
    void (CraneController::*operation)();
};

const std::array<CraneController::OutriggerRow, 8>& CraneController::outriggerRows() {
    using K = KeyController;
    using C = CraneController;
    // Note the names: the supports* groups drive the racks, the supportsLift* groups the supports.
    static const std::array<OutriggerRow, 8> rows = {{
        {&K::supportsFL_AB, &K::supportsFL_A, &K::supportsFL_B, &C::rackFL_Bool, &C::RackFL},
        {&K::supportsFR_AB, &K::supportsFR_A, &K::supportsFR_B, &C::rackFR_Bool, &C::RackFR},
        {&K::supportsBL_AB, &K::supportsBL_A, &K::supportsBL_B, &C::rackBL_Bool, &C::RackBL},
        {&K::supportsBR_AB, &K::supportsBR_A, &K::supportsBR_B, &C::rackBR_Bool, &C::RackBR},
        {&K::supportsLiftFL_AB, &K::supportsLiftFL_A, &K::supportsLiftFL_B, &C::supportFL_Bool, &C::SupportFL},
        {&K::supportsLiftFR_AB, &K::supportsLiftFR_A, &K::supportsLiftFR_B, &C::supportFR_Bool, &C::SupportFR},
        {&K::supportsLiftBL_AB, &K::supportsLiftBL_A, &K::supportsLiftBL_B, &C::supportBL_Bool, &C::SupportBL},
        {&K::supportsLiftBR_AB, &K::supportsLiftBR_A, &K::supportsLiftBR_B, &C::supportBR_Bool, &C::SupportBR},
    }};
    return rows;
}

void CraneController::moveOutriggers(const KeyController& keys) {
    // They need the crane switched on, not the hook released; each row on its own latch.
    for (const OutriggerRow& row : outriggerRows()) {
        const PairDirection direction =
            enabledGroupDirection(input(), keys.*row.first, keys.*row.second, keys.*row.enabling);
        if (direction == PairDirection::None || !onOffCrane_Bool) continue;
        this->*row.latch = direction == PairDirection::A;
        (this->*row.operation)();
        SoundPitchCraneON();
    }
}

namespace {

void stepTowards(Transform& part, Vec3 target, float speed, float dt) {
    part.setLocalPosition(moveTowards(part.localPosition(), target, speed * dt));
}

}  // namespace

void CraneController::RackFL() {
    stepTowards(*rackFL, rackFL_Bool ? uPRackFL : downRackFL, speedRack, time().deltaTime());
}
void CraneController::RackFR() {
    stepTowards(*rackFR, rackFR_Bool ? uPRackFR : downRackFR, speedRack, time().deltaTime());
}
void CraneController::RackBL() {
    stepTowards(*rackBL, rackBL_Bool ? uPRackBL : downRackBL, speedRack, time().deltaTime());
}
void CraneController::RackBR() {
    stepTowards(*rackBR, rackBR_Bool ? uPRackBR : downRackBR, speedRack, time().deltaTime());
}

void CraneController::SupportFL() {
    stepTowards(*supportFL, supportFL_Bool ? forSupportFL : backSupportFL, speedSupport, time().deltaTime());
}
void CraneController::SupportFR() {
    stepTowards(*supportFR, supportFR_Bool ? forSupportFR : backSupportFR, speedSupport, time().deltaTime());
}
void CraneController::SupportBL() {
    stepTowards(*supportBL, supportBL_Bool ? forSupportBL : backSupportBL, speedSupport, time().deltaTime());
}
void CraneController::SupportBR() {
    stepTowards(*supportBR, supportBR_Bool ? forSupportBR : backSupportBR, speedSupport, time().deltaTime());
}

}  // namespace outrigger
