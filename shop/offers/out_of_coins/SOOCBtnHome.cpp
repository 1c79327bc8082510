#include "shop/offers/out_of_coins/SOOCBtnHome.h"

#include <cmath>

#include "framework/util/TextFormatUtils.h"
#include "ui_kit/frames/FrameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "shop/offers/out_of_coins/OOCSOOCService.h"
#include "shop/offers/out_of_coins/SOOCManager.h"
#include "shop/offers/out_of_coins/SuperOutOfCoinPopup.h"

bool SOOCBtnHome::CheckValid() {
    return SuperOutOfCoinPopup::CheckValid();
}

void SOOCBtnHome::Init() {
    if (!CheckValid()) return;
    // Registered at once, not only when first shown: the button starts hidden, and an offer
    // started from this screen must be able to show it.
    if (SOOCManager* manager = SOOCManager::Find()) manager->soocBtnHome = this;
    if (bound_) return;
    if (!button) button = GetComponent<platform::Button>();
    if (!textCoinOffers) textCoinOffers = GetComponentInChildren<platform::Text>(true);
    if (platform::Button* target = button.Get()) {
        target->onClick.AddListener(this, &SOOCBtnHome::OnClick);
        bound_ = true;
    }
}

void SOOCBtnHome::OnEnable() {
    if (!CheckValid()) return;
    if (SOOCManager* manager = SOOCManager::Find()) manager->soocBtnHome = this;
    if (loop_) StopCoroutine(loop_);
    loop_ = StartCoroutine(CountdownLoop());
}

void SOOCBtnHome::OnDisable() {
    StopAllCoroutines();
    loop_ = {};
}

void SOOCBtnHome::OnDestroy() {
    if (platform::Button* target = button.Get(); target && bound_)
        target->onClick.RemoveListener(this, &SOOCBtnHome::OnClick);
    // Cleared whatever the offer's state now: the manager outlives the home screen.
    if (SOOCManager::HasInstance())
        if (SOOCManager* manager = SOOCManager::Find(); manager && manager->soocBtnHome.Get() == this)
            manager->soocBtnHome = nullptr;
}

platform::Routine SOOCBtnHome::CountdownLoop() {
    while (gameObject().activeInHierarchy()) {
        UpdateCoinOfferCountdownText();
        co_await platform::WaitForSeconds{1.f};
    }
}

void SOOCBtnHome::UpdateCoinOfferCountdownText() {
    if (!CheckValid()) return;
    SOOCManager* manager = SOOCManager::Find();
    const std::optional<platform::TimeSpan> span = manager ? manager->GetTimeSpanFromShown() : std::nullopt;
    if (!span) return;
    const double lifetimeSeconds = static_cast<double>(manager->LifetimeSOOCPerSession()) * 60.0;
    platform::Text* text = textCoinOffers.Get();
    if (span->TotalSeconds() < lifetimeSeconds) {
        if (text)
            text->SetText(TextFormatUtils::FormatTimerDefault(
                platform::TimeSpan::FromSeconds(lifetimeSeconds) - *span));
        return;
    }
    if (text) text->SetText(SuperOutOfCoinPopup::FinishedText);
    FrameManager* frames = FrameManager::Instance();
    if (!frames || frames->CountFramesActive() == 0) CheckShowSOOC();
}

void SOOCBtnHome::CheckShowSOOC() {
    gameObject().SetActive(CheckValid() && OOCSOOCService::IsShowBtnHome());
}

void SOOCBtnHome::OnClick() {
    FrameManager* frames = FrameManager::Instance();
    if (!frames) return;
    SuperOutOfCoinPopup::RegisterTemplate();
    // The cached popup (made when none is), so its card-album data is set before it shows.
    SuperOutOfCoinPopup* popup = frames->GetFrame<SuperOutOfCoinPopup>();
    if (!popup) return;
    popup->InitDataChangeByCardAlbum();
    // From the icon: no caller callbacks and no "show_out_of_coin" event (Init is not run).
    // The flag is set before the showing so a close during it counts no failed offer.
    frames->Push<SuperOutOfCoinPopup>([](SuperOutOfCoinPopup* shown) { shown->SetShowFromIconHome(true); });
}
