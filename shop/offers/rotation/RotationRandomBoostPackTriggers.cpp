// The two triggers that advance a rotation and open its popup (the home flow after a level win in a
// new run, and an out-of-coins offer closed unbought), the level rules they rest on, and the two
// rotations' service.
#include <memory>

#include "events/EventService.h"
#include "platform/engine/Debug.h"
#include "platform/text/Format.h"
#include "platform/time/DateTime.h"
#include "player_data/record/GameData.h"
#include "shop/offers/rotation/RotationRandomBoostPackExtensions.h"
#include "shop/offers/rotation/RotationRandomBoostPackPayload.h"
#include "shop/offers/rotation/RotationRandomBoostPackService.h"

namespace {

// Gives -1 when there is no game data, the same as no win, so every "at least the start level"
// test fails.
int32_t FirstWin() {
    const GameData* record = GameData::Instance();
    return record ? record->FirstLevelWinInNewSession() : -1;
}

int32_t SecondWin() {
    const GameData* record = GameData::Instance();
    return record ? record->SecondLevelWinInNewSession() : -1;
}

// Takes the field as a member pointer so one lookup serves both stored times. A missing payload
// reads as 0, which callers must expect: as a time it means 1970, so a search from it covers the
// whole run.
int64_t StoredTime(const std::string& eventId, int64_t RotationRandomBoostPackPayload::*field) {
    auto payload = EventService::FindPayload<RotationRandomBoostPackPayload>(eventId);
    return payload ? (*payload).*field : 0;
}

}  // namespace

int32_t RotationRandomBoostPackHandler::FirstLevelWonFrom(int64_t unixSeconds) {
    const GameData* record = GameData::Instance();
    if (!record) return -1;
    // The time comes from saved data, and the date conversion throws on a value outside its range.
    // Catching it here turns a bad save into "no win found" instead of breaking the home flow.
    try {
        return record->GetFirstLevelUserPlayFrom(platform::DateTime::FromUnixTimeSeconds(unixSeconds).ToLocalTime());
    } catch (...) {
        platform::Debug::LogError("[RotationRandomBoostPack] stored time " + std::to_string(unixSeconds) +
                                  " is outside the calendar");
        return -1;
    }
}

bool RotationRandomBoostPackHandler::ProcessingEventAfterComeBackHome() {
    if (!IsEventEnable()) return false;
    // The rotation is advanced before the popup is tried, so a package that has just gone live can
    // show in the same visit. The advance stays even when no popup opens: false does not mean the
    // state is unchanged.
    ProcessingEvent();
    const bool shown = TryToShowPopUpPackage(true, nullptr, false, false);
    LogCurrentStatus();
    return shown;
}

bool RotationRandomBoostPackHandler::ProcessingEventAfterTurnOfOOC(int32_t numberFail, std::function<void()> onClose) {
    platform::Debug::Log(platform::Format("Rotation Turn Off OOC trigger , fail number : {0}", numberFail));
    // The parity rule is tested before anything is advanced, so a failure count of 3 moves the
    // high-value rotation and leaves the low-value one untouched; a count of 4 does the reverse.
    if (!IsEventEnable() || !CheckConditionProcessingEventAfterTurnOfOOC(numberFail)) return false;
    ProcessingEvent();
    const bool shown = TryToShowPopUpPackage(false, std::move(onClose), false, false);
    LogCurrentStatus();
    return shown;
}

// Answers without advancing the rotation, so it has to cover the states ProcessingEvent could
// change: a package that may show already, a rotation not yet started whose player has the level,
// and a started one ready for its next package. It is a forecast; the popup can still fail to
// open.
bool RotationRandomBoostPackHandler::IsAvailbaleToShowPopUpAfterOOC(int32_t numberFail) const {
    const bool enable = IsEventEnable();
    const bool condition = CheckConditionProcessingEventAfterTurnOfOOC(numberFail);
    const bool available = IsEventAvailableToShow();
    const bool satisfied = IsUserSatisfiedToEvent();
    const bool active = IsEventActive();
    platform::Debug::Log(platform::Format("Is event enable: {0} Check condition fail: {1} Is event available to show : {2}",
                                          enable, condition, available) +
                         platform::Format(" Is User Satisfied: {0} Is Event Active: {1}", satisfied, active));
    if (!enable || !condition) return false;
    if (available) return true;
    if (satisfied && !active) return true;
    return active && IsSatisfiedToShowNextPack();
}

