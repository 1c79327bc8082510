/*
 * Builds and runs the popup that sells three packs singly or together, in one of two looks chosen
 * by the visual id. The template creates both looks, and buttons for the configured products,
 * once; each setup then shows the look, buttons and rewards that fit the saved session. Awake must
 * store the cells' first positions before a setup moves them. A show repeats the setup and starts
 * the intro, the show events and the sounds, while a close refreshes the home button and, once
 * hidden, resumes the home flow.
 */
#include "shop/offers/recurring/RecurringOneOrAllPopup.h"

#include <algorithm>
#include <set>
#include <utility>

#include "analytics/Metricove.h"
#include "events/cards/CardPackReward.h"
#include "home/flow/HomeFlowManager.h"
#include "home/screen/HomeFrame.h"
#include "shop/offers/recurring/RecurringOfferHomeEntries.h"
#include "platform/anim/AnimationState.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/SkeletonComponents.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/services/store/ProductButton.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "shop/ButtonIAPSupport.h"
#include "shop/offers/recurring/RecurringOneOrAllConfig.h"
#include "shop/offers/recurring/RecurringOneOrAllPayload.h"
#include "shop/offers/recurring/RecurringOneOrAllService.h"
#include "shop/offers/recurring/RecurringOneOrAllStepSO.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/AnimatedResourceItem.h"

