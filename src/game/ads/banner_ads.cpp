// The manager's banners: fourteen fixed-size placements, each rebuilt in its
// own slot at every show, and the adaptive one, built hidden once at
// initialization and then only shown and hidden. Banner events are only logged.
#include <array>
#include <charconv>
#include <string>

#include "ads/zelo_ads_plugin.hpp"

namespace outrigger {

namespace {
// Shared by the bottom corner, large, smart and adaptive shows, so the log line does not tell
// which placement was refused; the other four small banners pass a text of their own.
constexpr const char* kBannerRefused = "Banner. Check internet connection!";

// The shortest text that reads back as the same float ("50", "82.5").
std::string floatText(float value) {
    // A float's shortest form, sign and exponent included, is well under 32 characters, so the
    // conversion cannot run out of room and its error code is not looked at.
    std::array<char, 32> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), value);
    // to_chars writes no terminating zero; the end pointer it returns marks the length, so "82.5"
    // gives a string of exactly four characters.
    return std::string(text.data(), written.ptr);
}

// The order is the contract: the manager's position enums are cast to a number and used as an
// index here, so 0 is Bottom, 3 is Top and 5 is TopRight. Moving an entry moves every small and
// large banner that uses its number.
constexpr std::array<AdPosition, 6> kPositionByNumber{AdPosition::Bottom,      AdPosition::BottomLeft,
                                                      AdPosition::BottomRight, AdPosition::Top,
                                                      AdPosition::TopLeft,     AdPosition::TopRight};
}  // namespace

// Turns a position number into the network's position and falls back to Top for a number outside
// the table.
AdPosition ZELO_ADS_PLUGIN::bannerPositionOf(std::int32_t number) {
    // Read unsigned, so that a negative number falls outside the table as well.
    const auto index = static_cast<std::uint32_t>(number);
    // For example, 1 gives BottomLeft, while 6 fails the bound and gives Top; -1 has become
    // 4294967295 by now and gives Top too.
    return index < kPositionByNumber.size() ? kPositionByNumber[index] : AdPosition::Top;
}

// The gate each show passes before it touches a view. It runs the check afresh every time and
// leaves the answer in the member condition, which hides and the full-screen ads overwrite as
// well, so callers use the returned value at once.
bool ZELO_ADS_PLUGIN::bannerShowAllowed(const char* refusal) {
    condition = checkCondition();
    if (!condition) log().info(refusal);
    return condition;
}

// Builds a hidden, loading banner in the slot for all fixed placements. The slot is a reference to
// the manager's own member, so the new view is in place when this returns and the show's routine
// finds it without waiting a frame. Nothing here checks the connection; the shows do that first.
void ZELO_ADS_PLUGIN::requestFixedBanner(std::shared_ptr<BannerView>& slot, AdSize size, AdPosition position) {
    // Overwrites the member itself, which the adaptive banner reads too, so the test id stays in
    // force for later requests.
    if (testAds) admobBannerId = kTestBannerId;
    // One view per slot: the old one goes off the screen before its replacement is made.
    if (slot) slot->destroy();
    // Assigning drops the slot's share of the old view, which has already been destroyed on screen
    // by the line above.
    slot = mobileAds().createBanner(admobBannerId, size, position);
    // The handlers capture this plain pointer, not the shared one: a view whose own handlers held
    // a share of it would keep itself alive after its slot was refilled.
    BannerView* view = slot.get();
    // The smart banner handlers serve every fixed slot, small and large sizes included, so their
    // log lines look the same for all fourteen. They also capture the manager, which therefore has
    // to outlive the events of its views.
    view->loaded.subscribe([this, view] { HandleOnAdLoadedSmartBanner(*view); });
    view->failedToLoad.subscribe([this, view](const std::string& m) { HandleOnAdFailedToLoadSmartBanner(*view, m); });
    view->opening.subscribe([this, view] { HandleOnAdOpenedSmartBanner(*view); });
    view->closed.subscribe([this, view] { HandleOnAdClosedSmartBanner(*view); });
    view->leavingApplication.subscribe([this, view] { HandleOnAdLeavingApplicationSmartBanner(*view); });
    // Loading starts only after all five subscriptions, so that an event raised early in the load
    // still finds its handler.
    view->loadAd(AdRequest{});
    // A request alone puts nothing on the screen; the banner stays hidden until the show's
    // routine, or a later show call, reveals it.
    view->hide();
}

