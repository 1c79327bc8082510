// The board during the event: the close button and the purchase banner, which hides the board
// while its purchase popup is open and brings it back once a purchase's reward presentation ends.
#include <utility>

#include "ads/FitPositionWithAds.h"
#include "events/nightmare/ui/NightmareLeaderboardPopupBase.h"
#include "framework/events/GameConst.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "ui_kit/kit/KitButton.h"

namespace {

// Null when no hook is set; the board then works without a purchase banner.
platform::GameObject* BannerObject(const NightmareLeaderboardPopup& board) {
    const auto& hooks = NightmareLeaderboardPopup::IapBanner();
    return hooks.bannerObject ? hooks.bannerObject(board) : nullptr;
}

}  // namespace

// One set of hooks shared by the boards, created at first use and returned by reference so that it
// can be filled in. The connect hook is read only in OnCreated, so it has to be set before a board
// is created.
NightmareLeaderboardPopup::IapBannerHooks& NightmareLeaderboardPopup::IapBanner() {
    static IapBannerHooks hooks;
    return hooks;
}

void NightmareLeaderboardPopup::OnCreated() {
    // The base comes first: it finds the scroll rect and prepares the rows that RefreshBanner
    // measures at the end.
    NightmareLeaderboardPopupBase::OnCreated();
    if (btnClose) btnClose->OnClicked.Add(this, &NightmareLeaderboardPopup::OnClose);

    if (const auto& connect = IapBanner().connect) {
        // The connect hook may return an empty function; only a real one is kept for OnDestroy to
        // run.
        if (std::function<void()> undo = connect(*this)) _unsubscribe.push_back(std::move(undo));
    }
    if (platform::GameObject* banner = BannerObject(*this)) _bannerFit = banner->GetComponent<FitPositionWithAds>();
    _rootGroup = GetComponent<platform::CanvasGroup>();

    GameConst::OnRemoveAds.Add(this, &NightmareLeaderboardPopup::OnRemoveAdsRaised);
    GameConst::OnReloadBanner.Add(this, &NightmareLeaderboardPopup::OnReloadBannerRaised);
    _unsubscribe.push_back([this] {
        GameConst::OnRemoveAds.Remove(this, &NightmareLeaderboardPopup::OnRemoveAdsRaised);
        GameConst::OnReloadBanner.Remove(this, &NightmareLeaderboardPopup::OnReloadBannerRaised);
    });
    RefreshBanner();
}

void NightmareLeaderboardPopup::OnDestroy() {
    // The list is moved out before the loop, so a callback that touches _unsubscribe cannot change
    // what is being iterated, and a second call finds nothing left to undo.
    std::vector<std::function<void()>> unsubscribe;
    unsubscribe.swap(_unsubscribe);
    for (const auto& remove : unsubscribe) remove();
}

void NightmareLeaderboardPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    // A former showing may have ended while its purchase popup was open. Left set, the first flag
    // would make the banner ignore taps.
    _hiddenForNightmareIap = false;
    _waitingNightmareIapReward = false;
    SetRootVisible(true);
    NightmareLeaderboardPopupBase::OnShow(std::move(onCompleted), instant);
    RefreshBanner();
}

void NightmareLeaderboardPopup::Update() {
    NightmareLeaderboardPopupBase::Update();
    // A reward presentation that never reports its end must not keep the board away for good.
    if (_waitingNightmareIapReward && platform::Time::unscaledTime() - _waitingSince >= MaxRewardWaitSeconds)
        OnNightmareIapRewardFinished();
}

void NightmareLeaderboardPopup::OnLateFrame() {
    // The list gets its final height first, because the base then places the sticky row by the
    // list's viewport.
    FitListAboveBanner();
    NightmareLeaderboardPopupBase::OnLateFrame();
}

void NightmareLeaderboardPopup::OnClose() {
    // Closing waits for the board's animations, and a second tap while the popup closes is
    // ignored.
    if (IsClosing() || IsAnimating()) return;
    MarkClosing();
    Hide(nullptr, false);
}

// ------------------------------------------------------------------ the purchase banner

