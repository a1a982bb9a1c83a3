/*
 * Turns what happens in a run into lines of text, written to the file in the order they occur.
 * Input arrives through the observer calls set up by watch, while the screen, platform conditions
 * and frame lengths are passed in by whoever drives the loop. That driver must report what belongs
 * to a frame before calling frame, since playback applies the events standing ahead of a Frame
 * line and then runs it. Values that are polled or often repeated are compared with the last one
 * written, so only changes reach the file. finish detaches the observers and closes the recording
 * with its count of frames.
 */
#include "app/replay_recorder.hpp"

#include <algorithm>
#include <bit>

#include "shared/platform/platform.hpp"

namespace outrigger {
namespace {

// Pointer-made key and axis events come back when the pointers are replayed.
std::optional<RecordedSource> recorded(InputSource source) {
    // A source without a recorded counterpart gives nullopt, and the callers drop the event.
    // Writing it as well would apply the same input twice on playback: once from its own line and
    // once from the pointer event that caused it.
    switch (source) {
        case InputSource::Keyboard: return RecordedSource::Keyboard;
        case InputSource::Gamepad: return RecordedSource::Gamepad;
        case InputSource::Script: return RecordedSource::Script;
        case InputSource::Direct: return RecordedSource::Direct;
        default: return std::nullopt;
    }
}

// Tells whether two events of one kind carry the same values; kind, name and source are not
// compared. Floats are compared by their bits, so 0.0 and -0.0 count as a change, and a NaN equals
// an identical NaN instead of being written again each frame. A new kind that is written only on
// change needs its fields added here.
bool same(const ReplayEvent& a, const ReplayEvent& b) {
    return a.width == b.width && a.height == b.height &&
           std::bit_cast<std::uint32_t>(a.dpi) == std::bit_cast<std::uint32_t>(b.dpi) &&
           a.reachability == b.reachability &&
           std::bit_cast<std::uint32_t>(a.value) == std::bit_cast<std::uint32_t>(b.value) && a.memory == b.memory &&
           a.down == b.down && std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
           std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
           std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z) && a.orientation == b.orientation;
}

}  // namespace

Result<std::unique_ptr<ReplayRecorder>> ReplayRecorder::open(const std::filesystem::path& file,
                                                             const ReplayFacts& facts) {
    // Checked before the file is opened, so a refused name does not truncate an existing
    // recording. The facts are written as single lines, which a line break inside a name would
    // split.
    if (facts.scene.find_first_of("\"\n\r") != std::string::npos ||
        facts.adSettings.find_first_of("\"\n\r") != std::string::npos)
        return fail(file.string() + ": cannot record a scene or file name holding a quote or a line break");
    std::error_code error;
    // The error code overload does not throw: for a path that does not exist yet it returns false,
    // and the open below goes ahead.
    if (std::filesystem::is_directory(file, error)) return fail(file.string() + ": it is a directory");
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    if (!stream) return fail(file.string() + ": cannot write the recording");
    stream << formatReplayHeader(facts) << '\n';
    for (const std::string& line : formatReplayFacts(facts)) stream << line << '\n';
    // The constructor is private, which std::make_unique cannot reach, hence the plain new handed
    // straight to its owner.
    return std::unique_ptr<ReplayRecorder>(new ReplayRecorder(file, std::move(stream)));
}

ReplayRecorder::ReplayRecorder(const std::filesystem::path& file, std::ofstream stream)
    : file_(file), stream_(std::move(stream)) {}

// Does not call finish: a recorder dropped early leaves a file without its end line, and does not
// detach itself from what it watches.
ReplayRecorder::~ReplayRecorder() = default;

void ReplayRecorder::watch(InputSystem& input, PointerInput& pointers) {
    input_ = &input;
    pointers_ = &pointers;
    input.addObserver(*this);
    pointers.setObserver(this);
}

// Once finished the stream is closed, so late events are dropped here and not sent to a closed
// stream, where they would only set its error state.
void ReplayRecorder::write(const ReplayEvent& event) {
    if (finished_) return;
    stream_ << formatReplayEvent(event) << '\n';
}

void ReplayRecorder::keyEvent(KeyCode code, bool down, InputSource source) {
    const std::optional<RecordedSource> kept = recorded(source);
    if (!kept) return;
    ReplayEvent event;
    event.kind = ReplayEventKind::Key;
    event.code = code;
    event.down = down;
    event.source = *kept;
    write(event);
}

void ReplayRecorder::axisEvent(std::string_view name, float value, InputSource source) {
    const std::optional<RecordedSource> kept = recorded(source);
    if (!kept) return;
    // A source saying the same again changes nothing: only changes are kept.
    auto said = std::find_if(axes_.begin(), axes_.end(),
                             [&](const AxisSaid& a) { return a.name == name && a.source == *kept; });
    // The last value is kept for each pair of name and source, so two sources driving the same
    // axis do not hide each other's changes. The first value is written even when it is 0. For one
    // source, 0.5, 0.5, 0 gives two lines: 0.5 and 0.
    if (said == axes_.end()) {
        axes_.push_back({std::string(name), *kept, value});
    } else {
        if (std::bit_cast<std::uint32_t>(said->value) == std::bit_cast<std::uint32_t>(value)) return;
        said->value = value;
    }
    ReplayEvent event;
    event.kind = ReplayEventKind::Axis;
    event.source = *kept;
    event.name = std::string(name);
    event.value = value;
    write(event);
}

