/*
 * Flattens the scene's canvases into a list of elements in drawing order, then uses that list both
 * to route fingers to controls and to build the textured quads of a frame. The list is rebuilt on
 * every layout() call, so an element index or reference holds just until the next one. A press is
 * offered to the quit panel, then the overlay, then the canvases, the reverse of the order in
 * which they are painted. A control that accepts a press is captured, and the finger's later moves
 * and release go to it wherever the finger is. beginFrame() drops dead captures and then publishes
 * what the controls and the wheel add to the input axes.
 */
#include "engine/ui/ui_system.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/world.hpp"
#include "engine/ui/ui_layout.hpp"
#include "shared/platform/platform.hpp"
#include "shared/ui/ui_canvas.hpp"
#include "shared/ui/ui_corner_scale.hpp"
#include "shared/ui/ui_image.hpp"
#include "shared/ui/ui_rect.hpp"
#include "shared/ui/ui_text.hpp"

namespace outrigger {
namespace {

// Rounded corners of sliced sprites: canvas units per sprite texel.
constexpr float kSliceUnitsPerTexel = 0.5f;

// Multiplies channels as fractions of 255. Adding 127 before the division rounds to nearest
// instead of down, and a factor of 255 changes nothing: 128 * 255 + 127 is 32767, which divides to
// 128. A white tint therefore leaves a colour exactly as it was.
Color32 multiply(Color32 a, Color32 b) {
    auto channel = [](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>((static_cast<int>(x) * static_cast<int>(y) + 127) / 255);
    };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a)};
}

// The first enabled target in component order that takes fingers wins. Targets passed over here
// get no fingers but can still feed axes in beginFrame().
UiPointerTarget* liveTarget(const SceneObject& object) {
    for (auto* target : object.getComponents<UiPointerTarget>())
        if (target->enabled() && target->takesFingers()) return target;
    return nullptr;
}

// Counts a disabled canvas too. A canvas inside another never starts a tree of its own:
// layoutObject() places it as an ordinary element, without its own sort order or reference
// resolution, and it disappears along with a disabled outer canvas.
bool hasCanvasAbove(const SceneObject& object) {
    for (const SceneObject* above = object.parent(); above; above = above->parent())
        if (above->getComponent<Canvas>()) return true;
    return false;
}

// Tells whether the object stops a finger without being a control, through any live graphic marked
// as a raycast target. Such an element hides what lies beneath it from the search in hitTest().
bool catchesPointers(const SceneObject& object) {
    for (const auto& component : object.components()) {
        if (!component->enabled() || component->destroyPending()) continue;
        if (auto* image = dynamic_cast<const UiImage*>(component.get()); image && image->raycastTarget) return true;
        if (auto* raw = dynamic_cast<const UiRawImage*>(component.get()); raw && raw->raycastTarget) return true;
        if (auto* text = dynamic_cast<const UiText*>(component.get()); text && text->raycastTarget) return true;
    }
    return false;
}

}  // namespace

// An empty path means no font was wanted and gives no warning. A failed load is not fatal either:
// the text methods check font_.loaded() and draw nothing.
UiSystem::UiSystem(World& world, const std::filesystem::path& fontFile) : world_(world) {
    if (!fontFile.empty() && !font_.load(fontFile))
        world_.log().warning("UI: no font at \"" + fontFile.string() + "\"; texts are not drawn");
}

UiSystem::~UiSystem() = default;

void UiSystem::setScreen(int width, int height, float dpi) {
    // At least one pixel each way, so that canvasArea() has a positive width and height to divide
    // up.
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    dpi_ = dpi;
    quitPanel_.setScreen(width, height, dpi);
}

// ---- layout -----------------------------------------------------------------

