#pragma once
// Recordings of play: the input stream of a run, one line a frame or an
// event, that a replay feeds back to reach the same state (docs/replay.md).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/pointer_input.hpp"
#include "shared/core/result.hpp"
#include "shared/input/key_code.hpp"
#include "shared/platform/platform.hpp"

namespace outrigger {

class ClassRegistry;

inline constexpr int kReplayFormatVersion = 1;
inline constexpr const char* kReplayMagic = "outrigger-replay";
// An hour or more of play at 60 frames a second with a few events a frame, and no more
// events in memory than a phone can spare (each is read whole before the first frame).
inline constexpr std::uintmax_t kMaximumReplayBytes = 32u * 1024u * 1024u;
// The screen and pointer bounds a replay accepts.
inline constexpr int kMaximumReplayScreen = 16384;
inline constexpr float kMaximumReplayDpi = 10000.0f;
inline constexpr float kMaximumFrameSeconds = 1.0f;
inline constexpr float kMaximumAxisValue = 1.0e6f;
inline constexpr float kMaximumMouseTravel = 1.0e6f;
inline constexpr float kMaximumWheelSteps = 1.0e4f;
inline constexpr float kMaximumAcceleration = 1000.0f;  // m/s^2: past 100 g no phone reads anything

// The sources of key and axis events a recording keeps: those no replayed
// pointer event gives again. A level's run replays no pointers, so it keeps
// the pointer-made ones too: the mouse's, the touch controls' axes and each
// finger's keys (the finger in the event's id).
enum class RecordedSource { Keyboard, Gamepad, Script, Direct, Mouse, TouchAxes, Finger };

enum class ReplayEventKind {
    Screen,
    Key,
    Axis,
    MouseButton,
    MouseMove,
    Wheel,
    Finger,
    ReleasePointers,
    Focus,
    LowMemory,
    Quit,
    Back,
    Confirm,
    Reachability,
    Battery,
    Memory,
    // The motion sensing: whether there is an accelerometer, its reading, the display's way round.
    Accelerometer,
    Acceleration,
    Orientation,
    Frame,
    // A level's run only: an operation a button of the interface called, and the time scale the frame starts with.
    Operation,
    TimeScale,
};

struct ReplayEvent {
    ReplayEventKind kind = ReplayEventKind::Frame;
    int line = 0;  // in the file it was read from
    // Screen: width, height, dpi. Key: code, down, source. Axis: name, value, source.
    // MouseButton: button, down, x, y. MouseMove: x, y, travelX, travelY. Wheel: value.
    // Finger: finger, id, x, y. Focus: down (focused). Reachability, Battery, Memory: the condition.
    // Accelerometer: down (present). Acceleration: down (reporting), x, y, z. Orientation: orientation.
    // Frame: value (seconds). Operation: name (the object's path), className, operation, argument.
    // TimeScale: value.
    int width = 0, height = 0;
    float dpi = 0.0f;
    KeyCode code = KeyCode::None;
    bool down = false;
    RecordedSource source = RecordedSource::Keyboard;
    std::string name;
    float value = 0.0f;
    MouseButton button = MouseButton::Left;
    PointerObserver::FingerEvent finger = PointerObserver::FingerEvent::Down;
    std::int64_t id = 0;
    float x = 0.0f, y = 0.0f, travelX = 0.0f, travelY = 0.0f, z = 0.0f;
    ScreenOrientation orientation = ScreenOrientation::Landscape;
    Reachability reachability = Reachability::ViaLocalAreaNetwork;
    int memory = 0;
    std::string className, operation;
    std::int32_t argument = 0;
};

// A key held or an axis said by a source when a level's run started.
struct HeldAtStart {
    KeyCode code = KeyCode::None;
    RecordedSource source = RecordedSource::Direct;
    std::int64_t finger = 0;
};
struct SaidAtStart {
    std::string name;
    RecordedSource source = RecordedSource::Direct;
    std::int64_t finger = 0;
    float value = 0.0f;
};

// What a level's run starts from, and how it ended: a recording from the
// play scene's first frame to the level's win.
struct LevelRunFacts {
    std::int32_t level = 0;
    std::int32_t vehicle = 0;
    float secondsTaken = 0.0f;                                 // game time from the start to the win
    float secondsLeft = 0.0f;                                  // on the countdown at the win
    double fixedStepRemainder = 0.0;                           // of the frame clock, before the first frame
    std::vector<std::pair<std::string, std::int32_t>> stored;  // the settings the level started with
    std::vector<HeldAtStart> held;
    std::vector<SaidAtStart> said;
};

// What the command line said that changes the run.
struct ReplayFacts {
    std::string buildId;
    std::string scene;
    bool askQuit = false;
    std::string adSettings;                 // empty: the shipped ones
    std::optional<LevelRunFacts> levelRun;  // a level's run, not a whole one
};

struct Replay {
    std::string file;
    ReplayFacts facts;
    std::vector<ReplayEvent> events;  // frames among them, in order
    long frames = 0;
};

// The game's build as far as a recording depends on it: a hash of every
// component class's entry (fields, operations) and of the scene list's bytes.
std::string replayBuildId(const ClassRegistry& classes, const std::string& sceneListText);

// One line of the file, without its newline.
std::string formatReplayHeader(const ReplayFacts& facts);
std::vector<std::string> formatReplayFacts(const ReplayFacts& facts);
std::string formatReplayEvent(const ReplayEvent& event);
std::string formatReplayEnd(long frames);

// The recording, or the first problem as "FILE:LINE: problem".
Result<Replay> parseReplay(const std::string& text, const std::string& file);
// Reads and parses a file, bounded in size; a directory or a missing file is refused.
Result<Replay> readReplay(const std::filesystem::path& file);

}  // namespace outrigger
