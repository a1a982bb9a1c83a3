#pragma once
// Makes a file or folder unwritable for the test process, root included.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace outrigger::testing {

// Root ignores permission bits, but not the immutable attribute (ext4, xfs,
// btrfs, tmpfs); anyone else is stopped by the permission bits. Undone when
// the object goes. Where neither takes effect, applied() is false and why()
// says so, for the test to skip.
class Unwritable {
public:
    explicit Unwritable(std::filesystem::path path) : path_(std::move(path)) {
        struct stat info {};
        if (::stat(path_.c_str(), &info) != 0) {
            why_ = "cannot stat " + path_.string();
            return;
        }
        mode_ = info.st_mode & 07777;
        if (::geteuid() == 0) {
            immutable_ = setImmutable(true);
        } else {
            ::chmod(path_.c_str(), mode_ & ~0222U);
        }
        if (::access(path_.c_str(), W_OK) == 0) {
            why_ = "cannot make " + path_.string() + " unwritable here (no immutable attribute for root)";
            undo();
        }
    }
    ~Unwritable() { undo(); }
    Unwritable(const Unwritable&) = delete;
    Unwritable& operator=(const Unwritable&) = delete;

    bool applied() const { return why_.empty(); }
    const std::string& why() const { return why_; }

private:
    bool setImmutable(bool on) {
        const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            return false;
        }
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    void undo() {
        if (immutable_) {
            setImmutable(false);
            immutable_ = false;
        }
        ::chmod(path_.c_str(), mode_);
    }

    std::filesystem::path path_;
    mode_t mode_ = 0;
    bool immutable_ = false;
    std::string why_;
};

}  // namespace outrigger::testing
