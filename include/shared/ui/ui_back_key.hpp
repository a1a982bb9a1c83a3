#pragma once
// Marks a UiButton that Escape and Android's back key click: the PAUSE button
// of a level, or the button that closes the panel on top. Of the marked
// buttons that are shown and interactable, the one drawn on top is clicked;
// with none shown, the back key asks whether to quit the game.
#include "shared/core/reflect.hpp"

namespace outrigger {

class UiBackKey : public Component {
public:
    static void describe(ClassBuilder<UiBackKey>& c) { (void)c; }
};

}  // namespace outrigger
