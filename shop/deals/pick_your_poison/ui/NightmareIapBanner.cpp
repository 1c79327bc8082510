/*
 * Builds and runs the pack's banner in two variants, one for reviving and one for the Nightmare
 * leaderboard. While enabled, the banner redraws on state changes and ticks its countdown, and it
 * tells its host once when the offer is gone. A press opens the popup directly or through the
 * host's handler, and _awaitingPopupClose pairs that press with the report of the popup's closing.
 * A host that wants to come back afterwards leaves a callback, which waits for the reward flow
 * when the popup hid with a purchase. The leaderboard is connected through a set of hooks filled
 * here.
 */
#include "shop/deals/pick_your_poison/ui/NightmareIapBanner.h"

#include <algorithm>
#include <string>

#include "events/nightmare/ui/NightmareLeaderboardPopupBase.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "ui_kit/frames/FrameManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shop/deals/pick_your_poison/NightmareIapConfig.h"
#include "shop/deals/pick_your_poison/NightmareIapManager.h"
#include "shop/deals/pick_your_poison/NightmareIapService.h"
#include "shop/deals/pick_your_poison/ui/NightmareIapPopup.h"
#include "shop/deals/pick_your_poison/ui/NightmareIapText.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/ResourcesItem.h"

namespace {

using platform::GameObject;
using Ui = UiTemplate;

ResourcesItem* BuildCell(GameObject& parent, int index) {
    // Cells stand 130 apart from -325 on, so indices 0 to 5 run from -325 to 325 and a row of six
    // is centred.
    GameObject* root =
        Ui::Child(parent, "Slot" + std::to_string(index), {-325.f + 130.f * index, 20.f}, {120, 120});
    auto* cell = root->AddComponent<ResourcesItem>();
    GameObject* icon = Ui::Child(*root, "Icon", {0, 0}, {100, 100});
    cell->iconImage = icon->AddComponent<platform::Image>();
    cell->iconRectTransform = Ui::RectOf(*icon);
    cell->amountText = Ui::TextChild(*root, "TxtAmount", {0, -50}, {120, 40}, "");
    cell->amountTextRectTransform = Ui::RectOf(cell->amountText->gameObject());
    return cell;
}

// Both variants share one layout; the leaderboard one carries its title and pick labels, which
// the banner fills from the texts when enabled.
void BuildBanner(GameObject& root, NightmareIapBanner::Variant variant) {
    Ui::RectOf(root)->SetSizeDelta({900, 340});
    root.AddComponent<platform::Image>();
    auto* banner = root.AddComponent<NightmareIapBanner>();
    // The placement, the title and pick labels and the hidden amounts all depend on this value, so
    // each template builder must pass its own.
    banner->variant = variant;
    Ui::TextChild(root, NightmareIapBanner::TitleLabelName, {0, 135}, {700, 50}, "");
    GameObject* slots = Ui::Child(root, "Slots", {0, 10}, {800, 160});
    for (int i = 0; i < NightmareIapBanner::DefaultSlotCells; ++i)
        banner->slotItems.emplace_back(BuildCell(*slots, i));
    banner->txtPacksLeft = Ui::TextChild(root, "TxtPacksLeft", {-250, -125}, {300, 50}, "");
    banner->txtTimer = Ui::TextChild(root, "TxtTimer", {0, -125}, {200, 50}, "");
    // The button's caption object is "TxtPick", the label the leaderboard variant sets.
    banner->pickButton = Ui::KitButtonChild(root, "Pick", {300, -125}, {220, 80}, "");
}

}  // namespace

void NightmareIapBanner::RegisterTemplate() {
    Ui::RegisterOnce(TemplateName, [](GameObject& root) { BuildBanner(root, Variant::Revive); });
    Ui::RegisterOnce(LeaderboardTemplateName,
                     [](GameObject& root) { BuildBanner(root, Variant::Leaderboard); });
}