const std::vector<UiElement>& UiSystem::layout() {
    // Starts from nothing each time, because objects may have moved, been switched off or been
    // destroyed since the last call. elements_ and elementIndex_ must be cleared together, as the
    // index holds positions in the list.
    elements_.clear();
    elementIndex_.clear();
    std::vector<std::pair<Canvas*, SceneObject*>> canvases;
    for (SceneObject* object : world_.objectsInOrder()) {
        if (!object->activeInHierarchy() || object->destroyPending()) continue;
        auto* canvas = object->getComponent<Canvas>();
        if (!canvas || !canvas->enabled() || hasCanvasAbove(*object)) continue;
        canvases.emplace_back(canvas, object);
    }
    // Higher sort orders come later in the list and so end up on top. The sort has to be stable so
    // that canvases of equal order keep their scene order: orders 1, 0, 1 give the second, the
    // first, then the third.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const auto& a, const auto& b) { return a.first->sortOrder < b.first->sortOrder; });
    const UiPixelRect area = canvasArea();
    for (const auto& [canvas, object] : canvases)
        layoutCanvas(*object, area,
                     canvasScale(area.width(), area.height(), canvas->referenceResolution, canvas->matchWidthOrHeight));
    return elements_;
}

// Safe area and overlay bands are both measured from the screen's edge, so the larger of the two
// counts and not their sum: a safe inset of 100 and a band of 150 give 150. The overlay's bands
// affect just the top and the bottom.
UiPixelRect UiSystem::canvasArea() const {
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    // Clear of the screen's notch and rounded corners, and of the overlay's bands (banners).
    const SafeArea safe = world_.platform().safeArea();
    const UiEdges edges = overlay_ ? overlay_->reservedEdges() : UiEdges{};
    // Negative and non-finite insets count as none, so that a bad value cannot push the area off
    // the screen or turn it into NaN.
    auto inset = [](float value) { return std::isfinite(value) ? std::max(0.0f, value) : 0.0f; };
    // Never less than a third of the screen for the canvases, however much is reserved.
    const float top = std::min(std::max(inset(edges.top), inset(safe.top)), h * 2.0f / 3.0f);
    // The bottom gets what the top has left of two thirds of the height. At 900 pixels with 500
    // taken above, the bottom may take 100 at most, which leaves 300 for the canvases.
    const float bottom = std::min(std::max(inset(edges.bottom), inset(safe.bottom)), h * 2.0f / 3.0f - top);
    // Left and right may each take a third, so a third of the width remains even when both are at
    // their limit.
    const float left = std::min(inset(safe.left), w / 3.0f);
    const float right = std::min(inset(safe.right), w / 3.0f);
    return {left, top, w - right, h - bottom};
}

// The canvas object fills the whole area, even if it has a UiRect of its own. Its parent index
// stays at the default, which must be negative, as that is what ends the walk upwards in
// hitTest().
void UiSystem::layoutCanvas(SceneObject& canvasObject, const UiPixelRect& area, float scale) {
    UiElement root;
    root.object = &canvasObject;
    root.pixels = area;
    root.scale = scale;
    root.target = liveTarget(canvasObject);
    root.catchesPointers = root.target || catchesPointers(canvasObject);
    const int index = static_cast<int>(elements_.size());
    elements_.push_back(root);
    elementIndex_[&canvasObject] = index;
    // Children follow their parent in the list, so they are drawn over it, and siblings are drawn
    // in child order.
    for (SceneObject* child : canvasObject.children()) layoutObject(*child, index, scale);
}

