/*
 * Decides which coin offer opens and answers the questions about time and eligibility behind that
 * choice. TryShowPopup is the main path: it tries the super offer, then the normal one, and hands
 * the callbacks to the popup that opens. All super-offer questions go through the single
 * registered SuperOffer and, except for the plain getter, treat a disabled one as absent. The
 * normal offer instead rests on the player data and remote settings.
 */
#include "shop/offers/out_of_coins/OOCSOOCService.h"

#include <cmath>
#include <limits>
#include <utility>

#include "player_data/cloud/EventIds.h"
#include "ui_kit/frames/FrameManager.h"
#include "home/screen/HomeLiveOps.h"
#include "platform/engine/Debug.h"
#include "platform/time/DateTime.h"
#include "player_data/record/GameData.h"
#include "remote_config/CV_Data.h"
#include "shop/offers/out_of_coins/OutOfCoinPopup.h"

namespace {
// Not owned: whoever registers an offer must clear it before destroying it, or later calls would
// use a dangling pointer.
OOCSOOCService::SuperOffer* superOffer = nullptr;

// The super offer when it is registered and on; none otherwise.
OOCSOOCService::SuperOffer* EnabledSuper() {
    return superOffer && superOffer->IsEnabled() ? superOffer : nullptr;
}

// The home entry's cycle processing of the three super-offer events, as the home screen runs it.
void ProcessSuperCyclesOnHomeEnter() {
    for (const char* eventId :
         {EventIds::SuperOutOfCoinsMode0, EventIds::SuperOutOfCoinsMode1, EventIds::SuperOutOfCoinsMode2})
        HomeLiveOps::Current().ProcessCycleOnHomeEnter(eventId, [] { OOCSOOCService::InitPayload(); }, false);
}
}  // namespace

void OOCSOOCService::SetSuperOffer(SuperOffer* offer) {
    superOffer = offer;
}

void OOCSOOCService::ClearSuperOffer(SuperOffer* offer) {
    // If A registers, then B, a late clear from A leaves B in place.
    if (superOffer == offer) superOffer = nullptr;
}

OOCSOOCService::SuperOffer* OOCSOOCService::GetSuperOffer() {
    return superOffer;
}

bool OOCSOOCService::IsMoreOffersEnabled() {
    return CV_Data::GetBoolData(MoreOffersRemoteKey);
}

bool OOCSOOCService::IsSuper() {
    SuperOffer* offer = EnabledSuper();
    return offer && offer->IsSuper();
}

bool OOCSOOCService::IsSuperStillHaveTime() {
    SuperOffer* offer = EnabledSuper();
    if (!offer) return false;
    const int32_t seconds = offer->GetDurationFromShown();
    if (seconds < 0) {
        // Shown "in the future": the clock was set back, which must not lengthen or reopen the offer.
        platform::Debug::LogWarning("[OutOfCoin] the device clock stands before the super offer's showing");
        return false;
    }
    // Widened to 64 bits so the minutes-to-seconds product can't overflow. A lifetime of 30
    // minutes gives 1800: 1799 s still has time, 1800 s has none. The INT32_MAX of an offer never
    // shown lies far above such a limit and so counts as no time left.
    return static_cast<int64_t>(seconds) < static_cast<int64_t>(offer->LifetimeSOOCPerSession()) * 60;
}

bool OOCSOOCService::IsEventComplete() {
    SuperOffer* offer = EnabledSuper();
    if (offer && offer->IsSuper()) return offer->IsEventEnded();
    return true;
}

bool OOCSOOCService::IsShowBtnHome() {
    SuperOffer* offer = EnabledSuper();
    if (!offer) return false;
    const std::optional<platform::TimeSpan> span = offer->GetTimeSpanFromShown();
    // No span means the offer was never shown, and a negative one that the clock stands before the
    // showing; both hide the button. Fractions of a minute count, so 29.9 of 30 minutes still
    // shows it.
    return span && span->TotalSeconds() >= 0 &&
           span->TotalMinutes() < static_cast<double>(offer->LifetimeSOOCPerSession());
}

bool OOCSOOCService::IsNormalStillHaveTime() {
    GameData* data = GameData::Instance();
    if (!data) return false;
    const platform::DateTime start = data->StartCoinOffersTime();
    // The earliest date means no window has started.
    if (start == platform::DateTime::MinValue()) return false;
    // Fractions are cut before comparing: 0.9 s becomes 0 and is outside the window, 299.9 s
    // becomes 299 and is still inside, 300 s is out.
    const double seconds = std::trunc((platform::DateTime::Now() - start).TotalSeconds());
    return seconds >= 1 && seconds <= static_cast<double>(GameData::CoinOffersWindowSeconds - 1);
}

