/*
 * Follows the stamp card while the host runs, prints what changes, and picks the button to tap in
 * its popup. Changes come in by two roads: the manager's StateChanged signal queues lines in Impl,
 * while Poll prints that queue and then compares the claim popup and the home button with what it
 * saw last. Poll has to be called repeatedly, since the signal handler itself prints nothing. The
 * free functions keep no state and cast the frame they get, so IsStampCardPopup must have answered
 * true for it first.
 */
#include "HostStampCard.h"

#include <fmt/format.h>

#include <optional>
#include <string>
#include <vector>

#include "HostBuy.h"
#include "HostSupport.h"
#include "events/cards/stamp_card/StampCardManager.h"
#include "events/cards/stamp_card/ui/StampCardHomeIcon.h"
#include "events/cards/stamp_card/ui/StampCardPopup.h"
#include "platform/engine/Object.h"
#include "platform/ui/Selectable.h"
#include "shop/BigRewardType.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/widgets/ResourcesItem.h"
#include "platform/ui/EventSystem.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"

namespace tanglory {
namespace {

std::string CardText(const StampCardSnapshot& card) {
    return fmt::format("{}/{} ({})", card.Stamps, card.MaxStamps, StampCardTierName(card.Tier));
}

// nullptr for an empty ref, a button hidden by itself or a parent, or one without a Button
// component. Whether the button is interactable is not checked here.
platform::Button* Shown(const platform::Ref<KitButton>& kit) {
    KitButton* shown = kit.Get();
    return shown && shown->gameObject().activeInHierarchy() ? shown->gameObject().GetComponent<platform::Button>()
                                                           : nullptr;
}

}  // namespace

struct StampCardLines::Impl {
    platform::Ref<StampCardManager> manager;
    std::string cycleKey;
    int32_t stamps = 0;
    std::vector<std::string> lines;
    platform::Ref<StampCardHomeIcon> icon;
    // The purchase-success popup last read for a claim, and which of its showings.
    platform::Ref<PurchaseSuccessPopup> claimPopup;
    // Compared with the popup's InitCount, so the same popup object shown a second time still gets
    // its own line.
    int claimShowing = -1;

    // Both roads of a claim (the popup's collect, the pending-reward step) present what it
    // granted in the purchase-success popup as a stamp-card reward: its line once per showing.
    void FollowClaims() {
        FrameManager* frames = FrameManager::Instance();
        PurchaseSuccessPopup* popup = frames ? frames->CheckShowingFrame<PurchaseSuccessPopup>() : nullptr;
        // Other rewards use this popup too; only the stamp-card index counts as a claim.
        if (!popup || popup->Index() != BigRewardType::StampCard) return;
        if (claimPopup.Get() == popup && claimShowing == popup->InitCount()) return;
        claimPopup = popup;
        claimShowing = popup->InitCount();
        std::string text;
        for (const Reward& reward : popup->Rewards())
            text += (text.empty() ? "" : ", ") + RewardTypeName(reward.type) + " " + std::to_string(reward.amount);
        Print("stamp card claimed: " + (text.empty() ? std::string("nothing") : text));
    }
    bool iconShown = false;
    int framesToSearch = 0;

    // The home screen's button: looked for now and then while none is found (scenes without one).
    void FollowIcon() {
        // The countdown runs only while no icon is held: the first poll searches at once, a failed
        // search is repeated 30 polls later.
        if (!icon && --framesToSearch <= 0) {
            framesToSearch = 30;
            icon = platform::FindObjectOfType<StampCardHomeIcon>();
        }
        // Outside the home screen (a level) the button is gone, not hidden: its state is kept.
        StampCardHomeIcon* shown = icon.Get();
        if (!shown || !shown->gameObject().activeInHierarchy()) return;
        // The icon's object can be active while its content is hidden, so the content decides when
        // there is one.
        platform::GameObject* content = shown->content ? shown->content.Get() : &shown->gameObject();
        const bool now = content && content->activeInHierarchy();
        // Only a change prints; as iconShown starts false, a button hidden from the start gives no
        // line.
        if (now == iconShown) return;
        iconShown = now;
        std::optional<StampCardSnapshot> card = now && manager ? manager->GetSnapshot() : std::nullopt;
        Print(now ? "home button: StampCard shown" + (card ? " " + CardText(*card) : std::string())
                  : std::string("home button: StampCard hidden"));
    }