void NightmareLeaderboardPopup::RefreshBanner() {
    if (platform::GameObject* banner = BannerObject(*this)) {
        const auto& isAvailableNow = IapBanner().isAvailableNow;
        // Without the hook the banner counts as unavailable and is hidden.
        const bool available = isAvailableNow && isAvailableNow();
        if (banner->activeSelf() != available) banner->SetActive(available);
    }
    // The fit comes first, as the row height is derived from the list height it sets.
    FitListAboveBanner();
    ApplyVisibleRowHeight();
}

// The banner moves before the list is fitted, since the list's limit is read from the banner's
// corners.
void NightmareLeaderboardPopup::OnAdsBannerChanged() {
    platform::GameObject* banner = BannerObject(*this);
    if (FitPositionWithAds* fit = _bannerFit.Get(); fit && banner && banner->activeInHierarchy())
        fit->UpdatePositionBarBottom();
    FitListAboveBanner();
}

void NightmareLeaderboardPopup::OnRemoveAdsRaised(RemoveAdsArgs) { OnAdsBannerChanged(); }
void NightmareLeaderboardPopup::OnReloadBannerRaised(ReloadBanner) { OnAdsBannerChanged(); }

// Input is blocked at once, but the alpha drops to 0 only after the hide animation, so that the
// animation can be seen. The purchase popup opens after that, and not at all if the board was
// destroyed in the meantime. The flag is set before the animation, so a second tap does nothing.
void NightmareLeaderboardPopup::OpenNightmareIapFromBanner(std::function<void()> openPopup) {
    if (_hiddenForNightmareIap || IsClosing()) return;
    _hiddenForNightmareIap = true;
    SetRootVisible(false);
    platform::Ref<NightmareLeaderboardPopup> self(this);
    PlayHideAnimationOnly([self, openPopup = std::move(openPopup)] {
        NightmareLeaderboardPopup* popup = self.Get();
        if (!popup) return;
        if (platform::CanvasGroup* group = popup->_rootGroup.Get()) group->SetAlpha(0.f);
        if (openPopup) openPopup();
    });
}

// Ignored unless the board was hidden by its own banner. After a purchase the board stays away
// until the reward presentation reports its end or Update's time limit passes; otherwise it
// returns at once.
void NightmareLeaderboardPopup::OnNightmareIapClosed() {
    if (!_hiddenForNightmareIap) return;
    const auto& lastHideWasPurchase = IapBanner().lastHideWasPurchase;
    if (lastHideWasPurchase && lastHideWasPurchase()) {
        _waitingNightmareIapReward = true;
        _waitingSince = platform::Time::unscaledTime();
        return;
    }
    ReturnFromNightmareIap();
}

void NightmareLeaderboardPopup::OnNightmareIapRewardFinished() {
    // The report and the time limit can both arrive, and the flag lets only the first bring the
    // board back.
    if (!_waitingNightmareIapReward) return;
    _waitingNightmareIapReward = false;
    ReturnFromNightmareIap();
}

// Brings the board back with its show animation and enables input only when that has finished. The
// banner is refreshed first, because a purchase may have changed whether it is available.
void NightmareLeaderboardPopup::ReturnFromNightmareIap() {
    _hiddenForNightmareIap = false;
    // An inactive popup is not animated, but its group is restored so that it does not stay
    // transparent.
    if (!gameObject().activeInHierarchy()) {
        SetRootVisible(true);
        return;
    }
    RefreshBanner();
    platform::Ref<NightmareLeaderboardPopup> self(this);
    PlayShowAnimationOnly([self] {
        if (NightmareLeaderboardPopup* popup = self.Get()) popup->SetRootVisible(true);
    });
}

void NightmareLeaderboardPopup::SetRootVisible(bool visible) {
    platform::CanvasGroup* group = _rootGroup.Get();
    if (!group) return;
    // Hiding leaves the alpha alone: the hide animation still needs the board visible.
    if (visible) group->SetAlpha(1.f);
    group->SetInteractable(visible);
    group->SetBlocksRaycasts(visible);
}
