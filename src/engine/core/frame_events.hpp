#pragma once
// Events from services outside the world's own loop (the simulated ad
// networks) that the frame delivers at one fixed point: right after the
// platform events, before the started hooks. What a source raises there runs
// on the main thread, in a frame after the call that caused it.
namespace outrigger {

class GameTime;

class FrameEventSource {
public:
    virtual void deliverEvents(const GameTime& time) = 0;
    // True while the source has the screen to itself and the game must wait:
    // on a phone a full-screen ad is an activity in front of the game, whose
    // loop pauses until the ad has closed.
    virtual bool holdsGame() const { return false; }

protected:
    ~FrameEventSource() = default;
};

}  // namespace outrigger
