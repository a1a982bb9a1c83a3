#pragma once
// Components that ask the ad manager for a full-screen ad when they start:
// once per scene load, at the first showing of their object. Hiding and
// showing the object again asks for nothing.
#include <string_view>

#include "shared/core/reflect.hpp"

namespace outrigger {

class ZELO_ADS_PLUGIN;

// The running ad manager for a caller that is about to ask it for an ad; when
// none has started (a scene opened on its own, without the menus), the caller
// skips its ad and the log says which. While a best run is watched, no ad is asked for.
ZELO_ADS_PLUGIN* adManagerFor(const Component& asker, std::string_view request);

// Asks for the first network's interstitial.
class Adcalling : public Component {
public:
    static void describe(ClassBuilder<Adcalling>&) {}

protected:
    void onStarted() override;
};

// The same request as `Adcalling`, under the second name scenes use.
class MAds : public Component {
public:
    static void describe(ClassBuilder<MAds>&) {}

protected:
    void onStarted() override;
};

// Asks for the second network's video ad.
class MAdsU : public Component {
public:
    static void describe(ClassBuilder<MAdsU>&) {}

protected:
    void onStarted() override;
};

// Marks where a level starts; asks for nothing.
class LevelStartAdd : public Component {
public:
    static void describe(ClassBuilder<LevelStartAdd>&) {}
};

}  // namespace outrigger
