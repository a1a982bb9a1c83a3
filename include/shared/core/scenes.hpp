#pragma once
// Scene flow and object lookup as game code sees them.
#include <string>
#include <string_view>

namespace outrigger {

class SceneObject;

class Scenes {
public:
    virtual ~Scenes() = default;
    // Both take effect after the current frame; the last request of a frame wins.
    virtual void loadScene(std::string_view name) = 0;
    virtual void loadScene(int buildIndex) = 0;
    virtual const std::string& activeSceneName() const = 0;
    // Build index in the scene list, or -1 for a scene loaded from a file path.
    virtual int activeSceneIndex() const = 0;
    virtual int sceneCount() const = 0;

    // Moves a root object out of its scene so that loads leave it alone.
    virtual void keepAcrossLoads(SceneObject& object) = 0;
    // The first active object, in scene order, that carries the tag.
    virtual SceneObject* findWithTag(std::string_view tag) = 0;
    // An object by its path from the root ("Truck/Cab/Door"), active or not.
    virtual SceneObject* findPath(std::string_view path) = 0;

    virtual SceneObject& createObject(std::string name, SceneObject* parent = nullptr) = 0;
    // The object and everything under it go at the end of the frame.
    virtual void destroy(SceneObject& object) = 0;
};

}  // namespace outrigger
