#pragma once
// The question the client asks before the game quits (Escape, or Android's
// back key): "Quit the game?" with Yes and No, in the middle of the screen
// over everything the canvases draw. While it is open it takes every finger
// that goes down; Escape again or No closes it, Yes or Return quits.
#include <set>
#include <utility>

#include "shared/ui/ui_pointer.hpp"

namespace outrigger {

enum class QuitPanelKey { Back, Confirm };  // Escape or the back key; Return

struct QuitPanelLayout {
    UiPixelRect shade;  // the whole screen, dimmed
    UiPixelRect panel;
    UiPixelRect question;  // where "Quit the game?" is centred
    UiPixelRect yes, no;
    int questionPixels = 0;  // font sizes
    int answerPixels = 0;
};

class QuitPanel {
public:
    static constexpr const char* kQuestion = "Quit the game?";
    static constexpr const char* kYes = "Yes";
    static constexpr const char* kNo = "No";
    enum class Button { None, Yes, No };

    // Drawable pixels and pixels per inch (0: unknown).
    static QuitPanelLayout layoutFor(int width, int height, float dpi);

    bool isOpen() const { return open_; }
    void open();
    void close();
    // True once the player has chosen to quit.
    bool quitChosen() const { return quitChosen_; }

    // Back opens and closes the panel; Confirm quits while it is open.
    void key(QuitPanelKey key);

    void setScreen(int width, int height, float dpi);
    const QuitPanelLayout& layout() const { return layout_; }
    Button buttonAt(float x, float y) const;

    // Fingers: a button answers when a finger that went down on it comes up
    // on it. pointerDown takes every finger while the panel is open;
    // pointerUp says whether the finger was the panel's.
    bool pointerDown(int finger, float x, float y);
    bool pointerUp(int finger, float x, float y);
    bool ownsFinger(int finger) const { return fingers_.contains(finger); }
    // The button a finger of the panel is holding down, for drawing it pressed.
    Button pressed() const;

private:
    bool open_ = false;
    bool quitChosen_ = false;
    QuitPanelLayout layout_ = layoutFor(1280, 720, 0.0f);
    std::set<int> fingers_;                  // went down while the panel was open
    std::set<std::pair<int, int>> presses_;  // finger, the button it went down on
};

}  // namespace outrigger