// Its first step runs inside the show that started it, right after the request filled the slot.
Routine ZELO_ADS_PLUGIN::showOnceBuilt(const std::shared_ptr<BannerView>& slot) {
    while (!slot) co_await NextFrame{};
    // The coroutine keeps a reference to the slot, not a copy, so it must be given a member of the
    // manager and never a temporary. It shows whatever view the slot holds at this moment, even if
    // another request replaced the first one while it waited.
    slot->show();
}

// Common to all the hides. The view is kept in its slot, only out of sight, and a slot that was
// never filled is left alone.
void ZELO_ADS_PLUGIN::hideBanner(const std::shared_ptr<BannerView>& slot) {
    condition = checkCondition();  // refreshes the test's readings; a hide goes ahead either way
    if (slot) slot->hide();
}

// The pattern of every fixed show: record the position, pass the gate, rebuild the slot, then
// start the routine that reveals it. Other slots are not hidden, so two placements can be up
// together until each gets its own hide.
void ZELO_ADS_PLUGIN::ShowSmallBannerTop() {
    // Set before the request because the request reads it back. It is set before the gate as well,
    // so a refused show still changes the recorded position.
    smallBannerPosition = SmallBannerPosition::Top;
    // A refusal leaves the slot as it was: a banner already showing there stays, and no new one is
    // built.
    if (!bannerShowAllowed("SmallBannerTop. Check internet connection!")) return;
    RequestSmallBannerTop();
    // The routine is started by its name as text, so this string has to follow the method if that
    // is ever renamed.
    startRoutine("SendRequestSmallBannerTop");
}

void ZELO_ADS_PLUGIN::HideSmallBannerTop() { hideBanner(smallBannerTop); }

// Takes its position from smallBannerPosition, which all six small placements share, and not from
// its own name. Called directly after a bottom show, it would fill the top slot with a banner
// placed at the bottom.
void ZELO_ADS_PLUGIN::RequestSmallBannerTop() {
    requestFixedBanner(smallBannerTop, AdSize::banner(),
                       bannerPositionOf(static_cast<std::int32_t>(smallBannerPosition)));
}

// Not a coroutine itself: it hands on the one made by showOnceBuilt, bound to this slot. The
// sibling routines differ only in the slot they pass.
Routine ZELO_ADS_PLUGIN::SendRequestSmallBannerTop() { return showOnceBuilt(smallBannerTop); }

void ZELO_ADS_PLUGIN::ShowSmallBannerTL() {
    smallBannerPosition = SmallBannerPosition::TopLeft;
    if (!bannerShowAllowed("SmallBannerTL. Check internet connection!")) return;
    RequestSmallBannerTL();
    startRoutine("SendRequestSmallBannerTL");
}

void ZELO_ADS_PLUGIN::HideSmallBannerTL() { hideBanner(smallBannerTL); }

// Called through its show, the position is TopLeft by now, whatever small banner was shown before.
void ZELO_ADS_PLUGIN::RequestSmallBannerTL() {
    requestFixedBanner(smallBannerTL, AdSize::banner(),
                       bannerPositionOf(static_cast<std::int32_t>(smallBannerPosition)));
}

Routine ZELO_ADS_PLUGIN::SendRequestSmallBannerTL() { return showOnceBuilt(smallBannerTL); }

void ZELO_ADS_PLUGIN::ShowSmallBannerTR() {
    smallBannerPosition = SmallBannerPosition::TopRight;
    if (!bannerShowAllowed("SmallBannerTR. Check internet connection!")) return;
    RequestSmallBannerTR();
    startRoutine("SendRequestSmallBannerTR");
}

