#pragma once
// The simulated networks' creatives, drawn by the game over everything and
// marked "TEST AD": banners at their size in pixels (dp times the screen's
// density) at their position, and while a full-screen ad shows, a panel
// across the screen with a headline, a text, an icon, the seconds left and a
// close button. The close button and banner taps work with the mouse and
// with fingers.
#include <set>

#include "engine/ads/ad_simulation.hpp"
#include "engine/ui/ui_draw_list.hpp"
#include "engine/ui/ui_overlay.hpp"

namespace outrigger {

inline constexpr const char* kTestAdMark = "TEST AD";

struct FullScreenLayout {
    UiPixelRect screen, mark, headline, text, icon, countdown, close;
    int headlinePixels = 0, textPixels = 0, markPixels = 0;
};

class AdCreatives final : public UiOverlay {
public:
    // dpi: the screen's pixels per inch until the first paint says (0: unknown).
    explicit AdCreatives(AdSimulation& sim, float dpi = 0.0f) : sim_(sim), dpi_(dpi) {}

    // Pixels per dp for a screen of this many pixels per inch (0: unknown, taken as 1).
    static float densityFor(float dpi);
    static FullScreenLayout fullScreenLayout(int width, int height, float dpi);

    // The bands of the banners along the top and bottom edges.
    UiEdges reservedEdges() const override;
    void paint(UiPainter& painter, int width, int height, float dpi) override;
    bool pointerDown(int finger, float x, float y) override;
    bool ownsFinger(int finger) const override { return fingers_.contains(finger); }
    void pointerUp(int finger, float x, float y) override;

    // The native ad's pictures ("ads.icon", "ads.adchoices"), for the UI's named textures.
    static UiTexture iconTexture();
    static UiTexture adChoicesTexture();

private:
    void paintBanner(UiPainter& painter, const BannerOnScreen& banner, float density);
    void paintFullScreen(UiPainter& painter, const FullScreenAd& ad);

    AdSimulation& sim_;
    float dpi_;
    std::set<int> fingers_;
};

}  // namespace outrigger
