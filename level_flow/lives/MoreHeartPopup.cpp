#include "level_flow/lives/MoreHeartPopup.h"

#include "ads/RuzIRE.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Templates.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "remote_config/Configs.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/kit/UiTemplate.h"

void MoreHeartPopup::Awake() {
    if (btnBuyCoin) btnBuyCoin->onClick.AddListener(this, &MoreHeartPopup::BuyHeartCoin);
    if (btnClose) btnClose->onClick.AddListener(this, &MoreHeartPopup::OnClose);
}

void MoreHeartPopup::OnEnable() {
    GameConst::OnChangeHeart.Add(this, &MoreHeartPopup::OnChangeHeart);
    GameConst::OnChangeInfiHeart.Add(this, &MoreHeartPopup::OnChangeInfiHeart);
}

void MoreHeartPopup::OnDisable() {
    GameConst::OnChangeHeart.Remove(this, &MoreHeartPopup::OnChangeHeart);
    GameConst::OnChangeInfiHeart.Remove(this, &MoreHeartPopup::OnChangeInfiHeart);
}

void MoreHeartPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    Init();
}

void MoreHeartPopup::Hide(std::function<void()> onCompleted, bool instant, bool holdCallback) {
    // The road behind the popup goes on only with hearts; every other way out ends it.
    if (!gotHearts_) onHidden = nullptr;
    FrameBase::Hide(std::move(onCompleted), instant, holdCallback);
}

void MoreHeartPopup::Init() {
    _isClicked = false;
    gotHearts_ = false;
    RuzIRE::AddTrackingEventFirebase("btn_heart_display");
    RefreshUI();
}

void MoreHeartPopup::RefreshUI() {
    GameData* data = GameData::Instance();
    if (txtRefillCost) txtRefillCost->SetText(std::to_string(RefillCost));
    if (txtHeart) txtHeart->SetText(std::to_string(data ? data->Heart() : 0));
    if (txtHeartQuantity) txtHeartQuantity->SetText("+" + std::to_string(Configs::GetMaxHeart()));
}

void MoreHeartPopup::BuyHeartCoin() {
    GameData* data = GameData::Instance();
    if (!data) return;
    const int32_t missing = Configs::GetMaxHeart() - data->Heart();
    if (missing < 1) {
        ShowPassExpiredHeartCapTooltip();
        return;
    }
    if (data->Coin() < RefillCost) {
        // The out-of-coin offers come with the shop; nothing is spent and the popup stays.
        platform::Debug::Log("[MoreHeartPopup] not enough coins for a refill");
        return;
    }
    if (_isClicked) return;
    _isClicked = true;
    RuzIRE::AddTrackingEventFirebase("coin_refill_heart");
    // The balance was checked above; a refusal still must not hand out the hearts.
    if (!data->ConsumeCoin(RefillCost, "purchase", Placement)) {
        _isClicked = false;
        return;
    }
    data->AddHeart(missing, false, "exchange", "more_heart");
    gotHearts_ = true;
    Hide();
}

void MoreHeartPopup::OnClose() {
    if (_isClicked) return;
    _isClicked = true;
    Hide();
}

void MoreHeartPopup::OnChangeHeart(ChangeHeartArgs) {
    RefreshUI();
}

void MoreHeartPopup::OnChangeInfiHeart(ChangeInfiHeartArgs) {
    GameData* data = GameData::Instance();
    if (data && data->IsInfiHeart() && gameObject().activeSelf()) Hide();
}

std::string MoreHeartPopup::PassExpiredHeartCapText(int32_t cap) {
    static constexpr const char* names[] = {"Ruvi Pass", "Festive Pass", "Summer Pass", "Halloween Pass"};
    const MasterPassPayload* payload = MasterPassService::FindPayload();
    const int32_t id = payload ? payload->eventId : 0;
    const char* name = id >= 1 && id <= 3 ? names[id] : names[0];
    return std::string(name) + " is over. Max Lives reset to " + std::to_string(cap) + ".";
}

void MoreHeartPopup::ShowPassExpiredHeartCapTooltip() {
    KitTooltipManager::Show(PassExpiredHeartCapText(Configs::GetMaxHeart()), 3.f);
}

namespace {

using platform::GameObject;
using Ui = UiTemplate;

void BuildMoreHeartPopup(GameObject& root) {
    auto* popup = root.AddComponent<MoreHeartPopup>();
    popup->txtHeart = Ui::TextChild(root, "TxtHeart");
    popup->txtHeartQuantity = Ui::TextChild(root, "TxtHeartQuantity");
    popup->btnBuyCoin = Ui::ButtonChild(root, "BtnBuyCoin");
    popup->txtRefillCost = Ui::TextChild(popup->btnBuyCoin->gameObject(), "TxtRefillCost");
    popup->btnClose = Ui::ButtonChild(root, "BtnClose");
    // Pushed popups start hidden; the framework shows them.
    root.SetActive(false);
}

}  // namespace

void MoreHeartPopup::RegisterTemplates() {
    if (!platform::Templates::Has(TemplateName))
        platform::Templates::Register(TemplateName, BuildMoreHeartPopup,
                                      platform::Templates::TransformOf<platform::RectTransform>());
}