// Places one object, then its children depth first. An inactive or dying object takes its whole
// subtree out of the layout. The corner argument is a scale found further up that still waits for
// an element to apply to.
void UiSystem::layoutObject(SceneObject& object, int parent, float scale, const UiCornerScale* corner) {
    if (!object.activeInHierarchy() || object.destroyPending()) return;
    UiElement element;
    element.object = &object;
    element.rect = object.getComponent<UiRect>();
    element.parent = parent;
    // This reference points into elements_ and would dangle after the push_back below, so it must
    // not be used beyond that.
    const UiPixelRect& parentPixels = elements_[static_cast<std::size_t>(parent)].pixels;
    // A corner scale on the object itself replaces one still waiting from above; the two are not
    // multiplied.
    if (const auto* own = object.getComponent<UiCornerScale>(); own && own->enabled()) corner = own;
    // The corner scale waits for the first placed element; stretched ones between keep their parent's rect.
    if (corner && element.rect && anchorsMeet(*element.rect)) {
        // The factor is worked out from the scale before it is enlarged. The new scale then passes
        // to the children, and the corner is cleared so that they do not apply it again: a factor
        // of 1.5 would otherwise become 2.25 one level down.
        const float factor = cornerFactor(*corner, *element.rect, scale);
        scale *= factor;
        element.pixels = placeRect(scaledAboutNearestCorner(parentPixels, *element.rect, factor), *element.rect, scale);
        corner = nullptr;
    } else {
        element.pixels = element.rect ? placeRect(parentPixels, *element.rect, scale) : parentPixels;
    }
    element.scale = scale;
    element.target = liveTarget(object);
    element.catchesPointers = element.target || catchesPointers(object);
    // Growing comes after placement and before the element is stored, so the children are laid out
    // in the grown rect and both drawing and hit testing use it. Without a UiRect the control
    // grows about its centre.
    if (element.target && element.target->keepsMinimumTouchSize()) {
        const Vec3 pivot = element.rect ? element.rect->pivot : Vec3{0.5f, 0.5f, 0.0f};
        const UiPixelRect screen{0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_)};
        element.pixels = growToMinimum(element.pixels, pivot, minimumTouchPixels(dpi_), screen);
    }
    const int index = static_cast<int>(elements_.size());
    elements_.push_back(element);
    elementIndex_[&object] = index;
    // A corner that was not used up here goes on to the children, each of which may apply it
    // separately.
    for (SceneObject* child : object.children()) layoutObject(*child, index, scale, corner);
}

// Turns the asked scale into the one used: shrinking is held back by the touch size, enlarging by
// the limits of the corners concerned. The asked scale is kept within 0.25 to 4, and a non-finite
// one counts as 1.
float UiSystem::cornerFactor(const UiCornerScale& corner, const UiRect& rect, float pixelsPerUnit) const {
    const float asked = std::isfinite(corner.scale) ? std::clamp(corner.scale, 0.25f, 4.0f) : 1.0f;
    if (asked < 1.0f) {
        // Written as a negation so that NaN, like zero and negative sizes, means no smallest
        // control is given and the asked scale stands.
        if (!(corner.smallestControl > 0.0f)) return asked;
        // Never under a fingertip: the smallest control keeps the minimum touch size at least.
        // (A hair over it, so that rounding never leaves it a hair under.)
        const float floor = minimumTouchPixels(dpi_) * 1.0001f / (corner.smallestControl * pixelsPerUnit);
        // With a minimum touch size of 100 pixels and a smallest control of 80 units at 2 pixels
        // each, the floor is about 0.625: asking 0.5 gives 0.625, asking 0.8 gives 0.8. A control
        // already too small has a floor above 1, and the upper bound then stops the shrinking
        // without enlarging it.
        return std::clamp(floor, asked, 1.0f);
    }
    const auto& limits = corner.cornerLimits;
    // The limits count just as a full set of four; with any other number the asked scale is used
    // unchanged.
    if (limits.size() != 4) return asked;
    // One anchor is enough, because layoutObject() asks for a factor only when both anchors meet.
    const Vec3 at = rect.anchorMin;
    float limit = 4.0f;
    // Bottom-left, bottom-right, top-left, top-right: each corner the anchor is not on the far side of.
    for (int i = 0; i < 4; ++i) {
        const bool right = i % 2 == 1, top = i >= 2;
        // An anchor at exactly 0.5 is near both sides. At (0.5, 0) both bottom corners apply and
        // the smaller limit wins: limits of 1.5 and 2 turn an asked 3 into 1.5.
        const bool nearX = right ? at.x >= 0.5f : at.x <= 0.5f;
        const bool nearY = top ? at.y >= 0.5f : at.y <= 0.5f;
        // A non-finite limit leaves its corner unlimited. A limit below 1 counts as 1, so a limit
        // can cancel an enlargement but never shrink the element.
        if (nearX && nearY && std::isfinite(limits[static_cast<std::size_t>(i)]))
            limit = std::min(limit, std::max(1.0f, limits[static_cast<std::size_t>(i)]));
    }
    return std::min(asked, limit);
}

