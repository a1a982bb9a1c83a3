#pragma once
// Writes the input stream of a run as it happens (docs/replay.md): it watches
// the input system and the pointers, and the client or runner tells it the
// platform events, the screen and each frame's length.
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/replay_file.hpp"
#include "engine/input/input_system.hpp"
#include "engine/ui/pointer_input.hpp"

namespace outrigger {

class Platform;

class ReplayRecorder final : public InputObserver, public PointerObserver {
public:
    // Opens the file and writes the header and facts; fails naming the file.
    static Result<std::unique_ptr<ReplayRecorder>> open(const std::filesystem::path& file, const ReplayFacts& facts);
    // Outlives what it watches, or is finished first: it never reaches back to them when destroyed.
    ~ReplayRecorder() override;

    // Watches both until finished.
    void watch(InputSystem& input, PointerInput& pointers);

    void keyEvent(KeyCode code, bool down, InputSource source) override;
    void axisEvent(std::string_view name, float value, InputSource source) override;
    void mouseButton(MouseButton button, bool down, float x, float y) override;
    void mouseMoved(float x, float y, float travelX, float travelY) override;
    void wheel(float steps) override;
    void finger(FingerEvent event, std::int64_t id, float x, float y) override;
    void releaseAll() override;

    void screen(int width, int height, float dpi);  // written when it changes
    void event(ReplayEventKind kind);               // focus aside: the events that carry nothing
    void focus(bool focused);
    // The platform's conditions as the frame about to run sees them, written when they change.
    void conditions(const Platform& platform);
    void frame(float seconds);
    // Stops watching, writes the end line and closes the file; fails if anything could not be written.
    Status finish();

private:
    ReplayRecorder(const std::filesystem::path& file, std::ofstream stream);
    void write(const ReplayEvent& event);

    std::filesystem::path file_;
    std::ofstream stream_;
    InputSystem* input_ = nullptr;
    PointerInput* pointers_ = nullptr;
    long frames_ = 0;
    bool finished_ = false;
    std::optional<ReplayEvent> screen_, reachability_, battery_, memory_, accelerometer_, acceleration_, orientation_;
    struct AxisSaid {
        std::string name;
        RecordedSource source;
        float value;
    };
    std::vector<AxisSaid> axes_;
};

}  // namespace outrigger