bool RotationRandomBoostPackHandler::CheckWinFirstLevelInNewSession() const {
    const int32_t first = FirstWin();
    platform::Debug::Log("Check Win First Level In New Session, first win level in new session: " +
                         std::to_string(first));
    return first >= startLevelToShowPack_;
}

// True when the run's first win itself came after the rest ended, given that levels rise. If level
// 40 was won before the end and 41 after it, from is 41 and 40 >= 41 fails; if 40 was already won
// after the end, from is 40 and it passes.
bool RotationRandomBoostPackHandler::CheckUserPlayLevelFromEndTimeInNewSession() const {
    const int32_t from = FirstLevelWonFrom(StoredTime(EventId(), &RotationRandomBoostPackPayload::endUserResetTime));
    const int32_t first = FirstWin();
    platform::Debug::Log(platform::Format(
        "Check First Level Play From End Time: first level : {0} , first level play in New Session: {1}", from, first));
    // The -1 test is needed: with no win at all both values are -1, and -1 >= -1 would pass.
    return from != -1 && first >= from;
}

bool RotationRandomBoostPackHandler::CheckWinFirstLevelInNewSessionFromEventActive() const {
    const int64_t start = StoredTime(EventId(), &RotationRandomBoostPackPayload::startTimeActiveEvent);
    // 0 means no package has been enabled yet. Without this exit the search would start in 1970
    // and count any win of the run.
    if (start < 1) return false;
    return FirstLevelWonFrom(start) >= startLevelToShowPack_;
}

// Does not ask HomeFlowStepReason itself, so the caller must do so first. The flag is set after a
// popup has really opened; a try that showed nothing leaves the step free to run again.
bool RotationRandomBoostPackHandler::RunHomeFlowStep() {
    if (!ProcessingEventAfterComeBackHome()) return false;
    TriggerLoginGame();
    return true;
}

// With start level 29, wins of 28 then 29 pass, and so do 30 then 31, but 29 then 30 do not,
// because a first win exactly on the start level rules the run out.
bool LowValueRotationRandomBoostPackHandler::CheckWinSecondLevelInNewSession() const {
    return FirstWin() != StartLevelToShowPack() && SecondWin() >= StartLevelToShowPack();
}

bool LowValueRotationRandomBoostPackHandler::CheckActiveEventFromHome() const {
    const int32_t first = FirstWin();
    const int32_t second = SecondWin();
    platform::Debug::Log("Check Win Second Level In New Session, first win level in new session: " +
                         std::to_string(first) + " second level win : " + std::to_string(second));
    // The equality adds one case the other check refuses: both wins on the start level itself.
    return second == StartLevelToShowPack() || CheckWinSecondLevelInNewSession();
}

// Same comparison as for the first win, but one win later. If 40 was won before the rest ended and
// 41 after it, from is 41 and the second win 41 passes, where the first-win check would refuse.
bool LowValueRotationRandomBoostPackHandler::CheckUserPlaySecondLevelFromEndTimeInNewSession() const {
    const int32_t from = FirstLevelWonFrom(StoredTime(EventId(), &RotationRandomBoostPackPayload::endUserResetTime));
    const int32_t second = SecondWin();
    platform::Debug::Log(platform::Format(
        "Check Second Level Play From End Time: first level : {0} , second level play in New Session: {1}", from,
        second));
    return from != -1 && second >= from;
}

