/*
 * Turns a recorded list of events back into calls on a running game. A cursor, next_, walks the
 * list once and only forward: nextFrame applies events up to the next Frame entry and hands its
 * length to the caller, who then runs that frame. When the last wanted frame has run, finish
 * applies what is left. Both go through apply, which translates an event into calls on the targets
 * and changes nothing in the player. firstScreen reads the list without moving the cursor, so it
 * can be asked before playback to set up the screen.
 */
#include "app/replay_player.hpp"

#include "engine/ads/ad_creatives.hpp"
#include "engine/ads/ad_simulation.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/headless_platform.hpp"
#include "engine/ui/back_key.hpp"
#include "engine/ui/pointer_input.hpp"
#include "engine/ui/quit_panel.hpp"
#include "engine/ui/ui_system.hpp"

namespace outrigger {
namespace {

// Input goes in under the source it was recorded with, so a key goes down and comes up again under
// the same source as in play.
InputSource sourceOf(RecordedSource source) {
    switch (source) {
        case RecordedSource::Keyboard: return InputSource::Keyboard;
        case RecordedSource::Gamepad: return InputSource::Gamepad;
        case RecordedSource::Script: return InputSource::Script;
        case RecordedSource::Direct: return InputSource::Direct;
        // Only in a level's run, which this player does not take.
        case RecordedSource::Mouse:
        case RecordedSource::TouchAxes:
        case RecordedSource::Finger: return InputSource::Direct;
    }
    return InputSource::Direct;
}

}  // namespace

// The search ends at the first Frame, because a Screen after it is a change during play and not
// the starting size. The cursor stays put, so nextFrame still applies the event found here.
std::optional<ReplayEvent> ReplayPlayer::firstScreen() const {
    for (const ReplayEvent& event : replay_.events) {
        if (event.kind == ReplayEventKind::Frame) break;
        if (event.kind == ReplayEventKind::Screen) return event;
    }
    return std::nullopt;
}

std::optional<float> ReplayPlayer::nextFrame(ReplayTargets& targets) {
    for (; next_ < replay_.events.size(); ++next_) {
        const ReplayEvent& event = replay_.events[next_];
        if (event.kind == ReplayEventKind::Frame) {
            // Returning skips the loop's own increment, so the cursor steps past the frame here;
            // otherwise the next call would give the same frame again. With Key, Frame 0.016, Key,
            // Frame 0.02, the first call applies one key, returns 0.016 and leaves next_ at 2.
            ++next_;
            ++framesGiven_;
            return event.value;
        }
        apply(event, targets);
    }
    // By now the trailing events have been applied, and a later finish finds none left. A caller
    // that wants finish to handle them, with its delivery of a quit, must stop asking once it has
    // taken the recording's count of frames.
    return std::nullopt;
}

void ReplayPlayer::finish(ReplayTargets& targets) {
    bool quit = false;
    for (; next_ < replay_.events.size(); ++next_) {
        const ReplayEvent& event = replay_.events[next_];
        if (event.kind == ReplayEventKind::Frame) continue;  // a caller that did not take every frame
        apply(event, targets);
        quit = quit || event.kind == ReplayEventKind::Quit;
    }
    // No frame follows in which the posted quit could be delivered. It waits until the loop is
    // done, so the events recorded after the quit are applied first.
    if (quit) targets.world.deliverPlatformEvents();
}

void ReplayPlayer::apply(const ReplayEvent& event, ReplayTargets& targets) const {
    InputSystem& input = targets.world.inputSystem();
    switch (event.kind) {
        case ReplayEventKind::Screen:
            targets.ui.setScreen(event.width, event.height, event.dpi);
            targets.ads.setScreen(event.width, event.height, AdCreatives::densityFor(event.dpi));
            break;
        case ReplayEventKind::Key:
            if (event.down)
                input.keyDown(event.code, sourceOf(event.source));
            else
                input.keyUp(event.code, sourceOf(event.source));
            break;
        case ReplayEventKind::Axis: input.setAxis(event.name, event.value, sourceOf(event.source)); break;
        case ReplayEventKind::MouseButton:
            targets.pointers.mouseButton(event.button, event.down, event.x, event.y);
            break;
        case ReplayEventKind::MouseMove:
            targets.pointers.mouseMoved(event.x, event.y, event.travelX, event.travelY);
            break;
        case ReplayEventKind::Wheel: targets.pointers.wheel(event.value); break;
        case ReplayEventKind::Finger:
            switch (event.finger) {
                case PointerObserver::FingerEvent::Down: targets.pointers.fingerDown(event.id, event.x, event.y); break;
                case PointerObserver::FingerEvent::Moved:
                    targets.pointers.fingerMoved(event.id, event.x, event.y);
                    break;
                case PointerObserver::FingerEvent::Up: targets.pointers.fingerUp(event.id, event.x, event.y); break;
            }
            break;
        case ReplayEventKind::ReleasePointers: targets.pointers.releaseAll(); break;
        // What else a lost focus let go of was recorded on its own.
        case ReplayEventKind::Focus:
            targets.platform.setFocused(event.down);
            targets.world.postFocus(event.down);
            break;
        case ReplayEventKind::LowMemory: targets.world.postLowMemory(); break;
        case ReplayEventKind::Quit: targets.world.postQuit(); break;
        case ReplayEventKind::Back: (void)pressBackKey(targets.ui); break;
        case ReplayEventKind::Confirm: targets.ui.quitPanel().key(QuitPanelKey::Confirm); break;
        case ReplayEventKind::Reachability: targets.platform.setReachability(event.reachability); break;
        case ReplayEventKind::Battery: targets.platform.setBatteryLevel(event.value); break;
        case ReplayEventKind::Memory: targets.platform.setSystemMemoryMegabytes(event.memory); break;
        case ReplayEventKind::Accelerometer: targets.platform.setAccelerometer(event.down); break;
        case ReplayEventKind::Acceleration:
            // down tells whether the sensor gave a reading. Without one the platform gets nullopt,
            // which stays distinct from a reading of 0, 0, 0.
            targets.platform.setAcceleration(event.down ? std::optional<Vec3>(Vec3{event.x, event.y, event.z})
                                                        : std::nullopt);
            break;
        case ReplayEventKind::Orientation: targets.platform.setScreenOrientation(event.orientation); break;
        // A level's run only: its watch applies them (the reader refuses them in a whole run).
        case ReplayEventKind::Operation:
        case ReplayEventKind::TimeScale:
        case ReplayEventKind::Frame: break;
    }
}

}  // namespace outrigger
