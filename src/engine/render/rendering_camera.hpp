#pragma once
// Which camera renders: of the cameras enabled on active objects, the one
// with the highest depth, the first of them in scene order on a tie. The
// renderer draws from it; the sound listener and pointer rays can follow it.
namespace outrigger {

class Camera;
class World;

// nullptr when no camera is enabled (the renderer then draws a default view).
Camera* findRenderingCamera(World& world);

}  // namespace outrigger
