#include "crane/crane_work_camera.hpp"

#include <algorithm>
#include <cmath>

#include "shared/math.hpp"
#include "shared/physics/colliders.hpp"
#include "shared/physics/physics.hpp"

namespace outrigger {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kRadians = kPi / 180.0f;
// Room kept between the camera and what it must not enter.
constexpr float kClearance = 0.6f;
constexpr float kAboveGround = 1.0f;
// How far the hook view takes in the target zone beside the hook.
constexpr float kZoneReach = 30.0f;
// How far to the boom's right of its head the hook view stands, clear of the ropes.
constexpr float kBesideHead = 3.0f;
constexpr float kAboveHook = 5.0f;

float smoothStep(float t) {
    t = clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}

// Looking along `down` (straight down when it is too short), the boom's direction at the top of the picture.
Quat lookingDown(Vec3 down, Vec3 boomDirection) {
    const Vec3 ahead = sqrLength(boomDirection) > 1e-6f ? boomDirection : Vec3::forward();
    const Vec3 look = sqrLength(down) > 1e-4f ? down : Vec3{0.0f, -1.0f, 0.0f};
    return lookRotation(look, ahead);
}
}  // namespace

void CraneWorkCamera::describe(ClassBuilder<CraneWorkCamera>& c) {
    c.field("camera", &CraneWorkCamera::camera)
        .field("others", &CraneWorkCamera::others)
        .field("turret", &CraneWorkCamera::turret)
        .field("boomHead", &CraneWorkCamera::boomHead)
        .field("hook", &CraneWorkCamera::hook)
        .field("crane", &CraneWorkCamera::crane)
        .field("cargo", &CraneWorkCamera::cargo)
        .field("levels", &CraneWorkCamera::levels)
        .field("shownWith", &CraneWorkCamera::shownWith)
        .field("nextViewKey", &CraneWorkCamera::nextViewKey)
        .field("blendSeconds", &CraneWorkCamera::blendSeconds)
        .field("followSeconds", &CraneWorkCamera::followSeconds)
        .field("elevation", &CraneWorkCamera::elevation);
    c.readout("view", &CraneWorkCamera::viewNumber).readout("showing", &CraneWorkCamera::showing);
    c.operation("NextView", &CraneWorkCamera::NextView);
}

void CraneWorkCamera::onStarted() {
    if (camera) camera->setEnabled(false);
}

void CraneWorkCamera::NextView() {
    if (view_ == View::Off && shownWith && !shownWith->activeInHierarchy()) return;
    setView(view_ == View::Off ? View::Crane : view_ == View::Crane ? View::Hook : View::Off);
}

void CraneWorkCamera::setView(View next) {
    if (!camera) return;
    // The glide starts where the screen's camera is now.
    if (view_ == View::Off) {
        handBackTo_ = showingOther();
        from_ = handBackTo_ ? poseOf(*handBackTo_) : Pose{transform().position(), transform().rotation(),
                                                          camera->fieldOfView};
    } else {
        from_ = Pose{transform().position(), transform().rotation(), camera->fieldOfView};
    }
    blend_ = 0.0f;
    leaving_ = next == View::Off;
    if (!leaving_) {
        view_ = next;
        followed_ = targetPose();
        camera->setEnabled(true);
    }
}

Camera* CraneWorkCamera::showingOther() const {
    Camera* best = nullptr;
    for (const Ref<Camera>& other : others)
        if (Camera* c = other.get(); c && c->isActiveAndEnabled() && (!best || c->depth > best->depth)) best = c;
    return best;
}

CraneWorkCamera::Pose CraneWorkCamera::poseOf(const Camera& other) const {
    const Transform& at = other.sceneObject().transform();
    return Pose{at.position(), at.rotation(), other.fieldOfView};
}

void CraneWorkCamera::lateUpdate() {
    if (nextViewKey != KeyCode::None && input().pressed(nextViewKey)) NextView();
    // The crane's panel went away (crane operation off): back to the driving cameras.
    if (view_ != View::Off && !leaving_ && shownWith && !shownWith->activeInHierarchy()) setView(View::Off);
    if (view_ == View::Off || !camera) return;

    const float dt = time().deltaTime();
    blend_ = blendSeconds > 0.0f ? std::min(1.0f, blend_ + dt / blendSeconds) : 1.0f;
    Pose target;
    if (leaving_) {
        Camera* back = showingOther();
        target = back ? poseOf(*back) : from_;
    } else {
        // Follows the crane's motion smoothly, then keeps clear of walls and ground at once.
        const Pose wanted = targetPose();
        const float follow = followSeconds > 0.0f ? 1.0f - std::exp(-dt / followSeconds) : 1.0f;
        followed_.position = lerp(followed_.position, wanted.position, follow);
        followed_.rotation = slerp(followed_.rotation, wanted.rotation, follow);
        followed_.fieldOfView = lerp(followed_.fieldOfView, wanted.fieldOfView, follow);
        target = followed_;
        const Vec3 anchor = view_ == View::Crane ? turret->position() + Vec3{0.0f, 2.0f, 0.0f} : boomHead->position();
        target.position = clearOf(anchor, target.position);
    }
    const float t = smoothStep(blend_);
    place(Pose{lerp(from_.position, target.position, t), slerp(from_.rotation, target.rotation, t),
               lerp(from_.fieldOfView, target.fieldOfView, t)});
    if (leaving_ && blend_ >= 1.0f) {
        view_ = View::Off;
        leaving_ = false;
        camera->setEnabled(false);
    }
}

void CraneWorkCamera::place(const Pose& pose) {
    transform().setPosition(pose.position);
    transform().setRotation(pose.rotation);
    camera->fieldOfView = pose.fieldOfView;
}