void NightmareIapBanner::RegisterLeaderboardHost() {
    using Board = NightmareLeaderboardPopup;
    // A reference to the board's own hook set, so the assignments below take effect in place;
    // UnregisterLeaderboardHost empties the same set.
    Board::IapBannerHooks& hooks = Board::IapBanner();
    hooks.build = [](Board& board, GameObject& parent) {
        // Registered here so that building the board's banner does not depend on an earlier
        // registration. If no banner comes out, lbBanner stays null and the other hooks test for
        // that.
        RegisterTemplate();
        GameObject* banner = platform::Instantiate(LeaderboardTemplateName, &parent.transform());
        board.lbBanner = banner ? banner->GetComponent<NightmareIapBanner>() : nullptr;
    };
    hooks.bannerObject = [](const Board& board) -> GameObject* {
        NightmareIapBanner* banner = board.lbBanner.Get();
        return banner ? &banner->gameObject() : nullptr;
    };
    hooks.isAvailableNow = [] { return NightmareIapService::IsLeaderboardBannerAvailableNow(); };
    hooks.lastHideWasPurchase = [] { return NightmareIapPopup::LastHideWasPurchase(); };
    // Subscribes the board and returns the function that undoes it. The manager's events are
    // hooked even without a banner, the banner's own only when there is one.
    hooks.connect = [](Board& board) -> std::function<void()> {
        NightmareIapManager::OnStateChanged.Add(&board, &Board::RefreshBanner);
        NightmareIapManager::OnRewardFlowFinished.Add(&board, &Board::OnNightmareIapRewardFinished);
        platform::Ref<NightmareIapBanner> bannerRef(board.lbBanner.Get());
        if (NightmareIapBanner* banner = bannerRef.Get()) {
            banner->OnUnavailable.Add(&board, &Board::RefreshBanner);
            banner->OnPopupClosed.Add(&board, &Board::OnNightmareIapClosed);
            // The board receives the opening as a callback and decides when to run it.
            banner->SetOpenPopupHandler(
                [&board](std::function<void()> openPopup) { board.OpenNightmareIapFromBanner(std::move(openPopup)); });
            banner->SetCanClick([&board] { return !board.IsAnimating(); });
        }
        // Run by the board as it goes, so the references above never outlive it.
        return [boardPtr = &board, bannerRef] {
            NightmareIapManager::OnStateChanged.Remove(boardPtr, &Board::RefreshBanner);
            NightmareIapManager::OnRewardFlowFinished.Remove(boardPtr, &Board::OnNightmareIapRewardFinished);
            // The banner may be destroyed before the board disconnects, so it is looked up again
            // here. The manager's subscriptions above are removed either way.
            NightmareIapBanner* banner = bannerRef.Get();
            if (!banner) return;
            banner->OnUnavailable.Remove(boardPtr, &Board::RefreshBanner);
            banner->OnPopupClosed.Remove(boardPtr, &Board::OnNightmareIapClosed);
            // Both functions hold a reference to the board, so they must not stay on a banner that
            // outlives it.
            banner->SetOpenPopupHandler(nullptr);
            banner->SetCanClick(nullptr);
        };
    };
}

void NightmareIapBanner::UnregisterLeaderboardHost() { NightmareLeaderboardPopup::IapBanner() = {}; }

IAPPlacement NightmareIapBanner::Placement() const {
    return variant == Variant::Leaderboard ? IAPPlacement::home_auto_popup : IAPPlacement::revive_banner;
}

// ------------------------------------------------------------------ lifetime

void NightmareIapBanner::Awake() {
    // Every hide of the popup, from its creation on: the popup may hide while this banner is
    // switched off (its carousel moved on), and the pairing with OnClick must still close.
    NightmareIapPopup::OnPopupHidden.Add(this, &NightmareIapBanner::OnNightmarePopupHidden);
    _popupHiddenHooked = true;
}

// Each enabling allows a new report of unavailability. The hooks are guarded, so enabling twice
// without a disable in between does not subscribe twice.
void NightmareIapBanner::OnEnable() {
    _unavailableRaised = false;
    if (variant == Variant::Leaderboard) {
        NightmareIapText::SetChildLabel(&gameObject(), PickLabelName, PickTerm);
        NightmareIapText::SetChildLabel(&gameObject(), TitleLabelName, TitleTerm);
    }
    HookPickButton();
    if (!_stateHooked) {
        NightmareIapManager::OnStateChanged.Add(this, &NightmareIapBanner::OnStateChanged);
        _stateHooked = true;
    }
    Refresh();
}