void ZELO_ADS_PLUGIN::HideSmallBannerTR() { hideBanner(smallBannerTR); }

void ZELO_ADS_PLUGIN::RequestSmallBannerTR() {
    requestFixedBanner(smallBannerTR, AdSize::banner(),
                       bannerPositionOf(static_cast<std::int32_t>(smallBannerPosition)));
}

Routine ZELO_ADS_PLUGIN::SendRequestSmallBannerTR() { return showOnceBuilt(smallBannerTR); }

// Uses a slot apart from the top banner's, so showing this one neither moves nor destroys a banner
// at the top.
void ZELO_ADS_PLUGIN::ShowSmallBannerBottom() {
    smallBannerPosition = SmallBannerPosition::Bottom;
    if (!bannerShowAllowed("SmallBannerBottom. Check internet connection!")) return;
    RequestSmallBannerBottom();
    startRoutine("SendRequestSmallBannerBottom");
}

void ZELO_ADS_PLUGIN::HideSmallBannerBottom() { hideBanner(smallBannerBottom); }

void ZELO_ADS_PLUGIN::RequestSmallBannerBottom() {
    requestFixedBanner(smallBannerBottom, AdSize::banner(),
                       bannerPositionOf(static_cast<std::int32_t>(smallBannerPosition)));
}

Routine ZELO_ADS_PLUGIN::SendRequestSmallBannerBottom() { return showOnceBuilt(smallBannerBottom); }

// A second call while this banner is up destroys it and loads a new one, so repeated shows cost a
// fresh ad request each time.
void ZELO_ADS_PLUGIN::ShowSmallBannerBL() {
    smallBannerPosition = SmallBannerPosition::BottomLeft;
    if (!bannerShowAllowed(kBannerRefused)) return;
    RequestSmallBannerBL();
    startRoutine("SendRequestSmallBannerBL");
}

void ZELO_ADS_PLUGIN::HideSmallBannerBL() { hideBanner(smallBannerBL); }

void ZELO_ADS_PLUGIN::RequestSmallBannerBL() {
    requestFixedBanner(smallBannerBL, AdSize::banner(),
                       bannerPositionOf(static_cast<std::int32_t>(smallBannerPosition)));
}

Routine ZELO_ADS_PLUGIN::SendRequestSmallBannerBL() { return showOnceBuilt(smallBannerBL); }

void ZELO_ADS_PLUGIN::ShowSmallBannerBR() {
    smallBannerPosition = SmallBannerPosition::BottomRight;
    if (!bannerShowAllowed(kBannerRefused)) return;
    RequestSmallBannerBR();
    startRoutine("SendRequestSmallBannerBR");
}

void ZELO_ADS_PLUGIN::HideSmallBannerBR() { hideBanner(smallBannerBR); }

void ZELO_ADS_PLUGIN::RequestSmallBannerBR() {
    requestFixedBanner(smallBannerBR, AdSize::banner(),
                       bannerPositionOf(static_cast<std::int32_t>(smallBannerPosition)));
}

Routine ZELO_ADS_PLUGIN::SendRequestSmallBannerBR() { return showOnceBuilt(smallBannerBR); }

// The large placements keep their position in largeBannerPosition, apart from the small ones, so a
// small show in between does not disturb it.
void ZELO_ADS_PLUGIN::ShowLargeBannerTop() {
    largeBannerPosition = LargeBannerPosition::Top;
    if (!bannerShowAllowed(kBannerRefused)) return;
    RequestLargeBannerTop();
    startRoutine("SendRequestLargeBannerTop");
}

void ZELO_ADS_PLUGIN::HideLargeBannerTop() { hideBanner(largeBannerTop); }

// Differs from the small requests in the medium rectangle size and the enum it reads; the number
// goes through the same table, so both enums must follow that table's order.
void ZELO_ADS_PLUGIN::RequestLargeBannerTop() {
    requestFixedBanner(largeBannerTop, AdSize::mediumRectangle(),
                       bannerPositionOf(static_cast<std::int32_t>(largeBannerPosition)));
}

