/*
 * Makes a repeating mix of counter objects whose concrete classes are local to this file, so
 * callers reach them only through HookPeer's virtual methods.
 */
#include "hook_peers.hpp"

namespace outrigger::bench {

namespace {
// Each type does the same work a different way, so that no two share code.
class Counts final : public HookPeer {
public:
    void fixedUpdate() override { ++count; }
    void update() override { ++count; }
    void lateUpdate() override { ++count; }
};
class CountsTwice final : public HookPeer {
public:
    void fixedUpdate() override { count += 2; }
    void update() override { count += 2; }
    void lateUpdate() override { count += 2; }
};
class CountsDown final : public HookPeer {
public:
    void fixedUpdate() override { --count; }
    void update() override { --count; }
    void lateUpdate() override { --count; }
};
}  // namespace

// The caller owns the peers; a count of 7 gives three Counts, two CountsTwice and two CountsDown,
// and 0 gives an empty vector.
std::vector<std::unique_ptr<HookPeer>> makeHookPeers(int count) {
    std::vector<std::unique_ptr<HookPeer>> peers;
    // Needs count to be zero or more, since a negative one would convert to a huge size.
    peers.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        switch (i % 3) {
            case 0: peers.push_back(std::make_unique<Counts>()); break;
            case 1: peers.push_back(std::make_unique<CountsTwice>()); break;
            // Takes remainder 2 only, as i starts at 0.
            default: peers.push_back(std::make_unique<CountsDown>()); break;
        }
    }
    return peers;
}

}  // namespace outrigger::bench
