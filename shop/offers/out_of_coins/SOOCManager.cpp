/*
 * Decides whether the super offer applies and keeps track of its age. Remote values set the mode,
 * the mode picks an event id, and the payload, the join and the cycle snapshot are looked up under
 * that id. An offer runs from TrySetShownTime, which stamps the payload, until its lifetime passes
 * or FinishSuperCoinOffer clears the stamp. Questions about time read the payload again rather
 * than a cached copy. Both of those methods save the payload before they refresh the home button.
 */
#include "shop/offers/out_of_coins/SOOCManager.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "analytics/Metricove.h"
#include "events/EventCycleManager.h"
#include "player_data/cloud/EventIds.h"
#include "events/EventService.h"
#include "platform/engine/Debug.h"
#include "player_data/record/GameData.h"
#include "remote_config/CV_Data.h"
#include "shop/offers/out_of_coins/SOOCBtnHome.h"
#include "shop/offers/out_of_coins/SuperOutOfCoinPopup.h"

namespace {
// The shortest text that reads back as the same float, with a point whatever the device culture.
std::string InvariantText(float value) {
    char buffer[32];
    const auto [end, code] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return code == std::errc() ? std::string(buffer, end) : std::string("?");
}
}  // namespace

std::optional<platform::DateTime> SuperOutOfCoinPayload::StartTime() const {
    if (timeShown.empty()) return std::nullopt;
    platform::DateTime time;
    if (!platform::DateTime::TryParseRoundTrip(timeShown, time)) return std::nullopt;
    return time;
}

// No time is stored as empty text, the same state Reset leaves, so StartTime reads it back as not
// shown.
void SuperOutOfCoinPayload::SetStartTime(std::optional<platform::DateTime> time) {
    timeShown = time ? time->ToString("o") : std::string();
}

bool SOOCManager::IsReady() {
    if (!HasInstance()) return false;
    const SOOCManager* manager = Find();
    return manager && manager->enableSystem;
}

// Registers with the fetch event and the router after the base setup. DeinitializeManager has to
// undo both, or they would keep pointing at this manager.
void SOOCManager::InitializeManager() {
    CommonToggleManager<SOOCManager>::InitializeManager();
    OnStateFetched.Add(this, &SOOCManager::OnRemoteStateFetched);
    OOCSOOCService::SetSuperOffer(this);
}

void SOOCManager::DeinitializeManager() {
    CommonToggleManager<SOOCManager>::DeinitializeManager();
    OnStateFetched.Remove(this, &SOOCManager::OnRemoteStateFetched);
    OOCSOOCService::ClearSuperOffer(this);
}

// Repeats both removals before the base teardown, so the fetch event and the router are not left
// with a pointer to a destroyed object.
void SOOCManager::OnDestroy() {
    OnStateFetched.Remove(this, &SOOCManager::OnRemoteStateFetched);
    OOCSOOCService::ClearSuperOffer(this);
    CommonToggleManager<SOOCManager>::OnDestroy();
}

// Allows blanks around the number and one leading plus, then requires the whole rest to be a
// finite float. On failure value is untouched and error says why.
bool SOOCManager::TryParseThreshold(std::string_view text, float& value, std::string& error) {
    // std::from_chars never consults the global locale, so a device set to a comma-decimal
    // culture reads the remote text the way it was written.
    std::string_view trimmed = text;
    while (!trimmed.empty() && (trimmed.front() == ' ' || trimmed.front() == '\t')) trimmed.remove_prefix(1);
    while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t')) trimmed.remove_suffix(1);
    // std::from_chars does not accept a leading plus, so it is dropped here.
    if (!trimmed.empty() && trimmed.front() == '+') trimmed.remove_prefix(1);
    float parsed = 0.0f;
    const char* end = trimmed.data() + trimmed.size();
    const auto [rest, code] = std::from_chars(trimmed.data(), end, parsed);
    // The check on rest refuses trailing text: "22,99" parses as 22 and stops at the comma, so it
    // fails instead of passing as 22. The isfinite check is needed because from_chars accepts
    // "inf" and "nan".
    if (trimmed.empty() || code != std::errc() || rest != end || !std::isfinite(parsed)) {
        error = code == std::errc::result_out_of_range
                    ? "value out of range"
                    : "input string was not in a correct format ('" + std::string(text) + "')";
        return false;
    }
    value = parsed;
    return true;
}

void SOOCManager::OnRemoteStateFetched(bool /*success*/, bool state) {
    // When the state is off, the mode and threshold keep their earlier values.
    if (!state) return;
    mode = CV_Data::GetIntData(SuperOutOfCoinsMode);
    const std::string text = CV_Data::GetStringData(SuperThresholdOnPayment).value_or(std::string());
    // The member changes only after a successful parse. A missing or unreadable text leaves what
    // it held: 23 at first, later the last value that parsed.
    float threshold = superThresholdOnPayment;
    std::string error;
    if (TryParseThreshold(text, threshold, error)) {
        superThresholdOnPayment = threshold;
    } else {
        platform::Debug::LogError("Error parsing super_threshold_on_payment: " + error +
                                  ". Using default value " + InvariantText(superThresholdOnPayment));
    }
}

// Any mode other than 1 or 2 uses the mode 0 event. Since payloads are stored under this id, a
// change of mode also switches to another payload, with its own start time.
std::string SOOCManager::GetEventId() const {
    switch (mode) {
        case 2:
            return EventIds::SuperOutOfCoinsMode2;
        case 1:
            return EventIds::SuperOutOfCoinsMode1;
        default:
            return EventIds::SuperOutOfCoinsMode0;
    }
}

