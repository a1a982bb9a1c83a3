#pragma once
// The user interface of the world's canvases: their layout for the screen,
// the pointers (the mouse is finger 0, touches are fingers 1 and up) and what
// they act on, the axes the on-screen controls feed, and the frame's draw
// list. The window's loop drives it, once per frame:
//
//   ui.setScreen(width, height, dpi);          // drawable pixels; when they change
//   ui.pointerDown(finger, x, y); ...          // as events arrive, pixels, y down
//   ui.beginFrame();                           // just before world.runFrame(dt)
//
// (PointerInput, pointer_input.hpp, makes the pointer calls and beginFrame
// from mouse and touch events.)
//   world.runFrame(dt);
//   renderer.render(world, ui.buildDrawList(), width, height, options);
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/quit_panel.hpp"
#include "engine/ui/ui_draw_list.hpp"
#include "engine/ui/ui_font.hpp"
#include "engine/ui/ui_overlay.hpp"
#include "engine/ui/ui_sprites.hpp"
#include "shared/core/ref.hpp"
#include "shared/ui/ui_pointer.hpp"

namespace outrigger {

class UiCornerScale;

class SceneObject;
class UiRect;
class UiText;
class World;

// One laid-out element: an active object under an active canvas.
struct UiElement {
    SceneObject* object = nullptr;
    const UiRect* rect = nullptr;      // none: it fills its parent
    UiPixelRect pixels;                // grown to the touch minimum where it takes fingers
    float scale = 1.0f;                // pixels per canvas unit
    int parent = -1;                   // index of the parent element; -1 for a canvas
    UiPointerTarget* target = nullptr; // the first active pointer target on the object
    bool catchesPointers = false;      // a target, or a picture that is a raycast target
};

class UiSystem final : public UiPainter {
public:
    // "Mouse ScrollWheel" per step of the mouse wheel.
    static constexpr float kScrollPerWheelStep = 0.1f;

    // The font is DejaVu Sans (assets/fonts/DejaVuSans.ttf); without it texts are not drawn.
    // An empty path loads none, quietly: the headless runner draws nothing.
    UiSystem(World& world, const std::filesystem::path& fontFile);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // The drawable's size in pixels, and its pixels per inch (0: unknown, taken as 96).
    void setScreen(int width, int height, float dpi);
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    float dpi() const { return dpi_; }

    // Pixels of the drawable, y down. pointerDown says whether the UI took
    // the finger (it went down on a control or on a picture that catches
    // pointers); a finger the UI did not take is free for the camera.
    bool pointerDown(int finger, float x, float y);
    void pointerMove(int finger, float x, float y);
    void pointerUp(int finger, float x, float y);
    // Every finger lets go without clicking (focus lost, touches cancelled).
    void releaseAllPointers();
    // Mouse wheel steps since the last frame, forward positive.
    void wheel(float steps);

    // Before each frame: the controls' axes for the frame ahead. Keys go to
    // the input system as soon as a finger presses or lets go.
    void beginFrame();
    // After the frame: everything the canvases show, in drawing order.
    const UiDrawList& buildDrawList();

    // A texture for UiRawImage by name; replacing one bumps its version.
    void setTexture(const std::string& name, UiTexture texture);

    // The layout as it stands now (objects shown or hidden since are counted).
    const std::vector<UiElement>& layout();
    std::optional<UiPixelRect> rectOf(const SceneObject& object);
    // What a finger going down here would act on, or nullptr.
    UiPointerTarget* targetAt(float x, float y);
    bool fontLoaded() const { return font_.loaded(); }

    // The client's question before quitting, drawn over the canvases; while
    // it is open it takes the fingers that go down.
    QuitPanel& quitPanel() { return quitPanel_; }

    // Drawn over the canvases, under the question to quit; it owns itself. Null: none.
    void setOverlay(UiOverlay* overlay) { overlay_ = overlay; }

    // UiPainter, for the overlay.
    void fill(const UiPixelRect& rect, Color32 color) override { emitPlain(rect, color); }
    void picture(const UiPixelRect& rect, const std::string& name, Color32 color) override;
    void text(const UiPixelRect& box, std::string_view text, int pixelSize, Color32 color, TextAnchor anchor) override;

private:
    struct Capture {
        Ref<UiPointerTarget> target;
    };
    struct Hit {
        int element = -1;
        UiPointerTarget* target = nullptr;
        int targetElement = -1;
    };

    // The screen less the edges the overlay reserves.
    UiPixelRect canvasArea() const;
    void layoutCanvas(SceneObject& canvasObject, const UiPixelRect& area, float scale);
    // corner: a UiCornerScale above still waiting for a placed element to scale.
    void layoutObject(SceneObject& object, int parent, float scale, const UiCornerScale* corner = nullptr);
    // How much a corner scale grows (or shrinks) the placed element, within its corner's limit and
    // never shrinking a control under a fingertip.
    float cornerFactor(const UiCornerScale& corner, const UiRect& rect, float pixelsPerUnit) const;
    Hit hitTest(float x, float y);
    int elementOf(const UiPointerTarget& target) const;
    // A captured finger whose control is gone, hidden or disabled lets go of it.
    bool captureLive(int finger, int& element);

    int textureIndex(const UiTexture* texture);
    const UiSprite* sprite(const std::string& name);
    const UiTexture* namedTexture(const std::string& name);
    void emitQuad(const UiElement& element, const UiTexture* texture, Color32 color);
    void emitSliced(const UiElement& element, const UiSprite& sprite, Color32 color);
    void emitText(const UiElement& element, const UiText& text);
    static bool hiddenWithItsImage(const SceneObject& object);
    void emitPlain(const UiPixelRect& rect, Color32 color);
    void emitCentredText(const UiPixelRect& box, const char* text, int pixelSize, Color32 color);
    void emitQuitPanel();

    World& world_;
    UiFont font_;
    int width_ = 1280, height_ = 720;
    float dpi_ = 0.0f;

    std::vector<UiElement> elements_;
    std::unordered_map<const SceneObject*, int> elementIndex_;
    std::map<int, Capture> captures_;
    float wheelSteps_ = 0.0f;
    std::vector<std::string> publishedAxes_;

    QuitPanel quitPanel_;
    UiOverlay* overlay_ = nullptr;
    UiDrawList drawList_;
    std::map<std::string, std::unique_ptr<UiSprite>> sprites_;  // nullptr: a name that is no sprite
    std::map<std::string, std::unique_ptr<UiTexture>> textures_;
};

}  // namespace outrigger