// The popup-hidden and reward-flow subscriptions stay, because both may have to fire while the
// banner is switched off; OnDestroy removes them.
void NightmareIapBanner::OnDisable() {
    UnhookPickButton();
    if (_stateHooked) NightmareIapManager::OnStateChanged.Remove(this, &NightmareIapBanner::OnStateChanged);
    _stateHooked = false;
}

void NightmareIapBanner::OnDestroy() {
    // After an ordinary disable this changes nothing, as the button reference and the state flag
    // are already cleared.
    OnDisable();
    if (_popupHiddenHooked)
        NightmareIapPopup::OnPopupHidden.Remove(this, &NightmareIapBanner::OnNightmarePopupHidden);
    _popupHiddenHooked = false;
    StopWaitingForRewardFlow();
}

// hookedButton_ remembers which button carries the subscription. If pickButton is exchanged, the
// hook moves from the old button to the new one; with the same button the call returns early, so
// one press is not handled twice.
void NightmareIapBanner::HookPickButton() {
    KitButton* button = pickButton.Get();
    if (!button || hookedButton_.Get() == button) return;
    UnhookPickButton();
    button->OnClicked.Add(this, &NightmareIapBanner::OnPickClicked);
    hookedButton_ = button;
}

void NightmareIapBanner::UnhookPickButton() {
    if (KitButton* button = hookedButton_.Get())
        button->OnClicked.Remove(this, &NightmareIapBanner::OnPickClicked);
    hookedButton_.Reset();
}

// ------------------------------------------------------------------ content

void NightmareIapBanner::Refresh() {
    if (platform::Text* packsLeft = txtPacksLeft.Get()) {
        const auto payload = NightmareIapService::FindOrCreatePayload();
        packsLeft->SetText(NightmareIapText::PacksLeft(NightmareIapService::PacksLeft(*payload)));
    }
    RefreshSlots();
    ShowTimer();
}

void NightmareIapBanner::RefreshSlots() {
    const auto& slots = NightmareIapService::GetConfig().Slots();
    // Cells and slots are paired by position up to the shorter list. With 6 cells and 4 slots,
    // cells 0 to 3 are filled and cells 4 and 5 keep the state they had.
    const size_t count = std::min(slotItems.size(), slots.size());
    for (size_t i = 0; i < count; ++i) {
        ResourcesItem* cell = slotItems[i].Get();
        if (!cell) continue;
        // An empty slot has no front reward to show, so its cell is hidden. The SetActive(true)
        // below brings the cell back when a later configuration fills the slot.
        if (slots[i].empty()) {
            cell->gameObject().SetActive(false);
            continue;
        }
        cell->gameObject().SetActive(true);
        const Reward& shown = slots[i].front();
        cell->SetSingle(shown.type, shown.amount, 1.f, false, false, false, false);
        // Comes after SetSingle, so the amount ends up hidden in this variant whatever that call
        // did with the label.
        if (variant == Variant::Leaderboard)
            if (platform::Text* amount = cell->amountText.Get()) amount->gameObject().SetActive(false);
    }
}

void NightmareIapBanner::ShowTimer() {
    // An ended window is reported by the next tick, not by a refresh.
    NightmareIapText::ShowTimeLeft(txtTimer.Get());
}

void NightmareIapBanner::Update() {
    // Unscaled time keeps the countdown running while the game's time scale is 0. The next tick is
    // counted from now, so a long frame is followed by one tick and not by a series catching up.
    const float now = platform::Time::unscaledTime();
    if (now < _nextTick) return;
    _nextTick = now + TickInterval;
    UpdateTimer();
}

void NightmareIapBanner::UpdateTimer() {
    // This runs on every tick, so a window that has ended gives a false result again and again;
    // the guard in RaiseUnavailable turns that into a single report.
    if (!NightmareIapText::ShowTimeLeft(txtTimer.Get())) RaiseUnavailable();
}

void NightmareIapBanner::RaiseUnavailable() {
    if (_unavailableRaised) return;
    // Set before the listeners run, so a listener that leads straight back here meets the guard.
    // OnEnable and a return to availability clear it.
    _unavailableRaised = true;
    OnUnavailable.Invoke();
}

