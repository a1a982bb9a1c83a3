/*
 * Puts one rotation and two marker positions with their counters on screen as pictures, numbers
 * and colours, and switches the panel, its icon and a state letter. The values are plain fields
 * that this code reads and clamps but does not advance; the indicator methods copy them to the UI
 * when called. The per-frame update does one thing: it derives OnOffHoohIndicator_Bool from the
 * texts on display. The panel, icon and letter methods are toggles, each applying its stored flag
 * and then flipping it.
 */
#include "crane/info_panel_crane.hpp"

#include <cmath>
#include <limits>
#include <string>

#include "shared/core/scene_object.hpp"
#include "shared/ui/ui_rect.hpp"

namespace outrigger {

namespace {

// The reference belongs to the image's own scene object; without a UiRect the call throws, naming
// that object's path.
UiRect& rectOf(const Ref<UiImage>& image) {
    UiRect* rect = image->sceneObject().getComponent<UiRect>();
    if (!rect) throw MissingReference(image->sceneObject().path() + ": a panel marker needs a UiRect");
    return *rect;
}

// The whole degrees shown, truncated towards zero ("0" for anything strictly between -1 and 1).
std::string wholeNumber(float value) {
    // NaN would pass both range comparisons below and reach the integer cast, where its result is
    // undefined.
    if (std::isnan(value)) return "0";
    // The limits are compared in double because a float cannot hold 2147483647 exactly. 359.9
    // gives "359"; -0.7 truncates to minus zero, and the integer cast drops the sign.
    const double truncated = std::trunc(static_cast<double>(value));
    const double lowest = std::numeric_limits<std::int32_t>::min();
    const double highest = std::numeric_limits<std::int32_t>::max();
    return std::to_string(static_cast<std::int32_t>(truncated < lowest    ? lowest
                                                    : truncated > highest ? highest
                                                                          : truncated));
}

Color32 colourFor(bool atZero) { return atZero ? InfoPanelCrane::kZeroColor : InfoPanelCrane::kNonZeroColor; }

}  // namespace

void InfoPanelCrane::describe(ClassBuilder<InfoPanelCrane>& c) {
    c.field("panelCraneIm", &InfoPanelCrane::panelCraneIm)
        .field("panelCraneRot", &InfoPanelCrane::panelCraneRot)
        .field("panelArrowPos1", &InfoPanelCrane::panelArrowPos1)
        .field("panelArrowPos2", &InfoPanelCrane::panelArrowPos2)
        .field("panelCraneImage", &InfoPanelCrane::panelCraneImage)
        .field("panelCraneBot", &InfoPanelCrane::panelCraneBot)
        .field("rotZ", &InfoPanelCrane::rotZ)
        .field("speesRotation", &InfoPanelCrane::speesRotation)
        .field("textRotation", &InfoPanelCrane::textRotation)
        .field("textPosition1", &InfoPanelCrane::textPosition1)
        .field("meterArrowPos1", &InfoPanelCrane::meterArrowPos1)
        .field("arrowPos1", &InfoPanelCrane::arrowPos1)
        .field("speesArrowPos1", &InfoPanelCrane::speesArrowPos1)
        .field("textPosition2", &InfoPanelCrane::textPosition2)
        .field("meterArrowPos2", &InfoPanelCrane::meterArrowPos2)
        .field("arrowPos2", &InfoPanelCrane::arrowPos2)
        .field("speesArrowPos2", &InfoPanelCrane::speesArrowPos2)
        .field("OnOffHoohIndicator_Bool", &InfoPanelCrane::OnOffHoohIndicator_Bool)
        .field("textStartCrane", &InfoPanelCrane::textStartCrane);
    c.readout("panelCrane_Script", &InfoPanelCrane::panelShownNext)
        .readout("IconPanelPrane_Bool", &InfoPanelCrane::iconShownNext)
        .readout("startCraneText_Bool", &InfoPanelCrane::driveLetterNext);
    c.operation("IndicatorCraneRot", &InfoPanelCrane::IndicatorCraneRot)
        .operation("IndicatorCranePos1", &InfoPanelCrane::IndicatorCranePos1)
        .operation("IndicatorCranePos2", &InfoPanelCrane::IndicatorCranePos2)
        .operation("InMeter", &InfoPanelCrane::InMeter)
        .operation("OnOffHoohIndicator", &InfoPanelCrane::OnOffHoohIndicator)
        .operation("PanelCrane", &InfoPanelCrane::PanelCrane)
        .operation("IconPanelCrane", &InfoPanelCrane::IconPanelCrane)
        .operation("StartCraneText", &InfoPanelCrane::StartCraneText);
}

void InfoPanelCrane::update() { OnOffHoohIndicator(); }

void InfoPanelCrane::IndicatorCraneRot() {
    UiRect& dial = rectOf(panelCraneRot);
    // A rect's picture turns on its own (its parents' turns do not carry over),
    // so its world rotation is its own: the turn about the screen's z.
    dial.rotation = rotZ;
    // For a turn about z alone, the quaternion's z is the sine of half the angle: 1 degree gives
    // about 0.0087, inside the band, and 2 degrees about 0.0175, outside it. A full 360 also lands
    // near zero, though the text then reads "360".
    const Quat turned = fromEuler(0.0f, 0.0f, dial.rotation);
    // Green within about 1.15 degrees of a whole number of turns.
    panelCraneRot->color = colourFor(turned.z > -0.01f && turned.z < 0.01f);
    textRotation->text = wholeNumber(rotZ);
}

void InfoPanelCrane::IndicatorCranePos1() {
    // Placed before the clamp: for one call the marker may stand a step outside its range.
    rectOf(panelArrowPos1).anchoredPosition = {arrowPos1, kTelescopeMarkerY, 0.0f};
    // The clamped value is stored back, so steps past the end do not pile up and the next call
    // places the marker within range.
    arrowPos1 = clamp(arrowPos1, kTelescopeMarkerMin, kTelescopeMarkerMax);
    // Writes the counter as it stands; its bounds are applied in InMeter, so a call to that first
    // makes the text show the bounded number.
    textPosition1->text = std::to_string(meterArrowPos1);
}

// Works as IndicatorCranePos1 does with the axes exchanged: x stays fixed and arrowPos2 moves the
// marker vertically.
void InfoPanelCrane::IndicatorCranePos2() {
    rectOf(panelArrowPos2).anchoredPosition = {kLuffingMarkerX, arrowPos2, 0.0f};
    arrowPos2 = clamp(arrowPos2, kLuffingMarkerMin, kLuffingMarkerMax);
    textPosition2->text = std::to_string(meterArrowPos2);
}

// Clamping comes before the colour test, so a counter stepped down to -1 becomes 0 and its marker
// takes the zero colour.
void InfoPanelCrane::InMeter() {
    meterArrowPos1 = clamp(meterArrowPos1, 0, kTelescopeCounterMax);
    meterArrowPos2 = clamp(meterArrowPos2, 0, kLuffingCounterMax);
    panelArrowPos1->color = colourFor(meterArrowPos1 == 0);
    panelArrowPos2->color = colourFor(meterArrowPos2 == 0);
}

// Compares strings, so a rotation of 0.6 shown as "0" counts as zero while 1.2, shown as "1", does
// not. A changed field has no effect here until its indicator method rewrites the text.
void InfoPanelCrane::OnOffHoohIndicator() {
    // On the texts as shown: until an indicator has written one, the scene's text counts.
    OnOffHoohIndicator_Bool = textRotation->text == "0" && textPosition1->text == "0" && textPosition2->text == "0";
}

// The flag holds the state to apply next, not the current one, and flips only after all eight
// components have received the same value.
void InfoPanelCrane::PanelCrane() {
    for (const Ref<UiImage>& image : {panelCraneIm, panelCraneRot, panelArrowPos1, panelArrowPos2})
        image->setEnabled(panelCrane_Script);
    for (const Ref<UiText>& text : {textRotation, textPosition1, textPosition2, textStartCrane})
        text->setEnabled(panelCrane_Script);
    panelCrane_Script = !panelCrane_Script;
}

// Has its own flag, so the icon can be on while the panel is off.
void InfoPanelCrane::IconPanelCrane() {
    panelCraneImage->setEnabled(IconPanelPrane_Bool);
    panelCraneBot->setEnabled(IconPanelPrane_Bool);
    IconPanelPrane_Bool = !IconPanelPrane_Bool;
}

// The letter alternates with each call and knows nothing of the crane's mode, so callers must call
// it once per change, as CraneOperationSwitch::apply does; an extra call would swap the letters'
// meaning.
void InfoPanelCrane::StartCraneText() {
    textStartCrane->text = startCraneText_Bool ? "D" : "P";
    startCraneText_Bool = !startCraneText_Bool;
}

}  // namespace outrigger
