#include "events/seasonal/welcome_back/WelcomeBackRuntime.h"

#include <algorithm>
#include <string>
#include <utility>

#include "ads/MediationManager.h"
#include "events/seasonal/welcome_back/WelcomeBackConfigSO.h"
#include "events/seasonal/welcome_back/WelcomeBackPresentation.h"
#include "events/seasonal/welcome_back/WelcomeBackRules.h"
#include "events/seasonal/welcome_back/WelcomeBackService.h"
#include "events/seasonal/welcome_back/ui/WelcomeBackPopup.h"
#include "framework/events/CommonHook.h"
#include "framework/time/TrustTimeProvider.h"
#include "home/flow/HomeAutoPopupGate.h"
#include "home/flow/HomeFlowManager.h"
#include "home/screen/HomeFrame.h"
#include "home/widgets/HomeController.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Templates.h"
#include "player_data/record/GameData.h"
#include "remote_config/FirebaseManager.h"
#include "shop/BigRewardType.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/widgets/SplashItem.h"

// What the routines share with the runtime. A routine can outlive its runtime: after a cloud
// restore the entry scene disposes the runtime and replaces it while the home flow still waits on
// Show(). A routine therefore reaches the runtime only through `owner`, and only while `disposed`
// is false (the destructor disposes first).
struct WelcomeBackRuntime::Impl {
    struct Shared {
        WelcomeBackRuntime* owner = nullptr;
        bool disposed = false;
        bool presenting = false;
        // The showing under way: its ticket and the gift popup it pushed.
        std::shared_ptr<WelcomeBackPresentation> ticket;
        platform::Ref<WelcomeBackPopup> giftPopup;
        platform::Ref<PurchaseSuccessPopup> claimedRewardPopup;
    };

    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
    platform::Ref<platform::Behaviour> host;
    platform::Ref<TrustTimeProvider> clock;
    platform::RoutineHandle boundary;
    platform::RoutineHandle deferredHome;
    // The prepared gift popups, cancelled by Dispose when one is up.
    platform::Ref<WelcomeBackPopup> shortPopup;
    platform::Ref<WelcomeBackPopup> longPopup;

    platform::Delegate<> onActivity;
    platform::Delegate<> onHome;
    platform::Delegate<> onTrustedTime;
    platform::Delegate<> onChanged;
    platform::Delegate<bool> onRemoteConfig;

    void Stop(platform::RoutineHandle& handle) {
        if (auto* behaviour = host.Get(); behaviour && handle) behaviour->StopCoroutine(handle);
        handle = {};
    }

    struct PresentingGuard;
    static platform::Routine Present(std::shared_ptr<Shared> shared);
    static platform::Routine WaitForBoundary(std::shared_ptr<Shared> shared);
    static platform::Routine WaitForHome(std::shared_ptr<Shared> shared);
};

namespace {

WelcomeBackRuntime*& CurrentRuntime() {
    static WelcomeBackRuntime* current = nullptr;
    return current;
}

platform::Routine Done() { co_return; }

bool InHome() { return platform::SceneManager::GetActiveScene().name == WelcomeBackRuntime::HomeScene; }

bool AnyPopupOpen() {
    FrameManager* frames = FrameManager::Instance();
    return frames && frames->CountFramesActive() > 0;
}

bool Active(const FrameBase* frame) { return frame && frame->gameObject().activeSelf(); }

// The real seconds until the next UTC midnight of `now`, at least one.
float SecondsToMidnight(int64_t now) {
    const int64_t nextMidnight = (WelcomeBackRules::UtcDay(now) + 1) * WelcomeBackRules::SecondsPerDay;
    return static_cast<float>(std::max<int64_t>(1, nextMidnight - now));
}

// The home screen is idle: nothing else shows and nothing is about to.
bool HomeIsIdle() {
    if (!InHome()) return false;
    HomeController* controller = HomeController::Instance();
    HomeFrame* home = controller ? controller->HomeFrame() : nullptr;
    if (!home || !home->gameObject().activeInHierarchy()) return false;
    if (!HomeAutoPopupGate::IsInitialAutoPopupResolved()) return false;
    if (HomeFlowManager::HasInstance() && HomeFlowManager::Instance()->IsRunningOrPendingFlow()) return false;
    FrameManager* frames = FrameManager::Instance();
    if (frames && frames->CountFramesActive() != 0) return false;
    return !MediationManager::IsShowingAds;
}

template <class T>
WelcomeBackPopup* Prepare(FrameManager& frames, const char* templateName) {
    // A template that is not registered is reported by the push that needs it, not at every start.
    if (!platform::Templates::Has(templateName)) return nullptr;
    T* popup = frames.GetFrame<T>(templateName);
    if (popup) popup->gameObject().SetActive(false);
    return popup;
}

template <class T>
WelcomeBackPopup* PushGift(FrameManager& frames, const char* templateName, WelcomeBackService& service,
                           const std::shared_ptr<WelcomeBackPresentation>& ticket) {
    // Bound before it shows, so its first draw is already this showing's.
    return frames.Push<T>(templateName, [&](T* popup) { popup->Bind(&service, ticket); });
}

}  // namespace