void NightmareIapBanner::OnStateChanged() {
    // The offer can come back while the banner is shown, so the report is made ready again before
    // the redraw.
    if (NightmareIapService::IsAvailableNow()) {
        _unavailableRaised = false;
        Refresh();
        return;
    }
    RaiseUnavailable();
}

// ------------------------------------------------------------------ opening the popup

void NightmareIapBanner::OnPickClicked() {
    // The host's veto comes first: while it refuses, a press does nothing at all, not even show
    // the clock tooltip. Without a canClick_ function presses go on to the clock test.
    if (canClick_ && !canClick_()) return;
    if (NightmareIapPopup::IsTimeCheated()) {
        KitTooltipManager::Show(TMPLocalizeUtils::GetLocalizedString(MismatchTerm), MismatchTooltipSeconds);
        return;
    }
    OpenPopup();
}

void NightmareIapBanner::OpenPopup() {
    const IAPPlacement placement = Placement();
    // Set before OnClick and the opening, because the failure path below may run inside this same
    // call, and OnNightmarePopupHidden ignores a hide while the flag is down.
    _awaitingPopupClose = true;
    OnClick.Invoke();
    // The host's handler may run the opening later, when this banner may be gone, so the lambda
    // holds a checked reference and its own copy of the placement instead of a bare this.
    platform::Ref<NightmareIapBanner> self(this);
    auto open = [self, placement] {
        NightmareIapPopup::RegisterTemplate();
        FrameManager* frames = FrameManager::Instance();
        NightmareIapPopup* popup = frames
                                       ? frames->Push<NightmareIapPopup>(
                                             [placement](NightmareIapPopup* p) { p->Init(placement, false); })
                                       : nullptr;
        if (popup) return;
        // No popup will hide, so the host would wait for ever: close the pairing here.
        platform::Debug::LogError("[NightmareIap] banner: the pick-your-poison popup could not be opened.");
        if (NightmareIapBanner* banner = self.Get()) banner->OnNightmarePopupHidden();
    };
    if (openPopupHandler_)
        openPopupHandler_(open);
    else
        open();
}

void NightmareIapBanner::OnNightmarePopupHidden() {
    // A popup opened elsewhere (the home icon, the home flow) is not this banner's to report.
    if (!_awaitingPopupClose) return;
    // Lowered before the listeners run, so a listener that opens the popup again starts a new
    // pairing that is not wiped out here.
    _awaitingPopupClose = false;
    OnPopupClosed.Invoke();
}

// ------------------------------------------------------------------ the host's way back

void NightmareIapBanner::RunWhenPopupFlowEnds(std::function<void()> comeBack) {
    // One callback is kept at a time: a new request drops the waiting one without running it, and
    // an empty function therefore just cancels the wait.
    StopWaitingForRewardFlow();
    if (!comeBack) return;
    // Reads how the popup last hid, so call this after the hide. Without a purchase there is no
    // reward flow to wait for, and the callback runs inside this call.
    if (!NightmareIapPopup::LastHideWasPurchase()) {
        comeBack();
        return;
    }
    pendingComeBack_ = std::move(comeBack);
    NightmareIapManager::OnRewardFlowFinished.Add(this, &NightmareIapBanner::OnRewardFlowFinished);
    rewardFlowHooked_ = true;
}

void NightmareIapBanner::OnRewardFlowFinished() {
    std::function<void()> comeBack;
    // Taken out first, because StopWaitingForRewardFlow clears pendingComeBack_. The callback runs
    // last, with the subscription already removed, so it may ask for a new wait and no member is
    // touched after it.
    comeBack.swap(pendingComeBack_);
    StopWaitingForRewardFlow();
    if (comeBack) comeBack();
}

void NightmareIapBanner::StopWaitingForRewardFlow() {
    pendingComeBack_ = nullptr;
    if (rewardFlowHooked_)
        NightmareIapManager::OnRewardFlowFinished.Remove(this, &NightmareIapBanner::OnRewardFlowFinished);
    rewardFlowHooked_ = false;
}
