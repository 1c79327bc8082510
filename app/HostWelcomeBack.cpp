#include "HostWelcomeBack.h"

#include <fmt/format.h>

#include <memory>
#include <string>

#include "HostHome.h"
#include "HostSupport.h"
#include "events/seasonal/welcome_back/WelcomeBackPresentation.h"
#include "events/seasonal/welcome_back/ui/WelcomeBackPopup.h"
#include "platform/engine/GameObject.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/rewards/Reward.h"

namespace tanglory {
namespace {

const char* TierName(WelcomeBackTier tier) {
    switch (tier) {
        case WelcomeBackTier::Short:
            return "short";
        case WelcomeBackTier::Long:
            return "long";
        case WelcomeBackTier::None:
            break;
    }
    return "none";
}

const char* BoosterName(Reward::Type type) {
    switch (type) {
        case Reward::Type::Clean:
            return "Clean";
        case Reward::Type::MagicBox:
            return "MagicBox";
        case Reward::Type::AddSlot:
            return "AddSlot";
        default:
            return nullptr;
    }
}

bool IsTimeReward(Reward::Type type) {
    return type == Reward::Type::HeartTime || type == Reward::Type::AddBoxTime || type == Reward::Type::NoAdTime;
}

// The ticket whose claim was printed last: the popup hides once per showing, but a line must not
// come twice for one claim.
std::weak_ptr<WelcomeBackPresentation>& Printed() {
    static std::weak_ptr<WelcomeBackPresentation> printed;
    return printed;
}

// As the popup hides after its claim: the ticket still holds what was granted (the reward popup
// that presents it comes after).
void OnHidden(FrameBase* frame) {
    if (!frame || !platform::detail::IsA<WelcomeBackPopup>(*frame)) return;
    auto* popup = platform::detail::AsKnown<WelcomeBackPopup>(frame);
    const std::shared_ptr<WelcomeBackPresentation>& ticket = popup->Ticket();
    if (!popup->IsClaimed() || !ticket || Printed().lock() == ticket) return;
    Printed() = ticket;
    Print("welcome back: " + WelcomeBackPopupAnswer::ClaimText(ticket->tier, ticket->step, ticket->claimedRewards));
}

// Once per process, and again if the event was cleared since (a new engine's set-up may clear it).
void Watch() {
    const platform::Delegate<FrameBase*> onHidden(&OnHidden);
    if (!FrameBase::OnFrameHidden.Contains(onHidden)) FrameBase::OnFrameHidden.Add(onHidden);
}

}  // namespace

std::string WelcomeBackPopupAnswer::ClaimText(WelcomeBackTier tier, int32_t step, const std::vector<Reward>& rewards) {
    std::string chest;
    int32_t minutes = 0;
    int timeRewards = 0;
    for (const Reward& reward : rewards) {
        std::string part;
        if (reward.type == Reward::Type::Coins) {
            part = fmt::format("+{} coins", reward.amount);
        } else if (const char* booster = BoosterName(reward.type)) {
            part = fmt::format("{} {}", booster, reward.amount);
        } else if (IsTimeReward(reward.type)) {
            if (timeRewards++ == 0) minutes = reward.amount;
            continue;
        } else {
            part = RewardText(reward);
        }
        chest += (chest.empty() ? "" : ", ") + part;
    }
    std::string text = fmt::format("{} day {} {}", TierName(tier), step, chest.empty() ? "+nothing" : chest);
    if (timeRewards > 0) text += fmt::format(", {} min ×{}", minutes, timeRewards);
    return text;
}

bool WelcomeBackPopupAnswer::Answers(const FrameBase& popup) {
    Watch();
    return platform::detail::IsA<WelcomeBackPopup>(popup);
}

void WelcomeBackPopupAnswer::Answer(FrameBase& frame) {
    Watch();
    auto* popup = platform::detail::AsKnown<WelcomeBackPopup>(&frame);
    // Claimed: it pulses and closes by itself.
    if (popup->IsClaimed()) return;
    if (popup->ClaimFailed()) {
        if (TapButton(InnerButton(popup->closeButton))) Print("welcome back: claim refused, closed");
        return;
    }
    for (const WelcomeBackColumnView& column : popup->columns) {
        if (!column.claimState || !column.claimState->activeInHierarchy()) continue;
        if (TapButton(InnerButton(column.claimButton))) return;
    }
}

}  // namespace tanglory