namespace {

using platform::GameObject;
using Ui = UiTemplate;
using Popup = RecurringOneOrAllPopup;

// The cells are built to this number and InitPackReward shows no more than there are, so a pack of
// seven rewards displays its first five.
constexpr int32_t kCellsPerPack = 5;
// Must match the values of OneOrAllPackType, which run from 0 to 3; the loop that builds the buy
// buttons casts its counter to that type.
constexpr int32_t kPackTypes = 4;

bool FirstIsCardPack(const RewardPreview& preview) {
    // Judged by the primary reward alone; a preview without one counts as no card pack.
    const Reward* first = preview.Primary();
    return first && ToCardPackType(first->type) != CardPackType::None;
}

// ---- template ----

// The gift boxes' skeleton: no authored art ships, so each box has a built-in stand-in with the
// three open animations (one box plays its own), short enough to finish under the popup's intro.
std::shared_ptr<platform::SkeletonDataAsset> GiftBoxSkeleton() {
    // Made at the first call and then shared: the three boxes of every popup built here use the
    // one asset.
    static const std::shared_ptr<platform::SkeletonDataAsset> asset = [] {
        platform::SkeletonDescription description;
        description.name = "deluxe_gift_box";
        description.width = 280;
        description.height = 280;
        description.animations = {{Popup::DGB_ANIM_NAME_1, 0.8f},
                                  {Popup::DGB_ANIM_NAME_2, 0.8f},
                                  {Popup::DGB_ANIM_NAME_3, 0.8f}};
        return platform::SkeletonDataAsset::Create(description);
    }();
    return asset;
}

AnimatedResourceItem* BuildCell(GameObject& parent, const std::string& name, platform::Vector2 position) {
    GameObject* root = Ui::Child(parent, name, position, {120, 140});
    auto* cell = root->AddComponent<AnimatedResourceItem>();
    GameObject* icon = Ui::Child(*root, "Icon", {0, 0}, {110, 110});
    cell->iconRectTransform = Ui::RectOf(*icon);
    cell->imageResource = Ui::Child(*icon, "Image");
    cell->hammerItem = Ui::Child(*icon, "Hammer");
    cell->scissorsItem = Ui::Child(*icon, "Scissors");
    cell->broomItem = Ui::Child(*icon, "Broom");
    platform::Text* amount = Ui::TextChild(*root, "TxtAmount", {0, -79}, {130, 44}, "");
    cell->amountText = amount;
    cell->amountTextRectTransform = Ui::RectOf(amount->gameObject());
    cell->button = Ui::ButtonChild(*root, "BtnInfo", {0, 0}, {120, 140});
    return cell;
}

// One pack's column: five cells stacked at their authored places, and a layout per shown count
// from one to five whose anchors spread the cells over the column.
void BuildPack(GameObject& panel, const std::string& name, float x, Popup::Cells& cells,
               Popup::Layouts& layouts) {
    GameObject* column = Ui::Child(panel, name, {x, 0}, {300, 760});
    // Cell centres fall at 280, 140, 0, -140 and -280. These are the base places that cells return
    // to when no layout fits.
    for (int32_t i = 0; i < kCellsPerPack; ++i)
        cells.emplace_back(BuildCell(*column, "Item_" + std::to_string(i + 1), {0.f, 280.f - 140.f * i}));
    GameObject* anchors = Ui::Child(*column, "Layouts", {0, 0}, {300, 760});
    for (int32_t count = 1; count <= kCellsPerPack; ++count) {
        Popup::RewardPackLayout layout;
        layout.rewardCount = count;
        GameObject* group = Ui::Child(*anchors, "Layout_" + std::to_string(count), {0, 0}, {300, 760});
        // Counts one to three use a single column spread evenly between 300 and -300: for three
        // the step is 150 and the anchors sit at 150, 0 and -150.
        const float step = 600.f / static_cast<float>(count + 1);
        for (int32_t i = 0; i < count; ++i) {
            // Two columns once there are four or more, so the larger counts keep their cells apart.
            const bool twoColumns = count >= 4;
            // The integer division in the height gives the row, so two neighbouring cells share
            // one: for five the rows are at 200, 30 and -140, with the fifth cell alone on the
            // left.
            const float ax = twoColumns ? (i % 2 == 0 ? -65.f : 65.f) : 0.f;
            const float ay = twoColumns ? 200.f - 170.f * static_cast<float>(i / 2) : 300.f - step * (i + 1);
            layout.anchors.emplace_back(
                Ui::RectOf(*Ui::Child(*group, "Anchor_" + std::to_string(i + 1), {ax, ay}, {10, 10})));
        }
        layouts.push_back(std::move(layout));
    }
}

// The product ids of one pack type across the configuration's packages (base list, then
// card-album list), each once.
std::vector<std::string> ProductIds(OneOrAllPackType type) {
    std::vector<std::string> ids;
    const RecurringOneOrAllConfig* config = RecurringOneOrAllConfig::Instance();
    if (!config) return ids;
    std::set<std::string> seen;
    for (const auto* list : {&config->Packages, &config->PackagesCA})
        for (const RecurringOneOrAllPackage& package : *list) {
            const std::string id = package.GetProductId(type);
            // A product used by several packages gets one button, since SetUpIapButton compares
            // ids and would light every duplicate. Empty ids get none.
            if (!id.empty() && seen.insert(id).second) ids.push_back(id);
        }
    return ids;
}

platform::ProductButton* BuildBuyButton(GameObject& parent, const std::string& name,
                                        const std::string& productId, Popup& popup) {
    // The product id is fixed here; a change of package swaps which button is visible, not the
    // product of a button. The button starts hidden until SetUpIapButton finds its id in the
    // current package.
    platform::Button* button = Ui::ButtonChild(parent, name, {0, 0}, {280, 120});
    platform::Text* price = Ui::TextChild(button->gameObject(), "TxtPrice", {0, 0}, {280, 120}, "");
    auto* product = button->gameObject().AddComponent<platform::ProductButton>();
    product->productId = productId;
    button->gameObject().AddComponent<ButtonIAPSupport>()->_txtPrice = price;
    product->onPurchaseComplete.Add(
        platform::Delegate<const platform::StoreProduct&>(&popup, &Popup::OnPurchaseComplete));
    button->gameObject().SetActive(false);
    return product;
}

std::shared_ptr<const platform::RuntimeAnimatorController> IntroController() {
    using D = platform::AnimatorControllerDescription;
    // PlayAnimStart starts an intro state by name, so these names and the ones it plays come from
    // the same constants; each intro falls back to Idle at its end.
    D description;
    description.name = "RecurringOneOrAllPopup";
    description.layers = {D::Layer(
        {D::State::WithLength("Idle", 1.f, true), D::State::WithLength(Popup::DGB_INIT_ANIM_NAME, 0.6f),
         D::State::WithLength(Popup::SF_INIT_ANIM_NAME, 0.6f)},
        {D::Transition::AtExit(Popup::DGB_INIT_ANIM_NAME, "Idle"),
         D::Transition::AtExit(Popup::SF_INIT_ANIM_NAME, "Idle")})};
    return platform::RuntimeAnimatorController::Create(description);
}

void BuildPopup(GameObject& root) {
    // The popup component is added first because the later steps fill its fields or bind buttons
    // to it.
    auto* popup = root.AddComponent<Popup>();
    GameObject* panel = Ui::Child(root, "Panel", {0, 0}, {1000, 1500});
    popup->animator = panel->AddComponent<platform::Animator>();
    popup->animator->SetRuntimeAnimatorController(IntroController());

    GameObject* sf = Ui::Child(*panel, "ShoppingFeverPanel", {0, 0}, {1000, 1400});
    popup->shoppingFeverPanel = sf;
    // The tags hang from the panel rather than from their look's own panel, so SetUpConcept has to
    // switch them separately.
    popup->sfTag = Ui::Child(*panel, "SfTag", {-360, 560}, {200, 120});
    popup->sfDiscountTxt = Ui::TextChild(*popup->sfTag, "TxtDiscount", {0, 0}, {200, 120}, "");
    BuildPack(*sf, "SfFirstPack", -326, popup->sfFirstPack, popup->sfFirstPackLayouts);
    BuildPack(*sf, "SfSecondPack", 0, popup->sfSecondPack, popup->sfSecondPackLayouts);
    BuildPack(*sf, "SfThirdPack", 326, popup->sfThirdPack, popup->sfThirdPackLayouts);

    GameObject* dgb = Ui::Child(*panel, "DeluxeGiftBoxPanel", {0, 0}, {1000, 1400});
    popup->deluxeGiftBoxPanel = dgb;
    popup->dgbTag = Ui::Child(*panel, "DgbTag", {-360, 600}, {200, 120});
    popup->dgbDiscountTxt = Ui::TextChild(*popup->dgbTag, "TxtDiscount", {0, 0}, {200, 120}, "");
    BuildPack(*dgb, "DgbFirstPack", -320, popup->dgbFirstPack, popup->dgbFirstPackLayouts);
    BuildPack(*dgb, "DgbSecondPack", 0, popup->dgbSecondPack, popup->dgbSecondPackLayouts);
    BuildPack(*dgb, "DgbThirdPack", 320, popup->dgbThirdPack, popup->dgbThirdPackLayouts);
    const std::pair<const char*, float> boxes[] = {{"Box1", -320.f}, {"Box2", 0.f}, {"Box3", 320.f}};
    platform::Ref<platform::SkeletonGraphic>* graphics[] = {&popup->dgbSkeletonGraphic1, &popup->dgbSkeletonGraphic2,
                                                            &popup->dgbSkeletonGraphic3};
    for (size_t i = 0; i < 3; ++i) {
        auto* graphic = Ui::Child(*dgb, boxes[i].first, {boxes[i].second, 420}, {280, 280})
                            ->AddComponent<platform::SkeletonGraphic>();
        graphic->SetSkeletonDataAsset(GiftBoxSkeleton());
        *graphics[i] = graphic;
    }

    // Three buy groups under the packs, each with the buttons of its pack type; the all-in-one
    // button sits under the middle.
    for (int32_t i = 0; i < 3; ++i)
        popup->btnBuy.emplace_back(
            Ui::RectOf(*Ui::Child(*panel, "BtnBuy_" + std::to_string(i + 1), {0, 0}, {300, 130})));
    GameObject* allGroup = Ui::Child(*panel, "BtnBuyAll", {0, -660}, {420, 130});
    // Types 0 to 2 go under the three groups just made, type 3 under the shared one, so the groups
    // must exist first. The rows are added in enum order because SetUpIapButton reads a row's
    // position as its pack type.
    for (int32_t t = 0; t < kPackTypes; ++t) {
        IapButtonRow row;
        GameObject& parent = t < 3 ? popup->btnBuy[t]->gameObject() : *allGroup;
        const std::vector<std::string> ids = ProductIds(static_cast<OneOrAllPackType>(t));
        for (size_t i = 0; i < ids.size(); ++i)
            row.buttons.emplace_back(
                BuildBuyButton(parent, "BtnIap_" + std::to_string(i + 1), ids[i], *popup));
        popup->iapBtnCollections.push_back(std::move(row));
    }
    popup->btnClose = Ui::KitButtonChild(*panel, "BtnClose", {440, 690}, {90, 90}, "X");
}

}  // namespace

