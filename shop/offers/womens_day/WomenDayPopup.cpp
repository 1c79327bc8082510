#include "shop/offers/womens_day/WomenDayPopup.h"

#include <optional>
#include <string>
#include <utility>

#include "analytics/Metricove.h"
#include "framework/events/GameConst.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "home/flow/HomeFlowManager.h"
#include "home/frames/FrameManager.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/services/store/ProductButton.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "shop/ButtonIAPSupport.h"
#include "shop/IAPRewardCatalogService.h"
#include "shop/IapLogicId.h"
#include "shop/offers/womens_day/WomenDayConfig.h"
#include "shop/offers/womens_day/WomenDayService.h"
#include "shop/offers/womens_day/WomenDayStepSO.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using platform::GameObject;
using Ui = UiTemplate;

constexpr int32_t kProducts = 5;

// "900 Coins · 30 ..." as the amounts of the pack's non-zero kinds.
std::string Describe(const std::optional<std::vector<Reward>>& rewards) {
    std::string text;
    if (!rewards) return text;
    for (const Reward& reward : *rewards) {
        if (reward.amount <= 0) continue;
        if (!text.empty()) text += "  ";
        text += RewardUtils::FormatAmount(reward.type, reward.amount);
    }
    return text;
}

std::string ProductIdOf(int32_t level) {
    IAPRewardCatalogService* catalog = IAPRewardCatalogService::Instance();
    IAPRewardCatalogService::Entry entry;
    const auto logic = static_cast<IapLogicId>(static_cast<int32_t>(IapLogicId::BloomingGiftNonPayers) + level);
    return catalog && catalog->TryGetByLogicId(logic, entry) ? entry.productId : std::string();
}

bool LevelDone(const WomenDayPayload& p) {
    return p.buyPackNum >= WomenDayService::PacksPerLevel && p.freePackNum >= WomenDayService::PacksPerLevel;
}

}  // namespace

void WomenDayPopup::RegisterTemplate() {
    UiTemplate::RegisterOnce(TemplateName, [](GameObject& root) {
        auto* popup = root.AddComponent<WomenDayPopup>();
        GameObject* panel = Ui::Child(root, "Panel", {0, 0}, {960, 1400});
        Ui::TextChild(*panel, "TxtTitle", {0, 600}, {700, 100}, "Blooming Gift");
        popup->btnClose = Ui::KitButtonChild(*panel, "BtnClose", {420, 620}, {90, 90}, "X");
        popup->txtPaidPack = Ui::TextChild(*panel, "TxtPaidPack", {0, 300}, {860, 200}, "");
        popup->txtBuyLeft = Ui::TextChild(*panel, "TxtBuyLeft", {0, 160}, {300, 60}, "");
        for (int32_t i = 0; i < kProducts; ++i) {
            platform::Button* button = Ui::ButtonChild(*panel, "BtnIap" + std::to_string(i + 1), {0, 40}, {420, 140});
            platform::Text* price = Ui::TextChild(button->gameObject(), "TxtPrice", {0, 0}, {420, 140}, "");
            auto* product = button->gameObject().AddComponent<platform::ProductButton>();
            button->gameObject().AddComponent<ButtonIAPSupport>()->_txtPrice = price;
            product->onPurchaseComplete.Add(
                platform::Delegate<const platform::StoreProduct&>(popup, &WomenDayPopup::OnPurchaseComplete));
            button->gameObject().SetActive(false);
            popup->btnIap.emplace_back(product);
        }
        popup->txtFreePack = Ui::TextChild(*panel, "TxtFreePack", {0, -200}, {860, 200}, "");
        popup->btnFree = Ui::KitButtonChild(*panel, "BtnFree", {0, -380}, {360, 120}, "Claim");
        popup->lockedFree = Ui::Child(*panel, "LockedFree", {0, -200}, {860, 200});
    });
}

void WomenDayPopup::Awake() {
    hookClose_.Bind(btnClose.Get(), this, &WomenDayPopup::OnClose);
    hookFree_.Bind(btnFree.Get(), this, &WomenDayPopup::OnClaimFree);
}

