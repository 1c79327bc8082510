/*
 * Builds the deal's window as a template and refills it from the stored session at each showing.
 * The session's pack id drives the content: the amounts come from that package in
 * SecretDealConfig, and the buy button left active is the child at that index. A purchase and a
 * close leave by different paths: the purchase only hides the window, while the close also resumes
 * the home flow, ends a session that has run out and refreshes the home button. The instance is
 * reused, so the state of one showing has to be reset at the next.
 */
#include "shop/offers/secret_deal/SecretDealPopup.h"

#include <string>
#include <utility>

#include "analytics/Metricove.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "home/flow/HomeFlowManager.h"
#include "home/screen/HomeFrame.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/Transform.h"
#include "platform/localization/LocalizedText.h"
#include "platform/services/store/ProductButton.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "shop/ButtonIAPSupport.h"
#include "shop/offers/secret_deal/SecretDealConfig.h"
#include "shop/offers/secret_deal/SecretDealHomeEntries.h"
#include "shop/offers/secret_deal/SecretDealService.h"
#include "shop/offers/secret_deal/SecretDealStepSO.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"

void SecretDealPopup::RegisterTemplate() {
    UiTemplate::RegisterOnce(TemplateName, [](platform::GameObject& root) {
        auto* popup = root.AddComponent<SecretDealPopup>();
        platform::GameObject* panel = UiTemplate::Child(root, "Panel", {0, 0}, {900, 1100});
        UiTemplate::TextChild(*panel, "TxtTitle", {0, 470}, {700, 100}, "Secret Deal");
        popup->btnClose = UiTemplate::KitButtonChild(*panel, "BtnClose", {390, 490}, {90, 90}, "X");
        popup->txtCoin = UiTemplate::TextChild(*panel, "TxtCoin", {-250, 250}, {220, 60}, "");
        popup->txtHeartTime = UiTemplate::TextChild(*panel, "TxtHeartTime", {0, 250}, {220, 60}, "");
        popup->txtScissors = UiTemplate::TextChild(*panel, "TxtScissors", {250, 250}, {220, 60}, "");
        popup->txtBroom = UiTemplate::TextChild(*panel, "TxtBroom", {-130, 60}, {220, 60}, "");
        popup->txtHammer = UiTemplate::TextChild(*panel, "TxtHammer", {130, 60}, {220, 60}, "");
        popup->txtAvailable = UiTemplate::TextChild(*panel, "TxtAvailable", {0, -150}, {500, 60}, "");
        platform::GameObject* container = UiTemplate::Child(*panel, "BtnIapContainer", {0, -330}, {500, 140});
        popup->btnIapContainer = container;
        // Child index = pack id.
        for (int i = 0; i < PackCount; ++i) {
            platform::Button* buy =
                UiTemplate::ButtonChild(*container, "BtnBuy" + std::to_string(i + 1), {0, 0}, {360, 120});
            platform::Text* price = UiTemplate::TextChild(buy->gameObject(), "Price", {0, 0}, {360, 120}, "");
            // The label covers the whole 360 by 120 button, so it must not take the taps meant for
            // the button under it.
            price->SetRaycastTarget(false);
            auto* product = buy->gameObject().AddComponent<platform::ProductButton>();
            product->productId = ProductIds[i];
            buy->gameObject().AddComponent<ButtonIAPSupport>()->_txtPrice = price;
            product->onPurchaseComplete.Add(
                platform::Delegate<const platform::StoreProduct&>(popup, &SecretDealPopup::PurchaseSuccess));
        }
    });
}

// Defined here, where LocalizedText is a complete type: the header only forward-declares it, and
// the unique_ptr member needs the full type to destroy it.
SecretDealPopup::SecretDealPopup() = default;
SecretDealPopup::~SecretDealPopup() = default;

void SecretDealPopup::Awake() {
    hookClose_.Bind(btnClose.Get(), this, &SecretDealPopup::OnClose);
    available_ = TMPLocalizeUtils::BindParamTerm(txtAvailable.Get(), AvailableTerm);
}

void SecretDealPopup::OnDestroy() {
    hookClose_.Unbind();
}

void SecretDealPopup::FillRewardTexts(int32_t packId) {
    const SecretDealConfig* config = SecretDealConfig::Instance();
    const SecretDealPackage* package = config ? config->GetPackage(packId) : nullptr;
    if (!package) return;
    for (const RewardPreview& preview : package->pack) {
        if (preview.IsChest()) continue;
        const Reward* reward = preview.Primary();
        if (!reward) continue;
        platform::Text* target = nullptr;
        // The kinds and the texts do not share names: AddSlot is written to txtHammer, Clean to
        // txtBroom and MagicBox to txtScissors. A kind without a case leaves target null and is
        // skipped.
        switch (reward->type) {
            case Reward::Type::Coins:
                target = txtCoin.Get();
                break;
            case Reward::Type::HeartTime:
                target = txtHeartTime.Get();
                break;
            case Reward::Type::AddSlot:
                target = txtHammer.Get();
                break;
            case Reward::Type::Clean:
                target = txtBroom.Get();
                break;
            case Reward::Type::MagicBox:
                target = txtScissors.Get();
                break;
            default:
                break;
        }
        if (target) target->SetText(RewardUtils::FormatAmount(reward->type, reward->amount));
    }
}

void SecretDealPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    // The last close left the cached window locked; without this reset its close button would do
    // nothing at the next showing.
    _isClicked = false;
    const auto payload = SecretDealService::FindPayload();
    if (!payload) return;
    // Filled at every showing rather than once: a later session may offer another pack, and the
    // window must show the pack that its button sells.
    FillRewardTexts(payload->packId);
    Metricove::PushEventIAPShow(IAPShowType::pack, SecretDealService::GetPackName(payload->packId));
    if (platform::GameObject* container = btnIapContainer.Get()) {
        platform::Transform& parent = container->transform();
        // With pack id 2 only the third button, BtnBuy3, stays active; an id outside 0 to 3 leaves
        // none.
        for (int i = 0; i < parent.childCount(); ++i)
            parent.GetChild(i)->gameObject().SetActive(i == payload->packId);
    }
    availableText_ = payload->isClosedSession ? "0" : "1/" + std::to_string(SecretDealConfig::AVAILABLE_PACK);
    TMPLocalizeUtils::SetParamLocalize(available_.get(), availableText_);
}

void SecretDealPopup::PurchaseSuccess(const platform::StoreProduct&) {
    // Only while shown: a cached, hidden popup's buttons do not take purchases of other screens.
    if (!gameObject().activeSelf()) return;
    // Does not resume the flow: SecretDealService::OnPurchaseComplete hands that resume to the
    // purchase presentation.
    Hide();
}

void SecretDealPopup::OnClose() {
    // A second tap while the window is hiding must not resume the flow twice.
    if (_isClicked) return;
    _isClicked = true;
    Hide([] {
        if (HomeFlowManager* flow = HomeFlowManager::Instance()) flow->ResumeFlow<SecretDealStepSO>("");
    });
    // Runs before the button refresh, because the refresh reads the stored session and should find
    // it already closed if its end has passed.
    SecretDealService::CheckEndSession();
    if (HomeFrame* home = platform::FindObjectOfType<HomeFrame>()) CheckShowButtonSecretDeal(*home);
}
