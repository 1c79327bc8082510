/*
 * Builds the offer's popup template and runs its cached instance, which shows the saved ladder
 * state and lets the player claim free packs. Each show goes through Init, which moves the ladder
 * on, raises the input mask and redraws from the payload. A free claim is saved through
 * WomenDayService, then granted and presented by WomenDayConfig, whose completion either leaves
 * the popup closed or pushes it again. A purchase pauses a running home flow and hides the popup;
 * the close button hides it and lets the flow go on.
 */
#include "shop/offers/womens_day/WomenDayPopup.h"

#include <string>
#include <utility>

#include "analytics/Metricove.h"
#include "framework/events/GameConst.h"
#include "framework/events/IapLogicId.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "home/flow/HomeFlowManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/localization/LocalizedText.h"
#include "platform/services/store/ProductButton.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "shop/ButtonIAPSupport.h"
#include "shop/IAPRewardCatalogService.h"
#include "shop/offers/womens_day/WomenDayConfig.h"
#include "shop/offers/womens_day/WomenDayService.h"
#include "shop/offers/womens_day/WomenDayStepSO.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/ResourcesItem.h"

namespace {

using platform::GameObject;
using Ui = UiTemplate;
using Cells = std::vector<platform::Ref<ResourcesItem>>;

// One store button is built per ladder level. RefreshUI checks the level against the number of
// buttons, so a ladder longer than this would show its extra levels without a store button.
constexpr int32_t kProducts = 5;
const std::vector<std::string> kChestSprites = {"women_day_chest_1", "women_day_chest_2", "women_day_chest_3"};

ResourcesItem* MakeCell(GameObject& parent, const std::string& name, platform::Vector2 at) {
    GameObject* root = Ui::Child(parent, name, at, {150, 180});
    auto* cell = root->AddComponent<ResourcesItem>();
    GameObject* icon = Ui::Child(*root, "Icon", {0, 20}, {110, 110});
    cell->iconRectTransform = Ui::RectOf(*icon);
    platform::Text* amount = Ui::TextChild(*root, "TxtAmount", {0, -60}, {150, 50}, "");
    cell->amountText = amount;
    cell->amountTextRectTransform = Ui::RectOf(amount->gameObject());
    cell->button = Ui::ButtonChild(*root, "BtnInfo", {0, 0}, {150, 180});
    // A chest cell shows the same art as the chest animation.
    cell->chestSprites = kChestSprites;
    return cell;
}

// Centres the row on x = 0 with 170 between cells: four cells stand at -255, -85, 85 and 255,
// three at -170, 0 and 170. The names count from 1, the returned cells from 0.
Cells MakeRow(GameObject& parent, const std::string& name, float y, int32_t count) {
    Cells cells;
    for (int32_t i = 0; i < count; ++i)
        cells.emplace_back(MakeCell(parent, name + std::to_string(i + 1), {-85.f * (count - 1) + 170.f * i, y}));
    return cells;
}

// Preview i in cell i, as many as there are cells; a cell past the side's previews is hidden, so
// a level with fewer previews never shows the rewards of the level before it.
void Fill(const Cells& cells, const std::vector<RewardPreview>* previews) {
    // A null side, as the config answers for a level outside the ladder, counts as zero previews
    // and hides the whole row.
    const size_t shown = previews ? previews->size() : 0;
    if (shown > cells.size())
        platform::Debug::LogWarning("[WomenDayPopup] " + std::to_string(shown) + " previews for " +
                                    std::to_string(cells.size()) + " cells: the rest are not shown");
    for (size_t i = 0; i < cells.size(); ++i) {
        ResourcesItem* cell = cells[i].Get();
        if (!cell) continue;
        const bool used = i < shown;
        cell->gameObject().SetActive(used);
        if (used) cell->Set((*previews)[i], WomenDayPopup::CellId, false, false, 1.f);
    }
}

// The products' logic ids follow one another in ladder order, so level 2 is the first product's id
// plus 2. The answer is empty without the catalogue or without an entry for that id.
std::string ProductIdOf(int32_t level) {
    IAPRewardCatalogService* catalog = IAPRewardCatalogService::Instance();
    IAPRewardCatalogService::Entry entry;
    const auto logic = static_cast<IapLogicId>(static_cast<int32_t>(IapLogicId::BloomingGiftNonPayers) + level);
    return catalog && catalog->TryGetByLogicId(logic, entry) ? entry.productId : std::string();
}

// Without clip information the chest animation is given this long.
constexpr float kChestFallbackSeconds = 1.f;

// The chest's animator is described in code. PlayChestAnim plays "Get_Chest" by name, so the two
// strings must stay equal, and its 1.5 seconds are the wait when that clip is reported as playing.
std::shared_ptr<const platform::RuntimeAnimatorController> ChestController() {
    using D = platform::AnimatorControllerDescription;
    D description;
    description.name = "WomenDayChest";
    description.layers = {D::Layer({D::State::WithLength("Idle", 1.f, true), D::State::WithLength("Get_Chest", 1.5f)}, {})};
    return platform::RuntimeAnimatorController::Create(description);
}

// Does nothing when no flow is running, so the popup can also be closed or finished outside the
// home flow.
void ResumeFlowIfRunning() {
    if (!HomeFlowManager::HasInstance()) return;
    if (HomeFlowManager* flow = HomeFlowManager::Instance(); flow && flow->IsRunningFlow())
        flow->ResumeFlow<WomenDayStepSO>("");
}

// True once the level is both bought out and fully claimed: two purchases with one claim are not
// enough, and the popup then opens again for the second claim.
bool LevelDone(const WomenDayPayload& p) {
    return p.buyPackNum >= WomenDayService::PacksPerLevel && p.freePackNum >= WomenDayService::PacksPerLevel;
}

}  // namespace

