/*
 * Turns the popup's events into analytics calls around one tracked opening, kept as an open flag
 * and a comma-separated string of move codes. Opening clears the string and raises the flag,
 * clicks count only while the flag is up, and closing lowers it and sends the string. The tracking
 * calls do their analytics work inside Run, which contains failures. Placements and action codes
 * are plain mappings that touch no state.
 */
#include "shop/deals/pick_your_poison/NightmareIapTrackingService.h"

#include <cctype>
#include <exception>

#include "ui_kit/rewards/Reward.h"
#include "platform/engine/Debug.h"
#include "platform/text/Format.h"
#include "shop/deals/pick_your_poison/NightmareIapService.h"

namespace {

// The kinds' enumeration names, in the enumeration's order: the code of a kind without a short one.
constexpr const char* TypeNames[] = {"Coins",      "HeartTime", "AddSlot",    "Clean",    "MagicBox",
                                     "NoAd",       "Event",     "HeartBonus", "Avatar",   "AddBoxTime",
                                     "DoubleToken", "Star",     "Badge",      "CASilver", "CAAmethyst",
                                     "CARainbow",  "CABronze",  "CAEmerald",  "CARuby",   "CAGold",
                                     "Unknown",    "Frame",     "NoAdTime",   "RvTicket", "NightmareDoubleToken"};

// The enumeration's value is the index into TypeNames, so a kind inserted in the enumeration needs
// its name at the same place in the table. The 25 names cover values 0 to 24; a value of 25 comes
// back as the text "25".
std::string LowerName(Reward::Type type) {
    const auto index = static_cast<std::size_t>(type);
    std::string name = index < std::size(TypeNames) ? TypeNames[index] : std::to_string(static_cast<int32_t>(type));
    // std::tolower is defined only for unsigned char values and EOF, hence the inner cast.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

}  // namespace

std::string NightmareIapTrackingService::GetResourcePlacement(int32_t purchaseNumber) {
    return std::string(ResourcePlacementPrefix) + std::to_string(purchaseNumber);
}

IAPPlacement NightmareIapTrackingService::GetAutoPopupPlacement(NightmareIapAutoPopupReason reason) {
    return reason == NightmareIapAutoPopupReason::FirstTime ? IAPPlacement::reach_level
                                                           : IAPPlacement::home_auto_popup;
}

std::optional<std::string> NightmareIapTrackingService::GetActionCode(const Reward* reward) {
    if (!reward) return std::nullopt;
    switch (reward->type) {
        case Reward::Type::Coins: return "c";
        case Reward::Type::AddSlot: return "b1";
        case Reward::Type::MagicBox: return "b2";
        case Reward::Type::Clean: return "b3";
        case Reward::Type::CARainbow: return "pr";
        case Reward::Type::NightmareDoubleToken: return "t1";
        // A kind without a short code reports its name, for example HeartTime as "hearttime".
        default: return LowerName(reward->type);
    }
}

std::string NightmareIapTrackingService::AppendAction(std::string_view sequence, std::string_view code,
                                                      std::size_t maxLength) {
    if (code.empty()) return std::string(sequence);
    std::string candidate(sequence);
    if (!candidate.empty()) candidate += ',';
    candidate += code;
    // The comma counts towards the limit. With a limit of 100, a sequence of 98 characters takes
    // ",c" and ends at exactly 100, while ",b1" would make 101 and the old sequence is returned.
    if (candidate.size() > maxLength) return std::string(sequence);
    return candidate;
}

FeatureData* NightmareIapTrackingService::GetFeatureData() {
    return Metricove::Exists() ? Metricove::Data().GetFeatureData(Feature) : nullptr;
}

void NightmareIapTrackingService::Log(const std::string& message) {
    platform::Debug::Log(std::string(LogPrefix) + " " + message);
}

// The body runs before Run returns, so the callers' lambdas can hold a raw reward pointer. An
// exception ends the body where it was thrown, and the steps before it stay done.
void NightmareIapTrackingService::Run(const char* actionName, const std::function<void()>& body) {
    if (!Metricove::Exists()) return;
    try {
        body();
    } catch (const std::exception& error) {
        platform::Debug::LogError(platform::Format("{0} {1} failed: {2}", LogPrefix, actionName, error.what()));
    }
}

void NightmareIapTrackingService::TrackPopupOpened(bool openedAutomatically) {
    Run("feature_open", [openedAutomatically] {
        FeatureData* feature = GetFeatureData();
        // Without a feature record open_ is left as it was, so after a closed opening the clicks
        // and the close that follow report nothing.
        if (!feature) return;
        feature->SetPlacement(FeaturePlacement::home_screen);
        feature->SetOpenType(openedAutomatically ? FeatureData::OpenTypeEnum::Auto
                                                 : FeatureData::OpenTypeEnum::Click);
        if (openedAutomatically) {
            feature->ResetInspect();
            feature->SetStartOpenPopup();
        } else {
            feature->IncreaseOpenIndex();
        }
        // Close is the default answer, not an action taken: the lock stays open for the first one.
        feature->ResetFirstActionLock();
        feature->FirstAction = FeatureAction::close;
        actionSequence_.clear();
        // Raised before the event is pushed: if the push throws, the opening still counts and
        // TrackPopupClosed ends it.
        open_ = true;
        Metricove::PushFeatureOpen(Feature);
    });
}

void NightmareIapTrackingService::TrackRewardClicked(const Reward* reward) {
    if (!open_) return;
    Run("action", [reward] {
        // A null reward adds no code but still counts as proceed, and a code joins the sequence
        // even when there is no feature record.
        if (const auto code = GetActionCode(reward))
            actionSequence_ = AppendAction(actionSequence_, *code, MaxActionSequenceLength);
        if (FeatureData* feature = GetFeatureData()) feature->SetFirstAction(FeatureAction::proceed);
    });
}

void NightmareIapTrackingService::TrackBuyClicked() {
    if (!open_) return;
    Run("action", [] {
        if (FeatureData* feature = GetFeatureData()) feature->SetFirstAction(FeatureAction::proceed);
    });
}

void NightmareIapTrackingService::TrackPopupClosed() {
    if (!open_) return;
    // Lowered before the event is sent, so a failure in the push cannot lead to a second close for
    // this opening. The sequence stays readable until the next opening clears it.
    open_ = false;
    Run("feature_close", [] {
        if (GetFeatureData()) Metricove::PushFeatureClose(Feature, actionSequence_);
    });
}
