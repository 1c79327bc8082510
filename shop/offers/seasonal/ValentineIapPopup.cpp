/*
 * Builds the popup's widgets from code and drives them from the saved Valentine record. BuildPopup
 * creates the object tree and fills the public refs, which Awake then ties to the click handlers.
 * A show reads the current package id from the payload and hands it to the amount texts, bonus
 * cells and store buttons. OnClose may first change that id through ValentineIapService, then
 * hides the popup and pushes it again. After a purchase the popup just hides, and the service
 * carries on.
 */
#include "shop/offers/seasonal/ValentineIapPopup.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "analytics/Metricove.h"
#include "framework/events/IapLogicId.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "home/flow/HomeFlowManager.h"
#include "home/screen/HomeFrame.h"
#include "shop/offers/seasonal/SeasonalOfferHomeEntries.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/engine/GameObject.h"
#include "platform/services/store/ProductButton.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "shop/ButtonIAPSupport.h"
#include "shop/IAPRewardCatalogService.h"
#include "shop/offers/seasonal/ValentineIapConfig.h"
#include "shop/offers/seasonal/ValentineIapService.h"
#include "shop/offers/seasonal/ValentineIapStepSO.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/ResourcesItem.h"

namespace {

using platform::GameObject;
using Ui = UiTemplate;
using Cells = std::vector<platform::Ref<ResourcesItem>>;

// Package ids start at 0, so the highest id, 3, gives four store buttons.
constexpr int32_t kPackages = ValentineIapService::MAX_PACKAGE_ID + 1;
constexpr int32_t kAmountTexts = 5;
constexpr int32_t kBonusAnchors = 3;

HomeFrame* FindHome() { return platform::FindObjectOfType<HomeFrame>(); }

// Idle loops and Shake runs for 0.4 seconds. The trigger starts Shake from any state, and at its
// end the animator returns to Idle without another call. The parameter name must match the string
// Shake() passes to SetTrigger.
std::shared_ptr<const platform::RuntimeAnimatorController> ShakeController() {
    using D = platform::AnimatorControllerDescription;
    D description;
    description.name = "ValentineLockedFrame";
    description.parameters = {{"shake"}};
    description.layers = {D::Layer({D::State::WithLength("Idle", 1.f, true), D::State::WithLength("Shake", 0.4f)},
                                   {D::Transition("Any", "Shake", {{"shake"}}), D::Transition::AtExit("Shake", "Idle")})};
    return platform::RuntimeAnimatorController::Create(description);
}

// A reward cell under an anchor: icon, amount text and an info button.
ResourcesItem* MakeCell(GameObject& anchor) {
    GameObject* root = Ui::Child(anchor, "RewardItem", {0, 0}, {170, 200});
    auto* cell = root->AddComponent<ResourcesItem>();
    GameObject* icon = Ui::Child(*root, "Icon", {0, 20}, {120, 120});
    cell->iconRectTransform = Ui::RectOf(*icon);
    platform::Text* amount = Ui::TextChild(*root, "TxtAmount", {0, -70}, {160, 50}, "");
    cell->amountText = amount;
    cell->amountTextRectTransform = Ui::RectOf(amount->gameObject());
    cell->button = Ui::ButtonChild(*root, "BtnInfo", {0, 0}, {170, 200});
    return cell;
}

// Adds the package id to the small package's logic id, so the Valentine entries of IapLogicId must
// stay consecutive and in ladder order: package 2 looks up the value two above ValentineIapSmall.
// Without a catalog or a matching entry the result is empty.
std::string ProductIdOf(int32_t packageId) {
    IAPRewardCatalogService* catalog = IAPRewardCatalogService::Instance();
    IAPRewardCatalogService::Entry entry;
    const auto logic = static_cast<IapLogicId>(static_cast<int32_t>(IapLogicId::ValentineIapSmall) + packageId);
    return catalog && catalog->TryGetByLogicId(logic, entry) ? entry.productId : std::string();
}

void BuildPopup(GameObject& root) {
    auto* popup = root.AddComponent<ValentineIapPopup>();
    GameObject* panel = Ui::Child(root, "Panel", {0, 0}, {960, 1500});
    Ui::TextChild(*panel, "TxtTitle", {0, 640}, {700, 100}, "Valentine Deal");
    popup->btnClose = Ui::KitButtonChild(*panel, "BtnClose", {420, 660}, {90, 90}, "X");
    for (int32_t i = 0; i < kAmountTexts; ++i)
        popup->iapPackRewardTMP.emplace_back(
            Ui::TextChild(*panel, "TxtIapReward" + std::to_string(i + 1), {-360.f + 180.f * i, 380}, {170, 60}, ""));
    GameObject* first = Ui::Child(*panel, "FirstBonusPack", {0, 120}, {900, 240});
    GameObject* second = Ui::Child(*panel, "SecondBonusPack", {0, -140}, {900, 240});
    // The anchors stand at x -200, 0 and 200 and start out empty; InitBonusPackRewards puts the
    // cells under them at the first show.
    for (int32_t i = 0; i < kBonusAnchors; ++i) {
        const std::string n = std::to_string(i + 1);
        popup->firstBonusPackRewardPosition.emplace_back(Ui::Child(*first, "Anchor" + n, {-200.f + 200.f * i, 0}, {170, 200}));
        popup->secondBonusPackRewardPosition.emplace_back(Ui::Child(*second, "Anchor" + n, {-200.f + 200.f * i, 0}, {170, 200}));
    }
    // The locked frames sit over the bonus packs.
    popup->btnSecondFrame = Ui::KitButtonChild(*first, "BtnSecondFrame", {0, 0}, {900, 240}, "");
    popup->btnThirdFrame = Ui::KitButtonChild(*second, "BtnThirdFrame", {0, 0}, {900, 240}, "");
    popup->btnSecondFrameAnimator = popup->btnSecondFrame->gameObject().AddComponent<platform::Animator>();
    popup->btnThirdFrameAnimator = popup->btnThirdFrame->gameObject().AddComponent<platform::Animator>();
    popup->btnSecondFrameAnimator->SetRuntimeAnimatorController(ShakeController());
    popup->btnThirdFrameAnimator->SetRuntimeAnimatorController(ShakeController());
    // The store buttons lie on the same spot, so at most one may be active. They start inactive,
    // and their position in btnIap is the package id that UpdateIapButton compares.
    for (int32_t i = 0; i < kPackages; ++i) {
        platform::Button* button = Ui::ButtonChild(*panel, "BtnIap" + std::to_string(i + 1), {0, -450}, {420, 140});
        platform::Text* price = Ui::TextChild(button->gameObject(), "TxtPrice", {0, 0}, {420, 140}, "");
        auto* product = button->gameObject().AddComponent<platform::ProductButton>();
        button->gameObject().AddComponent<ButtonIAPSupport>()->_txtPrice = price;
        product->onPurchaseComplete.Add(
            platform::Delegate<const platform::StoreProduct&>(popup, &ValentineIapPopup::OnPurchaseComplete));
        button->gameObject().SetActive(false);
        popup->btnIap.emplace_back(product);
    }
}

}  // namespace

