#pragma once

namespace outrigger {

// A service that holds writes back and makes them durable together: the world
// commits it at the end of every frame, when focus is lost (a phone may stop
// the app without another frame) and at shutdown.
class PendingWrites {
public:
    virtual ~PendingWrites() = default;
    virtual void commitPending() = 0;
};

}  // namespace outrigger
