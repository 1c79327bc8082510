/*
 * Puts the two rotating boost packs, high-value and low-value, on the home screen as two entries
 * of four buttons each. Registration hands HomeEntries callbacks with order numbers for building,
 * processing, ending, refreshing and reopening. Processing turns the enabled pack kinds into a
 * start index and step for the rotation handler; refreshing ends an expired event first, then
 * shows the buttons that match the handler's current package and concept. A tap checks the clock
 * before it opens the current pack. The callbacks reach the services through
 * RotationHomeOps::Current(), and the highValue flag picks the handler throughout.
 */
#include "shop/offers/rotation/RotationHomeEntries.h"

#include <string>
#include <utility>

#include "events/EventService.h"
#include "framework/util/LogUtils.h"
#include "home/screen/HomeFrame.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Selectable.h"
#include "player_data/cloud/EventIds.h"
#include "shop/offers/rotation/RotationRandomBoostPackService.h"

namespace {

// The entry's objects on the screen, held once found.
HomeObjects heldObjects;

// Returns a reference, so calls such as InitService act on the service's own handler and not on a
// copy.
RotationRandomBoostPackHandler& Rotation(bool highValue) {
    return highValue ? RotationRandomBoostPackService::HighValueRotationHandler()
                     : RotationRandomBoostPackService::LowValueRotationHandler();
}

}  // namespace

// This and the methods below only forward, to EventService or to the handler chosen by highValue.
// The entry code further down calls them through Ops::Current(), so a rule added to the entry code
// belongs there and not in these forwards.
bool RotationHomeOps::IsRotationRandomBoostPackEnabled() {
    return EventService::IsRotationRandomBoostPackEnabled();
}
bool RotationHomeOps::IsLuckyChanceRotationEnabled() {
    return EventService::IsLuckyChanceRotationEnabled();
}
bool RotationHomeOps::IsSPBPRotationEnabled() {
    return EventService::IsSPBPRotationEnabled();
}
bool RotationHomeOps::IsSurpriseBoostEnabled() {
    return EventService::IsSurpriseBoostEnabled();
}
bool RotationHomeOps::IsHappyHourEnabled() {
    return EventService::IsHappyHourEnabled();
}
// The four Config variants feed only the log lines of the process steps; what the rotation runs on
// comes from the variants without the suffix.
bool RotationHomeOps::IsLuckyChanceRotationEnabledConfig() {
    return EventService::IsLuckyChanceRotationEnabledConfig();
}
bool RotationHomeOps::IsSPBPRotationEnabledConfig() {
    return EventService::IsSPBPRotationEnabledConfig();
}
bool RotationHomeOps::IsSurpriseBoostEnabledConfig() {
    return EventService::IsSurpriseBoostEnabledConfig();
}
bool RotationHomeOps::IsHappyHourEnabledConfig() {
    return EventService::IsHappyHourEnabledConfig();
}
void RotationHomeOps::RotationInitService(bool highValue, bool isEnable, int32_t startIndexEvent,
                                          int32_t stepIndex) {
    Rotation(highValue).InitService(isEnable, startIndexEvent, stepIndex);
}
void RotationHomeOps::RotationCheckEndCurrentEventByTime(bool highValue) {
    Rotation(highValue).CheckEndCurrentEventByTime();
}
// Button visibility goes by this, while Tap asks RotationIsCheatingTimeBackward separately. A
// button can therefore be on screen and still answer a tap with the clock warning.
bool RotationHomeOps::RotationIsEventAvailableToShowWithoutCheckCheatingTime(bool highValue) {
    return Rotation(highValue).IsEventAvailableToShowWithoutCheckCheatingTime();
}
bool RotationHomeOps::RotationIsMatchCurrentPackageTypeAndConcept(bool highValue, ERotationIAPPackage package,
                                                                  EConcept conceptType) {
    return Rotation(highValue).IsMatchCurrentPackageTypeAndConcept(package, conceptType);
}
bool RotationHomeOps::RotationIsCheatingTimeBackward(bool highValue) {
    return Rotation(highValue).IsCheatingTimeBackward();
}
bool RotationHomeOps::RotationTryToShowPopUpPackage(bool highValue, bool isShowFromHome,
                                                    std::function<void()> onClose, bool isShowFromIconHome,
                                                    bool isShowFromBannerShop) {
    return Rotation(highValue).TryToShowPopUpPackage(isShowFromHome, onClose, isShowFromIconHome,
                                                     isShowFromBannerShop);
}