// A rotation not yet started can give just the start reason. For a started one the next package is
// tested before the live one, so ShowNextPack wins when both would hold.
std::optional<RotationHomeFlowReason> HighValueRotationRandomBoostPackHandler::HomeFlowStepReason() const {
    if (NewSessionOpenPopup() || !IsEventEnable()) return std::nullopt;
    if (!IsEventActive()) {
        // Before the first start the stored start time is 0, so here the clock check rests in
        // practice on the time-cheat detector.
        if (CheckWinFirstLevelInNewSession() && !IsCheatingTimeBackward())
            return RotationHomeFlowReason::FirstLevelInSession;
        return std::nullopt;
    }
    if (CheckUserPlayLevelFromEndTimeInNewSession() && IsSatisfiedToShowNextPack())
        return RotationHomeFlowReason::ShowNextPack;
    if (CheckWinFirstLevelInNewSessionFromEventActive() && IsEventAvailableToShow())
        return RotationHomeFlowReason::EventAvailableInNewSession;
    return std::nullopt;
}

std::optional<RotationHomeFlowReason> LowValueRotationRandomBoostPackHandler::HomeFlowStepReason() const {
    if (NewSessionOpenPopup() || !IsEventEnable()) return std::nullopt;
    if (!IsEventActive()) {
        // The reason is named for the first level, but in this rotation it is the second win that
        // brings it.
        if (CheckActiveEventFromHome() && !IsCheatingTimeBackward()) return RotationHomeFlowReason::FirstLevelInSession;
        return std::nullopt;
    }
    if (CheckWinSecondLevelInNewSession() && CheckUserPlaySecondLevelFromEndTimeInNewSession() &&
        IsSatisfiedToShowNextPack())
        return RotationHomeFlowReason::ShowNextPack;
    // Unlike the two cases above, this one looks at the earliest win since the live package was
    // enabled, so a second win is not needed.
    if (CheckWinFirstLevelInNewSessionFromEventActive() && IsEventAvailableToShow())
        return RotationHomeFlowReason::EventAvailableInNewSession;
    return std::nullopt;
}

// ------------------------------------------------------------------------------- the service

namespace {

// A static inside a function is built on the first call, so it does not depend on the start-up
// order of other files. Returning the slot by reference lets the service fill, replace and empty
// it.
std::unique_ptr<HighValueRotationRandomBoostPackHandler>& HighSlot() {
    static std::unique_ptr<HighValueRotationRandomBoostPackHandler> handler;
    return handler;
}

std::unique_ptr<LowValueRotationRandomBoostPackHandler>& LowSlot() {
    static std::unique_ptr<LowValueRotationRandomBoostPackHandler> handler;
    return handler;
}

const RotationIAPRandomServiceConfig* ServiceConfig() {
    const RotationIAPRandomServiceConfig* config = RotationIAPRandomServiceConfig::Instance();
    if (!config)
        platform::Debug::LogError("[RotationRandomBoostPack] no RotationIAPRandomServiceConfig: both rotations are empty");
    return config;
}

}  // namespace

std::unique_ptr<HighValueRotationRandomBoostPackHandler> RotationRandomBoostPackService::BuildHighValue(
    RotationIAPRandomConfig packages) {
    // The event id keys the saved payload, so the two rotations must keep different ids or they
    // would overwrite each other's state.
    auto handler = std::make_unique<HighValueRotationRandomBoostPackHandler>(
        START_LEVEL_TO_SHOW_PACK, EventIds::RotationRandomBoostPackOdd, std::move(packages));
    auto composite = std::make_shared<CompositionRandomBoostPackExtension>();
    // The extensions take the handler by reference. It lives on the heap, so that reference stays
    // good while the unique_ptr is moved to the caller and into the slot.
    composite
        ->AddExtension(ERotationIAPPackage::LuckyChance, std::make_shared<LuckyChanceRandomBoostPackExtension>(*handler))
        .AddExtension(ERotationIAPPackage::SamePriceBiggerPrize,
                      std::make_shared<SamePriceBiggerPrizeRandomBoostPackExtension>(*handler));
    // Purchases are granted through the extension, so it must be set before the handler is handed
    // out.
    handler->SetExtension(composite);
    return handler;
}

