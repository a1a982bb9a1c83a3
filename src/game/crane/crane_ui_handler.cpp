/*
 * Keeps two panel objects opposite: each call sets one active and the other inactive, so repeating
 * a call changes nothing.
 */
#include "crane/crane_ui_handler.hpp"

namespace outrigger {

void Crane_UI_Handler::describe(ClassBuilder<Crane_UI_Handler>& c) {
    c.field("Crane_OP_Panel", &Crane_UI_Handler::Crane_OP_Panel)
        .field("Crane_Move_Panel", &Crane_UI_Handler::Crane_Move_Panel);
    c.operation("CraneTunningON", &Crane_UI_Handler::CraneTunningON)
        .operation("CraneTunningOFF", &Crane_UI_Handler::CraneTunningOFF);
}

// A later instance replaces an earlier one; before the first starts, callers find it empty.
void Crane_UI_Handler::onStarted() { _instance = this; }

void Crane_UI_Handler::CraneTunningON() {
    Crane_OP_Panel->setActive(true);
    Crane_Move_Panel->setActive(false);
}

void Crane_UI_Handler::CraneTunningOFF() {
    Crane_OP_Panel->setActive(false);
    Crane_Move_Panel->setActive(true);
}

}  // namespace outrigger