void WomenDayPopup::RegisterTemplate() {
    UiTemplate::RegisterOnce(TemplateName, [](GameObject& root) {
        auto* popup = root.AddComponent<WomenDayPopup>();
        popup->bgImage = Ui::Child(root, "BgImage", {0, 0}, {1080, 1920});
        GameObject* panel = Ui::Child(root, "Panel", {0, 0}, {960, 1400});
        popup->content = panel;
        Ui::TextChild(*panel, "TxtTitle", {0, 600}, {700, 100}, "Blooming Gift");
        popup->btnClose = Ui::KitButtonChild(*panel, "BtnClose", {420, 620}, {90, 90}, "X");
        GameObject* paid = Ui::Child(*panel, "DisplayPack", {0, 200}, {900, 500});
        popup->displayPackGroup = paid->AddComponent<platform::CanvasGroup>();
        popup->objTick = Ui::Child(*paid, "ObjTick", {380, 200}, {80, 80});
        popup->itemPack = MakeRow(*paid, "ItemPack", 60, WomenDayPopup::PackCells);
        popup->txtAvailable = Ui::TextChild(*panel, "TxtBuyLeft", {0, 160}, {300, 60}, "");
        // The store buttons lie on the same spot and start hidden; RefreshUI shows at most one,
        // the button of the current paid level.
        for (int32_t i = 0; i < kProducts; ++i) {
            platform::Button* button = Ui::ButtonChild(*panel, "BtnIap" + std::to_string(i + 1), {0, 40}, {420, 140});
            platform::Text* price = Ui::TextChild(button->gameObject(), "TxtPrice", {0, 0}, {420, 140}, "");
            auto* product = button->gameObject().AddComponent<platform::ProductButton>();
            button->gameObject().AddComponent<ButtonIAPSupport>()->_txtPrice = price;
            // The buttons share one handler, which need not know the product because the purchase
            // route works out the level.
            product->onPurchaseComplete.Add(
                platform::Delegate<const platform::StoreProduct&>(popup, &WomenDayPopup::OnPurchaseComplete));
            button->gameObject().SetActive(false);
            popup->btnIap.emplace_back(product);
        }
        GameObject* free = Ui::Child(*panel, "DisplayFree", {0, -300}, {900, 400});
        popup->displayFreeGroup = free->AddComponent<platform::CanvasGroup>();
        popup->itemFree = MakeRow(*free, "ItemFree", 60, WomenDayPopup::FreeCells);
        popup->btnFree = Ui::KitButtonChild(*panel, "BtnFree", {0, -380}, {360, 120}, "Claim");
        popup->lockedFree = Ui::Child(*panel, "LockedFree", {0, -200}, {860, 200});
        GameObject* chest = Ui::Child(root, "GetChestAnim", {0, 0}, {600, 600});
        popup->getChestAnim = chest->AddComponent<platform::Animator>();
        popup->getChestAnim->SetRuntimeAnimatorController(ChestController());
        popup->chestImg = chest->AddComponent<platform::Image>();
        // Stays hidden until PlayChestAnim needs it.
        chest->SetActive(false);
        popup->chestSprite = kChestSprites;
        popup->maskBlock = Ui::Child(root, "MaskBlock", {0, 0}, {1080, 1920});
        popup->maskBlock->SetActive(false);
    });
}

WomenDayPopup::WomenDayPopup() = default;
WomenDayPopup::~WomenDayPopup() = default;

// Binds the two click handlers that OnDestroy releases, and the text term through which RefreshUI
// writes the purchases left.
void WomenDayPopup::Awake() {
    hookClose_.Bind(btnClose.Get(), this, &WomenDayPopup::OnClose);
    hookFree_.Bind(btnFree.Get(), this, &WomenDayPopup::FreeReward);
    availableLocalized_ = TMPLocalizeUtils::BindParamTerm(txtAvailable.Get(), AvailableTerm);
}

