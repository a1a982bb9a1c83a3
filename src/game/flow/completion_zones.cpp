/*
 * Checks the tag of whatever enters a zone and schedules the win by name after a delay. The three
 * zones differ in tag, delay, log line and, for the bridge, a swap of pieces that happens before
 * the wait.
 */
#include "flow/completion_zones.hpp"

#include "flow/game_handler.hpp"

namespace outrigger {

namespace {
constexpr const char* kBridgeLogLine = "Level COmpleter With Load Bridge";
}  // namespace

void CompletionZone::enteredBy(SceneObject& other, std::string_view tag, float delaySeconds, const char* logLine) {
    if (!other.compareTag(tag)) return;
    beforeScheduling();
    // The method is named by a string, so renaming it means changing this and the operation listed
    // by each zone.
    invoke("completecall", delaySeconds);
    if (logLine) log().info(logLine);
}

void CompletionZone::completecall() {
    // The handler is looked up when the delay has run out, not on entry, so the object tagged
    // "Win" must be active by then. Without one the zone warns and leaves the level running.
    SceneObject* winner = scenes().findWithTag("Win");
    temp = winner;
    GameHandler* handler = winner ? winner->getComponent<GameHandler>() : nullptr;
    if (!handler) {
        log().warning(className() + " on \"" + sceneObject().path() +
                      "\": no active object tagged \"Win\" with a GameHandler; the level is not won");
        return;
    }
    handler->WinLevel();
}

void Lvl_Cmplt_Reached::describe(ClassBuilder<Lvl_Cmplt_Reached>& c) {
    c.operation("completecall", &Lvl_Cmplt_Reached::completecall);
}

void Lvl_Cmplt_Reached::onTriggerEnter(SceneObject& other) { enteredBy(other, "Reach", 0.5f, kBridgeLogLine); }

void Lvl_Cmplt_Bridge::describe(ClassBuilder<Lvl_Cmplt_Bridge>& c) {
    c.field("PieceOne", &Lvl_Cmplt_Bridge::PieceOne).field("PieceTwo", &Lvl_Cmplt_Bridge::PieceTwo);
    c.operation("completecall", &Lvl_Cmplt_Bridge::completecall);
}

void Lvl_Cmplt_Bridge::onTriggerEnter(SceneObject& other) { enteredBy(other, "Cargo", 2.0f, kBridgeLogLine); }

void Lvl_Cmplt_Bridge::beforeScheduling() {
    PieceTwo->setActive(false);
    PieceOne->setActive(true);
}

void Complt_Wth_LOad::describe(ClassBuilder<Complt_Wth_LOad>& c) {
    c.operation("completecall", &Complt_Wth_LOad::completecall);
}

void Complt_Wth_LOad::onTriggerEnter(SceneObject& other) { enteredBy(other, "Cargo", 0.5f, nullptr); }

}  // namespace outrigger