// ---- queries ----

std::string RecurringOneOrAllPopup::DiscountFigure(int32_t packageIndex, bool cardAlbum) {
    // One column per package index, 0 to 5: index 1 gives 45 normally and 40 with the card-album
    // packages. The figures are fixed display text, not worked out from prices, so a change of
    // products does not change them.
    static const char* const kNormal[] = {"35", "45", "35", "45", "45", "50"};
    static const char* const kCardAlbum[] = {"45", "40", "40", "40", "45", "45"};
    if (packageIndex > 5) return "50";
    // A negative index never reaches here (the display steps stop first); read it as index 0.
    const size_t column = packageIndex < 0 ? 0 : static_cast<size_t>(packageIndex);
    return cardAlbum ? kCardAlbum[column] : kNormal[column];
}

int32_t RecurringOneOrAllPopup::GetActiveVisualId() {
    return RecurringOneOrAllService::GetVisualId();
}

int32_t RecurringOneOrAllPopup::GetActivePackageId(const RecurringOneOrAllPayload* payload) {
    // Package indexes start at 0, so -1 cannot be mistaken for one.
    return payload ? payload->currentPackId : -1;
}

int32_t RecurringOneOrAllPopup::GetPackageCount() {
    const RecurringOneOrAllConfig* config = RecurringOneOrAllConfig::Instance();
    return config ? static_cast<int32_t>(config->Packages.size()) : 0;
}