Routine ZELO_ADS_PLUGIN::SendRequestLargeBannerTop() { return showOnceBuilt(largeBannerTop); }

void ZELO_ADS_PLUGIN::ShowLargeBannerTL() {
    largeBannerPosition = LargeBannerPosition::TopLeft;
    if (!bannerShowAllowed(kBannerRefused)) return;
    RequestLargeBannerTL();
    startRoutine("SendRequestLargeBannerTL");
}

void ZELO_ADS_PLUGIN::HideLargeBannerTL() { hideBanner(largeBannerTL); }

void ZELO_ADS_PLUGIN::RequestLargeBannerTL() {
    requestFixedBanner(largeBannerTL, AdSize::mediumRectangle(),
                       bannerPositionOf(static_cast<std::int32_t>(largeBannerPosition)));
}

Routine ZELO_ADS_PLUGIN::SendRequestLargeBannerTL() { return showOnceBuilt(largeBannerTL); }

void ZELO_ADS_PLUGIN::ShowLargeBannerTR() {
    largeBannerPosition = LargeBannerPosition::TopRight;
    if (!bannerShowAllowed(kBannerRefused)) return;
    RequestLargeBannerTR();
    startRoutine("SendRequestLargeBannerTR");
}

void ZELO_ADS_PLUGIN::HideLargeBannerTR() { hideBanner(largeBannerTR); }

void ZELO_ADS_PLUGIN::RequestLargeBannerTR() {
    requestFixedBanner(largeBannerTR, AdSize::mediumRectangle(),
                       bannerPositionOf(static_cast<std::int32_t>(largeBannerPosition)));
}

Routine ZELO_ADS_PLUGIN::SendRequestLargeBannerTR() { return showOnceBuilt(largeBannerTR); }

void ZELO_ADS_PLUGIN::ShowLargeBannerBottom() {
    largeBannerPosition = LargeBannerPosition::Bottom;
    if (!bannerShowAllowed(kBannerRefused)) return;
    RequestLargeBannerBottom();
    startRoutine("SendRequestLargeBannerBottom");
}

// Acts on this slot alone; the other five large banners stay as they are.
void ZELO_ADS_PLUGIN::HideLargeBannerBottom() { hideBanner(largeBannerBottom); }

void ZELO_ADS_PLUGIN::RequestLargeBannerBottom() {
    requestFixedBanner(largeBannerBottom, AdSize::mediumRectangle(),
                       bannerPositionOf(static_cast<std::int32_t>(largeBannerPosition)));
}

Routine ZELO_ADS_PLUGIN::SendRequestLargeBannerBottom() { return showOnceBuilt(largeBannerBottom); }

void ZELO_ADS_PLUGIN::ShowLargeBannerBL() {
    largeBannerPosition = LargeBannerPosition::BottomLeft;
    if (!bannerShowAllowed(kBannerRefused)) return;
    RequestLargeBannerBL();
    startRoutine("SendRequestLargeBannerBL");
}

void ZELO_ADS_PLUGIN::HideLargeBannerBL() { hideBanner(largeBannerBL); }

void ZELO_ADS_PLUGIN::RequestLargeBannerBL() {
    requestFixedBanner(largeBannerBL, AdSize::mediumRectangle(),
                       bannerPositionOf(static_cast<std::int32_t>(largeBannerPosition)));
}

Routine ZELO_ADS_PLUGIN::SendRequestLargeBannerBL() { return showOnceBuilt(largeBannerBL); }

// The last of the large placements; a new one needs its own slot, request, routine and hide, and
// an enum value whose number is in the position table.
void ZELO_ADS_PLUGIN::ShowLargeBannerBR() {
    largeBannerPosition = LargeBannerPosition::BottomRight;
    if (!bannerShowAllowed(kBannerRefused)) return;
    RequestLargeBannerBR();
    startRoutine("SendRequestLargeBannerBR");
}

void ZELO_ADS_PLUGIN::HideLargeBannerBR() { hideBanner(largeBannerBR); }

