#pragma once
// Screenshots compressed and written on a worker thread: the frame hands over
// its pixels and goes on, the worker writes the PNG files in the order given.
// finish() and the destructor wait for every write handed over.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace outrigger {

class ScreenshotWriter {
public:
    ScreenshotWriter() = default;
    ~ScreenshotWriter();
    ScreenshotWriter(const ScreenshotWriter&) = delete;
    ScreenshotWriter& operator=(const ScreenshotWriter&) = delete;

    // RGBA pixels, rows top to bottom, taken over; the worker starts with the first write.
    void write(std::filesystem::path path, std::vector<std::uint8_t> rgba, int width, int height);
    // Waits for every write handed over so far. The failures since the last call, each naming its file.
    std::vector<std::string> finish();
    // The failures of writes already done, without waiting.
    std::vector<std::string> takeFailures();

private:
    struct Job {
        std::filesystem::path path;
        std::vector<std::uint8_t> rgba;
        int width = 0, height = 0;
    };
    void work();

    std::mutex mutex_;
    std::condition_variable wake_;  // a job came, or the writer closes
    std::condition_variable idle_;  // the queue ran dry
    std::deque<Job> jobs_;
    bool busy_ = false;  // the worker holds a job outside the queue
    bool closing_ = false;
    std::vector<std::string> failures_;
    std::thread worker_;
};

}  // namespace outrigger