int32_t RecurringOneOrAllPopup::GetRewardCount(const std::vector<RewardPreview>* previews) {
    return previews ? static_cast<int32_t>(previews->size()) : 0;
}

float RecurringOneOrAllPopup::SizeFor(Reward::Type type, int32_t visualId) const {
    const bool sf = visualId == SHOPPING_FEVER_VISUAL_ID;
    // Card packs are tested first and take their own size; a type not named in the three tests
    // takes the broom's, so a new reward type is shown without a change here.
    if (ToCardPackType(type) != CardPackType::None) return sf ? SF_CARD_ICON_SIZE : DGB_ICON_CARD_SIZE;
    if (type == Reward::Type::Coins) return sf ? SF_ICON_COIN_SIZE : DGB_ICON_COIN_SIZE;
    if (type == Reward::Type::HeartTime) return sf ? SF_ICON_HEART_SIZE : DGB_ICON_HEART_SIZE;
    return sf ? SF_ICON_BROOM_SIZE : DGB_ICON_BROOM_SIZE;
}

platform::Vector2 RecurringOneOrAllPopup::PosFor(Reward::Type type, int32_t visualId) const {
    const bool sf = visualId == SHOPPING_FEVER_VISUAL_ID;
    switch (type) {
        case Reward::Type::Coins:
            return sf ? SF_ICON_COIN_POS : DGB_ICON_COIN_POS;
        case Reward::Type::HeartTime:
            return sf ? SF_ICON_HEART_POS : DGB_ICON_HEART_POS;
        case Reward::Type::AddSlot:
            return sf ? SF_ICON_HAMMER_POS : DGB_ICON_HAMMER_POS;
        case Reward::Type::Clean:
            return sf ? SF_ICON_BROOM_POS : DGB_ICON_BROOM_POS;
        default:
            return sf ? SF_ICON_SCISSORS_POS : DGB_ICON_SCISSORS_POS;
    }
}

platform::Vector2 RecurringOneOrAllPopup::TextPosFor(Reward::Type type, int32_t visualId) const {
    return type == Reward::Type::Coins && visualId == SHOPPING_FEVER_VISUAL_ID ? TEXT_COIN_POS : TEXT_POS;
}

