/*
 * Sizes the panel from one unit and turns finger and key events into an answer. Two sets carry a
 * press from down to up: the fingers the panel owns, and the button each went down on. Choosing
 * Yes only sets a flag that quitChosen() reports; the panel stays open.
 */
#include "engine/ui/quit_panel.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/ui_layout.hpp"

namespace outrigger {

QuitPanelLayout QuitPanel::layoutFor(int width, int height, float dpi) {
    const float w = static_cast<float>(std::max(1, width)), h = static_cast<float>(std::max(1, height));
    // One unit: a button's height, never less than a fingertip, more on a
    // larger screen, less only where the panel would not fit on the screen.
    constexpr float kWidthUnits = 2.6f * 2.0f + 0.4f * 3.0f, kHeightUnits = 1.2f + 1.0f + 0.4f * 3.0f;
    const float wanted = std::max(minimumTouchPixels(dpi) * 1.25f, std::min(w, h) / 10.0f);
    // The two fitting limits win over the wanted size. At 1280 by 720 they are 190 and about 201,
    // so a wanted unit of 72 stands and the panel is 460.8 by 244.8 pixels.
    const float unit = std::min({wanted, w * 0.95f / kWidthUnits, h * 0.95f / kHeightUnits});
    const float gap = unit * 0.4f;
    const float panelWidth = unit * kWidthUnits;
    const float panelHeight = unit * kHeightUnits;
    QuitPanelLayout out;
    out.shade = {0.0f, 0.0f, w, h};
    out.panel = {(w - panelWidth) * 0.5f, (h - panelHeight) * 0.5f, (w + panelWidth) * 0.5f, (h + panelHeight) * 0.5f};
    out.question = {out.panel.left + gap, out.panel.top + gap, out.panel.right - gap,
                    out.panel.top + gap + unit * 1.2f};
    const float buttonsTop = out.panel.bottom - gap - unit;
    const float answerWidth = unit * 2.6f;
    out.no = {out.panel.left + gap, buttonsTop, out.panel.left + gap + answerWidth, out.panel.bottom - gap};
    out.yes = {out.panel.right - gap - answerWidth, buttonsTop, out.panel.right - gap, out.panel.bottom - gap};
    out.questionPixels = static_cast<int>(std::lround(unit * 0.55f));
    out.answerPixels = static_cast<int>(std::lround(unit * 0.45f));
    return out;
}

void QuitPanel::open() { open_ = true; }

void QuitPanel::close() {
    open_ = false;
    // The fingers stay in fingers_, so one still down when the panel closes remains the panel's
    // and its release is still taken, but it can no longer answer.
    presses_.clear();
}

void QuitPanel::key(QuitPanelKey key) {
    if (key == QuitPanelKey::Back) {
        if (open_)
            close();
        else
            open();
    } else if (open_) {
        quitChosen_ = true;
    }
}

void QuitPanel::setScreen(int width, int height, float dpi) { layout_ = layoutFor(width, height, dpi); }

QuitPanel::Button QuitPanel::buttonAt(float x, float y) const {
    if (layout_.yes.contains(x, y)) return Button::Yes;
    if (layout_.no.contains(x, y)) return Button::No;
    return Button::None;
}

bool QuitPanel::pointerDown(int finger, float x, float y) {
    if (!open_) return false;
    fingers_.insert(finger);
    if (const Button button = buttonAt(x, y); button != Button::None)
        presses_.insert({finger, static_cast<int>(button)});
    return true;
}

bool QuitPanel::pointerUp(int finger, float x, float y) {
    // Ownership is decided at the down, so this comes before the test for open_.
    if (!fingers_.erase(finger)) return false;
    const Button button = buttonAt(x, y);
    // Off both buttons this looks for None, which pointerDown() never stores, so nothing matches.
    const bool pressedHere = presses_.erase({finger, static_cast<int>(button)}) > 0;
    // Drops a press that ended elsewhere: down on Yes and up on No answers nothing and must not
    // leave Yes drawn as pressed.
    std::erase_if(presses_, [finger](const auto& press) { return press.first == finger; });
    if (!open_ || !pressedHere) return true;
    if (button == Button::Yes) quitChosen_ = true;
    if (button == Button::No) close();
    return true;
}

QuitPanel::Button QuitPanel::pressed() const {
    // The set is ordered by finger, so with several presses the lowest finger number decides.
    return presses_.empty() ? Button::None : static_cast<Button>(presses_.begin()->second);
}

}  // namespace outrigger