// Lays out afresh, so the answer matches the scene as it is now. It is empty for an object that is
// not on a shown canvas.
std::optional<UiPixelRect> UiSystem::rectOf(const SceneObject& object) {
    layout();
    auto found = elementIndex_.find(&object);
    if (found == elementIndex_.end()) return std::nullopt;
    return elements_[static_cast<std::size_t>(found->second)].pixels;
}

// ---- pointers ---------------------------------------------------------------

UiSystem::Hit UiSystem::hitTest(float x, float y) {
    // The fresh layout makes the indices in the returned Hit valid for the caller until the next
    // layout().
    layout();
    Hit hit;
    // Drawn last is on top: the search runs backwards through the drawing order.
    for (int i = static_cast<int>(elements_.size()) - 1; i >= 0; --i) {
        const UiElement& element = elements_[static_cast<std::size_t>(i)];
        if (!element.catchesPointers || !element.pixels.contains(x, y)) continue;
        hit.element = i;
        // A picture without a control of its own passes the finger to the nearest control holding it.
        for (int at = i; at >= 0; at = elements_[static_cast<std::size_t>(at)].parent)
            if (UiPointerTarget* target = elements_[static_cast<std::size_t>(at)].target) {
                hit.target = target;
                hit.targetElement = at;
                break;
            }
        // The topmost catching element ends the search even if no control was found above it. The
        // caller sees an element without a target, and whatever lies underneath stays covered.
        return hit;
    }
    return hit;
}

UiPointerTarget* UiSystem::targetAt(float x, float y) { return hitTest(x, y).target; }

// Reads the index as the last layout left it, so callers lay out first. -1 means the control is
// not on a shown canvas.
int UiSystem::elementOf(const UiPointerTarget& target) const {
    auto found = elementIndex_.find(&target.sceneObject());
    return found == elementIndex_.end() ? -1 : found->second;
}

// Checks that the finger still holds a usable control and gives its element index, valid until the
// next layout(). Otherwise the capture is removed, so a true result also guarantees that captures_
// has an entry for the finger.
bool UiSystem::captureLive(int finger, int& element) {
    auto found = captures_.find(finger);
    if (found == captures_.end()) return false;
    UiPointerTarget* target = found->second.target.get();
    // A control that is gone or inactive is dropped without being told. One still active must hear
    // a release, or it would stay pressed.
    if (target && target->isActiveAndEnabled()) {
        layout();
        element = elementOf(*target);
        if (element >= 0) return true;
        // Still active, but no longer on a shown canvas (its canvas was disabled): it lets go.
        target->pointerUp(UiPointer{finger, 0.0f, 0.0f}, false);
    }
    captures_.erase(found);
    return false;
}

// True means the UI took the finger. That includes a press on a plain picture and one that the
// control declined, so neither falls through to whatever is behind the UI.
bool UiSystem::pointerDown(int finger, float x, float y) {
    if (captures_.contains(finger)) pointerUp(finger, x, y);  // a lost up: the finger starts afresh
    if (quitPanel_.pointerDown(finger, x, y)) return true;
    if (overlay_ && overlay_->pointerDown(finger, x, y)) return true;
    const Hit hit = hitTest(x, y);
    if (hit.element < 0) return false;
    if (hit.target) {
        const UiPixelRect& rect = elements_[static_cast<std::size_t>(hit.targetElement)].pixels;
        // Captured only if the control accepts the press. After a refusal, the finger's moves and
        // release find no capture and are ignored.
        if (hit.target->pointerDown(UiPointer{finger, x, y}, rect)) captures_[finger] = Capture{Ref(hit.target)};
    }
    return true;
}