float RecurringOneOrAllPopup::GetSize(Reward::Type type) const {
    return SizeFor(type, GetActiveVisualId());
}

platform::Vector2 RecurringOneOrAllPopup::GetPos(Reward::Type type) const {
    return PosFor(type, GetActiveVisualId());
}

platform::Vector2 RecurringOneOrAllPopup::GetTextPos(Reward::Type type) const {
    return TextPosFor(type, GetActiveVisualId());
}

// ---- lifecycle ----

void RecurringOneOrAllPopup::RegisterTemplate() {
    Ui::RegisterOnce(TemplateName, BuildPopup);
}

void RecurringOneOrAllPopup::Awake() {
    hookClose_.Bind(btnClose.Get(), this, &RecurringOneOrAllPopup::OnClose);
    // Before SetUpUI, which can move cells onto layout anchors; stored afterwards, the moved
    // places would pass for the base ones.
    CacheRewardItemBasePositions();
    SetUpUI();
}

void RecurringOneOrAllPopup::Start() {
    // Awake's setup cleared the flag, so a second setup runs only if something raised it between
    // Awake and Start.
    if (RecurringOneOrAllService::IsUpdateVisual) SetUpUI();
}

void RecurringOneOrAllPopup::OnDestroy() {
    hookClose_.Unbind();
}

void RecurringOneOrAllPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    // Set up again at each show, since a kept popup may reappear for another session, package or
    // look; the intro comes after, on the objects just switched on.
    SetUpUI();
    Init();
}

void RecurringOneOrAllPopup::Hide(std::function<void()> onCompleted, bool instant, bool holdCallback) {
    FrameBase::Hide(std::move(onCompleted), instant, holdCallback);
}

void RecurringOneOrAllPopup::SetUpUI() {
    SetUpConcept();
    SetUpIapButton();
    SetupRewardDisplay();
    RefreshDiscount();
    RecurringOneOrAllService::IsUpdateVisual = false;
}

void RecurringOneOrAllPopup::Init() {
    // Accepts a close again; OnClose left the flag set at the previous hide.
    _isClicked = false;
    PlayAnimStart();
    StartCoroutine(PushEventShow());
    StartCoroutine(PlaySoundBoxSlide());
}

void RecurringOneOrAllPopup::OnPurchaseComplete(const platform::StoreProduct&) {
    // Only while shown: a cached, hidden popup's buttons take no purchase of another screen.
    if (!gameObject().activeSelf()) return;
    Hide();
}

void RecurringOneOrAllPopup::OnClose() {
    // A second tap while the hide is still running would ask for a second hide and resume; the
    // flag lets one through per show.
    if (_isClicked) return;
    _isClicked = true;
    if (HomeFrame* home = platform::FindObjectOfType<HomeFrame>()) CheckShowButtonRecurringOneOrAll(*home);
    // Resuming waits in the hide's callback, so the next flow step does not start over a popup
    // still on screen.
    Hide([] { ResumeHomeFlow(); });
}

void RecurringOneOrAllPopup::ResumeHomeFlow() {
    // The popup may be open with no manager or no running flow; then there is nothing to resume.
    if (!HomeFlowManager::HasInstance()) return;
    HomeFlowManager* flow = HomeFlowManager::Instance();
    if (flow && flow->IsRunningFlow()) flow->ResumeFlow<RecurringOneOrAllStepSO>("");
}

// ---- display ----

void RecurringOneOrAllPopup::SetUpConcept() {
    // Exactly one look is on: any id other than the shopping-fever one gives the gift boxes. The
    // references are tested one by one, so a missing object does not stop the others.
    const bool sf = GetActiveVisualId() == SHOPPING_FEVER_VISUAL_ID;
    for (const auto* object : {&shoppingFeverPanel, &sfTag})
        if (GameObject* o = object->Get()) o->SetActive(sf);
    for (const auto* object : {&deluxeGiftBoxPanel, &dgbTag})
        if (GameObject* o = object->Get()) o->SetActive(!sf);
}

