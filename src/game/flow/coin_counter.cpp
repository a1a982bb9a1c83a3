/*
 * Copies the stored coin total into the class-wide value and the text, at the start and on
 * request.
 */
#include "flow/coin_counter.hpp"

#include <string>

#include "flow/stored_keys.hpp"
#include "shared/core/scene_object.hpp"

namespace outrigger {

void COINcOUNTER::describe(ClassBuilder<COINcOUNTER>& c) {
    c.readout("Coincount", &COINcOUNTER::classWideTotal);
    c.operation("UpdateCoins", &COINcOUNTER::UpdateCoins);
}

void COINcOUNTER::onStarted() { UpdateCoins(); }

void COINcOUNTER::UpdateCoins() {
    Coincount = settings().getInt(stored_keys::kCoins);
    // From here a win may build on Coincount without reading the store.
    loaded_ = true;
    coinText = sceneObject().getComponent<UiText>();
    coinText->text = std::to_string(Coincount);
}

}  // namespace outrigger
