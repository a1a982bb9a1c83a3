#pragma once
// The coin readout of the play scene: shows the stored coin total in the text
// on its own object, and keeps the total class-wide for the level's win.
#include <cstdint>

#include "shared/core/reflect.hpp"
#include "shared/ui/ui_text.hpp"

namespace outrigger {

class COINcOUNTER : public Component {
public:
    // The total as last loaded from the stored "Coincount"; 0 until a counter
    // first loads it in this run; kept across scene loads.
    static inline std::int32_t Coincount = 0;

    // The refresh: reloads the total and shows it.
    void UpdateCoins();

    // Whether a counter has loaded the total in this run of the application.
    static bool totalLoaded() { return loaded_; }
    // Back to the start of a run: nothing loaded yet (a fresh process, as tests need it).
    static void forgetTotal() {
        Coincount = 0;
        loaded_ = false;
    }
    std::int32_t classWideTotal() const { return Coincount; }

    static void describe(ClassBuilder<COINcOUNTER>& c);

protected:
    void onStarted() override;

private:
    Ref<UiText> coinText;  // found on its own object at start and on each refresh
    static inline bool loaded_ = false;
};

}  // namespace outrigger