void WomenDayPopup::OnDisable() {
    currentPackId = -1;
}

void WomenDayPopup::OnDestroy() {
    hookClose_.Unbind();
    hookFree_.Unbind();
}

void WomenDayPopup::OnShow(std::function<void()>, bool instant) {
    // The mask set by Init stays until the show animation is over; the caller's completion is
    // not used. Init runs first: a show without animation completes at once, and a mask raised
    // after that would never come down.
    Init();
    FrameBase::OnShow([this] { ReleaseBlockInput(); }, instant);
}

// Brings the cached instance back to its opening state. FreeReward may have left the body hidden
// and PlayChestAnim the chest visible, so both are put right on each show.
void WomenDayPopup::Init() {
    ShowBg(true);
    if (GameObject* body = content.Get()) body->SetActive(true);
    if (platform::Animator* anim = getChestAnim.Get()) anim->gameObject().SetActive(false);
    // Has to come before RefreshUI, or the popup would draw the finished level once more.
    WomenDayService::UpdateFreePack();
    BlockInput();
    RefreshUI();
    // OnClose sets this flag and nothing else clears it, so without this line the close button
    // would work for the first opening only.
    _isClicked = false;
}

void WomenDayPopup::ShowBg(bool show) {
    if (GameObject* bg = bgImage.Get()) bg->SetActive(show);
}

void WomenDayPopup::BlockInput() {
    if (GameObject* mask = maskBlock.Get()) mask->SetActive(true);
}

void WomenDayPopup::ReleaseBlockInput() {
    if (GameObject* mask = maskBlock.Get()) mask->SetActive(false);
}

void WomenDayPopup::RefreshUI() {
    // All store buttons go off before the payload is looked at, so neither the previous level's
    // button nor one without a session stays on sale.
    for (auto& ref : btnIap)
        if (platform::ProductButton* button = ref.Get()) button->gameObject().SetActive(false);
    const auto payload = WomenDayService::FindPayload();
    if (!payload) return;
    constexpr int32_t kPer = WomenDayService::PacksPerLevel;
    if (KitButton* free = btnFree.Get())
        if (auto* button = free->gameObject().GetComponent<platform::Button>())
            button->SetInteractable(payload->freePackAvailable > 0);
    // Locked means that the next free pack waits for a purchase: after one purchase and one claim
    // nothing is pending and the count is 1, so the lock shows. Once both are claimed it stays
    // off.
    if (GameObject* locked = lockedFree.Get())
        locked->SetActive(payload->freePackAvailable < 1 && payload->freePackNum != kPer);

    const int32_t last = WomenDayConfig::GetMaxPackage() - 1;
    // The payload's -1 is turned into the last level for display only; the payload itself is not
    // changed.
    packageId = payload->packageId < 0 ? last : payload->packageId;
    freeId = payload->freeId < 0 ? last : payload->freeId;
    currentPackId = packageId;
    Fill(itemPack, WomenDayConfig::GetIapPackById(packageId));
    Fill(itemFree, WomenDayConfig::GetFreePackById(freeId));

    // A bought-out paid side is faded and takes no input, but its rewards stay visible while free
    // packs are still to be claimed.
    const bool boughtOut = payload->buyPackNum >= kPer;
    if (platform::CanvasGroup* group = displayPackGroup.Get()) {
        group->SetAlpha(boughtOut ? 0.8f : 1.f);
        group->SetInteractable(!boughtOut);
        group->SetBlocksRaycasts(!boughtOut);
    }
    if (GameObject* tick = objTick.Get()) tick->SetActive(boughtOut);
    // A finished paid side is -1 and must not reach the analytics name or the button index. The
    // show event is sent on each refresh that has something to buy.
    if (!boughtOut && payload->packageId >= 0) {
        Metricove::PushEventIAPShow(IAPShowType::pack, WomenDayConfig::GetPackName(payload->packageId));
        if (payload->packageId < static_cast<int32_t>(btnIap.size()))
            if (platform::ProductButton* button = btnIap[payload->packageId].Get()) {
                // The product id is looked up when the button is first needed and then kept; if
                // the catalogue gave nothing, the next refresh asks again.
                if (button->productId.empty()) button->productId = ProductIdOf(payload->packageId);
                button->gameObject().SetActive(true);
            }
    }
    if (platform::CanvasGroup* group = displayFreeGroup.Get()) group->SetAlpha(payload->freePackNum == kPer ? 0.8f : 1.f);
    // With one purchase made the text reads 1/2; a finished paid side reads 0/2.
    const int32_t left = payload->packageId < 0 ? 0 : kPer - payload->buyPackNum;
    // A table without the term leaves the text empty: the count still shows.
    TMPLocalizeUtils::SetParamOrValue(availableLocalized_.get(), txtAvailable.Get(),
                                      std::to_string(left) + "/" + std::to_string(kPer));
}

