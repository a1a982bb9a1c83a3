#pragma once
// The crane's instrument panel: a slewing dial, a telescope marker and a
// luffing marker, each with a number. It senses nothing itself: the crane
// controller moves its values while the crane moves, and the power hub shows
// and hides it. The numbers count frames of key input, not distances, and the
// hook may be stowed only while all three read "0".
//
// The markers are placed in the panel's own frame, in canvas units: each
// marker's anchored position is its place on the panel, so the scene anchors
// the markers at the panel's reference corner and lays the panel out around
// the fixed positions and ranges below.
#include <cstdint>

#include "shared/core/reflect.hpp"
#include "shared/math.hpp"
#include "shared/ui/ui_image.hpp"
#include "shared/ui/ui_text.hpp"

namespace outrigger {

class InfoPanelCrane : public Component {
public:
    // The ranges the panel keeps its values in.
    static constexpr std::int32_t kTelescopeCounterMax = 1670;
    static constexpr std::int32_t kLuffingCounterMax = 1720;
    static constexpr float kTelescopeMarkerMin = 113.6892f;
    static constexpr float kTelescopeMarkerMax = 208.3227f;
    static constexpr float kTelescopeMarkerY = 39.8f;
    static constexpr float kLuffingMarkerMin = 23.9f;
    static constexpr float kLuffingMarkerMax = 87.3f;
    static constexpr float kLuffingMarkerX = 270.78f;
    static constexpr Color32 kZeroColor{0, 255, 2, 255};
    static constexpr Color32 kNonZeroColor{255, 255, 255, 255};

    Ref<UiImage> panelCraneIm;
    Ref<UiImage> panelCraneRot;   // the slewing dial, turned to rotZ
    Ref<UiImage> panelArrowPos1;  // telescope marker
    Ref<UiImage> panelArrowPos2;  // luffing marker
    Ref<UiImage> panelCraneImage;
    Ref<UiImage> panelCraneBot;
    float rotZ = 0.0f;           // dial angle, degrees; never wrapped
    float speesRotation = 0.0f;  // degrees per second while slewing
    Ref<UiText> textRotation;
    Ref<UiText> textPosition1;
    std::int32_t meterArrowPos1 = 0;  // telescope counter
    float arrowPos1 = 0.0f;           // telescope marker's x
    float speesArrowPos1 = 0.0f;
    Ref<UiText> textPosition2;
    std::int32_t meterArrowPos2 = 0;  // luffing counter
    float arrowPos2 = 0.0f;           // luffing marker's y
    float speesArrowPos2 = 0.0f;
    bool OnOffHoohIndicator_Bool = false;  // all three numbers read "0"

private:
    bool panelCrane_Script = true;    // the next PanelCrane() shows (true) or hides
    bool IconPanelPrane_Bool = true;  // the next IconPanelCrane() shows (true) or hides

public:
    Ref<UiText> textStartCrane;

private:
    bool startCraneText_Bool = true;  // the next StartCraneText() writes "D" (true) or "P"

public:
    void IndicatorCraneRot();
    void IndicatorCranePos1();
    void IndicatorCranePos2();
    void InMeter();
    void OnOffHoohIndicator();
    // Each toggles blindly: the first call shows, the next hides, whatever is visible.
    void PanelCrane();
    void IconPanelCrane();
    void StartCraneText();

    bool panelShownNext() const { return panelCrane_Script; }
    bool iconShownNext() const { return IconPanelPrane_Bool; }
    bool driveLetterNext() const { return startCraneText_Bool; }

    static void describe(ClassBuilder<InfoPanelCrane>& c);

protected:
    void update() override;
};

}  // namespace outrigger
