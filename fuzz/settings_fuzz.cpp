// Any bytes as the settings file: the store opens (moving a broken file aside
// or reading a good one), answers reads, takes a frame of writes and commits
// them; reopened, it holds what was written, or the log said why not.
// Never a crash or a hang.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log/capture_log_sink.hpp"
#include "engine/log/log_hub.hpp"
#include "engine/settings/pending_writes.hpp"
#include "engine/settings/sqlite_settings.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("outrigger-fuzz-settings-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);  // the last input's store and whatever was moved aside
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "settings.db";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    outrigger::LogHub log;  // only captured: the fuzzer's output stays readable
    auto captured = std::make_shared<outrigger::CaptureLogSink>();
    log.addSink(captured);
    {
        auto store = outrigger::SqliteSettings::open(file, log);
        for (const auto& [key, value] : store->all()) (void)store->getInt(key, value);
        store->setInt("Coincount", 200);
        store->setInt("Level2", 1);
        store->deleteKey("Player");
        if (auto* pending = dynamic_cast<outrigger::PendingWrites*>(store.get())) pending->commitPending();
    }
    // A file whose writes are refused (a trigger, say) may lose them, but never silently.
    const bool warned = !captured->lines().empty();
    auto reopened = outrigger::SqliteSettings::open(file, log);
    const bool kept = reopened->getInt("Coincount") == 200 && reopened->getInt("Level2") == 1 && !reopened->hasKey("Player");
    if (!kept && !warned) __builtin_trap();
    return 0;
}
