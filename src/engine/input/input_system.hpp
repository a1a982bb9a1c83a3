#pragma once
// Collects control events from every source (keyboard, touch overlay,
// gamepad, scenario script) between frames and turns them into the one
// snapshot that game code reads during the next frame.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input/input_source.hpp"
#include "shared/input/input.hpp"

namespace outrigger {

// Sees every key and axis event as it arrives, before it is applied: what a
// recording of play keeps.
class InputObserver {
public:
    virtual ~InputObserver() = default;
    virtual void keyEvent(KeyCode code, bool down, InputSource source) = 0;
    virtual void axisEvent(std::string_view name, float value, InputSource source) = 0;
};

class InputSystem {
public:
    explicit InputSystem(Input& snapshot) : snapshot_(snapshot) {}

    // Several sources may hold one key (two fingers, a key and a button): it
    // stays held until every source has let go.
    void keyDown(KeyCode code, InputSource source = InputSource::Direct);
    void keyUp(KeyCode code, InputSource source = InputSource::Direct);
    void releaseAll(InputSource source);
    // Axes keep their value until a source sets them again. Each source has
    // its own say (keyboard, gamepad, touch controls, script); the frame reads
    // the one that pushes hardest, the earliest source on a tie.
    void setAxis(std::string_view name, float value, InputSource source = InputSource::Direct);

    // Called once at the start of each frame.
    void sample();

    bool rawHeld(KeyCode code) const;

    // Each observer sees every event from outside, in the order added. A release
    // of everything a source holds reaches them as one key up a key.
    void addObserver(InputObserver& observer);
    void removeObserver(InputObserver& observer);

    // While held back, the sources' events change nothing: only what is fed
    // (a watched run's input) does. Fed events reach no observer.
    void holdBackSources(bool heldBack) { heldBack_ = heldBack; }
    bool sourcesHeldBack() const { return heldBack_; }
    void feedKey(KeyCode code, bool down, InputSource source);
    void feedAxis(std::string_view name, float value, InputSource source);

    struct Holder {
        KeyCode code;
        InputSource source;
    };
    struct AxisSay {
        std::string name;
        InputSource source;
        float value;
    };
    // What the sources hold and say, between frames; a run played from here
    // starts from it (restoring it leaves nothing pressed or released this frame).
    struct State {
        std::vector<Holder> holders;
        std::vector<AxisSay> axisSays;
    };
    State state() const { return {holders_, axisSays_}; }
    // What the source says on the axis, if it has spoken.
    const float* said(std::string_view name, InputSource source) const;
    void restore(const State& state);

private:
    void applyKey(KeyCode code, bool down, InputSource source);
    void applyAxis(std::string_view name, float value, InputSource source);

    std::vector<Holder> holders_;
    Input::KeyBits wentDown_, wentUp_, heldNow_;
    std::vector<AxisSay> axisSays_;  // in the order sources first spoke
    Input& snapshot_;
    std::vector<InputObserver*> observers_;
    bool heldBack_ = false;

    void refreshHeld(KeyCode code);
};

}  // namespace outrigger