void UiSystem::pointerMove(int finger, float x, float y) {
    // The quit panel and the overlay keep the fingers they took, so the canvases must not see
    // these move.
    if (quitPanel_.ownsFinger(finger) || (overlay_ && overlay_->ownsFinger(finger))) return;
    int element = -1;
    if (!captureLive(finger, element)) return;
    const UiPixelRect& rect = elements_[static_cast<std::size_t>(element)].pixels;
    // The rect comes from the layout just made, so a control that has moved under the finger is
    // judged by where it is now.
    captures_[finger].target->pointerMove(UiPointer{finger, x, y}, rect, rect.contains(x, y));
}

void UiSystem::pointerUp(int finger, float x, float y) {
    if (quitPanel_.pointerUp(finger, x, y)) return;
    if (overlay_ && overlay_->ownsFinger(finger)) {
        overlay_->pointerUp(finger, x, y);
        return;
    }
    int element = -1;
    if (!captureLive(finger, element)) return;
    // The rect is copied, the target taken out and the capture erased before the control hears of
    // the release. Its handler may then cause a new layout or a new press without disturbing
    // anything still in use here.
    const UiPixelRect rect = elements_[static_cast<std::size_t>(element)].pixels;
    Ref<UiPointerTarget> target = captures_[finger].target;
    captures_.erase(finger);
    target->pointerUp(UiPointer{finger, x, y}, rect.contains(x, y));
}

// Ends each captured press as if it were let go outside the control. The captures are moved out
// first, so that handlers find none left, and the clear() is needed because a moved-from container
// has no guaranteed content. Fingers held by the quit panel or the overlay are not touched.
void UiSystem::releaseAllPointers() {
    const auto captures = std::move(captures_);
    captures_.clear();
    for (const auto& [finger, capture] : captures)
        if (UiPointerTarget* target = capture.target.get(); target && target->isActiveAndEnabled())
            target->pointerUp(UiPointer{finger, 0.0f, 0.0f}, false);
}

// Steps add up between frames, so two calls with 1 and 2 count as 3; beginFrame() spends the sum
// once and resets it.
void UiSystem::wheel(float steps) { wheelSteps_ += steps; }

// ---- the frame ----------------------------------------------------------------

void UiSystem::beginFrame() {
    for (auto it = captures_.begin(); it != captures_.end();) {
        // The iterator moves on before captureLive() runs, since that may erase the entry it
        // pointed at.
        const int finger = (it++)->first;
        int element = -1;
        captureLive(finger, element);  // drops captures of controls gone since
    }
    // Needed even after the loop above, because captureLive() lays out only for a finger whose
    // control is still active.
    layout();
    UiAxisTotals totals;
    for (const UiElement& element : elements_)
        for (auto* target : element.object->getComponents<UiPointerTarget>())
            if (target->enabled()) target->feedAxes(totals);
    if (wheelSteps_ != 0.0f) totals.addMotion("Mouse ScrollWheel", wheelSteps_ * kScrollPerWheelStep);
    wheelSteps_ = 0.0f;

    // New names join a list that outlives the frame, each of them once.
    for (const std::string& axis : totals.axes())
        if (std::find(publishedAxes_.begin(), publishedAxes_.end(), axis) == publishedAxes_.end())
            publishedAxes_.push_back(axis);
    // An axis said once is said every frame after, so that it falls back to 0.
    for (const std::string& axis : publishedAxes_)
        world_.inputSystem().setAxis(axis, totals.total(axis), InputSource::TouchAxes);
}

// ---- drawing ------------------------------------------------------------------