bool OOCSOOCService::IsNormal() {
    const GameData* data = GameData::Instance();
    // The remote option is only asked once the player has reached the level.
    return data && data->Level() >= NormalOfferLevel && CV_Data::GetBoolData(OutOfCoinOptionKey);
}

std::shared_ptr<SuperOutOfCoinPayload> OOCSOOCService::GetPayload() {
    SuperOffer* offer = EnabledSuper();
    return offer ? offer->GetPayload() : nullptr;
}

std::shared_ptr<SuperOutOfCoinPayload> OOCSOOCService::FindPayload() {
    SuperOffer* offer = EnabledSuper();
    return offer ? offer->FindPayload() : nullptr;
}

void OOCSOOCService::InitPayload() {
    if (SuperOffer* offer = EnabledSuper()) offer->InitPayload();
}

void OOCSOOCService::SavePayload(std::shared_ptr<SuperOutOfCoinPayload> payload) {
    // A null payload is dropped, so saving can't be used to erase the stored one.
    if (!payload) return;
    if (SuperOffer* offer = EnabledSuper()) offer->SavePayload(std::move(payload));
}

bool OOCSOOCService::TryShowPopup(const std::string& openSource, const std::function<void()>& beforePush,
                                  const std::function<void()>& onClose,
                                  const std::function<void()>& onPurchaseComplete) {
    // While the super offer's lifetime lasts it is the only coin offer.
    if (IsSuperStillHaveTime()) {
        if (beforePush) beforePush();
        if (TryShowSuperOutOfCoinPopup(openSource, onClose, onPurchaseComplete, false)) return true;
        // A failed super popup doesn't end the call; the normal offer's checks below still get
        // their turn.
        platform::Debug::LogWarning("[OutOfCoin] the super offer's popup could not open");
    }
    // Inside a running normal window the super cycles and both eligibility checks are skipped, so
    // an offer already started keeps opening until its time is up.
    if (!IsNormalStillHaveTime()) {
        // A new event cycle gets a fresh payload before eligibility is asked.
        if (EnabledSuper()) {
            // A set function replaces the home entry's processing entirely; the two never both
            // run.
            if (ProcessSuperCycles)
                ProcessSuperCycles();
            else
                ProcessSuperCyclesOnHomeEnter();
        }
        // Asked only after the cycles were processed, so the answer belongs to the present cycle.
        if (IsSuper()) {
            if (beforePush) beforePush();
            if (TryShowSuperOutOfCoinPopup(openSource, onClose, onPurchaseComplete, false)) return true;
            platform::Debug::LogWarning("[OutOfCoin] the super offer's popup could not open");
        }
        if (!IsNormal()) return false;
    }
    if (beforePush) beforePush();
    return TryShowOutOfCoinPopup(openSource, onClose, onPurchaseComplete, false);
}

bool OOCSOOCService::TryShowOutOfCoinPopup(const std::string& openSource, const std::function<void()>& onClose,
                                           const std::function<void()>& onPurchaseComplete,
                                           bool isShowFromIconHome) {
    FrameManager* manager = FrameManager::Instance();
    if (!manager) return false;
    // The template is registered ahead of the push, which needs it to create the popup.
    OutOfCoinPopup::RegisterTemplate();
    OutOfCoinPopup* popup = manager->Push<OutOfCoinPopup>();
    if (!popup) {
        platform::Debug::LogWarning("[OutOfCoin] the out-of-coin popup could not open");
        return false;
    }
    // The callbacks reach the popup only here, so a push that failed above has run none of them.
    popup->Init(openSource, onClose, onPurchaseComplete, isShowFromIconHome);
    return true;
}

bool OOCSOOCService::TryShowSuperOutOfCoinPopup(const std::string& openSource, const std::function<void()>& onClose,
                                                const std::function<void()>& onPurchaseComplete,
                                                bool isShowFromIconHome) {
    SuperOffer* offer = EnabledSuper();
    // Without an enabled offer this is false and the callbacks are dropped unused.
    return offer && offer->ShowPopup(openSource, onClose, onPurchaseComplete, isShowFromIconHome);
}
