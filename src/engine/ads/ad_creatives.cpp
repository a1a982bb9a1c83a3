/*
 * Draws the simulated ads over the game and turns finger lifts on them into close presses and
 * banner taps. What shows is read from the AdSimulation on each call; the state held here is the
 * last dpi and the fingers claimed. paint passes the screen size and density on to the simulation,
 * and the input methods reuse them with the stored dpi, so the close button is hit where it was
 * last drawn. A finger claimed by pointerDown stays in fingers_ until its pointerUp, which acts on
 * it.
 */
#include "engine/ads/ad_creatives.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/ui_layout.hpp"

namespace outrigger {

namespace {

constexpr Color32 kWhite{255, 255, 255, 255};
constexpr Color32 kMarkYellow{255, 204, 0, 255};
constexpr Color32 kInk{24, 28, 36, 255};

UiPixelRect inset(const UiPixelRect& rect, float by) {
    return {rect.left + by, rect.top + by, rect.right - by, rect.bottom - by};
}

// A square picture with a border and a diagonal band: simple, and plainly no real advertiser's.
UiTexture squarePicture(Color32 fill, Color32 band) {
    UiTexture texture;
    texture.width = texture.height = 32;
    texture.pixels.resize(32 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // The border is two pixels wide: rows and columns 0, 1, 30 and 31. It is chosen before
            // the band, so the band never covers it.
            const bool edge = x < 2 || y < 2 || x > 29 || y > 29;
            const bool onBand = std::abs(x - y) < 5;
            const Color32 c = edge ? kInk : onBand ? band : fill;
            // Four bytes a pixel, row by row: x 3, y 1 starts at byte (32 + 3) * 4 = 140.
            std::uint8_t* p = &texture.pixels[static_cast<std::size_t>((y * 32 + x) * 4)];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    texture.version = 1;
    return texture;
}

}  // namespace

float AdCreatives::densityFor(float dpi) {
    // Written as a negation so that NaN, which fails every comparison, also gives 1.
    if (!(dpi > 0.0f)) return 1.0f;
    // 320 dpi gives 2; 96 dpi gives 0.6, which is raised to 0.75.
    return std::clamp(dpi / 160.0f, 0.75f, 4.0f);
}

FullScreenLayout AdCreatives::fullScreenLayout(int width, int height, float dpi) {
    const float w = static_cast<float>(std::max(1, width)), h = static_cast<float>(std::max(1, height));
    // Every size follows from unit, the side of the close button, which never falls below the
    // touch minimum. On 1280x720, if that minimum is 80 or less, unit is 720 / 9 = 80 and gap 24:
    // the close button spans x 1176 to 1256 and the countdown 944 to 1152.
    const float unit = std::max(minimumTouchPixels(dpi), std::min(w, h) / 9.0f);
    const float gap = unit * 0.3f;
    FullScreenLayout out;
    out.screen = {0.0f, 0.0f, w, h};
    out.mark = {gap, gap, gap + unit * 2.4f, gap + unit * 0.7f};
    out.close = {w - gap - unit, gap, w - gap, gap + unit};
    out.countdown = {out.close.left - gap - unit * 2.6f, gap, out.close.left - gap, gap + unit};
    // The height cap matters only when the touch minimum sets unit: from the screen size alone,
    // unit * 2.2 is at most about 0.24 of h.
    const float iconSide = std::min(unit * 2.2f, h * 0.3f);
    out.icon = {(w - iconSide) * 0.5f, h * 0.22f, (w + iconSide) * 0.5f, h * 0.22f + iconSide};
    out.headline = {gap, out.icon.bottom + gap, w - gap, out.icon.bottom + gap + unit};
    out.text = {gap, out.headline.bottom, w - gap, out.headline.bottom + unit * 0.8f};
    out.headlinePixels = static_cast<int>(std::lround(unit * 0.6f));
    out.textPixels = static_cast<int>(std::lround(unit * 0.36f));
    out.markPixels = static_cast<int>(std::lround(unit * 0.42f));
    return out;
}

void AdCreatives::paint(UiPainter& painter, int width, int height, float dpi) {
    const float density = densityFor(dpi);
    // Must come before bannersOnScreen below, because the banners are placed on this screen.
    sim_.setScreen(width, height, density);
    dpi_ = dpi;
    for (const BannerOnScreen& banner : sim_.bannersOnScreen()) paintBanner(painter, banner, density);
    if (sim_.fullScreen()) paintFullScreen(painter, *sim_.fullScreen());
}

void AdCreatives::paintBanner(UiPainter& painter, const BannerOnScreen& banner, float density) {
    const UiPixelRect at{banner.left, banner.top, banner.left + banner.width, banner.top + banner.height};
    painter.fill(at, kInk);
    const UiPixelRect inner = inset(at, std::max(1.0f, density));
    painter.fill(inner, Color32{46, 96, 150, 255});
    // A wide strip sizes the mark from its full height, a boxier banner from 0.4 of its shorter
    // side. At density 1, 320x50 has an inner area of 318x48, so side is 48 and the mark 86.4
    // wide; 300x250 has 298x248, so side is 99.2.
    const float side = std::min(inner.height(), inner.width()) * (inner.height() > inner.width() * 0.5f ? 0.4f : 1.0f);
    const UiPixelRect mark{inner.left, inner.top, inner.left + std::max(side * 1.8f, 36.0f * density),
                           inner.top + std::min(inner.height(), 18.0f * density)};
    painter.fill(mark, kMarkYellow);
    painter.text(mark, kTestAdMark, static_cast<int>(std::lround(11.0f * density)), kInk, TextAnchor::MiddleCenter);
    const UiPixelRect line{mark.right + 4.0f * density, inner.top, inner.right - 4.0f * density, inner.bottom};
    painter.text(line,
                 "Outrigger test banner " + std::to_string(static_cast<int>(banner.width / density)) + "x" +
                     std::to_string(static_cast<int>(banner.height / density)),
                 static_cast<int>(std::lround(std::min(14.0f * density, inner.height() * 0.5f))), kWhite,
                 inner.height() > 60.0f * density ? TextAnchor::UpperLeft : TextAnchor::MiddleLeft);
}

void AdCreatives::paintFullScreen(UiPainter& painter, const FullScreenAd& ad) {
    const FullScreenLayout at = fullScreenLayout(sim_.screenWidth(), sim_.screenHeight(), dpi_);
    painter.fill(at.screen, Color32{18, 34, 56, 255});
    painter.fill(at.mark, kMarkYellow);
    painter.text(at.mark, kTestAdMark, at.markPixels, kInk, TextAnchor::MiddleCenter);
    painter.picture(at.icon, "ads.icon", kWhite);
    painter.text(at.headline, ad.headline, at.headlinePixels, kWhite, TextAnchor::MiddleCenter);
    const std::string text = ad.rewarded ? "Watch to the end for the reward. A simulated ad: no network was reached."
                                         : "A simulated ad: no network was reached.";
    painter.text(at.text, text, at.textPixels, Color32{200, 214, 230, 255}, TextAnchor::MiddleCenter);
    // Rounds up, so 4.2 seconds left reads "5 s". The small subtraction keeps a rounding error
    // just above a whole number from showing one second too many.
    const int left = static_cast<int>(std::ceil(sim_.secondsLeft() - 1e-9));
    painter.text(at.countdown, std::to_string(left) + " s", at.markPixels, kWhite, TextAnchor::MiddleRight);
    painter.picture(at.close, "round", Color32{230, 232, 236, 255});
    painter.text(at.close, "X", at.headlinePixels, kInk, TextAnchor::MiddleCenter);
}

UiEdges AdCreatives::reservedEdges() const {
    UiEdges edges;
    const float screenHeight = static_cast<float>(sim_.screenHeight());
    for (const BannerOnScreen& banner : sim_.bannersOnScreen()) {
        // Banners on the same edge are not added up: the tallest one sets the band.
        if (banner.top <= 0.0f) edges.top = std::max(edges.top, banner.height);
        if (banner.top + banner.height >= screenHeight) edges.bottom = std::max(edges.bottom, banner.height);
    }
    return edges;
}

bool AdCreatives::pointerDown(int finger, float x, float y) {
    // A full-screen ad takes every finger; a banner those that go down on it.
    bool onBanner = false;
    for (const BannerOnScreen& b : sim_.bannersOnScreen())
        onBanner = onBanner || (x >= b.left && x < b.left + b.width && y >= b.top && y < b.top + b.height);
    if (!sim_.fullScreenShowing() && !onBanner) return false;
    fingers_.insert(finger);
    return true;
}

void AdCreatives::pointerUp(int finger, float x, float y) {
    // A finger that was not claimed on its way down does nothing here, even if it lifts over an
    // ad.
    if (!fingers_.erase(finger)) return;
    // A full-screen ad hides the banners, so a lift outside its close button must not reach
    // tapBanner.
    if (sim_.fullScreenShowing()) {
        if (fullScreenLayout(sim_.screenWidth(), sim_.screenHeight(), dpi_).close.contains(x, y))
            (void)sim_.pressClose();
        return;
    }
    (void)sim_.tapBanner(x, y);
}

UiTexture AdCreatives::iconTexture() { return squarePicture(Color32{255, 140, 40, 255}, kMarkYellow); }
UiTexture AdCreatives::adChoicesTexture() { return squarePicture(Color32{80, 170, 230, 255}, kWhite); }

}  // namespace outrigger