void ReplayRecorder::mouseButton(MouseButton button, bool down, float x, float y) {
    ReplayEvent event;
    event.kind = ReplayEventKind::MouseButton;
    event.button = button;
    event.down = down;
    event.x = x;
    event.y = y;
    write(event);
}

void ReplayRecorder::mouseMoved(float x, float y, float travelX, float travelY) {
    ReplayEvent event;
    event.kind = ReplayEventKind::MouseMove;
    event.x = x;
    event.y = y;
    event.travelX = travelX;
    event.travelY = travelY;
    write(event);
}

void ReplayRecorder::wheel(float steps) {
    ReplayEvent event;
    event.kind = ReplayEventKind::Wheel;
    event.value = steps;
    write(event);
}

void ReplayRecorder::finger(FingerEvent kind, std::int64_t id, float x, float y) {
    ReplayEvent event;
    event.kind = ReplayEventKind::Finger;
    event.finger = kind;
    event.id = id;
    event.x = x;
    event.y = y;
    write(event);
}

void ReplayRecorder::releaseAll() { event(ReplayEventKind::ReleasePointers); }

void ReplayRecorder::screen(int width, int height, float dpi) {
    ReplayEvent event;
    event.kind = ReplayEventKind::Screen;
    event.width = width;
    event.height = height;
    event.dpi = dpi;
    if (screen_ && same(*screen_, event)) return;
    screen_ = event;
    write(event);
}

void ReplayRecorder::event(ReplayEventKind kind) {
    ReplayEvent event;
    event.kind = kind;
    write(event);
}

void ReplayRecorder::focus(bool focused) {
    ReplayEvent event;
    event.kind = ReplayEventKind::Focus;
    event.down = focused;
    write(event);
}

void ReplayRecorder::conditions(const Platform& platform) {
    // Writes an event only if it differs from the last one of its kind. The first call finds last
    // empty, so the starting conditions are written ahead of the first frame.
    auto changed = [&](std::optional<ReplayEvent>& last, const ReplayEvent& now) {
        if (last && same(*last, now)) return;
        last = now;
        write(now);
    };
    ReplayEvent reachability;
    reachability.kind = ReplayEventKind::Reachability;
    reachability.reachability = platform.internetReachability();
    changed(reachability_, reachability);
    ReplayEvent battery;
    battery.kind = ReplayEventKind::Battery;
    battery.value = platform.batteryLevel();
    changed(battery_, battery);
    ReplayEvent memory;
    memory.kind = ReplayEventKind::Memory;
    memory.memory = platform.systemMemoryMegabytes();
    changed(memory_, memory);
    // Tilt steering reads these; a device without an accelerometer writes its "off" once.
    ReplayEvent accelerometer;
    accelerometer.kind = ReplayEventKind::Accelerometer;
    accelerometer.down = platform.hasAccelerometer();
    changed(accelerometer_, accelerometer);
    // Without an accelerometer the reading and orientation are left out. With one, a missing
    // reading is written as down = false with zeros, so losing the reading and getting it back
    // both count as changes.
    if (accelerometer.down) {
        ReplayEvent acceleration;
        acceleration.kind = ReplayEventKind::Acceleration;
        if (const std::optional<Vec3> reading = platform.acceleration()) {
            acceleration.down = true;
            acceleration.x = reading->x, acceleration.y = reading->y, acceleration.z = reading->z;
        }
        changed(acceleration_, acceleration);
        ReplayEvent orientation;
        orientation.kind = ReplayEventKind::Orientation;
        orientation.orientation = platform.screenOrientation();
        changed(orientation_, orientation);
    }
}

// Must come after the frame's other events, because this line closes the group that playback
// applies before running the frame. The count goes into the end line.
void ReplayRecorder::frame(float seconds) {
    ReplayEvent event;
    event.kind = ReplayEventKind::Frame;
    event.value = seconds;
    write(event);
    ++frames_;
}

Status ReplayRecorder::finish() {
    // Makes a second call harmless: the observers are already detached and the end line is written
    // once.
    if (finished_) return Status::success();
    if (input_) input_->removeObserver(*this);
    if (pointers_) pointers_->setObserver(nullptr);
    input_ = nullptr;
    pointers_ = nullptr;
    stream_ << formatReplayEnd(frames_) << '\n';
    finished_ = true;
    stream_.close();
    // A stream keeps its error state, so one test after close covers every earlier write as well
    // as the final flush.
    if (!stream_) return fail(file_.string() + ": the recording could not be written in full");
    return Status::success();
}

}  // namespace outrigger