// Ends the showing however the routine ends, also when it is stopped early: the flag comes down
// and, while the runtime lives, a ticket still out is released.
struct WelcomeBackRuntime::Impl::PresentingGuard {
    std::shared_ptr<Shared> shared;
    ~PresentingGuard() {
        shared->presenting = false;
        shared->giftPopup.Reset();
        if (auto ticket = std::exchange(shared->ticket, nullptr); ticket && !shared->disposed)
            shared->owner->Service().EndPresentation(ticket);
    }
};

// ---------------------------------------------------------------- construction

WelcomeBackRuntime::WelcomeBackRuntime(platform::Behaviour* host)
    : service_(std::make_unique<WelcomeBackService>(WelcomeBackConfigSO::Instance())),
      impl_(std::make_unique<Impl>()),
      host_(host) {
    CurrentRuntime() = this;
    impl_->shared->owner = this;
    impl_->host = host;
    impl_->clock = TrustTimeProvider::Instance();

    // Ready instances, hidden, so the later pushes find them.
    if (FrameManager* frames = FrameManager::Instance()) {
        impl_->shortPopup = Prepare<WelcomeBackShortPopup>(*frames, ShortPopupTemplate);
        impl_->longPopup = Prepare<WelcomeBackLongPopup>(*frames, LongPopupTemplate);
        if (!frames->CheckShowingFrame<PurchaseSuccessPopup>()) {
            if (auto* reward = frames->GetFrame<PurchaseSuccessPopup>()) reward->gameObject().SetActive(false);
        }
    }

    impl_->onActivity = platform::Delegate<>(this, &WelcomeBackRuntime::OnActivity);
    impl_->onHome = platform::Delegate<>(this, &WelcomeBackRuntime::OnHome);
    impl_->onTrustedTime = platform::Delegate<>(this, &WelcomeBackRuntime::OnTrustedTime);
    impl_->onChanged = platform::Delegate<>([this] { ScheduleBoundary(); });
    impl_->onRemoteConfig = platform::Delegate<bool>(this, &WelcomeBackRuntime::OnRemoteConfig);
    if (auto* clock = impl_->clock.Get()) clock->OnTrustedTime.Add(impl_->onTrustedTime);
    FirebaseManager::OnRemoteConfigFetched.Add(impl_->onRemoteConfig);
    service_->Changed.Add(impl_->onChanged);
    CommonHook::RegisterOnStartLevel(impl_->onActivity);
    CommonHook::RegisterOnWin(impl_->onActivity);
    CommonHook::RegisterOnLose(impl_->onActivity);
    CommonHook::Home::RegisterOnHomeStart(impl_->onHome, CommonHook::HomeStartPhase::Post);

    // A return is detected only here: resuming from the background starts no visit.
    try {
        service_->BeginVisit();
        ScheduleBoundary();
    } catch (...) {
        // No destructor runs for an object that failed to construct: nothing may keep this one.
        Dispose();
        if (CurrentRuntime() == this) CurrentRuntime() = nullptr;
        throw;
    }
}

WelcomeBackRuntime::~WelcomeBackRuntime() {
    Dispose();
    if (CurrentRuntime() == this) CurrentRuntime() = nullptr;
}

WelcomeBackRuntime* WelcomeBackRuntime::Current() { return CurrentRuntime(); }