namespace {

using Ops = RotationHomeOps;

// One button of a rotation. The name serves both to build the object and to find it again under
// "LeftButtons"; package and conceptKind are what the handler's current event is compared with.
struct RotationButton {
    const char* name;
    const char* label;
    ERotationIAPPackage package;
    EConcept conceptKind;
};

// One row for each pairing of package and concept. The rows must stay at fixed addresses, because
// Find uses a row's address as the key of the held object.
const RotationButton kHighValueButtons[4] = {
    {"BtnLuckyChanceCC1", "Lucky", ERotationIAPPackage::LuckyChance, EConcept::CC1},
    {"BtnLuckyChanceCC2", "Lucky", ERotationIAPPackage::LuckyChance, EConcept::CC2},
    {"BtnSPBPCC1", "Bigger", ERotationIAPPackage::SamePriceBiggerPrize, EConcept::CC1},
    {"BtnSPBPCC2", "Bigger", ERotationIAPPackage::SamePriceBiggerPrize, EConcept::CC2},
};
const RotationButton kLowValueButtons[4] = {
    {"BtnSurpriseBoostCC1", "Boost", ERotationIAPPackage::SurpriseBoost, EConcept::CC1},
    {"BtnSurpriseBoostCC2", "Boost", ERotationIAPPackage::SurpriseBoost, EConcept::CC2},
    {"BtnHappyHourCC1", "Happy", ERotationIAPPackage::HappyHour, EConcept::CC1},
    {"BtnHappyHourCC2", "Happy", ERotationIAPPackage::HappyHour, EConcept::CC2},
};

// Registering and unregistering must use the same ids, hence the constants.
constexpr const char* HighValueEntryId = "rotation_high_value";
constexpr const char* LowValueEntryId = "rotation_low_value";
// In the left column after the timed offers, before the guaranteed card packs; the rotation joins
// after Valentine; both start after one-or-all (13), before the card packs (14); their events end
// after the spring day's; refreshed after the Umbrella's button in the show, and after the summer
// offers' when the home screen is opened again.
constexpr int32_t HighValueBuildOrder = 37;
constexpr int32_t LowValueBuildOrder = 38;
constexpr int32_t JoinOrder = 1500;
// Within each hook the low-value number is above the high-value one. Numbers of different hooks
// are separate settings: the 1000 of HighValueRefreshOrder and the 1000 of LowValueReopenOrder go
// to refresh and reopen.
constexpr int32_t HighValueProcessOrder = 1300;
constexpr int32_t LowValueProcessOrder = 1310;
constexpr int32_t HighValueEndSessionOrder = 400;
constexpr int32_t LowValueEndSessionOrder = 500;
constexpr int32_t HighValueRefreshOrder = 1000;
constexpr int32_t LowValueRefreshOrder = 1100;
constexpr int32_t HighValueReopenOrder = 900;
constexpr int32_t LowValueReopenOrder = 1000;

// The key is the address of the table row, so callers must pass the row itself by reference. A
// copied loop variable would give a key that doesn't belong to the row. The result can be null,
// which CheckButtons tests for.
platform::GameObject* Find(HomeFrame& frame, const RotationButton& button) {
    return heldObjects.In(frame, &button, {"LeftButtons", button.name});
}

void CheckButtons(HomeFrame& frame, bool highValue, const RotationButton (&buttons)[4]) {
    Ops& ops = Ops::Current();
    // Must come before the availability question, so that an event whose time has run out is
    // closed first and its button isn't shown once more.
    ops.RotationCheckEndCurrentEventByTime(highValue);
    const bool available = ops.RotationIsEventAvailableToShowWithoutCheckCheatingTime(highValue);
    for (const RotationButton& button : buttons) {
        // With no event available the match isn't asked and all four buttons are hidden. With
        // LuckyChance in CC2 current, BtnLuckyChanceCC2 is the row that matches.
        const bool show = available && ops.RotationIsMatchCurrentPackageTypeAndConcept(
                                           highValue, button.package, button.conceptKind);
        // Set for false as well as true, so the button of the previous pack goes away when the
        // rotation moves on.
        if (platform::GameObject* object = Find(frame, button)) object->SetActive(show);
    }
}

// A clock set back opens nothing; else the rotation's current pack, as a home icon's.
void Tap(bool highValue) {
    Ops& ops = Ops::Current();
    if (ops.RotationIsCheatingTimeBackward(highValue)) {
        HomeEntries::ShowClockWarning();
        return;
    }
    // Passed as opened from the home icon: isShowFromHome and isShowFromBannerShop are false,
    // isShowFromIconHome is true, and there is no close callback.
    ops.RotationTryToShowPopUpPackage(highValue, false, nullptr, true, false);
}

// Creates all four buttons whatever is running; CheckButtons decides later which one is seen.
void BuildButtons(HomeEntryBuild& build, bool highValue, const RotationButton (&buttons)[4]) {
    for (const RotationButton& button : buttons) {
        platform::Button* made = build.button(build.leftColumn, "LeftButtons", button.name, button.label);
        // The listener outlives this call, so it captures highValue by value. It doesn't know its
        // own row: a tap opens whatever pack the handler holds as current.
        made->onClick.AddListener([highValue] { Tap(highValue); });
    }
}

// Start index and step of a rotation from its two kinds: only the second on -> 1 / 2, only the
// first on -> 0 / 2, otherwise 0 / 1.
void RotationStart(bool firstKind, bool secondKind, int32_t& startIndex, int32_t& step) {
    if (secondKind && !firstKind) {
        startIndex = 1;
        step = 2;
    } else if (firstKind && !secondKind) {
        startIndex = 0;
        step = 2;
    } else {
        // Reached with both kinds on and with both off. The pair can't tell these apart, so the
        // process steps pass the enabled state to RotationInitService separately.
        startIndex = 0;
        step = 1;
    }
}

// 13. Rotating boost packs (always on): the high-value handler, then the low-value one.
void ProcessHighValue(HomeFrame&) {
    Ops& ops = Ops::Current();
    const bool lucky = ops.IsLuckyChanceRotationEnabled();
    const bool samePrice = ops.IsSPBPRotationEnabled();
    int32_t start = 0, step = 1;
    // Argument order matters: lucky chance is the first kind (index 0) and same price the second
    // (index 1). Same price alone gives start 1, step 2.
    RotationStart(lucky, samePrice, start, step);
    platform::Debug::Log("[RotationRandomBoostPackOdd] spbp rotation enable: lucky_chance " +
                         LogUtils::ToText(lucky) + ", same_price_bigger_prize " +
                         LogUtils::ToText(samePrice) + ", start index " + std::to_string(start) + ", step " +
                         std::to_string(step) + "; server config " +
                         LogUtils::ToText(ops.IsLuckyChanceRotationEnabledConfig()) + ", " +
                         LogUtils::ToText(ops.IsSPBPRotationEnabledConfig()));
    // Called even when both kinds are off, with isEnable false, so the handler learns of the
    // switch-off too.
    ops.RotationInitService(true, lucky || samePrice, start, step);
}

void ProcessLowValue(HomeFrame&) {
    Ops& ops = Ops::Current();
    const bool surprise = ops.IsSurpriseBoostEnabled();
    const bool happyHour = ops.IsHappyHourEnabled();
    int32_t start = 0, step = 1;
    // Surprise boost takes index 0 and happy hour index 1. Happy hour alone gives 1 / 2, surprise
    // boost alone 0 / 2, both together 0 / 1.
    RotationStart(surprise, happyHour, start, step);
    platform::Debug::Log("[RotationRandomBoostPackEvenLowValue] happyhour rotation enable: surprise_boost " +
                         LogUtils::ToText(surprise) + ", happy_hour " + LogUtils::ToText(happyHour) +
                         ", start index " + std::to_string(start) + ", step " + std::to_string(step) +
                         "; server config " + LogUtils::ToText(ops.IsSurpriseBoostEnabledConfig()) + ", " +
                         LogUtils::ToText(ops.IsHappyHourEnabledConfig()));
    ops.RotationInitService(false, surprise || happyHour, start, step);
}

}  // namespace

