#pragma once
// A sound clip as a scene names it ("horn"). The name is all a clip is to game
// code; the audio back-end turns it into sound data. An empty name is no clip.
#include <string>
#include <string_view>
#include <utility>

namespace outrigger {

class AudioClip {
public:
    AudioClip() = default;
    explicit AudioClip(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    bool empty() const { return name_.empty(); }
    explicit operator bool() const { return !name_.empty(); }

    friend bool operator==(const AudioClip&, const AudioClip&) = default;

private:
    std::string name_;
};

// What a scene may name a clip: printable text with no blank at either end,
// so that a stray space or tab in a scene file is caught rather than looked up.
inline bool isValidClipName(std::string_view name) {
    if (name.empty() || name.front() == ' ' || name.back() == ' ') return false;
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

}  // namespace outrigger
