// The stage rows of the four pass skins, 900 x 220: the stage number (a star at stage 0) in the
// middle over the stage's fill bar, the free reward on the left and the premium reward on the
// right, each with its claim button, lock and tick, the current stage's mask and its highlight
// (the background animator). The main row has the two stage-zero premium panels (normal and
// card-album set), the Halloween and Summer rows their own stage-zero premium pictures, and the
// Festive row its stage-zero sprites. A reward cell is a template of its own: a claim flies a copy
// of it, and only an object built from a template can be copied. The cell's button is the row's
// reward button, so one press reaches both the cell's tap action and the row's handler.
#include <memory>
#include <string>

#include "events/streaks/season_pass/ui/PassTemplateParts.h"
#include "events/streaks/season_pass/ui/FestivePassItem.h"
#include "events/streaks/season_pass/ui/HalloweenPassItem.h"
#include "events/streaks/season_pass/ui/MasterPassItem.h"
#include "events/streaks/season_pass/ui/SummerPassItem.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/ResourcesItem.h"

namespace {

using platform::GameObject;
using platform::Vector2;
using pass_templates::Picture;
using L = UiLayout;
using P = UiPalette;

constexpr const char* kRewardCell = "MasterPassItem/Reward";
constexpr Vector2 kRowSize{900, 220};
constexpr Vector2 kCellSize{200, 180};
constexpr float kSideX = 250.f;
// The reward stands a little high in its slot, so the claim button fits under its amount.
constexpr float kCellY = 20.f;

// The current stage's highlight: comes in, stays, goes out.
std::shared_ptr<const platform::RuntimeAnimatorController> BackgroundAnimation() {
    using D = platform::AnimatorControllerDescription;
    static const auto controller = [] {
        D d;
        d.name = "MasterPassItemBackground";
        d.layers = {D::Layer({D::State::WithLength("Item_Background_Idle", 1.f, true),
                              D::State::WithLength(MasterPassItem::BackgroundInState, 0.45f),
                              D::State::WithLength(MasterPassItem::BackgroundOutState, 0.3f)})};
        return platform::RuntimeAnimatorController::Create(d);
    }();
    return controller;
}

// The premium lock: rests, shakes when tapped, breaks open when the pass is bought.
std::shared_ptr<const platform::RuntimeAnimatorController> LockAnimation() {
    using D = platform::AnimatorControllerDescription;
    static const auto controller = [] {
        D d;
        d.name = "MasterPassItemLock";
        d.layers = {D::Layer({D::State::WithLength("Lock_Idle", 1.f, true),
                              D::State::WithLength(MasterPassItem::LockShakeState, 0.4f),
                              D::State::WithLength(MasterPassItem::LockUnlockState, 0.6f)},
                             {D::Transition::AtExit(MasterPassItem::LockShakeState, "Lock_Idle")})};
        return platform::RuntimeAnimatorController::Create(d);
    }();
    return controller;
}

platform::Text* Label(GameObject& parent, const std::string& name, Vector2 position, Vector2 size,
                      const std::string& text, float fontSize, platform::Color color = P::Light) {
    platform::Text* label = UiTemplate::TextChild(parent, name, position, size, text);
    label->SetRaycastTarget(false);
    label->SetFontSize(fontSize);
    label->SetColor(color);
    label->SetAlignment(platform::TextAlignment::Center);
    return label;
}

// The reward cell: its own image takes the taps (button and kit button on the cell itself), an
// icon, the amount and the card-pack badge.
void BuildRewardCell(GameObject& root) {
    UiTemplate::RectOf(root)->SetSizeDelta(kCellSize);
    root.AddComponent<platform::Image>()->SetColor({1, 1, 1, 0});
    auto* button = root.AddComponent<platform::Button>();
    root.AddComponent<KitButton>();
    auto* cell = root.AddComponent<ResourcesItem>();
    cell->button = button;
    cell->iconImage = Picture(root, "Icon", {0, 10}, {130, 130}, P::Icon);
    cell->amountText = Label(root, "TxtAmount", {0, -55}, {200, 44}, "", 36, P::Dark);
    GameObject* badge = UiTemplate::Child(root, "NotiCardPack", {70, 60}, {44, 44});
    Picture(*badge, "Dot", {0, 0}, {44, 44}, P::Badge);
    badge->SetActive(false);
    cell->notiCardPack = badge;
}

ResourcesItem* PlaceCell(GameObject& row, const std::string& name, float x) {
    GameObject* made = platform::Templates::Build(kRewardCell, &row.transform());
    if (!made) return nullptr;
    made->SetName(name);
    UiTemplate::RectOf(*made)->SetAnchoredPosition({x, kCellY});
    return made->GetComponent<ResourcesItem>();
}

GameObject* Mark(GameObject& row, const std::string& name, Vector2 position, Vector2 size, platform::Color color,
                 const std::string& caption) {
    platform::Image* image = Picture(row, name, position, size, color);
    if (!caption.empty()) Label(image->gameObject(), "Txt" + name, {0, 0}, size, caption, 34);
    image->gameObject().SetActive(false);
    return &image->gameObject();
}

KitButton* ClaimButton(GameObject& row, const std::string& name, float x) {
    KitButton* claim = UiTemplate::KitButtonChild(row, name, {x, -84}, {180, 52}, "Claim");
    if (auto* caption = claim->transform().Find("Txt" + name)) {
        auto* text = caption->gameObject().GetComponent<platform::Text>();
        text->SetAlignment(platform::TextAlignment::Center);
        text->SetFontSize(34);
    }
    L::Apply(claim->gameObject(), L::Paint("", L::Colored(P::Play)));
    claim->gameObject().SetActive(false);
    return claim;
}

// One side of the row (s = -1 the free side on the left, +1 the premium side on the right).
struct Side {
    ResourcesItem* cell = nullptr;
    KitButton* button = nullptr;
    GameObject* tick = nullptr;
    GameObject* lock = nullptr;
    KitButton* claim = nullptr;
};

Side BuildSide(GameObject& row, const std::string& prefix, float s) {
    Side side;
    const float x = s * kSideX;
    Picture(row, prefix + "Slot", {x, 0}, {230, 200}, P::Panel);
    side.cell = PlaceCell(row, prefix + "Item", x);
    side.button = side.cell ? side.cell->GetComponent<KitButton>() : nullptr;
    side.lock = Mark(row, prefix + "Lock", {x, 0}, {230, 200}, P::Lock, "Locked");
    side.tick = Mark(row, prefix + "Tick", {x + 80, 60}, {64, 64}, P::Play, "OK");
    side.claim = ClaimButton(row, "Btn" + prefix + "Claim", x);
    return side;
}

template <class Row>
Row* BuildRow(GameObject& root, platform::Color tint) {
    UiTemplate::RectOf(root)->SetSizeDelta(kRowSize);
    auto* row = root.AddComponent<Row>();
    Picture(root, "Frame", {0, 0}, kRowSize, tint);

    // The current stage's highlight under everything else; it rests out until a row is current.
    platform::Image* background = Picture(root, "Background", {0, 0}, kRowSize, {1.f, 0.82f, 0.25f, 0.6f});
    background->transform().SetLocalScale({0.f, 0.f, 0.f});
    row->animator = background->gameObject().AddComponent<platform::Animator>();
    row->animator->SetRuntimeAnimatorController(BackgroundAnimation());
    row->currentMaskObj = Mark(root, "CurrentMask", {0, 0}, kRowSize, {1, 1, 1, 0.12f}, "");

    // The middle column: the fill bar of a reached stage, the number or the star over it.
    platform::Image* fill = Picture(root, "FillStage", {0, 0}, {44, kRowSize.y}, P::Coin);
    fill->SetType(platform::Image::Type::Filled);
    fill->SetFillMethod(platform::Image::FillMethod::Vertical);
    fill->SetFillOrigin(1);  // fills from the top, toward the next stage below
    fill->SetFillAmount(1.f);
    fill->gameObject().SetActive(false);
    row->fillStageImage = fill;
    Picture(root, "StageBadge", {0, 0}, {110, 110}, P::Primary);
    row->txtIndex = Label(root, "TxtIndex", {0, 0}, {110, 90}, "", 52);
    row->starObj = Mark(root, "Star", {0, 0}, {90, 90}, P::Coin, "*");

    const Side free = BuildSide(root, "Free", -1.f);
    row->freeItem = free.cell;
    row->btnFree = free.button;
    row->freeLockObj = free.lock;
    row->freeTickObj = free.tick;
    row->freeClaimObj = free.claim;
    const Side premium = BuildSide(root, "Premium", 1.f);
    row->premiumItem = premium.cell;
    row->btnPremium = premium.button;
    row->premiumLockObj = premium.lock;
    row->premiumTickObj = premium.tick;
    row->premiumClaimObj = premium.claim;
    premium.lock->AddComponent<platform::Animator>()->SetRuntimeAnimatorController(LockAnimation());
    // The tick and the claim button stand over the lock.
    premium.tick->transform().SetAsLastSibling();
    premium.claim->transform().SetAsLastSibling();

    // Short texts get narrower bubbles than the ones that ask to activate the pass.
    row->claimedTooltipWidth = 480.f;
    row->passUnlockedNoKeyTooltipWidth = 560.f;
    row->freeNoKeyTooltipWidth = 560.f;
    row->passLockedTooltipWidth = 650.f;
    return row;
}

// A stage-zero stand-in on the premium side, over the premium cell, under its claim button.
GameObject* StageZeroPremium(GameObject& root, const std::string& name, platform::Color color,
                             const std::string& caption) {
    GameObject* object = Mark(root, name, {kSideX, 0}, {220, 190}, color, caption);
    if (auto* claim = root.transform().Find("BtnPremiumClaim")) claim->SetAsLastSibling();
    if (auto* tick = root.transform().Find("PremiumTick")) tick->SetAsLastSibling();
    return object;
}

}  // namespace

