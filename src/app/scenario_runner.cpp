#include "app/scenario_runner.hpp"

#include <fstream>
#include <ostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/game_host.hpp"
#include "app/scenario_script.hpp"
#include "app/script_targets.hpp"
#include "engine/ads/ad_creatives.hpp"
#include "engine/core/bounded_file.hpp"
#include "engine/settings/settings_location.hpp"
#include "engine/ui/pointer_input.hpp"
#include "engine/ui/ui_system.hpp"

namespace outrigger {
namespace {

class Run {
public:
    Run(const RunnerOptions& options, std::ostream& out, std::ostream& err) : options_(options), out_(out), err_(err) {}

    int execute() {
        if (!options_.scriptFile.empty() && !readScript()) return 2;

        HostOptions hostOptions;
        hostOptions.logSinks = {std::make_shared<FunctionLogSink>([this](LogLevel level, std::string_view text) {
                                    out_ << '[' << frame_ << "] " << levelName(level) << ": " << text << '\n';
                                })};
        if (const auto logFile = logFileFor(options_.settingsFile))
            hostOptions.logSinks.push_back(std::make_shared<FileLogSink>(*logFile));
        hostOptions.settingsFile = options_.settingsFile;
        hostOptions.sceneList = options_.sceneList;
        hostOptions.adSettingsFile = options_.adSettingsFile;
        GameHost host(std::move(hostOptions));
        if (!host.listStatus()) {
            err_ << host.listStatus().error() << '\n';
            return 2;
        }
        if (Status loaded = host.load(options_.scene); !loaded) {
            err_ << loaded.error() << '\n';
            return 2;
        }
        World& world = host.world();
        platform_ = &host.headlessPlatform();
        // No font: nothing is drawn, and layout and pointers need none.
        UiSystem ui(world, {});
        ui.setScreen(options_.width, options_.height, options_.dpi);
        // Nothing is drawn, but the creatives take their fingers (the close button) as on a screen.
        host.ads().setScreen(options_.width, options_.height, AdCreatives::densityFor(options_.dpi));
        AdCreatives creatives(host.ads(), options_.dpi);
        ui.setOverlay(&creatives);
        PointerInput pointers(ui, world.inputSystem());
        pointers_ = &pointers;
        pointers.mouseMoved(static_cast<float>(options_.width) / 2, static_cast<float>(options_.height) / 2, 0, 0);

        const long frames = options_.frames.value_or(std::max(60L, script_.lastFrame()));
        std::size_t next = 0;
        std::vector<KeyCode> pressedLastFrame;
        for (long frame = 1; frame <= frames; ++frame) {
            frame_ = frame;
            for (KeyCode code : pressedLastFrame) world.inputSystem().keyUp(code, InputSource::Script);
            pressedLastFrame.clear();
            for (; next < script_.actions.size() && script_.actions[next].frame == frame; ++next)
                if (!perform(world, script_.actions[next], pressedLastFrame)) return 1;
            pointers.beginFrame();
            world.runFrame(options_.dt);
            if (frame == 1 && options_.markFirstFrame) out_ << "first frame" << std::endl;
            if (platform_->quitRequested() && !world.quitRequested()) {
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
        for (const auto& [key, value] : host.settings().all())
            out_ << '[' << frame_ << "] setting " << key << " = " << value << '\n';
        // A run in which the physics guard had to stop a body did not go as the scene meant.
        if (const int stopped = host.physics().bodiesPutToRest(); stopped > 0) {
            err_ << "the physics guard put " << stopped << (stopped == 1 ? " body" : " bodies")
                 << " to rest in this run (see the log)\n";
            return 3;
        }
        return 0;
    }

private:
    bool readScript() {
        Result<std::string> text = readBoundedFile(options_.scriptFile, "script");
        if (!text) {
            err_ << text.error() << '\n';
            return false;
        }
        Result<Script> parsed = parseScript(*text, options_.scriptFile);
        if (!parsed) {
            err_ << parsed.error() << '\n';
            return false;
        }
        script_ = std::move(parsed).value();
        return true;
    }

    bool perform(World& world, const ScriptAction& action, std::vector<KeyCode>& pressed) {
        const Status done = ScriptTargets(world, *platform_, pointers_).perform(action, pressed, out_, frame_);
        if (done) return true;
        err_ << script_.file << ":" << action.line << ": " << done.error() << '\n';
        return false;
    }

    const RunnerOptions& options_;
    std::ostream& out_;
    std::ostream& err_;
    Script script_;
    long frame_ = 0;
    HeadlessPlatform* platform_ = nullptr;
    PointerInput* pointers_ = nullptr;
};

}  // namespace

int runHeadless(const RunnerOptions& options, std::ostream& out, std::ostream& err) {
    return Run(options, out, err).execute();
}

}  // namespace outrigger