void WomenDayPopup::OnDestroy() {
    hookClose_.Unbind();
    hookFree_.Unbind();
}

void WomenDayPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    _isClicked = false;
    WomenDayService::UpdateFreePack();
    if (const auto payload = WomenDayService::FindPayload(); payload && payload->packageId >= 0)
        Metricove::PushEventIAPShow(IAPShowType::pack, WomenDayConfig::GetPackName(payload->packageId));
    RefreshUI();
}

void WomenDayPopup::RefreshUI() {
    const auto payload = WomenDayService::FindPayload();
    if (!payload) return;
    for (int32_t i = 0; i < static_cast<int32_t>(btnIap.size()); ++i) {
        platform::ProductButton* button = btnIap[i].Get();
        if (!button) continue;
        if (button->productId.empty()) button->productId = ProductIdOf(i);
        const bool buyable = i == payload->packageId && payload->buyPackNum < WomenDayService::PacksPerLevel;
        button->gameObject().SetActive(buyable);
    }
    if (platform::Text* t = txtBuyLeft.Get())
        t->SetText(std::to_string(WomenDayService::PacksPerLevel - payload->buyPackNum) + "/" +
                   std::to_string(WomenDayService::PacksPerLevel));
    if (platform::Text* t = txtPaidPack.Get()) t->SetText(Describe(WomenDayConfig::GetPackReward(payload->packageId, false)));
    if (platform::Text* t = txtFreePack.Get()) t->SetText(Describe(WomenDayConfig::GetPackReward(payload->freeId, true)));
    const bool pending = payload->freePackAvailable > 0;
    if (GameObject* locked = lockedFree.Get()) locked->SetActive(!pending);
}

void WomenDayPopup::OnClaimFree() {
    if (_isClicked) return;
    const auto payload = WomenDayService::FindPayload();
    if (!payload) return;
    if (payload->freePackAvailable < 1 || payload->freeId < 0) {
        KitTooltipManager::Show(TMPLocalizeUtils::GetLocalizedString(LockedTooltipTerm), 3.f);
        return;
    }
    const std::optional<std::vector<Reward>> rewards = WomenDayConfig::GetPackReward(payload->freeId, true);
    if (!rewards) {
        platform::Debug::LogError("[WomenDayPopup] free level " + std::to_string(payload->freeId) +
                                  " is not in the ladder: nothing to claim");
        return;
    }
    _isClicked = true;
    const int32_t level = payload->freeId;
    // Granted and counted before the presentation, so a closed app cannot claim it twice.
    RewardUtils::GrantRewards(*rewards, "reward", WomenDayConfig::GetPackName(level), true, false, true);
    WomenDayService::RewardFree();
    Hide();
    WomenDayConfig::ShowPurchaseSuccess(level, true, [level] {
        const auto now = WomenDayService::FindPayload();
        if (now && LevelDone(*now)) {
            if (HomeFlowManager::HasInstance())
                if (HomeFlowManager* flow = HomeFlowManager::Instance(); flow && flow->IsRunningFlow())
                    flow->ResumeFlow<WomenDayStepSO>("women_day_level_done");
            if (level == WomenDayConfig::GetMaxPackage() - 1) {
                now->freeId = -1;
                WomenDayService::SavePayload(now);
                WomenDayService::UpdatePackId();
            }
            GameConst::InvokeChangeWomenDay({});
            return;
        }
        Metricove::Data().IAPPlacement = IAPPlacement::home_popup;
        if (FrameManager* frames = FrameManager::Instance()) frames->Push<WomenDayPopup>();
    });
}

void WomenDayPopup::OnPurchaseComplete(const platform::StoreProduct&) {
    // Only while shown: a cached, hidden popup's buttons do not take other screens' purchases.
    if (!gameObject().activeSelf()) return;
    Hide();
}

void WomenDayPopup::OnClose() {
    if (_isClicked) return;
    _isClicked = true;
    Hide([] { GameConst::InvokeChangeWomenDay({}); });
}