void UiSystem::setTexture(const std::string& name, UiTexture texture) {
    // A replacement gets the old version plus one, whatever version the new texture carries, so
    // that a change under the same name shows in the number. A first texture keeps its own version
    // but starts at 1 at least.
    auto& slot = textures_[name];
    const std::uint32_t version = slot ? slot->version + 1 : std::max<std::uint32_t>(texture.version, 1);
    slot = std::make_unique<UiTexture>(std::move(texture));
    slot->version = version;
}

// Gives the texture's place in the current draw list, adding it on first use, so quads with the
// same texture share one entry. -1 stands for no texture. Textures are compared by address, not by
// content.
int UiSystem::textureIndex(const UiTexture* texture) {
    if (!texture) return -1;
    auto found = std::find(drawList_.textures.begin(), drawList_.textures.end(), texture);
    if (found != drawList_.textures.end()) return static_cast<int>(found - drawList_.textures.begin());
    drawList_.textures.push_back(texture);
    return static_cast<int>(drawList_.textures.size()) - 1;
}

// An unknown name is stored as a null sprite, so it is looked up and warned about once and not on
// every frame.
const UiSprite* UiSystem::sprite(const std::string& name) {
    auto found = sprites_.find(name);
    if (found == sprites_.end()) {
        found = sprites_.emplace(name, makeSprite(name)).first;
        if (!found->second) world_.log().warning("UI: no sprite \"" + name + "\"; drawn as a plain rectangle");
    }
    return found->second.get();
}

const UiTexture* UiSystem::namedTexture(const std::string& name) {
    // Textures that were set come first and so can replace a built-in sprite of the same name.
    if (auto found = textures_.find(name); found != textures_.end()) return found->second.get();
    if (const UiSprite* drawn = sprite(name)) return &drawn->texture;
    return nullptr;
}

// Draws the whole texture over the element as one quad, or a plain rectangle when the texture is
// null.
void UiSystem::emitQuad(const UiElement& element, const UiTexture* texture, Color32 color) {
    UiQuad quad;
    quad.x0 = element.pixels.left;
    quad.y0 = element.pixels.top;
    quad.x1 = element.pixels.right;
    quad.y1 = element.pixels.bottom;
    quad.color = color;
    quad.texture = textureIndex(texture);
    if (element.rect && element.rect->rotation != 0.0f) {
        // The quad turns about its centre; turning about the pivot also carries the centre round it.
        const float radians = element.rect->rotation * kDeg2Rad;
        const UiPixelPoint pivot = pivotPoint(element.pixels, element.rect->pivot);
        const float dx = element.pixels.centreX() - pivot.x, dy = element.pixels.centreY() - pivot.y;
        // Screen y grows downwards, hence the signs for a counterclockwise turn. With the centre
        // 50 pixels right of the pivot and a rotation of 90 degrees, it moves to 50 pixels
        // straight above the pivot.
        const float centreX = pivot.x + dx * std::cos(radians) + dy * std::sin(radians);
        const float centreY = pivot.y - dx * std::sin(radians) + dy * std::cos(radians);
        const float halfWidth = element.pixels.width() * 0.5f, halfHeight = element.pixels.height() * 0.5f;
        quad.x0 = centreX - halfWidth;
        quad.x1 = centreX + halfWidth;
        quad.y0 = centreY - halfHeight;
        quad.y1 = centreY + halfHeight;
        quad.rotationDegrees = -element.rect->rotation;  // quads turn clockwise
    }
    drawList_.quads.push_back(quad);
}

