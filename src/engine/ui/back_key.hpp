#pragma once
// What Escape and Android's back key do, the same in the window and in the
// headless runner: close the question to quit when it is open; otherwise
// click the topmost shown button marked with UiBackKey; otherwise ask the
// question to quit.
namespace outrigger {

class UiSystem;

enum class BackKeyOutcome { ClosedQuitQuestion, ClickedButton, AskedQuitQuestion };

BackKeyOutcome pressBackKey(UiSystem& ui);

}  // namespace outrigger
