#pragma once
// Objects of several dynamic types with three virtual hooks each, made in a
// translation unit of their own: the loop that calls them cannot see which
// type is behind a pointer, so every call stays a real indirect call.
#include <cstdint>
#include <memory>
#include <vector>

namespace outrigger::bench {

class HookPeer {
public:
    virtual ~HookPeer() = default;
    virtual void fixedUpdate() = 0;
    virtual void update() = 0;
    virtual void lateUpdate() = 0;
    std::int32_t count = 0;
};

// count objects, their types taken in turn.
std::vector<std::unique_ptr<HookPeer>> makeHookPeers(int count);

}  // namespace outrigger::bench
