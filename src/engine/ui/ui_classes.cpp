/*
 * Adds the user interface's component types to a class registry, pairing each type with a string
 * spelled exactly like its C++ name.
 */
#include "engine/ui/ui_classes.hpp"

#include "shared/ui/ui_back_key.hpp"
#include "shared/ui/ui_button.hpp"
#include "shared/ui/ui_canvas.hpp"
#include "shared/ui/ui_corner_scale.hpp"
#include "shared/ui/ui_image.hpp"
#include "shared/ui/ui_pages.hpp"
#include "shared/ui/ui_rect.hpp"
#include "shared/ui/ui_text.hpp"
#include "shared/ui/ui_touch.hpp"

namespace outrigger {

// The registry is the caller's and is only added to here. A new component type needs its own line,
// with the string matching the type name as the others do.
void registerUiClasses(ClassRegistry& registry) {
    registry.add<Canvas>("Canvas");
    registry.add<UiRect>("UiRect");
    registry.add<UiCornerScale>("UiCornerScale");
    registry.add<UiImage>("UiImage");
    registry.add<UiRawImage>("UiRawImage");
    registry.add<UiShownWith>("UiShownWith");
    registry.add<UiText>("UiText");
    registry.add<UiButton>("UiButton");
    registry.add<UiBackKey>("UiBackKey");
    registry.add<TouchButton>("TouchButton");
    registry.add<TouchSteeringWheel>("TouchSteeringWheel");
    registry.add<TouchPedal>("TouchPedal");
    registry.add<TouchDragArea>("TouchDragArea");
    registry.add<TouchTiltSteering>("TouchTiltSteering");
    registry.add<UiPages>("UiPages");
}

}  // namespace outrigger
