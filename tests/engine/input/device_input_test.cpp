// The keyboard as a source of the input contract: SDL's key symbols as our
// codes and the smoothed driving axes (the mouse: tests/engine/ui/pointer_input_test.cpp).
#include <gtest/gtest.h>

#include "engine/input/device_input.hpp"
#include "engine/input/key_axis.hpp"
#include "engine/input/sdl_key_map.hpp"

namespace outrigger::testing {
namespace {

// The rows come from separate groups (letters, digits, modifiers, arrows, function keys, keypad),
// so a mapping that holds for one run of symbols only would fail on another.
TEST(SdlKeyMap, SymbolsBecomeOurCodes) {
    struct Case {
        SDL_Keycode sdl;
        KeyCode code;
    };
    const Case cases[] = {
        {SDLK_a, KeyCode::A},          {SDLK_z, KeyCode::Z},           {SDLK_0, KeyCode::Alpha0},
        {SDLK_9, KeyCode::Alpha9},     {SDLK_SPACE, KeyCode::Space},   {SDLK_RETURN, KeyCode::Return},
        {SDLK_ESCAPE, KeyCode::Escape}, {SDLK_LSHIFT, KeyCode::LeftShift}, {SDLK_RALT, KeyCode::RightAlt},
        {SDLK_PAGEUP, KeyCode::PageUp}, {SDLK_UP, KeyCode::UpArrow},   {SDLK_LEFT, KeyCode::LeftArrow},
        {SDLK_F12, KeyCode::F12},      {SDLK_KP_5, KeyCode::Keypad5},  {SDLK_KP_ENTER, KeyCode::KeypadEnter},
        {SDLK_LEFTBRACKET, KeyCode::LeftBracket}, {SDLK_DELETE, KeyCode::Delete},
    };
    for (const Case& c : cases) {
        // The assert ends the test before the next line can dereference an empty optional.
        ASSERT_TRUE(keyCodeFromSdl(c.sdl).has_value()) << c.sdl;
        EXPECT_EQ(*keyCodeFromSdl(c.sdl), c.code) << c.sdl;
    }
    // A key that has no code of ours gives an empty optional, not KeyCode::None.
    EXPECT_FALSE(keyCodeFromSdl(SDLK_CAPSLOCK).has_value());
    EXPECT_FALSE(keyCodeFromSdl(SDLK_AUDIOPLAY).has_value());
}

TEST(KeyAxis, RisesFallsAndSnapsLikeADesktopAxis) {
    KeyAxis axis;
    const float frame = 1.0f / 60.0f;
    for (int i = 0; i < 10; ++i) axis.update(true, false, frame);
    EXPECT_NEAR(axis.value(), 0.5f, 1e-5f);  // 3 units a second
    // Thirty more steps of 0.05 would carry 0.5 to 2.0, so the exact compare shows the clamp at 1.
    for (int i = 0; i < 30; ++i) axis.update(true, false, frame);
    EXPECT_EQ(axis.value(), 1.0f);           // and no further
    // Without the snap the value would drop from 1 to 0.95. With it, the fall starts at 0 and
    // takes one step of 0.05.
    axis.update(false, true, frame);         // reversing snaps through 0 first
    EXPECT_NEAR(axis.value(), -0.05f, 1e-5f);
    // The value is only 0.05 from rest and gets a whole second, so it must stop on 0 and not step
    // back and forth across it.
    for (int i = 0; i < 60; ++i) axis.update(false, false, frame);
    EXPECT_EQ(axis.value(), 0.0f);           // rest is exactly 0
    axis.update(true, true, frame);          // both held: rest
    EXPECT_EQ(axis.value(), 0.0f);
}

// Zeroes the event before filling it, so fields a test does not set are 0. SDL marks the key-downs
// it repeats for a held key with a nonzero repeat.
SDL_Event keyEvent(SDL_Keycode key, bool down, bool repeat = false) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.sym = key;
    event.key.repeat = repeat ? 1 : 0;
    return event;
}

// The order of the members matters: they are built top to bottom, and input takes snapshot as
// devices takes input.
struct Devices {
    Input snapshot;
    InputSystem input{snapshot};
    DeviceInput devices{input};
    void frame(float seconds = 1.0f / 60.0f) {
        // The devices go first because the snapshot changes only in sample(); what they report
        // here is then readable in the same frame.
        devices.beginFrame(seconds);
        input.sample();
    }
};

TEST(DeviceInput, KeysAreHeldPressedAndReleasedOnce) {
    Devices d;
    d.devices.handle(keyEvent(SDLK_h, true));
    d.frame();
    EXPECT_TRUE(d.snapshot.pressed(KeyCode::H));
    d.devices.handle(keyEvent(SDLK_h, true, true));  // the system's key repeat is not a new press
    d.frame();
    EXPECT_TRUE(d.snapshot.held(KeyCode::H));
    EXPECT_FALSE(d.snapshot.pressed(KeyCode::H));
    d.devices.handle(keyEvent(SDLK_h, false));
    d.frame();
    EXPECT_TRUE(d.snapshot.released(KeyCode::H));
    EXPECT_FALSE(d.snapshot.held(KeyCode::H));
}

TEST(DeviceInput, ArrowsAndWasdDriveTheAxesAndComeBackToExactlyZero) {
    Devices d;
    d.devices.handle(keyEvent(SDLK_w, true));
    d.devices.handle(keyEvent(SDLK_LEFT, true));
    // Half a second at 3 units a second makes 1.5, past the limit, so both axes sit exactly at
    // their ends.
    for (int i = 0; i < 30; ++i) d.frame();
    EXPECT_EQ(d.snapshot.axis("Vertical"), 1.0f);
    EXPECT_EQ(d.snapshot.axis("Horizontal"), -1.0f);
    EXPECT_TRUE(d.snapshot.held(KeyCode::W));  // still a key for anyone who binds it
    d.devices.handle(keyEvent(SDLK_w, false));
    d.devices.handle(keyEvent(SDLK_LEFT, false));
    d.frame();
    EXPECT_GT(d.snapshot.axis("Vertical"), 0.0f);  // falling back, not cut
    for (int i = 0; i < 30; ++i) d.frame();
    EXPECT_EQ(d.snapshot.axis("Vertical"), 0.0f);
    EXPECT_EQ(d.snapshot.axis("Horizontal"), 0.0f);
}

TEST(DeviceInput, LosingFocusLetsGoOfEverything) {
    Devices d;
    d.devices.handle(keyEvent(SDLK_SPACE, true));
    d.devices.handle(keyEvent(SDLK_UP, true));
    d.frame();
    // No key-up event is sent for either key, so the release seen below and the axis falling back
    // to 0 both come from this call.
    d.devices.releaseEverything();
    d.frame();
    EXPECT_FALSE(d.snapshot.held(KeyCode::Space));
    EXPECT_TRUE(d.snapshot.released(KeyCode::Space));
    for (int i = 0; i < 30; ++i) d.frame();
    EXPECT_EQ(d.snapshot.axis("Vertical"), 0.0f);
}

}  // namespace
}  // namespace outrigger::testing
