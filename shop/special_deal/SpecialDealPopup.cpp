/*
 * Shows the deal's card in a cached popup and handles what each showing must record. The template
 * builds the panel once and hooks the buy buttons. OnShow then refreshes the card, reports the
 * showing, raises the advertising flag and settles an expired window. Closing by the button or by
 * a completed purchase goes through Hide, which lowers that flag again.
 */
#include "shop/special_deal/SpecialDealPopup.h"

#include <string>
#include <utility>

#include "ads/MediationManager.h"
#include "analytics/Metricove.h"
#include "framework/events/GameConst.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/services/store/ProductButton.h"
#include "platform/time/DateTime.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "remote_config/UserSegmentData.h"
#include "shop/special_deal/SpecialDealIAPItemView.h"
#include "shop/special_deal/SpecialDealService.h"
#include "shop/special_deal/SpecialDealTimeRemain.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"

void SpecialDealPopup::RegisterTemplate() {
    UiTemplate::RegisterOnce(TemplateName, [](platform::GameObject& root) {
        auto* popup = root.AddComponent<SpecialDealPopup>();
        platform::GameObject* panel = UiTemplate::Child(root, "Panel", {0, 0}, {960, 1100});
        popup->titleText = UiTemplate::TextChild(*panel, "TxtTitle", {0, 470}, {700, 100}, "Special Deal");
        popup->timeRemain = SpecialDealTimeRemain::Create(*panel);
        if (auto* rect = UiTemplate::RectOf(popup->timeRemain->gameObject()))
            rect->SetAnchoredPosition({0, 380});
        popup->timeRemain->isBubble = true;
        SpecialDealIAPItemView* card = SpecialDealIAPItemView::AddTo(*panel);
        popup->iapItemView = card;
        popup->btnClose = UiTemplate::KitButtonChild(*panel, "BtnClose", {420, 490}, {90, 90}, "X");
        // Hooked once, when the popup is built. Hooking in OnShow would add another handler at
        // every showing of the cached instance.
        if (platform::Transform* buttons = card->iapBtnContainer.Get()) {
            for (int i = 0; i < buttons->childCount(); ++i)
                if (auto* product =
                        buttons->GetChild(i)->gameObject().GetComponent<platform::ProductButton>())
                    product->onPurchaseComplete.Add(platform::Delegate<const platform::StoreProduct&>(
                        popup, &SpecialDealPopup::OnPurchaseComplete));
        }
    });
}

void SpecialDealPopup::Awake() {
    hookClose_.Bind(btnClose.Get(), this, &SpecialDealPopup::OnClickClose);
}

void SpecialDealPopup::OnDestroy() {
    // Pairs with the Bind in Awake, so the close button keeps no handler to a destroyed popup.
    hookClose_.Unbind();
}

void SpecialDealPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    // Set up first: under the newer logic it may settle the price tier the report names.
    if (SpecialDealIAPItemView* card = iapItemView.Get()) card->SetUp();
    // The instance is reused, so without this reset a popup closed once by its button would ignore
    // the button at the next showing.
    _isClicked = false;
    if (platform::Text* title = titleText.Get()) {
        const std::string text = TMPLocalizeUtils::GetLocalizedString(TitleTerm);
        // An empty result or the term itself counts as no translation, and the title then keeps
        // its present text, at first "Special Deal".
        if (!text.empty() && text != TitleTerm) title->SetText(text);
    }
    GameData* record = GameData::Instance();
    // The placement is replaced before the event below is pushed, and the flag set here limits
    // that to the first showing. Later showings keep the placement their opener chose.
    if (record && !record->IsSpecialDealOpenFirstTime()) {
        Metricove::Data().IAPPlacement = IAPPlacement::reach_level;
        record->SetIsSpecialDealOpenFirstTime(true);
    }
    Metricove::PushEventIAPShow(IAPShowType::pack,
                                SpecialDealService::GetPackName(SpecialDealService::CurrentPriceId() - 1));
    MediationManager::ToggleIsShowingAds(true);
    // Half-open like the countdown: at the end itself the window has passed.
    if (record && platform::DateTime::Now() >= record->TryGetSpecialDealEndTime() &&
        !record->IsSpecialLastChance()) {
        // Set before the event goes out, so listeners that read the record already find the last
        // chance in it.
        record->SetSpecialLastChance(true);
        GameConst::InvokeBuySpecialDeal(SpecialDealArgs{});
    }
    UserSegmentData::TriggerSuggestSpecialDeal();
}

void SpecialDealPopup::Hide(std::function<void()> onCompleted, bool instant, bool holdCallback) {
    // Lowered before the base class hides the frame, so it does not depend on how or when that
    // finishes.
    MediationManager::ToggleIsShowingAds(false);
    FrameBase::Hide(std::move(onCompleted), instant, holdCallback);
}

void SpecialDealPopup::OnClickClose() {
    if (_isClicked) return;
    // Marked before hiding, so a second tap during the hide does not start another one.
    _isClicked = true;
    Hide();
}

void SpecialDealPopup::OnPurchaseComplete(const platform::StoreProduct&) {
    // Only while shown: a cached, hidden popup's buttons do not take purchases of other screens.
    if (!gameObject().activeSelf()) return;
    Hide();
}