void ZELO_ADS_PLUGIN::RequestLargeBannerBR() {
    requestFixedBanner(largeBannerBR, AdSize::mediumRectangle(),
                       bannerPositionOf(static_cast<std::int32_t>(largeBannerPosition)));
}

Routine ZELO_ADS_PLUGIN::SendRequestLargeBannerBR() { return showOnceBuilt(largeBannerBR); }

void ZELO_ADS_PLUGIN::ShowSmartBannerTop() {
    smartBannerPosition = SmartBannerPosition::Top;
    if (!bannerShowAllowed(kBannerRefused)) return;
    RequestSmartBannerTop();
    startRoutine("SendRequestSmartBannerTop");
}

void ZELO_ADS_PLUGIN::HideSmartBannerTop() { hideBanner(smartBannerTop); }

// The position is fixed here, so smartBannerPosition has no say in where this banner goes, even
// when the request is made without its show.
void ZELO_ADS_PLUGIN::RequestSmartBannerTop() {
    requestFixedBanner(smartBannerTop, AdSize::smartBanner(), AdPosition::Top);
}

Routine ZELO_ADS_PLUGIN::SendRequestSmartBannerTop() { return showOnceBuilt(smartBannerTop); }

void ZELO_ADS_PLUGIN::ShowSmartBannerBottom() {
    smartBannerPosition = SmartBannerPosition::Bottom;
    if (!bannerShowAllowed(kBannerRefused)) return;
    RequestSmartBannerBottom();
    startRoutine("SendRequestSmartBannerBottom");
}

void ZELO_ADS_PLUGIN::HideSmartBannerBottom() { hideBanner(smartBannerBottom); }

// Unlike the top one, this reads the recorded position: through its show that is Bottom, but a
// direct call while Top is recorded places the banner at the top.
void ZELO_ADS_PLUGIN::RequestSmartBannerBottom() {
    requestFixedBanner(smartBannerBottom, AdSize::smartBanner(),
                       smartBannerPosition == SmartBannerPosition::Top ? AdPosition::Top : AdPosition::Bottom);
}

Routine ZELO_ADS_PLUGIN::SendRequestSmartBannerBottom() { return showOnceBuilt(smartBannerBottom); }

// Builds the adaptive banner and leaves it hidden. Calling it again destroys the old view and
// starts from a hidden one, so a banner that was showing needs another show.
void ZELO_ADS_PLUGIN::RequestAdaptiveBanner() {
    if (testAds) admobBannerId = kTestBannerId;
    if (adaptiveBanner) adaptiveBanner->destroy();
    // The size follows the full screen width and the orientation at the time of this call. Showing
    // and hiding do not work it out again; only a new request does.
    const AdSize size = mobileAds().currentOrientationAnchoredAdaptiveBannerSize(mobileAds().fullWidthDp());
    adaptiveBanner = mobileAds().createBanner(admobBannerId, size, AdPosition::Bottom);
    BannerView* view = adaptiveBanner.get();
    // These handlers are the adaptive banner's own, and the loaded one also reports the size. As
    // with the fixed slots, they are attached before the load begins.
    view->loaded.subscribe([this, view] { HandleAdLoaded(*view); });
    view->failedToLoad.subscribe([this, view](const std::string& m) { HandleAdFailedToLoadAdaptiveBanner(*view, m); });
    view->opening.subscribe([this, view] { HandleAdOpenedAdaptiveBanner(*view); });
    view->closed.subscribe([this, view] { HandleAdClosedAdaptiveBanner(*view); });
    view->leavingApplication.subscribe([this, view] { HandleAdLeftApplicationAdaptiveBanner(*view); });
    view->loadAd(AdRequest{});
    view->hide();
}

// Starts no routine and builds nothing: it reveals the view made earlier, and if there is none it
// passes the gate and does nothing more, without a log line.
void ZELO_ADS_PLUGIN::ShowAdaptiveBanner() {
    if (!bannerShowAllowed(kBannerRefused)) return;
    if (adaptiveBanner) adaptiveBanner->show();
}