bool WelcomeBackRuntime::CanPresent() const {
    if (disposed_ || impl_->shared->presenting) return false;
    return service_->CanPresent();
}

bool WelcomeBackRuntime::IsPresenting() const { return impl_->shared->presenting; }

// ---------------------------------------------------------------- handlers

void WelcomeBackRuntime::OnActivity() {
    if (!disposed_) service_->TouchActivity();
}

void WelcomeBackRuntime::OnHome() {
    if (!disposed_) service_->Reconcile();
}

void WelcomeBackRuntime::OnTrustedTime() {
    if (disposed_ || suspended_) return;
    service_->Reconcile();
    service_->TouchActivity();
    ScheduleBoundary();
}

void WelcomeBackRuntime::OnRemoteConfig(bool success) {
    // A failed fetch leaves the settings as they were.
    if (disposed_ || !success) return;
    service_->RefreshConfig();
    if (!suspended_) service_->Reconcile();
    if (GameData::Instance()) GameData::Save(false);
}

// ---------------------------------------------------------------- midnight

// One wait for the next UTC midnight of trusted time, in real time (it runs while the game's time
// scale is 0), then the day's lapse and a reconcile, whose change schedules the next wait.
platform::Routine WelcomeBackRuntime::Impl::WaitForBoundary(std::shared_ptr<Shared> shared) {
    platform::WaitForSecondsRealtime untilMidnight{SecondsToMidnight(WelcomeBackService::Now())};
    co_await untilMidnight;
    if (shared->disposed) co_return;
    WelcomeBackRuntime& runtime = *shared->owner;
    runtime.impl_->boundary = {};
    if (GameData* data = GameData::Instance()) {
        if (WelcomeBackRules::RefreshLapse(data->WelcomeBack(), WelcomeBackService::Now(), /*continuousPlay=*/true))
            runtime.Service().TouchActivity();
    }
    runtime.Service().Reconcile();
    // Changed normally schedules the next midnight; the wait must go on every day either way.
    if (!shared->disposed && !runtime.IsBoundaryScheduled()) runtime.ScheduleBoundary();
}

void WelcomeBackRuntime::ScheduleBoundary() {
    if (disposed_) return;
    impl_->Stop(impl_->boundary);
    if (suspended_) return;
    platform::Behaviour* host = impl_->host.Get();
    if (!host) return;
    impl_->boundary = host->StartCoroutine(Impl::WaitForBoundary(impl_->shared));
}

bool WelcomeBackRuntime::IsBoundaryScheduled() const { return impl_->boundary.IsRunning(); }

void WelcomeBackRuntime::SetSuspended(bool suspended) {
    if (disposed_ || suspended_ == suspended) return;
    suspended_ = suspended;
    if (suspended)
        impl_->Stop(impl_->boundary);
    else
        ScheduleBoundary();
}

// ---------------------------------------------------------------- presentation

