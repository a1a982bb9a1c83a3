// Focus, low memory and quit from the window system reach the engine and
// the components that ask for them, once each, at the next frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_host.hpp"
#include "engine/input/device_input.hpp"
#include "engine/platform/device_platform.hpp"
#include "engine/platform/platform_events.hpp"

namespace outrigger::testing {
namespace {

// Hands made-up SDL events to forwardPlatformEvent and checks what a recording component hears.
// Game sets up the path: a world on a DevicePlatform, one object carrying the Listener, and a
// DeviceInput tied to the world's input system. send passes an event in, and the callbacks are
// expected only when runFrame follows, so the tests send first, run a frame, then compare the
// strings in heard. The last test needs no world and asks the platform directly.
class Listener : public Component {
public:
    std::vector<std::string> heard;

protected:
    void onApplicationFocus(bool focused) override { heard.push_back(focused ? "focus gained" : "focus lost"); }
    void onLowMemory() override { heard.push_back("low memory"); }
    void onApplicationQuit() override { heard.push_back("quit"); }
};

// The machine's own platform under a world that knows only the listener.
HostOptions onDevicePlatform(DevicePlatform& platform) {
    HostOptions options;
    options.gameClasses = false;
    options.extraClasses = [](ClassRegistry& classes) { classes.add<Listener>("Listener"); };
    // Only the address goes into the options, so the platform has to outlive the host built from
    // them.
    options.platform = &platform;
    return options;
}

struct Game {
    DevicePlatform platform;
    // Members are built in the order declared and destroyed in reverse: platform has to stand
    // above host, and ownDevices below it, since it is made from the host's input system.
    GameHost host{onDevicePlatform(platform)};
    World* world = &host.world();
    Listener* listener = nullptr;
    DeviceInput* devices = nullptr;
    std::unique_ptr<DeviceInput> ownDevices;

    Game() {
        listener = &world->createObject("Listener").addComponent<Listener>();
        ownDevices = std::make_unique<DeviceInput>(world->inputSystem());
        devices = ownDevices.get();
        // The listener has been through one frame before any event arrives. That frame must leave
        // heard empty, or the check before the second frame fails.
        world->runFrame(0.02f);
    }
    // An event that the forwarder does not take fails here, so send is only for events it should
    // recognise.
    void send(const SDL_Event& event) { EXPECT_TRUE(forwardPlatformEvent(event, *world, platform, devices)); }
};

SDL_Event windowEvent(SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = id;
    return event;
}

SDL_Event appEvent(SDL_EventType type) {
    SDL_Event event{};
    event.type = type;
    return event;
}

TEST(PlatformEvents, EachReachesTheComponentsAtTheNextFrame) {
    struct Case {
        std::vector<SDL_Event> events;
        std::vector<std::string> heard;
        bool focusedAfter;
        bool quitAfter;
    };
    // Both changes of a lost and gained pair are expected in order, even though they fall within
    // one frame and end where they began. Quitting leaves the focus as it was.
    const Case cases[] = {
        {{windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)}, {"focus lost"}, false, false},
        {{windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {"focus lost", "focus gained"}, true, false},
        // The window system says it twice; the game hears it once.
        {{windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)}, {"focus lost"}, false, false},
        {{appEvent(SDL_APP_WILLENTERBACKGROUND), appEvent(SDL_APP_DIDENTERFOREGROUND)},
         {"focus lost", "focus gained"}, true, false},
        {{appEvent(SDL_APP_LOWMEMORY)}, {"low memory"}, true, false},
        {{appEvent(SDL_QUIT)}, {"quit"}, true, true},
    };
    for (const Case& c : cases) {
        // A new game for each row, so that lost focus or a quit request from one row cannot reach
        // the next.
        Game game;
        for (const SDL_Event& event : c.events) game.send(event);
        EXPECT_TRUE(game.listener->heard.empty()) << "nothing before the frame";
        game.world->runFrame(0.02f);
        EXPECT_EQ(game.listener->heard, c.heard);
        EXPECT_EQ(game.platform.focused(), c.focusedAfter);
        EXPECT_EQ(game.world->quitRequested(), c.quitAfter);
    }
}

TEST(PlatformEvents, LosingFocusLetsGoOfHeldKeys) {
    Game game;
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_SPACE;
    // Given to the device input directly, because the forwarder answers false for a key event and
    // send would fail on it.
    game.devices->handle(key);
    game.world->runFrame(0.02f);
    // Without this check the last expectation would also hold for a key that never registered.
    EXPECT_TRUE(game.world->input().held(KeyCode::Space));
    // No key-up event is ever sent, so only the loss of focus can release the key.
    game.send(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    game.world->runFrame(0.02f);
    EXPECT_FALSE(game.world->input().held(KeyCode::Space));
}

TEST(PlatformEvents, OtherEventsAreLeftAlone) {
    Game game;
    // This has the same event type as a focus change, so the forwarder must look at the window
    // event id as well.
    EXPECT_FALSE(forwardPlatformEvent(windowEvent(SDL_WINDOWEVENT_RESIZED), *game.world, game.platform, nullptr));
    EXPECT_FALSE(forwardPlatformEvent(appEvent(SDL_KEYDOWN), *game.world, game.platform, nullptr));
}

TEST(DevicePlatform, AnswersFromTheMachineUnlessForced) {
    DevicePlatform platform;
    // The real values differ between machines, so only their ranges can be checked until they are
    // forced below.
    EXPECT_GT(platform.systemMemoryMegabytes(), 0);
    EXPECT_GE(platform.batteryLevel(), 0.0f);
    EXPECT_LE(platform.batteryLevel(), 1.0f);
    platform.forcedBattery = 0.25f;
    platform.forcedMemory = 512;
    platform.forcedReachability = Reachability::NotReachable;
    EXPECT_EQ(platform.batteryLevel(), 0.25f);
    EXPECT_EQ(platform.systemMemoryMegabytes(), 512);
    EXPECT_EQ(platform.internetReachability(), Reachability::NotReachable);
}

}  // namespace
}  // namespace outrigger::testing