void RecurringOneOrAllPopup::SetUpIapButton() {
    const auto payload = RecurringOneOrAllService::FindPayload();
    if (!payload) return;
    const RecurringOneOrAllConfig* config = RecurringOneOrAllConfig::Instance();
    // A missing configuration or package leaves the pointer null, and then the loop hides all the
    // buttons instead of leaving old ones on sale.
    const RecurringOneOrAllPackage* package = config ? config->GetPackage(payload->currentPackId) : nullptr;
    for (size_t t = 0; t < iapBtnCollections.size(); ++t) {
        // The row number is the pack type. With ids A and B in row 0 and a current first pack of
        // B, only B's button stays visible.
        const std::string productId =
            package ? package->GetProductId(static_cast<OneOrAllPackType>(t)) : std::string();
        for (const auto& button : iapBtnCollections[t].buttons)
            if (platform::ProductButton* b = button.Get())
                b->gameObject().SetActive(package && !productId.empty() && b->productId == productId);
    }
    const bool sf = GetActiveVisualId() == SHOPPING_FEVER_VISUAL_ID;
    const platform::Vector2 positions[] = {sf ? SF_BTN_BUY_1_POS : DGB_BTN_BUY_1_POS,
                                           sf ? SF_BTN_BUY_2_POS : DGB_BTN_BUY_2_POS,
                                           sf ? SF_BTN_BUY_3_POS : DGB_BTN_BUY_3_POS};
    // Each look places the three groups differently; the all-in-one group is not in this list and
    // keeps its built place.
    for (size_t i = 0; i < btnBuy.size() && i < 3; ++i)
        if (platform::RectTransform* rect = btnBuy[i].Get()) rect->SetAnchoredPosition(positions[i]);
}

void RecurringOneOrAllPopup::SetupRewardDisplay() {
    const auto payload = RecurringOneOrAllService::FindPayload();
    if (!payload || payload->currentPackId < 0) return;
    const RecurringOneOrAllConfig* config = RecurringOneOrAllConfig::Instance();
    const RecurringOneOrAllPackage* package = config ? config->GetPackage(payload->currentPackId) : nullptr;
    if (!package) return;
    const int32_t visualId = GetActiveVisualId();
    const bool sf = visualId == SHOPPING_FEVER_VISUAL_ID;
    // The three arrays run in parallel, so index 0 means the first pack's cells, layouts and
    // previews throughout.
    const Cells* cells[] = {sf ? &sfFirstPack : &dgbFirstPack, sf ? &sfSecondPack : &dgbSecondPack,
                            sf ? &sfThirdPack : &dgbThirdPack};
    const Layouts* layouts[] = {sf ? &sfFirstPackLayouts : &dgbFirstPackLayouts,
                                sf ? &sfSecondPackLayouts : &dgbSecondPackLayouts,
                                sf ? &sfThirdPackLayouts : &dgbThirdPackLayouts};
    const std::vector<RewardPreview>* packs[] = {&package->firstPack, &package->secondPack,
                                                 &package->thirdPack};
    int32_t counts[3];
    for (int i = 0; i < 3; ++i) counts[i] = InitPackReward(packs[i], *cells[i], visualId);
    // Every pack is filled before the canvases are updated, and the layouts follow because they
    // read the anchors' world positions, which must be current by then.
    platform::Canvas::ForceUpdateCanvases();
    for (int i = 0; i < 3; ++i) ApplyRewardLayout(*cells[i], counts[i], *layouts[i]);
}

int32_t RecurringOneOrAllPopup::InitPackReward(const std::vector<RewardPreview>* previews, const Cells& cells,
                                               int32_t visualId) {
    if (!previews) return 0;
    // Seven previews and five cells give 5; two previews give 2, and the remaining three cells are
    // hidden below.
    const int32_t shown = static_cast<int32_t>(std::min(previews->size(), cells.size()));
    for (int32_t i = 0; i < shown; ++i) {
        AnimatedResourceItem* cell = cells[i].Get();
        if (!cell) continue;
        const RewardPreview& preview = (*previews)[i];
        cell->Set(preview, CellId, false, false, 1.f);
        cell->SetEnableButton(preview.IsChest() || FirstIsCardPack(preview));
        AdjustRewardTransform(cell, preview, visualId);
        cell->gameObject().SetActive(true);
        cell->SetActiveImageResource(preview);
    }
    for (size_t i = shown; i < cells.size(); ++i)
        if (AnimatedResourceItem* cell = cells[i].Get()) cell->gameObject().SetActive(false);
    return shown;
}