// Serves as both the refresh and the reopen callback of the high-value entry, so it has to give
// the right result however often it is run.
void CheckShowButtonIAPRotationOdd(HomeFrame& frame) {
    CheckButtons(frame, true, kHighValueButtons);
}

void CheckShowButtonIAPRotationEven(HomeFrame& frame) {
    CheckButtons(frame, false, kLowValueButtons);
}

// The callbacks capture nothing and ask Ops::Current() each time they run, so no operations object
// is held from registration on.
void RegisterRotationHomeEntries() {
    HomeEntry high;
    high.buildLeft = {HighValueBuildOrder,
                      [](HomeEntryBuild& build) { BuildButtons(build, true, kHighValueButtons); }};
    // Depends on the overall rotation switch alone, not on the switches of the single kinds. The
    // low-value entry below sets no join step.
    high.join = {JoinOrder, [](HomeFrame& frame) {
                     if (Ops::Current().IsRotationRandomBoostPackEnabled())
                         frame.EnsureJoinEvent(EventIds::RotationRandomBoostPackOdd, 29);
                 }};
    high.process = {HighValueProcessOrder, &ProcessHighValue};
    // CheckButtons makes the same end check, so an event is closed either here or at the next
    // button refresh, whichever comes first.
    high.endSession = {HighValueEndSessionOrder,
                       [](HomeFrame&) { Ops::Current().RotationCheckEndCurrentEventByTime(true); }};
    high.refresh = {HighValueRefreshOrder, &CheckShowButtonIAPRotationOdd, "CheckShowButtonIAPRotationOdd"};
    high.reopen = {HighValueReopenOrder, &CheckShowButtonIAPRotationOdd};
    HomeEntries::Register(HighValueEntryId, std::move(high));

    // Mirrors the high-value entry with highValue false. The flag, the button table and the
    // callbacks must change together, or the buttons would be matched against the other handler.
    HomeEntry low;
    low.buildLeft = {LowValueBuildOrder,
                     [](HomeEntryBuild& build) { BuildButtons(build, false, kLowValueButtons); }};
    low.process = {LowValueProcessOrder, &ProcessLowValue};
    low.endSession = {LowValueEndSessionOrder,
                      [](HomeFrame&) { Ops::Current().RotationCheckEndCurrentEventByTime(false); }};
    low.refresh = {LowValueRefreshOrder, &CheckShowButtonIAPRotationEven, "CheckShowButtonIAPRotationEven"};
    low.reopen = {LowValueReopenOrder, &CheckShowButtonIAPRotationEven};
    HomeEntries::Register(LowValueEntryId, std::move(low));
}

// Removes the entries in the reverse order of their registration, by the same two ids.
void UnregisterRotationHomeEntries() {
    HomeEntries::Unregister(LowValueEntryId);
    HomeEntries::Unregister(HighValueEntryId);
}
