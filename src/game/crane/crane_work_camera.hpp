#pragma once
// Two more views for crane work, beside the orbit and cabin cameras (which
// keep their own behaviour): one that circles with the superstructure on the
// boom's right and keeps the boom head, the hook and the load in frame while
// the crane slews; and one from under the boom head straight down onto the
// hook and the level's target zone. A button (or its key) cycles through
// them and back to the camera that was showing; each change glides over
// `blendSeconds`. No view is placed inside a wall, a building or the ground:
// what lies between the crane and the camera pulls the camera in front of it.
#include <vector>

#include "crane/props.hpp"
#include "shared/core/reflect.hpp"
#include "shared/core/transform.hpp"
#include "shared/input/key_code.hpp"
#include "shared/render/camera.hpp"

namespace outrigger {

class CraneWorkCamera : public Component {
public:
    enum class View : std::int32_t { Off = 0, Crane = 1, Hook = 2 };

    Ref<Camera> camera;              // this view's own camera, shown over the others while a view is on
    std::vector<Ref<Camera>> others;  // the cameras it takes over from, and hands back to
    Ref<Transform> turret;           // the superstructure that slews
    Ref<Transform> boomHead;
    Ref<Transform> hook;
    Ref<SceneObject> crane;          // the machine itself: never an obstacle to its own view
    std::vector<Ref<Props>> cargo;   // the one hanging from the hook joins the frame
    Ref<SceneObject> levels;         // the shown level's "TargetZone" joins the hook view
    Ref<SceneObject> shownWith;      // the views are on only while this is shown (the crane's panel)
    KeyCode nextViewKey = KeyCode::None;
    float blendSeconds = 0.6f;
    float followSeconds = 0.25f;     // how quickly a view follows the crane's motion
    float elevation = 28.0f;         // degrees above the boom's level, in the crane view

    // The next view: off, crane, hook, then off again.
    void NextView();

    static void describe(ClassBuilder<CraneWorkCamera>& c);

    // What a camera shows: where it is, where it looks, how wide.
    struct Pose {
        Vec3 position{};
        Quat rotation{};
        float fieldOfView = 60.0f;
    };

protected:
    void onStarted() override;
    void lateUpdate() override;

private:
    Pose craneView() const;
    Pose hookView() const;
    Pose targetPose() const;
    // The camera pulled in front of whatever lies between `from` and it, and kept above the ground.
    Vec3 clearOf(Vec3 from, Vec3 wanted) const;
    bool partOfTheWork(const SceneObject& object) const;
    const Props* hangingCargo() const;
    const SceneObject* shownZone() const;
    Camera* showingOther() const;
    Pose poseOf(const Camera& other) const;
    void setView(View next);
    void place(const Pose& pose);

    std::int32_t viewNumber() const { return static_cast<std::int32_t>(view_); }
    bool showing() const { return camera && camera->enabled(); }

    View view_ = View::Off;
    Pose from_;         // where the glide started
    Pose followed_;     // the view's pose, smoothed
    float blend_ = 1.0f;  // 0 at a change, 1 once there
    Camera* handBackTo_ = nullptr;
    bool leaving_ = false;
};

}  // namespace outrigger
