#pragma once
// A piece of cargo the crane can lift. While the hook touches it a hook icon
// shows; the capture key then fixes it rigidly to the hook's body and four
// slings are drawn from a point at the hook to four points on the cargo. The
// key again, while the hook still touches, lets it go.
#include "controls/key_controller.hpp"
#include "shared/core/reflect.hpp"
#include "shared/core/scene_object.hpp"
#include "shared/core/transform.hpp"
#include "shared/physics/rigidbody.hpp"
#include "shared/render/mesh_renderer.hpp"
#include "shared/ui/ui_image.hpp"

namespace outrigger {

class Props : public Component {
public:
    static constexpr float kSlingWidth = 0.015f;

    Ref<KeyController> keyControllerScript;
    Ref<UiImage> imageHook;         // on while the hook touches this cargo and it is not attached
    bool cargoCapture_Bool = true;  // not attached: the next press attaches (true), or releases

private:
    bool onKey = false;  // the hook is inside this cargo's trigger volume

public:
    Ref<Rigidbody> hookCraneR;      // the hook's body
    Ref<SceneObject> pointHook;     // carries the sling line while attached, shared by every cargo
    Ref<Transform> pointHookCargo;  // where the slings meet at the hook
    Ref<Transform> pointCargo1;
    Ref<Transform> pointCargo2;
    Ref<Transform> pointCargo3;
    Ref<Transform> pointCargo4;

private:
    bool lineHook_Bool = false;  // slings drawn every frame

public:
    Ref<MeshRenderer> matLineRen;  // the slings' material

    void LineHook();
    void LineHookOf();

    bool hookTouching() const { return onKey; }
    bool slingsDrawn() const { return lineHook_Bool; }

    static void describe(ClassBuilder<Props>& c);

protected:
    void update() override;
    void onTriggerEnter(SceneObject& other) override;
    void onTriggerExit(SceneObject& other) override;
};

}  // namespace outrigger