std::unique_ptr<LowValueRotationRandomBoostPackHandler> RotationRandomBoostPackService::BuildLowValue(
    RotationIAPRandomConfig packages) {
    auto handler = std::make_unique<LowValueRotationRandomBoostPackHandler>(
        START_LEVEL_TO_SHOW_PACK, EventIds::RotationRandomBoostPackEven, std::move(packages));
    auto composite = std::make_shared<CompositionRandomBoostPackExtension>();
    composite
        ->AddExtension(ERotationIAPPackage::SurpriseBoost,
                       std::make_shared<SurpriseBoostRandomBoostPackExtension>(*handler))
        .AddExtension(ERotationIAPPackage::HappyHour, std::make_shared<HappyHourRandomBoostPackExtension>(*handler));
    handler->SetExtension(composite);
    return handler;
}

std::unique_ptr<HighValueRotationRandomBoostPackHandler> RotationRandomBoostPackService::InitOddFailureRotation() {
    const RotationIAPRandomServiceConfig* config = ServiceConfig();
    // The list is copied out of the config, so the handler owns its own. Without a config the
    // rotation still exists, with an empty list.
    return BuildHighValue(config ? config->oddFailureRandomConfig : RotationIAPRandomConfig{});
}

std::unique_ptr<LowValueRotationRandomBoostPackHandler> RotationRandomBoostPackService::InitLowValueRotationPackage() {
    const RotationIAPRandomServiceConfig* config = ServiceConfig();
    return BuildLowValue(config ? config->evenFailureRandomConfig : RotationIAPRandomConfig{});
}

RotationRandomBoostPackHandler& RotationRandomBoostPackService::HighValueRotationHandler() {
    // The slot stays empty until the build returns, so nothing in the build may ask for this
    // handler: it would start another build without end. InitService is not called here.
    if (!HighSlot()) HighSlot() = InitOddFailureRotation();
    return *HighSlot();
}

LowValueRotationRandomBoostPackHandler& RotationRandomBoostPackService::LowValueRotationHandler() {
    if (!LowSlot()) LowSlot() = InitLowValueRotationPackage();
    return *LowSlot();
}

bool RotationRandomBoostPackService::IsRotationProduct(const std::string& productId) {
    return HighValueRotationHandler().SellsProduct(productId) || LowValueRotationHandler().SellsProduct(productId);
}

bool RotationRandomBoostPackService::ResolveVerifiedPurchase(const std::string& productId) {
    // The high-value rotation is asked first and takes a product that both sell. The cast gives
    // both pointers one type, which the braced list needs.
    for (RotationRandomBoostPackHandler* handler :
         {&HighValueRotationHandler(), static_cast<RotationRandomBoostPackHandler*>(&LowValueRotationHandler())}) {
        if (!handler->SellsProduct(productId)) continue;
        // The first seller's answer is final: if its grant gives none, the other rotation is not
        // tried. An empty list of rewards still counts as resolved.
        return handler->BuyProduct(productId, "reward", "").has_value();
    }
    platform::Debug::LogError("[RotationRandomBoostPack] no rotation sells " + productId +
                              "; left unconfirmed");
    return false;
}

// References obtained earlier from the two handler getters dangle after this. The opener is static
// and would outlive the handlers, so it is cleared separately.
void RotationRandomBoostPackService::ResetForTests() {
    HighSlot().reset();
    LowSlot().reset();
    RotationRandomBoostPackHandler::SetPopupOpener(nullptr);
}

void RotationRandomBoostPackService::UseForTests(std::unique_ptr<HighValueRotationRandomBoostPackHandler> high,
                                                 std::unique_ptr<LowValueRotationRandomBoostPackHandler> low) {
    // Destroys the handler held before, so fetch references again after the swap.
    HighSlot() = std::move(high);
    LowSlot() = std::move(low);
}
