/*
 * Builds the popup's object tree in code, fills it from the saved session, and runs the purchase
 * and the free claim. BuildPopup makes three skins under one panel, and RefreshUI sets buttons,
 * cells and locks from the payload, the configuration and the visual id. A purchase marks the
 * payload, hides the popup, grants the paid pack and opens the popup again with the free pack
 * unlocked. Claiming or closing ends by resuming the home flow. The _isClicked flag and the input
 * mask keep a second tap from starting another action while one is under way.
 */
#include "shop/offers/recurring/Recurring1Plus1Popup.h"

#include <algorithm>
#include <memory>
#include <set>
#include <utility>

#include "analytics/Metricove.h"
#include "events/cards/CardPackReward.h"
#include "framework/events/GameConst.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "gameplay/TempData.h"
#include "home/flow/HomeFlowManager.h"
#include "ui_kit/frames/FrameManager.h"
#include "home/screen/HomeFrame.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/services/store/ProductButton.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "shop/ButtonIAPSupport.h"
#include "shop/offers/recurring/Recurring1Plus1Config.h"
#include "shop/offers/recurring/Recurring1Plus1Payload.h"
#include "shop/offers/recurring/Recurring1Plus1Service.h"
#include "shop/offers/recurring/Recurring1Plus1StepSO.h"
#include "shop/offers/recurring/Recurring1Plus1Visual.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/AnimatedResourceItem.h"

