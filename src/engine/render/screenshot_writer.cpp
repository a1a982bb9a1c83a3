/*
 * Passes images from callers to one worker thread through a queue; a mutex guards the queue, the
 * flags and the failures. write() queues a job and starts the thread if there is none yet. work()
 * takes jobs out one at a time and encodes them with the lock released, so callers do not wait for
 * the disk.
 */
#include "engine/render/screenshot_writer.hpp"

#include <utility>

#include "engine/render/png_writer.hpp"

namespace outrigger {

ScreenshotWriter::~ScreenshotWriter() {
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
    }
    wake_.notify_all();
    // Without a write there is no thread to join.
    if (worker_.joinable()) worker_.join();
}

void ScreenshotWriter::write(std::filesystem::path path, std::vector<std::uint8_t> rgba, int width, int height) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(Job{std::move(path), std::move(rgba), width, height});
        if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
    }
    wake_.notify_one();
}

std::vector<std::string> ScreenshotWriter::finish() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: the last job leaves it before its file is written, and busy_
    // covers that gap.
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
    return std::exchange(failures_, {});
}

std::vector<std::string> ScreenshotWriter::takeFailures() {
    std::lock_guard lock(mutex_);
    return std::exchange(failures_, {});
}

void ScreenshotWriter::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return closing_ || !jobs_.empty(); });
        // Closing still writes what was handed over: the process waits for its screenshots.
        if (jobs_.empty()) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        const Status written = writePng(job.path, job.rgba, job.width, job.height);
        job = Job{};  // the pixels go before the next job comes
        lock.lock();
        busy_ = false;
        if (!written) failures_.push_back(written.error());
        if (jobs_.empty()) idle_.notify_all();
    }
}

}  // namespace outrigger