void ZELO_ADS_PLUGIN::HideAdaptiveBanner() { hideBanner(adaptiveBanner); }

void ZELO_ADS_PLUGIN::HandleOnAdLoadedSmartBanner(BannerView&) { log().info("HandleAdLoaded event received"); }

// A failed load is only logged. The view stays in its slot, and the next show of that placement
// makes a new one and tries again.
void ZELO_ADS_PLUGIN::HandleOnAdFailedToLoadSmartBanner(BannerView&, const std::string& message) {
    log().info("HandleFailedToReceiveAd event received with message: " + message);
}

void ZELO_ADS_PLUGIN::HandleOnAdOpenedSmartBanner(BannerView&) { log().info("HandleAdOpened event received"); }

void ZELO_ADS_PLUGIN::HandleOnAdClosedSmartBanner(BannerView&) { log().info("HandleAdClosed event received"); }

void ZELO_ADS_PLUGIN::HandleOnAdLeavingApplicationSmartBanner(BannerView&) {
    log().info("HandleAdLeavingApplication event received");
}

void ZELO_ADS_PLUGIN::HandleOnAdLoadedSmallBanner(BannerView&) { log().info("HandleAdLoaded event received"); }

void ZELO_ADS_PLUGIN::HandleOnAdFailedToLoadSmallBanner(BannerView&, const std::string& message) {
    log().info("HandleFailedToReceiveAd event received with message: " + message);
}

void ZELO_ADS_PLUGIN::HandleOnAdOpenedSmallBanner(BannerView&) { log().info("HandleAdOpened event received"); }

void ZELO_ADS_PLUGIN::HandleOnAdClosedSmallBanner(BannerView&) { log().info("HandleAdClosed event received"); }

void ZELO_ADS_PLUGIN::HandleOnAdLeavingApplicationSmallBanner(BannerView&) {
    log().info("HandleAdLeavingApplication event received");
}

void ZELO_ADS_PLUGIN::HandleOnAdLoadedLargeBanner(BannerView&) { log().info("HandleAdLoaded event received"); }

void ZELO_ADS_PLUGIN::HandleOnAdFailedToLoadLargeBanner(BannerView&, const std::string& message) {
    log().info("HandleFailedToReceiveAd event received with message: " + message);
}

void ZELO_ADS_PLUGIN::HandleOnAdOpenedLargeBanner(BannerView&) { log().info("HandleAdOpened event received"); }

void ZELO_ADS_PLUGIN::HandleOnAdClosedLargeBanner(BannerView&) { log().info("HandleAdClosed event received"); }

void ZELO_ADS_PLUGIN::HandleOnAdLeavingApplicationLargeBanner(BannerView&) {
    log().info("HandleAdLeavingApplication event received");
}

// The only banner handler that uses its sender, because an adaptive banner's height is not fixed
// in advance. Sizes of 150 and 1080 pixels are logged as "Ad Height: 150, width: 1080".
void ZELO_ADS_PLUGIN::HandleAdLoaded(BannerView& sender) {
    log().info("HandleAdLoaded event received");
    log().info("Ad Height: " + floatText(sender.heightInPixels()) + ", width: " + floatText(sender.widthInPixels()));
}

// Nothing is requested again here, and the show does not rebuild this banner either, so a retry
// takes another call to RequestAdaptiveBanner.
void ZELO_ADS_PLUGIN::HandleAdFailedToLoadAdaptiveBanner(BannerView&, const std::string& message) {
    log().info("HandleFailedToReceiveAd event received with message: " + message);
}

void ZELO_ADS_PLUGIN::HandleAdOpenedAdaptiveBanner(BannerView&) { log().info("HandleAdOpened event received"); }

void ZELO_ADS_PLUGIN::HandleAdClosedAdaptiveBanner(BannerView&) { log().info("HandleAdClosed event received"); }

void ZELO_ADS_PLUGIN::HandleAdLeftApplicationAdaptiveBanner(BannerView&) {
    log().info("HandleAdLeftApplication event received");
}

}  // namespace outrigger
