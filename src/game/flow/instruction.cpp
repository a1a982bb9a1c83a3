/*
 * Queues the panel's hiding by operation name as it starts, so the string given to invoke must
 * match the one registered in describe.
 */
#include "flow/instruction.hpp"

namespace outrigger {

void Instruction::describe(ClassBuilder<Instruction>& c) {
    c.field("instrctioPanel", &Instruction::instrctioPanel);
    c.operation("InstructionPanelOff", &Instruction::InstructionPanelOff);
}

void Instruction::onStarted() { invoke("InstructionPanelOff", kShownSeconds); }

void Instruction::InstructionPanelOff() { instrctioPanel->setActive(false); }

}  // namespace outrigger