void ValentineIapPopup::RegisterTemplate() { UiTemplate::RegisterOnce(TemplateName, &BuildPopup); }

// The raw button pointers are read here, so BuildPopup's refs must be set before this runs.
// OnDestroy unbinds the same three, since the bindings point at this popup.
void ValentineIapPopup::Awake() {
    hookClose_.Bind(btnClose.Get(), this, &ValentineIapPopup::OnClose);
    hookSecond_.Bind(btnSecondFrame.Get(), this, &ValentineIapPopup::OnClickSecondFrame);
    hookThird_.Bind(btnThirdFrame.Get(), this, &ValentineIapPopup::OnClickThirdFrame);
}

void ValentineIapPopup::OnDestroy() {
    hookClose_.Unbind();
    hookSecond_.Unbind();
    hookThird_.Unbind();
}

// The cached instance keeps _isClicked from its last close; if it were not cleared, the close
// button would do nothing on the next show. Without a payload no show event is sent.
void ValentineIapPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    _isClicked = false;
    if (const auto payload = ValentineIapService::FindPayload())
        Metricove::PushEventIAPShow(IAPShowType::pack,
                                    ValentineIapService::GetPackagePlacement(payload->currentPackId));
    RefreshUI();
}

// OnClose has stored any package change before it calls this, so the home button check runs after
// the new record is in place.
void ValentineIapPopup::Hide(std::function<void()> onCompleted, bool instant, bool holdCallback) {
    if (HomeFrame* home = FindHome()) CheckShowButtonValentineIap(*home);
    FrameBase::Hide(std::move(onCompleted), instant, holdCallback);
}

// A package id outside the config, such as -1, leaves the rewards as they were but turns all store
// buttons off.
void ValentineIapPopup::RefreshUI() {
    const auto payload = ValentineIapService::FindPayload();
    if (!payload) return;
    UpdateRewardDisplay(payload->currentPackId);
    UpdateIapButton(payload->currentPackId);
}

void ValentineIapPopup::UpdateRewardDisplay(int32_t packageId) {
    const ValentineIapConfig* config = ValentineIapConfig::Instance();
    const ValentineIapPackage* package = config ? config->GetPackage(packageId) : nullptr;
    if (!package) return;
    // The shorter list sets the limit: a pack of six entries would fill the five texts and drop
    // the sixth.
    const size_t count = std::min(package->iapPack.size(), iapPackRewardTMP.size());
    for (size_t i = 0; i < count; ++i) {
        const RewardPreview& preview = package->iapPack[i];
        platform::Text* text = iapPackRewardTMP[i].Get();
        if (text && preview.IsSingle())
            text->SetText(RewardUtils::FormatAmount(preview.Primary()->type, preview.Primary()->amount));
    }
    _firstBonusPackRewardItems =
        InitBonusPackRewards(package->firstBonusPack, firstBonusPackRewardPosition, _firstBonusPackRewardItems);
    _secondBonusPackRewardItems =
        InitBonusPackRewards(package->secondBonusPack, secondBonusPackRewardPosition, _secondBonusPackRewardItems);
}