bool SOOCManager::IsEnabled() {
    return enableSystem && EventService::IsSuperOutOfCoinsEnabled();
}

bool SOOCManager::TryGetSnapshot(UserEventCycleSnapshot& snapshot) {
    if (snapshotSource) return snapshotSource(GetEventId(), snapshot);
    EventCycleManager* cycles = EventCycleManager::Instance();
    return cycles && cycles->TryGetJoinedSnapshot(GetEventId(), snapshot);
}

// Needs the switch on and a joined cycle that is active now. Mode 2 also needs enough spending:
// with the threshold at 23, a total of 22 is refused and 23 passes. Without game data, mode 2
// answers false.
bool SOOCManager::IsSuper() {
    if (!EventService::IsSuperOutOfCoinsEnabled()) return false;
    UserEventCycleSnapshot snapshot;
    if (!TryGetSnapshot(snapshot) || !snapshot.isActiveNow) return false;
    if (mode != 2) return true;
    const GameData* data = GameData::Instance();
    return data && data->TotalOocIapPurchaseAmount() >= superThresholdOnPayment;
}

// Replaces the saved payload with a blank one, so the next showing starts a new offer.
void SOOCManager::InitPayload() {
    SavePayload(std::make_shared<SuperOutOfCoinPayload>());
}

std::shared_ptr<SuperOutOfCoinPayload> SOOCManager::GetPayload() {
    return EventService::GetPayload<SuperOutOfCoinPayload>(GetEventId());
}

std::shared_ptr<SuperOutOfCoinPayload> SOOCManager::FindPayload() {
    return EventService::FindPayload<SuperOutOfCoinPayload>(GetEventId());
}

void SOOCManager::SavePayload(std::shared_ptr<SuperOutOfCoinPayload> payload) {
    EventService::SavePayload<SuperOutOfCoinPayload>(GetEventId(), std::move(payload));
}

bool SOOCManager::HasJoinedEvent() {
    return EventService::HasJoined(GetEventId());
}

bool SOOCManager::TrySetShownTime() {
    std::shared_ptr<SuperOutOfCoinPayload> payload = GetPayload();
    if (!payload) return false;
    // A stamp that is empty or unreadable counts as no offer, so a new one starts. A readable
    // stamp blocks the start until its lifetime has passed.
    if (payload->StartTime() && !IsEventEnded()) return false;
    payload->SetStartTime(platform::DateTime::UtcNow());
    SavePayload(payload);
    // The super offer's own counter: the popup reports it as "cycle_index".
    if (GameData* data = GameData::Instance())
        data->SetSuperCoinOfferCycleCount(data->SuperCoinOfferCycleCount() + 1);
    ForceUpdateSOOCBtnHome();
    return true;
}

// An offer that was never shown has no span and so is not ended, while a manager that is off
// always reports ended. With a lifetime of 5, an age of 4:59 is still running and 5:00 is ended.
bool SOOCManager::IsEventEnded() {
    if (!enableSystem) return true;
    const std::optional<platform::TimeSpan> span = GetTimeSpanFromShown();
    return span && span->TotalMinutes() >= static_cast<double>(lifetimeSOOCPerSession);
}

std::optional<platform::TimeSpan> SOOCManager::GetTimeSpanFromShown() {
    std::shared_ptr<SuperOutOfCoinPayload> payload = GetPayload();
    if (!payload) return std::nullopt;
    const std::optional<platform::DateTime> start = payload->StartTime();
    if (!start) return std::nullopt;
    // The stored time is converted so that both sides of the subtraction are UTC.
    return platform::DateTime::UtcNow() - start->ToUniversalTime();
}

int32_t SOOCManager::GetDurationFromShown() {
    const std::optional<platform::TimeSpan> span = GetTimeSpanFromShown();
    // No start gives the largest int, not zero, so it can't be mistaken for an offer that has just
    // begun.
    if (!span) return std::numeric_limits<int32_t>::max();
    const double seconds = std::trunc(span->TotalSeconds());
    // Casting a double outside the int range is undefined behaviour in C++, so both ends are
    // clamped first. The value can be negative if the device clock was set back behind the start.
    if (seconds >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (seconds <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(seconds);
}

void SOOCManager::FinishSuperCoinOffer() {
    // With the manager off, GetPayload is called only when FindPayload has already found something
    // to clear.
    if (!enableSystem && !FindPayload()) return;
    std::shared_ptr<SuperOutOfCoinPayload> payload = GetPayload();
    if (!payload) return;
    payload->Reset();
    SavePayload(payload);
    ForceUpdateSOOCBtnHome();
}

void SOOCManager::ForceUpdateSOOCBtnHome() {
    if (SOOCBtnHome* button = soocBtnHome.Get()) button->ForceCheckShowBtn();
}

bool SOOCManager::ShowPopup(const std::string& openSource, std::function<void()> onClose,
                            std::function<void()> onPurchaseComplete, bool isShowFromIconHome) {
    return SuperOutOfCoinPopup::Open(openSource, std::move(onClose), std::move(onPurchaseComplete),
                                     isShowFromIconHome);
}

void SOOCManager::SetupResourcesEarnPlacement(int32_t packNumber) {
    const int32_t first = static_cast<int32_t>(ResourceEarnPlacement::coin_shower1);
    // Relies on the coin_shower enumerators being consecutive: pack 4 gives offset 3, which lands
    // on coin_shower4, while packs 1 and 7 give offset 0.
    const int32_t offset = packNumber >= 2 && packNumber <= 6 ? packNumber - 1 : 0;
    Metricove::Data().SetResourceEarnPlacement(static_cast<ResourceEarnPlacement>(first + offset));
}