void MasterPassItem::RegisterTemplates() {
    UiTemplate::RegisterOnce(kRewardCell, &BuildRewardCell);
    UiTemplate::RegisterOnce("MasterPassItem", [](GameObject& root) {
        auto* row = BuildRow<MasterPassItem>(root, P::Backdrop);
        row->fixedSpriteFirstPremium = "master_pass_stage0_premium";
        row->stageZeroPremiumPanel = StageZeroPremium(root, "StageZeroPremiumPanel", P::Coin, "Pass gift");
        row->stageZeroPremiumPanelCA = StageZeroPremium(root, "StageZeroPremiumPanelCA", P::Heart, "Card gift");
    });
    UiTemplate::RegisterOnce("FestivePassItem", [](GameObject& root) {
        auto* row = BuildRow<FestivePassItem>(root, P::PlayVeryHard);
        row->fixedSpriteFirstFree = "festive_pass_stage0_free";
        row->fixedSpriteFirstPremium = "festive_pass_stage0_premium";
    });
    UiTemplate::RegisterOnce("HalloweenPassItem", [](GameObject& root) {
        auto* row = BuildRow<HalloweenPassItem>(root, P::PlayHard);
        row->fixedSpriteFirstPremium = "halloween_pass_stage0_premium";
        row->stageZeroPremiumItem = StageZeroPremium(root, "StageZeroPremiumItem", P::Coin, "Pass gift");
        row->stageZeroPremiumItemCA = StageZeroPremium(root, "StageZeroPremiumItemCA", P::Heart, "Card gift");
    });
    UiTemplate::RegisterOnce("SummerPassItem", [](GameObject& root) {
        auto* row = BuildRow<SummerPassItem>(root, P::Primary);
        row->fixedSpriteFirstPremium = "summer_pass_stage0_premium";
        row->stageZeroPremiumItem = StageZeroPremium(root, "StageZeroPremiumItem", P::Coin, "Pass gift");
        row->stageZeroPremiumItemCA = StageZeroPremium(root, "StageZeroPremiumItemCA", P::Heart, "Card gift");
    });
}
