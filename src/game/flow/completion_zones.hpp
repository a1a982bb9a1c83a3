#pragma once
// Trigger volumes that win the level: when an object with the zone's tag
// enters, the zone calls its `completecall` a moment later, which finds the
// active object tagged "Win" and calls `WinLevel` on its GameHandler.
// Every entry schedules a call of its own.
#include <string_view>

#include "shared/core/reflect.hpp"
#include "shared/core/scene_object.hpp"

namespace outrigger {

// What the three zones share; each zone lists its own class entry.
class CompletionZone : public Component {
public:
    void completecall();

protected:
    // On an entry of `tag`: `beforeScheduling`, then `completecall` after `delaySeconds`, then the log line if any.
    void enteredBy(SceneObject& other, std::string_view tag, float delaySeconds, const char* logLine);
    virtual void beforeScheduling() {}

private:
    Ref<SceneObject> temp;  // the object found by the tag "Win"
};

// Won when the object tagged "Reach" arrives.
class Lvl_Cmplt_Reached : public CompletionZone {
public:
    static void describe(ClassBuilder<Lvl_Cmplt_Reached>& c);

protected:
    void onTriggerEnter(SceneObject& other) override;
};

// Won when the cargo arrives; the bridge's pieces swap at once, the win follows 2 s later.
class Lvl_Cmplt_Bridge : public CompletionZone {
public:
    Ref<SceneObject> PieceOne;  // shown when the cargo arrives
    Ref<SceneObject> PieceTwo;  // hidden when the cargo arrives

    static void describe(ClassBuilder<Lvl_Cmplt_Bridge>& c);

protected:
    void onTriggerEnter(SceneObject& other) override;
    void beforeScheduling() override;
};

// Won when the cargo is set down in it.
class Complt_Wth_LOad : public CompletionZone {
public:
    static void describe(ClassBuilder<Complt_Wth_LOad>& c);

protected:
    void onTriggerEnter(SceneObject& other) override;
};

}  // namespace outrigger