// Claims one free pack. The level is taken before the claim is counted, and the same level is then
// granted, presented and judged in the completion.
void WomenDayPopup::FreeReward() {
    if (GameObject* locked = lockedFree.Get(); locked && locked->activeSelf()) return;
    const auto payload = WomenDayService::FindPayload();
    if (!payload) return;
    const int32_t level = payload->freeId;
    // The claim is used only when there is a free side to grant: a level outside the ladder would
    // spend it on nothing.
    if (payload->freePackAvailable < 1 || !WomenDayConfig::GetFreePackById(level)) {
        platform::Debug::LogError("[WomenDayPopup] no free pack to claim on level " + std::to_string(level));
        return;
    }
    // The body makes room for the presentation; Init shows it again when the popup is pushed.
    if (GameObject* body = content.Get()) body->SetActive(false);
    WomenDayService::RewardFree();
    // The completion runs after the presentation, when the popup may be gone, so it is held by Ref
    // and checked before use.
    platform::Ref<WomenDayPopup> self(this);
    WomenDayConfig::ShowPurchaseSuccess(level, true, [self, level] {
        // The payload is fetched anew because the session may have changed or ended while the
        // rewards were presented.
        const auto now = WomenDayService::FindPayload();
        if (now && LevelDone(*now)) {
            ResumeFlowIfRunning();
            if (WomenDayPopup* popup = self.Get()) popup->Hide(nullptr, true);
            // Below the last level nothing is moved here: the next opening does it in
            // UpdateFreePack. On the last level no opening need follow, so the ladder is closed at
            // once.
            if (level == WomenDayConfig::GetMaxPackage() - 1) {
                now->freeId = -1;
                // Saved before UpdatePackId, which finds and saves the payload on its own and sets
                // the paid side to -1 when both its packs are bought.
                WomenDayService::SavePayload(now);
                WomenDayService::UpdatePackId();
            }
            // Sent after the ladder fields are final, so that the home button is judged by the new
            // state.
            GameConst::InvokeChangeWomenDay({});
            return;
        }
        Metricove::Data().IAPPlacement = IAPPlacement::home_popup;
        // The push leads through OnShow and Init again, which brings back the body and redraws the
        // counts.
        if (FrameManager* frames = FrameManager::Instance()) frames->Push<WomenDayPopup>();
    });
}

void WomenDayPopup::OnPurchaseComplete(const platform::StoreProduct&) {
    // Only while shown: a cached, hidden popup's buttons do not take other screens' purchases.
    if (!gameObject().activeSelf()) return;
    // The flow is paused before the popup hides, so that it does not go on while the purchase is
    // being granted and presented.
    if (HomeFlowManager::HasInstance())
        if (HomeFlowManager* flow = HomeFlowManager::Instance(); flow && flow->IsRunningFlow())
            flow->PauseFlow<WomenDayStepSO>("");
    Hide();
}

void WomenDayPopup::OnClose() {
    // A second tap during the hide animation is dropped, so the change event and the flow's resume
    // happen once per opening.
    if (_isClicked) return;
    _isClicked = true;
    Hide([] {
        GameConst::InvokeChangeWomenDay({});
        ResumeFlowIfRunning();
    });
}

void WomenDayPopup::PlayChestAnim(const std::string& sprite, std::function<void()> finishAction) {
    ShowBg(true);
    if (platform::Image* image = chestImg.Get()) image->SetSprite(sprite);
    // This value stands when there is no animator or no playing clip, so finishAction still gets
    // its turn and the presentation cannot hang.
    float seconds = kChestFallbackSeconds;
    if (platform::Animator* anim = getChestAnim.Get()) {
        // Init leaves the chest inactive, so it is switched on before the state is played; playing
        // from time 0 lets several chests in a row each start from the beginning.
        anim->gameObject().SetActive(true);
        anim->Play("Get_Chest", 0, 0.f);
        // The wait is the playing clip's length: the number of clips reported would cut a long
        // chest animation short (one clip read as one second).
        const std::vector<platform::AnimatorClipInfo> clips = anim->GetCurrentAnimatorClipInfo(0);
        if (!clips.empty() && clips.front().clip)
            seconds = clips.front().clip->length();
        else
            platform::Debug::LogWarning("[WomenDayPopup] no clip playing for Get_Chest: waiting the default time");
    }
    platform::Tweens::DelayedCall(seconds, [finishAction = std::move(finishAction)] {
        if (finishAction) finishAction();
    }, true);
}