// Cuts the sprite into three by three pieces: the corners keep their size, the edges stretch one
// way and the middle both ways.
void UiSystem::emitSliced(const UiElement& element, const UiSprite& slicedSprite, Color32 color) {
    const UiPixelRect& r = element.pixels;
    // A border of 16 texels at scale 2 gives corners of 16 pixels. On an element 20 pixels high
    // they are held to 10, so that opposite corners meet instead of overlapping.
    const float size =
        std::min(slicedSprite.border * kSliceUnitsPerTexel * element.scale, std::min(r.width(), r.height()) * 0.5f);
    const float borderU = slicedSprite.border / static_cast<float>(slicedSprite.texture.width);
    const float borderV = slicedSprite.border / static_cast<float>(slicedSprite.texture.height);
    // Positions and texture coordinates are paired by index, so the four arrays must keep the same
    // order.
    const float xs[4] = {r.left, r.left + size, r.right - size, r.right};
    const float ys[4] = {r.top, r.top + size, r.bottom - size, r.bottom};
    const float us[4] = {0.0f, borderU, 1.0f - borderU, 1.0f};
    const float vs[4] = {0.0f, borderV, 1.0f - borderV, 1.0f};
    const int texture = textureIndex(&slicedSprite.texture);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            // Pieces without any extent are left out, such as the middle row when the corners
            // already fill the height.
            if (xs[column + 1] <= xs[column] || ys[row + 1] <= ys[row]) continue;
            UiQuad quad;
            quad.x0 = xs[column];
            quad.x1 = xs[column + 1];
            quad.y0 = ys[row];
            quad.y1 = ys[row + 1];
            quad.u0 = us[column];
            quad.u1 = us[column + 1];
            quad.v0 = vs[row];
            quad.v1 = vs[row + 1];
            quad.color = color;
            quad.texture = texture;
            drawList_.quads.push_back(quad);
        }
}

void UiSystem::emitText(const UiElement& element, const UiText& text) {
    if (text.text.empty()) return;
    if (!font_.loaded()) return;
    // Glyphs are baked for whole pixel sizes, so the scaled size is rounded: 15 units at scale 1.5
    // make 22.5, which becomes 23.
    const int pixelSize = static_cast<int>(std::lround(text.fontSize * element.scale));
    const UiBakedFont* baked = font_.atSize(pixelSize);
    if (!baked) return;
    UiTextLayout laid = layoutText(*baked, text.text, element.pixels, textAnchorFromName(text.alignment), text.wrap,
                                   text.color, textureIndex(&baked->atlas));
    drawList_.quads.insert(drawList_.quads.end(), laid.quads.begin(), laid.quads.end());
}

// Under a UiShownWith whose image is off (or gone).
bool UiSystem::hiddenWithItsImage(const SceneObject& object) {
    // The walk starts at the object itself and goes up to the root, and one failing UiShownWith
    // anywhere on the way is enough to hide it. A disabled one has no say.
    for (const SceneObject* at = &object; at; at = at->parent()) {
        const UiShownWith* with = at->getComponent<UiShownWith>();
        if (!with || !with->enabled()) continue;
        const UiImage* image = with->image.get();
        if (!image || !image->enabled()) return true;
    }
    return false;
}

const UiDrawList& UiSystem::buildDrawList() {
    // The list is reused, so the reference returned last time shows the new content after this
    // call.
    drawList_.clear();
    layout();
    for (const UiElement& element : elements_) {
        if (hiddenWithItsImage(*element.object)) continue;
        // The tint comes from a control on this very object. It colours the object's images but
        // neither its texts nor its children.
        const Color32 tint = element.target ? element.target->tint() : Color32::white();
        for (const auto& component : element.object->components()) {
            if (!component->enabled() || component->destroyPending()) continue;
            if (auto* image = dynamic_cast<const UiImage*>(component.get())) {
                const Color32 color = multiply(image->color, tint);
                const UiSprite* drawn = image->sprite.empty() ? nullptr : sprite(image->sprite);
                // The pieces of a sliced sprite would each turn about their own centre and come
                // apart, so a rotated element is drawn as one stretched quad.
                const bool turned = element.rect && element.rect->rotation != 0.0f;
                if (drawn && drawn->border > 0.0f && !turned)
                    emitSliced(element, *drawn, color);
                else
                    emitQuad(element, drawn ? &drawn->texture : nullptr, color);
            } else if (auto* raw = dynamic_cast<const UiRawImage*>(component.get())) {
                emitQuad(element, raw->texture.empty() ? nullptr : namedTexture(raw->texture),
                         multiply(raw->color, tint));
            } else if (auto* text = dynamic_cast<const UiText*>(component.get())) {
                emitText(element, *text);
            }
        }
    }
    // The overlay goes over all canvases and the quit panel over the overlay, matching the order
    // in which pointerDown() offers them a finger.
    if (overlay_) overlay_->paint(*this, width_, height_, dpi_);
    if (quitPanel_.isOpen()) emitQuitPanel();
    return drawList_;
}