namespace {

using platform::GameObject;
using Ui = UiTemplate;
using Cells = std::vector<platform::Ref<AnimatedResourceItem>>;

// Cells per row in each skin. FillCells hides the cells a pack does not need; a preview beyond the
// last cell is not drawn, although its rewards are still granted, so a paid pack should hold at
// most four previews and a free pack three.
constexpr int32_t kPaidCells = 4;
constexpr int32_t kFreeCells = 3;
// One Labor Day buy group for each package index from 0 to 5.
constexpr int32_t kLaborDayPackages = 6;

// Names count from 1, so package index 0 gives the prefix followed by 1. The show event and both
// grants use the same name, which lets them be matched with each other.
std::string PackName(int32_t packageIndex) {
    return Recurring1Plus1Popup::PackNamePrefix + std::to_string(packageIndex + 1);
}

HomeFrame* FindHome() {
    return platform::FindObjectOfType<HomeFrame>();
}

// Null unless the flow exists and is running. The popup can also be open outside the flow, and
// then there is nothing to pause or resume.
HomeFlowManager* RunningFlow() {
    if (!HomeFlowManager::HasInstance()) return nullptr;
    HomeFlowManager* flow = HomeFlowManager::Instance();
    return flow && flow->IsRunningFlow() ? flow : nullptr;
}

void SetShown(const platform::Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

// ---- template ----

AnimatedResourceItem* BuildCell(GameObject& parent, const std::string& name, float x) {
    GameObject* root = Ui::Child(parent, name, {x, 0}, {170, 200});
    auto* cell = root->AddComponent<AnimatedResourceItem>();
    GameObject* icon = Ui::Child(*root, "Icon", {0, 20}, {120, 120});
    cell->iconRectTransform = Ui::RectOf(*icon);
    cell->imageResource = Ui::Child(*icon, "Image");
    cell->hammerItem = Ui::Child(*icon, "Hammer");
    cell->scissorsItem = Ui::Child(*icon, "Scissors");
    cell->broomItem = Ui::Child(*icon, "Broom");
    platform::Text* amount = Ui::TextChild(*root, "TxtAmount", {0, -70}, {160, 50}, "");
    cell->amountText = amount;
    cell->amountTextRectTransform = Ui::RectOf(amount->gameObject());
    cell->button = Ui::ButtonChild(*root, "BtnInfo", {0, 0}, {170, 200});
    return cell;
}

Cells BuildCells(GameObject& parent, const std::string& prefix, int32_t count, float y) {
    GameObject* row = Ui::Child(parent, prefix, {0, y}, {760, 220});
    Cells cells;
    // Four cells sit at x -270, -90, 90 and 270; the free row has three and uses the first three
    // places.
    for (int32_t i = 0; i < count; ++i)
        cells.emplace_back(BuildCell(*row, prefix + "_" + std::to_string(i + 1), -270.f + 180.f * i));
    return cells;
}

// The trigger leads from any state into the 0.4 second Shake, which falls back to Idle at its end.
// The parameter name must stay the same as the one ShakeTriggerId hashes.
std::shared_ptr<const platform::RuntimeAnimatorController> FrameController() {
    platform::AnimatorControllerDescription description;
    description.name = "Recurring1Plus1FreeFrame";
    description.parameters = {{"shake"}};
    description.layers = {platform::AnimatorControllerDescription::Layer(
        {platform::AnimatorControllerDescription::State::WithLength("Idle", 1.f, true),
         platform::AnimatorControllerDescription::State::WithLength("Shake", 0.4f)},
        {platform::AnimatorControllerDescription::Transition("Any", "Shake", {{"shake"}}),
         platform::AnimatorControllerDescription::Transition::AtExit("Shake", "Idle")})};
    return platform::RuntimeAnimatorController::Create(description);
}

// Takes the state names from the popup because ReleaseAfterIntro plays states by those same
// fields. A different name must therefore be set before the controller is built.
std::shared_ptr<const platform::RuntimeAnimatorController> PopupController(
    const Recurring1Plus1Popup& popup) {
    platform::AnimatorControllerDescription description;
    description.name = "Recurring1Plus1Popup";
    description.layers = {platform::AnimatorControllerDescription::Layer(
        {platform::AnimatorControllerDescription::State::WithLength(popup.animIdleName, 1.f, true),
         platform::AnimatorControllerDescription::State::WithLength(popup.animPopupName, 0.5f)})};
    return platform::RuntimeAnimatorController::Create(description);
}

// Every product id of the offer's packages, in package order (base list, then card-album list),
// each once: one buy button per product of a design.
std::vector<std::string> ProductIds() {
    std::vector<std::string> ids;
    const Recurring1Plus1Config* config = Recurring1Plus1Config::Instance();
    if (!config) return ids;
    // The insert fails for an id already seen, so a product used in both lists keeps its first
    // place and gets one button.
    std::set<std::string> seen;
    for (const auto* list : {&config->recurring1Plus1Packages, &config->recurring1Plus1CA})
        for (const Recurring1Plus1Package& package : *list)
            if (!package.productId.empty() && seen.insert(package.productId).second)
                ids.push_back(package.productId);
    return ids;
}

// Makes a store button whose completed purchase calls OnPurchaseComplete on the popup. It starts
// hidden: RefreshUI later shows the one whose product matches, while a Labor Day button is
// switched on at once and its group is hidden instead.
platform::ProductButton* BuildBuyButton(GameObject& parent, const std::string& name,
                                        const std::string& productId, Recurring1Plus1Popup& popup) {
    platform::Button* button = Ui::ButtonChild(parent, name, {0, -430}, {420, 140});
    platform::Text* price = Ui::TextChild(button->gameObject(), "TxtPrice", {0, 0}, {420, 140}, "");
    auto* product = button->gameObject().AddComponent<platform::ProductButton>();
    product->productId = productId;
    auto* support = button->gameObject().AddComponent<ButtonIAPSupport>();
    support->_txtPrice = price;
    product->onPurchaseComplete.Add(
        platform::Delegate<const platform::StoreProduct&>(&popup, &Recurring1Plus1Popup::OnPurchaseComplete));
    button->gameObject().SetActive(false);
    return product;
}

platform::Animator* BuildFreeFrame(GameObject& skin, const std::string& suffix) {
    GameObject* frame = Ui::Child(skin, "FreeFrame" + suffix, {0, -120}, {780, 260});
    auto* animator = frame->AddComponent<platform::Animator>();
    animator->SetRuntimeAnimatorController(FrameController());
    return animator;
}

// Carries the parts of a finished skin back to BuildPopup, which copies them into the popup's
// fields. It is used only while the template is being built.
struct Skin {
    GameObject* root;
    Cells paid, free;
    KitButton* claim;
    GameObject* locked;
    GameObject* ticked;
    platform::Animator* frame;
};

// The suffix keeps object names distinct between skins. The discount label goes straight into the
// shared list, so UpdateDiscoutText can write to every skin without knowing which one is showing.
Skin BuildSkin(GameObject& panel, const std::string& suffix,
               std::vector<platform::Ref<platform::Text>>& discounts) {
    Skin skin{};
    skin.root = Ui::Child(panel, "Skin" + suffix, {0, 0}, {960, 1400});
    Ui::TextChild(*skin.root, "TxtTitle" + suffix, {0, 600}, {700, 100}, "1 + 1");
    discounts.emplace_back(Ui::TextChild(*skin.root, "TxtDiscount" + suffix, {-330, 520}, {180, 80}, ""));
    skin.paid = BuildCells(*skin.root, "PackItem" + suffix, kPaidCells, 250);
    skin.frame = BuildFreeFrame(*skin.root, suffix);
    skin.free = BuildCells(skin.frame->gameObject(), "FreeItem" + suffix, kFreeCells, 0);
    skin.claim = Ui::KitButtonChild(*skin.root, "BtnFree" + suffix, {0, -300}, {360, 120}, "Claim");
    // Lock and tick are children of the animated frame, like the free cells, so they move along
    // with it.
    skin.locked = Ui::Child(skin.frame->gameObject(), "Locked" + suffix, {0, 0}, {780, 260});
    skin.ticked = Ui::Child(skin.frame->gameObject(), "Ticked" + suffix, {300, 100}, {90, 90});
    return skin;
}

// The popup component is added first, because the animator controller reads its state names and
// the buy buttons bind to it.
void BuildPopup(GameObject& root) {
    auto* popup = root.AddComponent<Recurring1Plus1Popup>();
    GameObject* panel = Ui::Child(root, "Panel", {0, 0}, {960, 1500});
    popup->anim = panel->AddComponent<platform::Animator>();
    // Unscaled time lets the intro run while game time is stopped, in step with the real-time wait
    // in ReleaseAfterIntro.
    popup->anim->SetUpdateMode(platform::AnimatorUpdateMode::UnscaledTime);
    popup->anim->SetRuntimeAnimatorController(PopupController(*popup));

    // The skins sit under one holder, which the skin visual hides without a payload.
    GameObject* skins = Ui::Child(*panel, "Skins", {0, 0}, {960, 1500});
    auto* visual = skins->AddComponent<Recurring1Plus1Visual>();
    popup->recurring1Plus1Visual = visual;

    Skin mw = BuildSkin(*skins, "MW", popup->discountTexts);
    Skin wc = BuildSkin(*skins, "WC", popup->discountTexts);
    Skin ld = BuildSkin(*skins, "LD", popup->discountTexts);
    visual->visual0Objects = {mw.root};
    visual->visual1Objects = {wc.root};
    visual->laborDayObjects = {ld.root};

    popup->packItemMW = mw.paid;
    popup->freeItemMW = mw.free;
    popup->btnFreeMW = mw.claim;
    popup->lockedMW = mw.locked;
    popup->tickedMW = mw.ticked;
    popup->btnMWFrameAnimator = mw.frame;
    popup->packItemWC = wc.paid;
    popup->freeItemWC = wc.free;
    popup->btnFreeWC = wc.claim;
    popup->lockedWC = wc.locked;
    // The other two skins have no such second lock; RefreshUI switches it together with the
    // ordinary ones.
    popup->lockFakeWC = Ui::Child(wc.frame->gameObject(), "LockFakeWC", {0, 0}, {120, 120});
    popup->tickedWC = wc.ticked;
    popup->btnMCFrameAnimator = wc.frame;
    popup->packItemLD = ld.paid;
    popup->freeItemLD = ld.free;
    popup->btnFreeLD = ld.claim;
    popup->lockedLD = ld.locked;
    popup->tickedLD = ld.ticked;
    popup->btnLDFrameAnimator = ld.frame;

    const std::vector<std::string> ids = ProductIds();
    // Both skins get a button for every product, because the package is known only when the popup
    // is refreshed; RefreshUI then shows the button whose product id matches.
    for (size_t i = 0; i < ids.size(); ++i) {
        popup->btnBuyMW.emplace_back(
            BuildBuyButton(*mw.root, "BtnBuyMW_" + std::to_string(i + 1), ids[i], *popup));
        popup->btnBuyWC.emplace_back(
            BuildBuyButton(*wc.root, "BtnBuyWC_" + std::to_string(i + 1), ids[i], *popup));
    }
    // The Labor Day skin has one buy group per package index; each holds the button of the
    // package's product as the configuration gives it.
    const Recurring1Plus1Config* config = Recurring1Plus1Config::Instance();
    // An index without a package or product still gets its empty group. Skipping it would shift
    // the later groups, and RefreshUI relies on the position in btnBuyLD being the package index.
    for (int32_t i = 0; i < kLaborDayPackages; ++i) {
        GameObject* group = Ui::Child(*ld.root, "BtnBuyLD_" + std::to_string(i + 1), {0, 0}, {420, 140});
        const Recurring1Plus1Package* package =
            config
                ? Recurring1Plus1Config::ResolvePackage(false, &config->recurring1Plus1Packages, nullptr, i)
                : nullptr;
        if (package && !package->productId.empty())
            BuildBuyButton(*group, "BtnBuy", package->productId, *popup)->gameObject().SetActive(true);
        group->SetActive(false);
        popup->btnBuyLD.emplace_back(group);
    }

    popup->btnClose = Ui::KitButtonChild(*panel, "BtnClose", {442, 705}, {90, 90}, "X");
    // Last child of the root and as large as the whole frame. While active, its raycast target
    // takes the touches meant for the buttons beneath.
    GameObject* mask = Ui::Child(root, "MaskInput", {0, 0}, {1080, 1920});
    mask->AddComponent<platform::Image>()->SetRaycastTarget(true);
    mask->SetActive(false);
    popup->maskInput = mask;
}

}  // namespace

// Hashed once, on the first call, and reused for later shakes.
int32_t Recurring1Plus1Popup::ShakeTriggerId() {
    static const int32_t id = platform::Animator::StringToHash("shake");
    return id;
}

void Recurring1Plus1Popup::RegisterTemplate() {
    Ui::RegisterOnce(TemplateName, BuildPopup);
}

// The three claim buttons share one handler, which works out the skin in use from the payload and
// the visual id.
void Recurring1Plus1Popup::Awake() {
    hookClose_.Bind(btnClose.Get(), this, &Recurring1Plus1Popup::OnClose);
    hookFreeMW_.Bind(btnFreeMW.Get(), this, &Recurring1Plus1Popup::OnClickFreePack);
    hookFreeWC_.Bind(btnFreeWC.Get(), this, &Recurring1Plus1Popup::OnClickFreePack);
    hookFreeLD_.Bind(btnFreeLD.Get(), this, &Recurring1Plus1Popup::OnClickFreePack);
}

// Mirrors Awake: a hook added there needs its unbind here.
void Recurring1Plus1Popup::OnDestroy() {
    hookClose_.Unbind();
    hookFreeMW_.Unbind();
    hookFreeWC_.Unbind();
    hookFreeLD_.Unbind();
}

// Masks input before the base class starts showing the frame and lifts the mask from the
// completion callback. With visual id 0 or no animator that happens at once; otherwise the intro
// coroutine does it. The caller's callback does not wait for the intro.
void Recurring1Plus1Popup::OnShow(std::function<void()> onCompleted, bool instant) {
    BlockInput();
    FrameBase::OnShow(
        [this, done = std::move(onCompleted)] {
            if (Recurring1Plus1Service::GetVisualId() == 0 || !anim) {
                ReleaseInput();
            } else {
                StartCoroutine(ReleaseAfterIntro());
            }
            if (done) done();
        },
        instant);
    PushEventShow();
    RefreshUI();
    // A popup shown again still holds the flag from its last close or claim, and without this
    // reset both buttons would ignore the player.
    _isClicked = false;
}

// Plays the intro from its beginning, waits in real time for the length the animator reports, then
// goes to the idle state and lifts the mask.
platform::Routine Recurring1Plus1Popup::ReleaseAfterIntro() {
    platform::Animator* animator = anim.Get();
    animator->Play(animPopupName, 0, 0.f);
    const float length = animator->GetCurrentAnimatorStateInfo(0).length;
    co_await platform::WaitForSecondsRealtime{length};
    // The animator is fetched again because it may have gone during the wait, when the earlier
    // pointer must not be used. Input is released in either case.
    if (platform::Animator* a = anim.Get()) a->Play(animIdleName, 0, 0.f);
    ReleaseInput();
}

void Recurring1Plus1Popup::Hide(std::function<void()> onCompleted, bool instant, bool holdCallback) {
    FrameBase::Hide(std::move(onCompleted), instant, holdCallback);
}

// Repeats the show event, the refresh and the flag reset of OnShow, without the base show or the
// mask.
void Recurring1Plus1Popup::Init() {
    PushEventShow();
    RefreshUI();
    _isClicked = false;
}

void Recurring1Plus1Popup::PushEventShow() {
    const auto payload = Recurring1Plus1Service::FindPayload();
    if (!payload) return;
    Metricove::PushEventIAPShow(IAPShowType::pack, PackName(payload->currentPackId));
}

// Picks a position and size pair by the first match: chest, preview without a reward, card pack,
// then the type of the primary reward. A Level1 chest has the same pair under every visual id,
// while a higher chest changes to the WC pair when the id is not 0. The pointers refer to the
// popup's own fields, so they must not outlive it.
Recurring1Plus1Popup::IconPlacement Recurring1Plus1Popup::Placement(const RewardPreview& preview,
                                                                    int32_t visualId) const {
    if (preview.IsChest()) {
        if (preview.chestType == ChestType::Level1 || visualId == 0)
            return {&Icon_Chest_Pos, &Icon_Chest_Size};
        return {&Icon_ChestWC_Pos, &Icon_Chest2WC_Size};
    }
    const Reward* first = preview.Primary();
    if (!first) return {&Icon_Scissors_Pos, &Icon_Scissors_Size};
    // Card packs are sorted out before the switch; they share the scissors position but have a
    // size of their own.
    if (ToCardPackType(first->type) != CardPackType::None) return {&Icon_Scissors_Pos, &Icon_Card_Size};
    switch (first->type) {
        case Reward::Type::Coins:
            return {&Icon_Coin_Pos, &Icon_Coin_Size};
        case Reward::Type::HeartTime:
            return {&Icon_Heart_Pos, &Icon_Heart_Size};
        case Reward::Type::AddSlot:
            return {&Icon_Hammer_Pos, &Icon_Hammer_Size};
        case Reward::Type::Clean:
            return {&Icon_Broom_Pos, &Icon_Broom_Size};
        case Reward::Type::AddBoxTime:
            return {&Icon_AddBox_Pos, &Icon_AddBox_Size};
        default:
            return {&Icon_Scissors_Pos, &Icon_Scissors_Size};
    }
}

platform::Vector3 Recurring1Plus1Popup::GetPos(const RewardPreview& preview, int32_t visualId) const {
    return *Placement(preview, visualId).pos;
}

platform::Vector3 Recurring1Plus1Popup::GetSize(const RewardPreview& preview, int32_t visualId) const {
    return *Placement(preview, visualId).size;
}

// Sets every cell on each refresh, since a popup used again may have shown another pack. With two
// previews and four cells, the first two are filled and shown, and the last two lose their click
// and are hidden.
void Recurring1Plus1Popup::FillCells(const Cells& cells, const std::vector<RewardPreview>& previews,
                                     int32_t visualId) {
    for (size_t i = 0; i < cells.size(); ++i) {
        AnimatedResourceItem* cell = cells[i].Get();
        if (!cell) continue;
        if (i >= previews.size()) {
            cell->isClickable = false;
            cell->SetEnableButton(false);
            cell->gameObject().SetActive(false);
            continue;
        }
        const RewardPreview& preview = previews[i];
        // Only chests react to a tap; the flag and the button are set from the same test so that
        // they agree.
        cell->isClickable = preview.IsChest();
        cell->SetEnableButton(preview.IsChest());
        cell->Set(preview, CellId, false, false, 1.f);
        const platform::Vector3 pos = GetPos(preview, visualId);
        const platform::Vector3 size = GetSize(preview, visualId);
        cell->SetIconPos({pos.x, pos.y});
        cell->SetIconSize({size.x, size.y});
        cell->SetActiveImageResource(preview);
        cell->gameObject().SetActive(true);
    }
}

// Redraws from the payload, so it can run again after any change of state. Without a payload it
// stops after the skin visual, and buttons, cells and locks stay as they were.
void Recurring1Plus1Popup::RefreshUI() {
    if (Recurring1Plus1Visual* visual = recurring1Plus1Visual.Get()) visual->UpdateVisual();
    const auto payload = Recurring1Plus1Service::FindPayload();
    if (!payload) return;
    const Recurring1Plus1Config* config = Recurring1Plus1Config::Instance();
    const int32_t index = payload->currentPackId;
    const Recurring1Plus1Package* package = config ? config->GetRecurring1Plus1Package(index) : nullptr;
    const bool bought = payload->isPurchasePack;
    // Without a package the id is empty. The package test in the loop below then keeps all these
    // buttons hidden, so an empty id can never count as a match.
    const std::string productId = package ? package->productId : std::string();
    for (const auto* buttons : {&btnBuyMW, &btnBuyWC})
        for (const auto& button : *buttons)
            if (platform::ProductButton* b = button.Get())
                b->gameObject().SetActive(!bought && package && b->productId == productId);
    // Labor Day selects by index and not by product, so two packages that share a product still
    // show a single group.
    for (size_t i = 0; i < btnBuyLD.size(); ++i)
        SetShown(btnBuyLD[i], !bought && static_cast<int32_t>(i) == index);

    const std::vector<RewardPreview> paid =
        config ? config->GetRewardPreviews(index, false) : std::vector<RewardPreview>{};
    const std::vector<RewardPreview> free =
        config ? config->GetRewardPreviews(index, true) : std::vector<RewardPreview>{};
    const int32_t visualId = Recurring1Plus1Service::GetVisualId();
    const bool laborDay = payload->isLaborDay;
    // Labor Day takes precedence over the visual id; otherwise 0 means the MW cells and any other
    // id the WC cells. The cells of the skins not chosen are left untouched.
    const Cells& paidCells = laborDay ? packItemLD : visualId != 0 ? packItemWC : packItemMW;
    const Cells& freeCells = laborDay ? freeItemLD : visualId != 0 ? freeItemWC : freeItemMW;
    FillCells(paidCells, paid, visualId);
    FillCells(freeCells, free, visualId);
    if (visualId == 1)
        if (platform::Animator* animator = anim.Get()) animator->Rebind();

    // Set in all skins at once, so the choice of skin does not matter here. Tick and lock are
    // opposites, both driven by the purchase.
    for (const auto* tick : {&tickedMW, &tickedWC, &tickedLD}) SetShown(*tick, bought);
    for (const auto* lock : {&lockedMW, &lockedWC, &lockedLD, &lockFakeWC}) SetShown(*lock, !bought);
    SetUpCloseBtnPosition(laborDay);
    UpdateDiscoutText();
}

// Uses the same precedence as RefreshUI, so the reward popup matches the skin the player saw.
BigRewardType Recurring1Plus1Popup::GetBigRewardType(bool isLaborDay, int32_t visualId) {
    if (isLaborDay) return BigRewardType::LaborDay;
    return visualId != 0 ? BigRewardType::IAP1Plus1_MC : BigRewardType::IAP1Plus1_MW;
}

void Recurring1Plus1Popup::OnPurchaseComplete(const platform::StoreProduct&) {
    // Only while shown: a cached, hidden popup's buttons take no purchase of another screen.
    if (!gameObject().activeSelf()) return;
    // Marked before the popup hides, because the popup opened after the reward reads this flag to
    // show the free pack unlocked.
    Recurring1Plus1Service::MarkPurchasePack();
    Hide([this] { PurchaseSuccess(); });
}

// Runs when the hide has finished. It grants the paid pack and presents it, with the home screen's
// input blocked until the popup has been opened again.
void Recurring1Plus1Popup::PurchaseSuccess() {
    const auto payload = Recurring1Plus1Service::FindPayload();
    if (!payload) return;
    const Recurring1Plus1Config* config = Recurring1Plus1Config::Instance();
    const int32_t index = payload->currentPackId;
    std::vector<Reward> rewards = config ? config->GetRewards(index, false) : std::vector<Reward>{};
    // Raised before the grant, so the flag is already set when coins are added.
    TempData::IsPauseUpdateCoinBar = true;
    // The grant has to come before the reward popup, which takes the list by move and leaves
    // nothing to grant here.
    RewardUtils::GrantRewards(rewards, "reward", PackName(index), true, true, true);
    HomeFrame* home = FindHome();
    if (home) home->BlockInput();
    // The callback below does not resume the flow. It stays paused across the second opening,
    // until the player closes the popup or claims the free pack.
    if (HomeFlowManager* flow = RunningFlow()) flow->PauseFlow<Recurring1Plus1StepSO>("");
    // Kept as a reference, not a raw pointer, because the home screen may be gone by the time the
    // callback runs.
    platform::Ref<HomeFrame> homeRef(home);
    RewardUtils::ShowRewardSuccessfulPopup(
        std::move(rewards), GetBigRewardType(payload->isLaborDay, Recurring1Plus1Service::GetVisualId()),
        nullptr, true,
        [homeRef] {
            // Opens again, now with the free pack unlocked.
            if (FrameManager* frames = FrameManager::Instance()) frames->Push<Recurring1Plus1Popup>();
            // Unblocked after the push, so no tap reaches the home screen in the gap between the
            // two popups.
            if (HomeFrame* h = homeRef.Get()) h->UnblockInput();
        },
        "");
}

// Before the purchase a press only shakes the frame of the current skin and shows the locked
// tooltip. Afterwards it saves the claim, grants the rewards, hides the popup and then presents
// what was granted.
void Recurring1Plus1Popup::OnClickFreePack() {
    const auto payload = Recurring1Plus1Service::FindPayload();
    if (!payload) return;
    const int32_t visualId = Recurring1Plus1Service::GetVisualId();
    // This branch leaves _isClicked alone, so the locked button answers again on the next press.
    if (!payload->isPurchasePack) {
        const platform::Ref<platform::Animator>& frame = payload->isLaborDay ? btnLDFrameAnimator
                                                         : visualId != 0     ? btnMCFrameAnimator
                                                                             : btnMWFrameAnimator;
        if (platform::Animator* animator = frame.Get()) animator->SetTrigger(ShakeTriggerId());
        KitTooltipManager::Show(TMPLocalizeUtils::GetLocalizedString(LockedTooltipTerm),
                                LockedTooltipSeconds);
        return;
    }
    if (_isClicked) return;
    // Stays set until the next OnShow or Init, so neither a second claim nor a close can start
    // while the popup is hiding.
    _isClicked = true;
    BlockInput();

    const Recurring1Plus1Config* config = Recurring1Plus1Config::Instance();
    const int32_t index = payload->currentPackId;
    std::vector<Reward> rewards = config ? config->GetRewards(index, true) : std::vector<Reward>{};
    // Looked up now, while the list is still whole; it is moved into the hide callback further
    // down.
    const bool hasCoins = std::any_of(rewards.begin(), rewards.end(),
                                      [](const Reward& r) { return r.type == Reward::Type::Coins; });
    // Saved before the grant, so the session is already marked as claimed when the rewards are
    // added.
    payload->isClaimFree = true;
    Recurring1Plus1Service::SavePayload(payload);
    TempData::IsPauseUpdateCoinBar = true;
    RewardUtils::GrantRewards(rewards, "reward", PackName(index), true, false, true);
    if (HomeFlowManager* flow = RunningFlow()) flow->PauseFlow<Recurring1Plus1StepSO>("");
    platform::Ref<HomeFrame> homeRef(FindHome());
    // Fixed before hiding, so the reward popup keeps the style of this claim even if the visual id
    // changes meanwhile.
    const BigRewardType type = GetBigRewardType(payload->isLaborDay, visualId);

    // The lambda is mutable so that it can move its list on into the reward popup. It therefore
    // has the full list for one call only.
    Hide([homeRef, hasCoins, type, rewards = std::move(rewards)]() mutable {
        if (HomeFrame* h = homeRef.Get()) h->BlockInput();
        // Listeners are told here and once more by ResumeHomeFlow when the rewards are done, so a
        // handler must cope with two calls for one claim.
        GameConst::InvokeChangeRecurring1Plus1(ChangeRecurring1Plus1Args{});
        auto closing = [homeRef] {
            ResumeHomeFlow();
            if (HomeFrame* h = homeRef.Get()) h->UnblockInput();
        };
        std::function<void(FrameBase*)> onHide;
        std::function<void()> onSplash;
        // The closing step goes to just one of the two callbacks: onSplash when the pack has
        // coins, onHide when it has none. Setting both would resume the flow and unblock the home
        // screen twice.
        if (hasCoins)
            onSplash = closing;
        else
            onHide = [closing](FrameBase*) { closing(); };
        RewardUtils::ShowRewardSuccessfulPopup(std::move(rewards), type, std::move(onHide), true,
                                               std::move(onSplash), "");
    });
}

// Shares its flag with the claim, so whichever is pressed first wins. The flow resumes only after
// the hide, and the callback captures nothing of the popup.
void Recurring1Plus1Popup::OnClose() {
    if (_isClicked) return;
    _isClicked = true;
    BlockInput();
    Hide([] { ResumeHomeFlow(); });
}

// Only the height differs: 726 for Labor Day and 705 otherwise, which is where BuildPopup put the
// button. It is written on every refresh because a popup used again can change skin.
void Recurring1Plus1Popup::SetUpCloseBtnPosition(bool isLaborDay) {
    KitButton* button = btnClose.Get();
    if (!button) return;
    button->transform().SetLocalPosition({442.f, isLaborDay ? 726.f : 705.f, 0.f});
}

void Recurring1Plus1Popup::UpdateDiscoutText() {
    const std::string text = Recurring1Plus1Service::GetDiscountPercent();
    for (const auto& label : discountTexts)
        if (platform::Text* t = label.Get()) t->SetText(text);
}

// The mask is a plain switch and not a counter, so one ReleaseInput lifts it however often
// BlockInput was called.
void Recurring1Plus1Popup::BlockInput() {
    SetShown(maskInput, true);
}

void Recurring1Plus1Popup::ReleaseInput() {
    SetShown(maskInput, false);
}

// Tells listeners of the change before the flow moves on. With no flow running, the event is all
// that happens.
void Recurring1Plus1Popup::ResumeHomeFlow() {
    GameConst::InvokeChangeRecurring1Plus1(ChangeRecurring1Plus1Args{});
    if (HomeFlowManager* flow = RunningFlow()) flow->ResumeFlow<Recurring1Plus1StepSO>("");
}