void RecurringOneOrAllPopup::AdjustRewardTransform(AnimatedResourceItem* cell, const RewardPreview& preview,
                                                   int32_t visualId) {
    // Chests keep the template's layout.
    if (!cell || preview.IsChest()) return;
    const Reward* first = preview.Primary();
    if (!first) return;
    // Size, icon place and text place follow the primary reward alone, and use the visual id
    // passed in, so all cells of one setup agree on the look.
    const float size = SizeFor(first->type, visualId);
    cell->SetIconSize({size, size});
    cell->SetIconPos(PosFor(first->type, visualId));
    cell->SetTextPos(TextPosFor(first->type, visualId));
}

void RecurringOneOrAllPopup::ApplyRewardLayout(const Cells& cells, int32_t shownCount,
                                               const Layouts& layouts) {
    if (cells.empty()) return;
    const RewardPackLayout* layout = nullptr;
    // Takes the first layout made for exactly this count with enough anchors, which keeps the
    // indexing below in range.
    for (const RewardPackLayout& candidate : layouts)
        if (candidate.rewardCount == shownCount &&
            static_cast<int32_t>(candidate.anchors.size()) >= shownCount) {
            layout = &candidate;
            break;
        }
    if (shownCount < 1 || !layout) {
        // Nothing shown, or no fitting layout: the cells return to their stored places, undoing an
        // earlier layout.
        for (const auto& cell : cells) ResetToBase(cell.Get());
        return;
    }
    for (size_t i = 0; i < cells.size(); ++i) {
        AnimatedResourceItem* cell = cells[i].Get();
        if (!cell) continue;
        if (static_cast<int32_t>(i) >= shownCount) {
            // With three of five shown, cells 3 and 4 go back to base although hidden, so they do
            // not stay at the anchors of an earlier, fuller pack.
            ResetToBase(cell);
            continue;
        }
        platform::RectTransform* anchor = layout->anchors[i].Get();
        if (!anchor) continue;  // a missing anchor is skipped
        platform::Transform& t = cell->transform();
        const platform::Vector3 target = anchor->position();
        // In the template, cell and anchor have different parents, so world positions are used;
        // the cell keeps its own depth.
        t.SetPosition({target.x, target.y, t.position().z});
    }
}

void RecurringOneOrAllPopup::CacheRewardItemBasePositions() {
    for (const Cells* cells :
         {&sfFirstPack, &sfSecondPack, &sfThirdPack, &dgbFirstPack, &dgbSecondPack, &dgbThirdPack})
        for (const auto& ref : *cells) {
            AnimatedResourceItem* cell = ref.Get();
            // The first stored place stays: a later call must not overwrite it with a place a
            // layout has set.
            if (!cell || _rewardItemBasePositions.count(cell)) continue;
            if (auto* rect = UiTemplate::RectOf(cell->gameObject()))
                _rewardItemBasePositions[cell] = rect->anchoredPosition();
        }
}

platform::Vector2 RecurringOneOrAllPopup::GetBasePosition(AnimatedResourceItem* cell) const {
    if (!cell) return {0, 0};
    if (auto it = _rewardItemBasePositions.find(cell); it != _rewardItemBasePositions.end())
        return it->second;
    // A cell that was not stored answers with where it is now, so resetting it moves nothing.
    if (auto* rect = UiTemplate::RectOf(cell->gameObject())) return rect->anchoredPosition();
    return {0, 0};
}

void RecurringOneOrAllPopup::ResetToBase(AnimatedResourceItem* cell) {
    if (!cell) return;
    if (auto* rect = UiTemplate::RectOf(cell->gameObject())) rect->SetAnchoredPosition(GetBasePosition(cell));
}