void UiSystem::picture(const UiPixelRect& rect, const std::string& name, Color32 color) {
    const UiTexture* texture = namedTexture(name);
    emitPlain(rect, color);
    // Relies on emitPlain() having just added the quad. An unknown name leaves a plain rectangle
    // in the given colour.
    drawList_.quads.back().texture = texture ? textureIndex(texture) : -1;
}

// Box and size are in screen pixels, with no canvas scale applied, and the text is not wrapped.
// Without a usable font nothing is drawn.
void UiSystem::text(const UiPixelRect& box, std::string_view text, int pixelSize, Color32 color, TextAnchor anchor) {
    const UiBakedFont* baked = font_.loaded() ? font_.atSize(pixelSize) : nullptr;
    if (!baked) return;
    UiTextLayout laid = layoutText(*baked, text, box, anchor, false, color, textureIndex(&baked->atlas));
    drawList_.quads.insert(drawList_.quads.end(), laid.quads.begin(), laid.quads.end());
}

void UiSystem::emitPlain(const UiPixelRect& rect, Color32 color) {
    UiQuad quad;
    quad.x0 = rect.left;
    quad.y0 = rect.top;
    quad.x1 = rect.right;
    quad.y1 = rect.bottom;
    quad.color = color;
    drawList_.quads.push_back(quad);
}

void UiSystem::emitCentredText(const UiPixelRect& box, const char* text, int pixelSize, Color32 color) {
    const UiBakedFont* baked = font_.loaded() ? font_.atSize(pixelSize) : nullptr;
    if (!baked) return;
    UiTextLayout laid =
        layoutText(*baked, text, box, TextAnchor::MiddleCenter, false, color, textureIndex(&baked->atlas));
    drawList_.quads.insert(drawList_.quads.end(), laid.quads.begin(), laid.quads.end());
}

void UiSystem::emitQuitPanel() {
    const QuitPanelLayout& at = quitPanel_.layout();
    const QuitPanel::Button pressed = quitPanel_.pressed();
    // A pressed button is darkened to three quarters with its alpha kept: a red of 196 becomes
    // 147. The product is computed as int, so it cannot overflow a byte.
    auto shaded = [](Color32 color, bool down) {
        if (!down) return color;
        return Color32{static_cast<std::uint8_t>(color.r * 3 / 4), static_cast<std::uint8_t>(color.g * 3 / 4),
                       static_cast<std::uint8_t>(color.b * 3 / 4), color.a};
    };
    const Color32 white{255, 255, 255, 255};
    // Painted from back to front: the translucent shade, the panel on it, then each button before
    // its label, since a later quad covers an earlier one.
    emitPlain(at.shade, Color32{0, 0, 0, 150});
    emitPlain(at.panel, Color32{38, 44, 54, 240});
    emitCentredText(at.question, QuitPanel::kQuestion, at.questionPixels, white);
    emitPlain(at.no, shaded(Color32{84, 96, 112, 255}, pressed == QuitPanel::Button::No));
    emitCentredText(at.no, QuitPanel::kNo, at.answerPixels, white);
    emitPlain(at.yes, shaded(Color32{196, 64, 52, 255}, pressed == QuitPanel::Button::Yes));
    emitCentredText(at.yes, QuitPanel::kYes, at.answerPixels, white);
}

}  // namespace outrigger