CraneWorkCamera::Pose CraneWorkCamera::targetPose() const {
    if (!turret || !boomHead || !hook) return Pose{transform().position(), transform().rotation(), 60.0f};
    return view_ == View::Hook ? hookView() : craneView();
}

// On the boom's right, a little behind the superstructure and above it, far enough back for the
// superstructure, the boom head, the hook and its load to fit the view.
CraneWorkCamera::Pose CraneWorkCamera::craneView() const {
    std::vector<Vec3> points{turret->position(), boomHead->position(), hook->position()};
    if (const Props* load = hangingCargo()) points.push_back(load->transform().position());
    Vec3 low = points.front(), high = points.front();
    for (const Vec3& p : points) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    const Vec3 centre = (low + high) * 0.5f;
    float radius = 2.0f;
    for (const Vec3& p : points) radius = std::max(radius, distance(p, centre));

    Vec3 along = boomHead->position() - turret->position();
    along.y = 0.0f;
    along = sqrLength(along) > 1e-4f ? normalized(along) : normalized(Vec3{turret->forward().x, 0.0f,
                                                                            turret->forward().z});
    const Vec3 right = normalized(cross(Vec3::up(), along));
    const float up = elevation * kRadians;
    const Vec3 outward = normalized(right * std::cos(up) + Vec3::up() * std::sin(up) - along * 0.35f);
    const float fov = 55.0f;
    // The sphere around the points fits inside the narrower half-angle, with a margin.
    const float back = radius / std::sin(fov * 0.5f * kRadians * 0.7f);
    const Vec3 position = centre + outward * back;
    // Aimed a little above the middle: the readouts along the top of the screen then cover none of it.
    const Vec3 aim = centre + Vec3::up() * (radius * 0.25f);
    return Pose{position, lookRotation(aim - position, Vec3::up()), fov};
}

// Beside the boom head, clear of the hook's ropes, looking down onto the hook and its load; wide
// enough for the shown level's target zone when it is near.
CraneWorkCamera::Pose CraneWorkCamera::hookView() const {
    Vec3 along = boomHead->position() - turret->position();
    along.y = 0.0f;
    along = normalized(along);
    const Vec3 right = sqrLength(along) > 0.5f ? normalized(cross(Vec3::up(), along)) : Vec3::right();
    Vec3 below = hook->position();
    if (const Props* load = hangingCargo()) below = load->transform().position();
    Vec3 position = boomHead->position() + right * kBesideHead + Vec3{0.0f, 0.3f, 0.0f};
    // A hook wound up to the head (or stowed) is still looked down on, from a few metres above it.
    position.y = std::max(position.y, below.y + kAboveHook);
    const Vec3 down = below - position;
    float halfAngle = 22.0f;
    if (const SceneObject* zone = shownZone()) {
        const Vec3 toZone = zone->transform().position() - position;
        if (std::hypot(toZone.x, toZone.z) < kZoneReach) {
            const float between = std::acos(clamp(dot(normalized(toZone), normalized(down)), -1.0f, 1.0f));
            halfAngle = std::max(halfAngle, between / kRadians + 8.0f);
        }
    }
    return Pose{position, lookingDown(down, along), std::min(80.0f, 2.0f * halfAngle)};
}

const Props* CraneWorkCamera::hangingCargo() const {
    for (const Ref<Props>& piece : cargo)
        if (const Props* p = piece.get(); p && p->slingsDrawn()) return p;
    return nullptr;
}

const SceneObject* CraneWorkCamera::shownZone() const {
    if (!levels) return nullptr;
    for (const SceneObject* level : levels->children()) {
        if (!level->activeInHierarchy()) continue;
        for (const SceneObject* child : level->children())
            if (child->name() == "TargetZone" && child->activeInHierarchy()) return child;
    }
    return nullptr;
}

bool CraneWorkCamera::partOfTheWork(const SceneObject& object) const {
    const Props* load = hangingCargo();
    for (const SceneObject* at = &object; at; at = at->parent())
        if (at == crane.get() || (load && at == &load->sceneObject()) || (hook && at == &hook->sceneObject()))
            return true;
    return false;
}

Vec3 CraneWorkCamera::clearOf(Vec3 from, Vec3 wanted) const {
    Vec3 position = wanted;
    const Vec3 way = wanted - from;
    const float length = outrigger::length(way);
    if (length > 1e-3f) {
        const Vec3 direction = way / length;
        // Past the crane's own parts and the load, to the first thing that is not.
        Vec3 start = from;
        float travelled = 0.0f;
        for (int tries = 0; tries < 16 && travelled < length; ++tries) {
            RaycastHit hit;
            if (!physics().raycast(start, direction, length - travelled, hit, false)) break;
            const float reached = travelled + hit.distance;
            if (hit.collider && !partOfTheWork(hit.collider->sceneObject())) {
                position = from + direction * std::max(0.0f, reached - kClearance);
                break;
            }
            travelled = reached + 0.05f;
            start = from + direction * travelled;
        }
    }
    // Above whatever is under it.
    RaycastHit ground;
    const Vec3 above = position + Vec3{0.0f, 200.0f, 0.0f};
    Vec3 probe = above;
    for (int tries = 0; tries < 16; ++tries) {
        if (!physics().raycast(probe, Vec3{0.0f, -1.0f, 0.0f}, 400.0f, ground, false)) break;
        if (ground.collider && !partOfTheWork(ground.collider->sceneObject())) {
            if (ground.point.y > position.y - kAboveGround && ground.point.y < position.y + 3.0f)
                position.y = ground.point.y + kAboveGround;
            break;
        }
        probe = ground.point - Vec3{0.0f, 0.05f, 0.0f};
    }
    return position;
}

}  // namespace outrigger
