#include "app/scenario_runner.hpp"

#include <fstream>
#include <ostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/scenario_script.hpp"
#include "app/script_targets.hpp"
#include "engine/audio/headless_audio.hpp"
#include "engine/core/scene_library.hpp"
#include "engine/core/world.hpp"
#include "engine/log/file_log_sink.hpp"
#include "engine/log/function_log_sink.hpp"
#include "engine/log/log_hub.hpp"
#include "engine/platform/headless_platform.hpp"
#include "engine/settings/settings_location.hpp"
#include "engine/settings/sqlite_settings.hpp"

namespace outrigger {
namespace {

constexpr int kScriptInput = 1;  // the runner's own input source id

class Run {
public:
    Run(const RunnerOptions& options, const ClassRegistry& classes, std::ostream& out, std::ostream& err)
        : options_(options), classes_(classes), out_(out), err_(err) {}

    int execute() {
        if (!options_.scriptFile.empty() && !readScript()) return 2;

        log_.addSink(std::make_shared<FunctionLogSink>([this](LogLevel level, std::string_view text) {
            out_ << '[' << frame_ << "] " << levelName(level) << ": " << text << '\n';
        }));
        if (const auto logFile = logFileFor(options_.settingsFile))
            log_.addSink(std::make_shared<FileLogSink>(*logFile));
        settings_ = SqliteSettings::open(options_.settingsFile, log_);

        World world(EngineServices{log_, *settings_, audio_, platform_, classes_});
        SceneLibrary library;
        if (!options_.sceneList.empty()) {
            if (auto problem = library.readList(options_.sceneList); !problem.empty()) {
                err_ << problem << '\n';
                return 2;
            }
        }
        world.setSceneLibrary(&library);
        StageResult first = library.stageNameOrPath(world, options_.scene);
        if (!first.scene) {
            err_ << first.error << '\n';
            return 2;
        }
        world.enterScene(std::move(*first.scene));

        const long frames = options_.frames.value_or(std::max(60L, script_.lastFrame()));
        std::size_t next = 0;
        std::vector<KeyCode> pressedLastFrame;
        for (long frame = 1; frame <= frames; ++frame) {
            frame_ = frame;
            for (KeyCode code : pressedLastFrame) world.inputSystem().keyUp(code, kScriptInput);
            pressedLastFrame.clear();
            for (; next < script_.actions.size() && script_.actions[next].frame == frame; ++next)
                if (!perform(world, script_.actions[next], pressedLastFrame)) return 1;
            world.runFrame(options_.dt);
            if (platform_.quitRequested() && !world.quitRequested()) {
                world.postQuit();
                world.deliverPlatformEvents();
            }
            if (world.quitRequested()) break;
        }
        for (; next < script_.actions.size(); ++next) {
            const ScriptAction& action = script_.actions[next];
            if (action.frame != ScriptAction::kAtEnd) {
                err_ << script_.file << ":" << action.line << ": note: frame " << action.frame
                     << " is past the end of the run; the action did not run\n";
                continue;
            }
            if (!perform(world, action, pressedLastFrame)) return 1;
        }
        world.shutdown();
        for (const auto& [key, value] : settings_->all())
            out_ << '[' << frame_ << "] setting " << key << " = " << value << '\n';
        return 0;
    }

private:
    bool readScript() {
        std::ifstream in(options_.scriptFile, std::ios::binary);
        if (!in) {
            err_ << options_.scriptFile << ": cannot read the script\n";
            return false;
        }
        std::ostringstream text;
        text << in.rdbuf();
        Result<Script> parsed = parseScript(text.str(), options_.scriptFile);
        if (!parsed) {
            err_ << parsed.error() << '\n';
            return false;
        }
        script_ = std::move(parsed).value();
        return true;
    }

    bool perform(World& world, const ScriptAction& action, std::vector<KeyCode>& pressed) {
        const Status done = ScriptTargets(world, platform_).perform(action, pressed, out_, frame_);
        if (done) return true;
        err_ << script_.file << ":" << action.line << ": " << done.error() << '\n';
        return false;
    }

    const RunnerOptions& options_;
    const ClassRegistry& classes_;
    std::ostream& out_;
    std::ostream& err_;
    Script script_;
    long frame_ = 0;
    LogHub log_;
    std::unique_ptr<Settings> settings_;
    HeadlessAudio audio_;
    HeadlessPlatform platform_;
};

}  // namespace

int runHeadless(const RunnerOptions& options, const ClassRegistry& classes, std::ostream& out, std::ostream& err) {
    return Run(options, classes, out, err).execute();
}

}  // namespace outrigger