    // Takes the baseline for OnStateChanged, so stamps the card already holds are not reported as
    // gained.
    void Remember() {
        std::optional<StampCardSnapshot> card = manager ? manager->GetSnapshot() : std::nullopt;
        cycleKey = card ? card->CycleKey : std::string();
        stamps = card ? card->Stamps : 0;
    }
    // A stamp: the card of the same cycle holds more than before, or a new cycle starts with some.
    void OnStateChanged() {
        std::optional<StampCardSnapshot> card = manager ? manager->GetSnapshot() : std::nullopt;
        // With the baseline dropped, a card that comes back with stamps is reported as a gain,
        // even in the same cycle.
        if (!card) {
            cycleKey.clear();
            stamps = 0;
            return;
        }
        // Going from 1 to 2 in one cycle compares 2 with 1. A new cycle starting at 1 after an old
        // card at 3 compares 1 with 0; against the old 3 the stamp would be missed.
        const int32_t before = card->CycleKey == cycleKey ? stamps : 0;
        if (card->Stamps > before) lines.push_back("stamp card: " + CardText(*card));
        cycleKey = card->CycleKey;
        stamps = card->Stamps;
    }
};

StampCardLines::StampCardLines() : impl_(std::make_unique<Impl>()) {}

// The signal holds a raw pointer to Impl, so the handler must be removed before impl_ is freed.
StampCardLines::~StampCardLines() {
    if (StampCardManager* manager = impl_->manager.Get()) manager->StateChanged.Remove(impl_.get(), &Impl::OnStateChanged);
}

void StampCardLines::Poll() {
    // The manager is made at boot: heard from the first poll that finds it.
    if (!impl_->manager) {
        if (StampCardManager* manager = StampCardManager::Find()) {
            impl_->manager = manager;
            // The baseline comes before the subscription, so the first signal already has
            // something to compare with.
            impl_->Remember();
            manager->StateChanged.Add(impl_.get(), &Impl::OnStateChanged);
        }
    }
    // Queued gains go out before the claim check, so a stamp and a claim seen in the same poll
    // print in that order.
    for (const std::string& line : impl_->lines) Print(line);
    impl_->lines.clear();
    if (impl_->manager) impl_->FollowClaims();
    impl_->FollowIcon();
}

bool IsStampCardPopup(const FrameBase& popup) { return platform::detail::IsA<StampCardPopup>(popup); }

std::string StampCardPopupLine(const FrameBase& frame) {
    const auto& popup = static_cast<const StampCardPopup&>(frame);
    if (!popup.Snapshot()) return {};
    return fmt::format("stamp card popup: {}, reason {}", CardText(*popup.Snapshot()),
                       StampCardPresentationReasonName(popup.Reason()));
}

// collects is set before the early return, so it holds even when the answer is nullptr.
platform::Button* StampCardPopupTap(FrameBase& frame, bool& collects) {
    auto* popup = platform::detail::AsKnown<StampCardPopup>(&frame);
    collects = popup->Snapshot() && popup->Snapshot()->HasClaimableRewards();
    if (popup->IsClosing() || popup->IsStamping()) return nullptr;
    return collects ? Shown(popup->collectButton) : Shown(popup->closeButton);
}

std::optional<PackButton> StampCardPackCell(FrameBase& frame) {
    auto* popup = platform::detail::AsKnown<StampCardPopup>(&frame);
    if (popup->IsClosing() || popup->IsStamping() || !popup->cardPackTooltip) return std::nullopt;
    for (const platform::Ref<ResourcesItem>& ref : popup->rewardItems) {
        ResourcesItem* cell = ref.Get();
        platform::Button* button = cell && cell->isClickable ? cell->button.Get() : nullptr;
        if (!button || !button->gameObject().activeInHierarchy() || !button->IsInteractable() ||
            !platform::UIPointer::IsReachable(button->gameObject()))
            continue;
        // The lambda keeps a Ref, not the raw popup pointer, and looks the tooltip up at each
        // call, answering nullptr once the popup is gone.
        return PackButton{&button->gameObject(), [shown = platform::Ref<StampCardPopup>(popup)] {
                              return shown ? shown->cardPackTooltip.Get() : nullptr;
                          }};
    }
    return std::nullopt;
}

}  // namespace tanglory