platform::Routine WelcomeBackRuntime::Impl::Present(std::shared_ptr<Shared> shared) {
    auto live = [&] { return !shared->disposed; };
    auto adShowing = [] { return MediationManager::IsShowingAds; };

    // Another popup or an advertisement first; off the home screen the chance is gone.
    while (live() && shared->owner->CanPresent() && (AnyPopupOpen() || adShowing())) {
        if (!InHome()) co_return;
        co_await platform::WaitForNextFrame{};
    }
    if (!live() || !shared->owner->CanPresent()) co_return;

    WelcomeBackService& service = shared->owner->Service();
    std::shared_ptr<WelcomeBackPresentation> ticket = service.PreparePresentation();
    if (!ticket) co_return;

    shared->presenting = true;
    shared->ticket = ticket;
    PresentingGuard guard{shared};

    FrameManager* frames = FrameManager::Instance();
    WelcomeBackPopup* pushed = nullptr;
    if (frames) {
        pushed = ticket->tier == WelcomeBackTier::Short
                     ? PushGift<WelcomeBackShortPopup>(*frames, WelcomeBackRuntime::ShortPopupTemplate, service, ticket)
                     : PushGift<WelcomeBackLongPopup>(*frames, WelcomeBackRuntime::LongPopupTemplate, service, ticket);
    }
    shared->giftPopup = pushed;
    if (Active(pushed)) service.MarkShown(ticket);
    // Until it closes: a claim, a close after a refused claim, or a cancel.
    while (Active(shared->giftPopup.Get())) {
        if (!live()) {
            shared->giftPopup->CancelPresentation();
            break;
        }
        co_await platform::WaitForNextFrame{};
    }
    // Disposed: Dispose has reported the close with its own service, which is gone now.
    if (!live()) co_return;
    shared->ticket = nullptr;
    service.EndPresentation(ticket);

    // The reward popup only after a claim, and only for the record the claim went to.
    if (ticket->claimedRewards.empty() || ticket->data != GameData::Instance()) co_return;

    while (live() && InHome() && (shared->owner->IsPaused() || AnyPopupOpen() || adShowing()))
        co_await platform::WaitForNextFrame{};
    if (!live() || !InHome()) co_return;

    // The rewards were granted by the claim; the popup only shows them.
    PurchaseSuccessPopup* reward = frames ? frames->Push<PurchaseSuccessPopup>() : nullptr;
    shared->claimedRewardPopup = reward;
    if (reward) {
        reward->SetChestRectScale("", 1.f);
        reward->Init(ticket->claimedRewards, BigRewardType::WelcomeBack, nullptr, /*overrideCoin=*/true, nullptr, "",
                     /*useOrderedRows=*/false, /*useSingleRow=*/false);
        ticket->claimedRewards.clear();
    }
    while (live() && (Active(shared->claimedRewardPopup.Get()) || SplashItem::IsSplashing()))
        co_await platform::WaitForNextFrame{};
    shared->claimedRewardPopup.Reset();
}

platform::Routine WelcomeBackRuntime::Show() {
    if (disposed_) return Done();
    return Impl::Present(impl_->shared);
}

// ---------------------------------------------------------------- home queue

platform::Routine WelcomeBackRuntime::Impl::WaitForHome(std::shared_ptr<Shared> shared) {
    co_await platform::WaitForNextFrame{};
    for (;;) {
        if (shared->disposed) co_return;
        WelcomeBackRuntime& runtime = *shared->owner;
        if (!runtime.CanPresent()) break;
        if (!runtime.IsPaused() && HomeIsIdle()) {
            co_await runtime.Show();
            break;
        }
        platform::WaitForSecondsRealtime later{0.25f};
        co_await later;
    }
    if (!shared->disposed) shared->owner->impl_->deferredHome = {};
}

void WelcomeBackRuntime::QueueHome() {
    if (disposed_ || impl_->deferredHome.IsRunning()) return;
    if (!InHome() || !CanPresent()) return;
    platform::Behaviour* host = impl_->host.Get();
    if (!host) return;
    impl_->deferredHome = host->StartCoroutine(Impl::WaitForHome(impl_->shared));
}

// ---------------------------------------------------------------- tear-down

void WelcomeBackRuntime::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    Impl::Shared& shared = *impl_->shared;
    shared.disposed = true;

    if (auto* clock = impl_->clock.Get()) clock->OnTrustedTime.Remove(impl_->onTrustedTime);
    FirebaseManager::OnRemoteConfigFetched.Remove(impl_->onRemoteConfig);
    service_->Changed.Remove(impl_->onChanged);
    CommonHook::UnregisterOnStartLevel(impl_->onActivity);
    CommonHook::UnregisterOnWin(impl_->onActivity);
    CommonHook::UnregisterOnLose(impl_->onActivity);
    CommonHook::Home::UnregisterOnHomeStart(impl_->onHome);

    // An open gift popup goes at once, before the waits stop: stopping the developer queue ends
    // the showing it runs, which forgets the popup it pushed. Its showing is reported closed while
    // this service lives.
    for (WelcomeBackPopup* popup : {shared.giftPopup.Get(), impl_->shortPopup.Get(), impl_->longPopup.Get()})
        if (Active(popup)) popup->CancelPresentation();
    if (auto ticket = std::exchange(shared.ticket, nullptr)) service_->EndPresentation(ticket);

    impl_->Stop(impl_->boundary);
    impl_->Stop(impl_->deferredHome);

    if (auto* reward = shared.claimedRewardPopup.Get()) reward->Hide(nullptr, /*instant=*/true);
    shared.claimedRewardPopup.Reset();
    host_ = nullptr;
}