Cells ValentineIapPopup::InitBonusPackRewards(const std::vector<RewardPreview>& rewards,
                                              const std::vector<platform::Ref<GameObject>>& anchors,
                                              const Cells& cache) {
    if (rewards.empty()) return cache;
    // Cells are made once, for the first package shown; a later package never indexes past them.
    Cells cells = cache;
    if (cells.empty()) {
        const size_t count = std::min(rewards.size(), anchors.size());
        for (size_t i = 0; i < count; ++i)
            if (GameObject* anchor = anchors[i].Get()) cells.emplace_back(MakeCell(*anchor));
    }
    // With three cells and two rewards, the first two cells are set and the third is switched off.
    const size_t shown = std::min(rewards.size(), cells.size());
    for (size_t i = 0; i < cells.size(); ++i) {
        ResourcesItem* cell = cells[i].Get();
        if (!cell) continue;
        cell->gameObject().SetActive(i < shown);
        if (i >= shown) continue;
        cell->Set(rewards[i], CellId, false, false, 1.f);
        cell->SetEnableButton(rewards[i].IsChest());
        AdjustRewardTransform(*cell, rewards[i]);
    }
    return cells;
}

// Chests are tested first, so Primary() is read for single, non-chest rewards. Kinds without a
// hand-set layout return before the setters, which keeps the initial scale of 0 from reaching a
// cell.
void ValentineIapPopup::AdjustRewardTransform(ResourcesItem& cell, const RewardPreview& preview) {
    float scale = 0;
    platform::Vector2 position;
    if (preview.IsChest()) {
        scale = 0.95f, position = {0, -20};
    } else if (!preview.IsSingle()) {
        return;
    } else {
        switch (preview.Primary()->type) {
            case Reward::Type::Coins:
                scale = 0.8f, position = {0, 7};
                break;
            case Reward::Type::HeartTime:
                scale = 0.6f, position = {4.6f, -16.2f};
                break;
            case Reward::Type::AddBoxTime:
                scale = 0.6f, position = {0, -8.6f};
                break;
            default:
                return;
        }
    }
    cell.SetIconSize({scale, scale});
    cell.SetIconPos(position);
    cell.SetTextPos({0, -79});
}

void ValentineIapPopup::UpdateIapButton(int32_t packageId) {
    for (int32_t i = 0; i < static_cast<int32_t>(btnIap.size()); ++i) {
        platform::ProductButton* button = btnIap[i].Get();
        if (!button) continue;
        // Kept once found. While the catalog or the entry is missing the id stays empty, and the
        // next refresh looks again.
        if (button->productId.empty()) button->productId = ProductIdOf(i);
        button->gameObject().SetActive(i == packageId);
    }
}

void ValentineIapPopup::OnPurchaseComplete(const platform::StoreProduct&) {
    // Only while shown: a cached, hidden popup's buttons do not take other screens' purchases.
    if (!gameObject().activeSelf()) return;
    // Hides without a callback: resuming the home flow or opening the next package belongs to the
    // presentation that the service starts.
    Hide();
}

void ValentineIapPopup::OnClose() {
    // Stops a second tap during the hide from starting another hide and resuming the home flow
    // too.
    if (_isClicked) return;
    _isClicked = true;
    // CanSwitchPack must come first, because ShowNextPack moves the ladder without asking whether
    // the window is over. Example for a non-whale: package 1 has run out, so package 0 becomes
    // current with a new window and the popup opens again. When package 0 runs out nothing lower
    // is left, the session closes and the code below resumes the home flow.
    if (ValentineIapService::CanSwitchPack(false, true) && ValentineIapService::ShowNextPack(false, true)) {
        if (HomeFrame* home = FindHome()) RefreshValentineTimerEvent(*home);
        // The push waits for the hide to finish, because the same cached instance is shown again.
        // The placement is set before OnShow sends its show event.
        Hide([] {
            Metricove::Data().IAPPlacement = IAPPlacement::home_auto_popup;
            if (FrameManager* frames = FrameManager::Instance()) frames->Push<ValentineIapPopup>();
        });
        return;
    }
    Hide([] {
        if (HomeFlowManager* flow = HomeFlowManager::Instance())
            flow->ResumeFlow<ValentineIapStepSO>("");
    });
}

void ValentineIapPopup::OnClickSecondFrame() { Shake(btnSecondFrameAnimator.Get()); }
void ValentineIapPopup::OnClickThirdFrame() { Shake(btnThirdFrameAnimator.Get()); }

// The tooltip appears even if the frame has no animator.
void ValentineIapPopup::Shake(platform::Animator* animator) {
    if (animator) animator->SetTrigger("shake");
    KitTooltipManager::Show(TMPLocalizeUtils::GetLocalizedString(LockedTooltipTerm), TooltipSeconds);
}