void RecurringOneOrAllPopup::RefreshDiscount() {
    const auto payload = RecurringOneOrAllService::FindPayload();
    if (!payload || payload->currentPackId < 0) return;
    const std::string figure = DiscountFigure(payload->currentPackId, payload->isShowRewardCA);
    // The shopping-fever tag spells out the whole text, the gift-box one only the figure: 45 reads
    // as "45% OFF!" and as "45".
    if (platform::Text* text = sfDiscountTxt.Get()) text->SetText(figure + "% OFF!");
    if (platform::Text* text = dgbDiscountTxt.Get()) text->SetText(figure);
}

// ---- intro, show events, sounds ----

void RecurringOneOrAllPopup::PlayAnimStart() {
    if (GetActiveVisualId() == SHOPPING_FEVER_VISUAL_ID) {
        // The shopping-fever look has no boxes to open, so its panel intro is all that plays.
        if (platform::Animator* a = animator.Get()) a->Play(SF_INIT_ANIM_NAME);
        return;
    }
    if (platform::Animator* a = animator.Get()) a->Play(DGB_INIT_ANIM_NAME);
    const std::pair<const platform::Ref<platform::SkeletonGraphic>*, const char*> boxes[] = {
        {&dgbSkeletonGraphic1, DGB_ANIM_NAME_1},
        {&dgbSkeletonGraphic2, DGB_ANIM_NAME_2},
        {&dgbSkeletonGraphic3, DGB_ANIM_NAME_3}};
    for (const auto& [ref, name] : boxes) {
        platform::SkeletonGraphic* graphic = ref->Get();
        // A box without its skeleton (no art loaded) simply does not open.
        platform::AnimationState* state = graphic ? graphic->animationState() : nullptr;
        if (!state) continue;
        // Drops what an earlier show left on the tracks; with the mix at zero and an update of no
        // time, the first pose of the opening is applied at once instead of blending from the old
        // one.
        state->ClearTracks();
        if (auto entry = state->SetAnimation(0, name, false)) {
            entry->SetTrackTime(0.f);
            entry->SetMixDuration(0.f);
        }
        graphic->Update(0.f);
        state->SetAnimation(0, name, false);
    }
}

platform::Routine RecurringOneOrAllPopup::PushEventShow() {
    const auto payload = RecurringOneOrAllService::FindPayload();
    if (!payload || payload->currentPackId < 0) co_return;
    // Copied before the first wait, so the four events name the same package even if the session
    // changes meanwhile.
    const int32_t index = payload->currentPackId;
    const bool cardAlbum = payload->isShowRewardCA;
    // Packs are numbered from 1 here, unlike the enum's 0 to 3; the events go out at about 0, 0.1,
    // 0.2 and 0.3 seconds.
    for (int32_t pack = 1; pack <= 4; ++pack) {
        Metricove::PushEventIAPShow(IAPShowType::multiple_pack,
                                    RecurringOneOrAllService::GetPackName(index, pack, cardAlbum));
        co_await platform::WaitForSeconds{0.1f};
    }
}

platform::Routine RecurringOneOrAllPopup::PlaySoundBoxSlide() {
    if (GetActiveVisualId() == SHOPPING_FEVER_VISUAL_ID) co_return;
    // The waits add up: the sounds fall at about 0.15, 0.5 and 1.4 seconds after the start. The
    // setting manager is asked for anew after each wait and tested, so a missing one only skips
    // its sound.
    co_await platform::WaitForSeconds{0.15f};
    if (SettingManager* s = SettingManager::Instance()) s->PlaySound(EnumAudio::open_deluxe_box_1);
    co_await platform::WaitForSeconds{0.35f};
    if (SettingManager* s = SettingManager::Instance()) s->PlaySound(EnumAudio::open_deluxe_box_1);
    co_await platform::WaitForSeconds{0.9f};
    if (SettingManager* s = SettingManager::Instance()) s->PlaySound(EnumAudio::open_deluxe_box_2);
}
