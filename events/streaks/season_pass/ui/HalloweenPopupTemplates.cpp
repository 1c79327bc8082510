// The Halloween candy event's three screens, built on the portrait reference (1080 x 1920):
// - the pumpkin screen: the animated character on top; a panel with the title, the explanation
//   and close buttons, the pumpkins (one per configured stage, five to a row, each with its tick,
//   notice mark and looping effect), the candy bar, the reward preview (four resource cells, the
//   avatar and frame cells, the booster area of three cells) and Play (with its greyed twin);
//   the effect of a newly reached pumpkin, the card-pack tooltip, and over everything the input
//   blocker;
// - the smash popup: the pumpkin as one big button with its skeleton, the hit and death effects
//   and the hint to tap;
// - the explanation with its animated state and its close button.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "events/cards/ToolTipIAPBonusReward.h"
#include "events/streaks/season_pass/HalloweenConfig.h"
#include "events/streaks/season_pass/ui/HalloweenBreakRewardPopup.h"
#include "events/streaks/season_pass/ui/HalloweenPopup.h"
#include "events/streaks/season_pass/ui/HalloweenTutorialPopup.h"
#include "events/streaks/season_pass/ui/PassTemplateParts.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/anim/SkeletonComponents.h"
#include "platform/anim/SkeletonData.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/ResourcesItem.h"

namespace {

using pass_templates::Picture;
using platform::GameObject;
using platform::Vector2;
using L = UiLayout;
using P = UiPalette;

// Background of the pumpkin screen's panel and of the explanation's panel.
constexpr platform::Color kNight{0.16f, 0.08f, 0.24f, 1.f};
// Shared by the pumpkin buttons, the bar's fill and the hit effect of the smash popup.
constexpr platform::Color kPumpkin{0.95f, 0.50f, 0.10f, 1.f};
// The column offsets in BuildPumpkins are written for this count: five columns 190 apart run from
// -380 to 380. Another value leaves the rows off centre unless those offsets change too.
constexpr int kPumpkinsPerRow = 5;
// The shipped table has ten pumpkins; a template built without the configuration gets as many.
constexpr int kDefaultPumpkins = 10;
// Counts just the plain cells placed directly in the reward row; the three booster cells of the
// area are built apart from them.
constexpr int kResourceCells = 4;

// Wraps a name, a drawing size and a list of named animations into a skeleton asset. The list is
// taken by value so that it can be moved into the description.
std::shared_ptr<platform::SkeletonDataAsset> Skeleton(
    const char* name, std::vector<platform::SkeletonDescription::Animation> animations, float width,
    float height) {
    platform::SkeletonDescription description;
    description.name = name;
    description.width = width;
    description.height = height;
    description.animations = std::move(animations);
    return platform::SkeletonDataAsset::Create(description);
}

// The asset is created on the first call and shared by every later one. Its one animation must
// keep the name that RegisterTemplates passes to SetStartingAnimation.
std::shared_ptr<platform::SkeletonDataAsset> CharacterSkeleton() {
    static const auto asset = Skeleton("halloween_character", {{"Idle", 2.f}}, 600, 360);
    return asset;
}

// Animation names come from the smash popup's own constants, so the asset and the code that plays
// it cannot drift apart. Built once and shared, like the character's.
std::shared_ptr<platform::SkeletonDataAsset> PumpkinSkeleton() {
    using B = HalloweenBreakRewardPopup;
    static const auto asset = Skeleton("halloween_pumpkin",
                                       {{B::BornAnimation, 0.6f},
                                        {B::LoopAnimation, 1.f},
                                        {B::ShakeAnimation, 0.3f},
                                        {B::DieAnimation, 0.8f}},
                                       600, 600);
    return asset;
}

// One layer with a single state that lasts ExplainSeconds. HalloweenTutorialPopup reads the length
// of the state on layer 0 to decide when its close button appears, so this length is also the time
// the player has to wait.
std::shared_ptr<const platform::RuntimeAnimatorController> ExplainAnimation() {
    using D = platform::AnimatorControllerDescription;
    static const auto controller = [] {
        D d;
        d.name = "HalloweenTutorial";
        d.layers = {D::Layer({D::State::WithLength(HalloweenTutorialPopup::ExplainState,
                                                   HalloweenTutorialPopup::ExplainSeconds)})};
        return platform::RuntimeAnimatorController::Create(d);
    }();
    return controller;
}

platform::Text* Label(GameObject& parent, const std::string& name, Vector2 position, Vector2 size,
                      const std::string& text = "") {
    platform::Text* label = UiTemplate::TextChild(parent, name, position, size, text);
    // Text lying over a button or panel must not catch the touches meant for what is beneath it.
    label->SetRaycastTarget(false);
    return label;
}

// A one-off burst where the template places it.
platform::ParticleSystem* Burst(GameObject& parent, const std::string& name, Vector2 position, float duration,
                                platform::Color color, bool loop = false) {
    auto* effect =
        UiTemplate::Child(parent, name, position, {160, 160})->AddComponent<platform::ParticleSystem>();
    effect->main().loop = loop;
    // Nothing plays by itself when the object becomes active; whoever holds the reference has to
    // start the effect.
    effect->main().playOnAwake = false;
    effect->main().duration = duration;
    // A particle lives as long as one run of the effect, so a one-off burst of 0.4 s emitted at
    // time 0 has faded by about 0.8 s at the latest, and a looping one of 1 s keeps a steady
    // number alive.
    effect->main().startLifetime = duration;
    effect->main().startSpeed = 90.f;
    effect->main().startSize = 16.f;
    effect->main().startColor = color;
    // A loop emits evenly: 8 a second with a lifetime of 1 s keeps about 8 particles alive. A
    // one-off has rate 0 and gets its 12 particles from the single burst at time 0 instead.
    effect->emission().rateOverTime = loop ? 8.f : 0.f;
    if (!loop) effect->emission().bursts = {platform::ParticleBurst{0.f, 12, 1, 0.01f}};
    return effect;
}

// Builds one reward cell and wires the ResourcesItem on its root to its button, icon, amount and
// card-pack mark. Used for both the plain cells and the booster cells; positions are left at zero
// because the Row around the cell places it.
ResourcesItem* RewardCell(GameObject& parent, const std::string& name, Vector2 size) {
    GameObject* object = UiTemplate::Child(parent, name, {0, 0}, size);
    object->AddComponent<platform::CanvasGroup>();
    auto* cell = object->AddComponent<ResourcesItem>();
    platform::Button* button = UiTemplate::ButtonChild(*object, "Button", {0, 0}, size);
    // Alpha 0 makes the button's face invisible while its image stays as the surface that takes
    // taps, so the whole cell can be tapped, not just the icon.
    button->gameObject().GetComponent<platform::Image>()->SetColor({0, 0, 0, 0});
    cell->button = button;
    cell->iconImage = Picture(*object, "Icon", {0, 10}, {size.x * 0.8f, size.y * 0.8f}, P::Icon);
    // The offset follows the cell's height: for a 150 cell the amount sits at y = -67.5, across
    // the lower edge, and is 190 wide so that longer amounts may stick out by 20 on each side.
    cell->amountText = Label(*object, "TxtAmount", {0, -size.y * 0.45f}, {size.x + 40, 44});
    // The same offset as HalloweenPopup::CardPackNotiPos, written out a second time; keep the two
    // equal.
    GameObject* badge = UiTemplate::Child(*object, "NotiCardPack", {52.8f, 52.2f}, {40, 40});
    badge->AddComponent<platform::Image>()->SetColor(P::Badge);
    badge->SetActive(false);
    cell->notiCardPack = badge;
    // The path is looked up below the cell, so it has to match the name given to the label above,
    // and the label must exist by now.
    L::Apply(*object, {L::Paint("TxtAmount", L::Label(32, P::Light))});
    return cell;
}

// An avatar or frame cell: its picture and the one text under it.
GameObject* ProfileCell(GameObject& parent, const std::string& name, const std::string& caption,
                        platform::Color color) {
    // The cell starts inactive. A layout group leaves inactive children out, so when just one of
    // avatar and frame is switched on it stands centred alone, without a gap for the other.
    GameObject* cell = UiTemplate::Child(parent, name, {0, 0}, {160, 200});
    Picture(*cell, "Icon", {0, 20}, {130, 130}, color);
    Label(*cell, "TxtName", {0, -80}, {180, 44}, caption);
    L::Apply(*cell, {L::Paint("TxtName", L::Label(32, P::Light))});
    cell->SetActive(false);
    return cell;
}

// Lines children up from the middle in the order they were created, so reordering the Child calls
// reorders the screen.
platform::HorizontalLayoutGroup* Row(GameObject& object, float spacing) {
    auto* row = object.AddComponent<platform::HorizontalLayoutGroup>();
    row->SetSpacing(spacing);
    row->SetChildAlignment(platform::TextAnchor::MiddleCenter);
    // With control and expansion off, the children keep the sizes they were built with and the row
    // sets just their positions. Three booster cells of 150 with spacing 12 take 474 of the area's
    // 500.
    row->SetChildControlWidth(false);
    row->SetChildControlHeight(false);
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(false);
    return row;
}

// A missing configuration and a highest stage of 0 or less both end in the default, so there is at
// least one pumpkin. The count is taken when the template is built; a stage count that changes
// later does not add or remove buttons.
int PumpkinCount() {
    HalloweenConfig* config = HalloweenConfig::Instance();
    const int max = config ? config->GetMaxStage() : 0;
    return max > 0 ? max : kDefaultPumpkins;
}

// Each pass appends one entry to each of the popup's four per-stage lists, which keeps index i
// pointing at the same pumpkin in all of them. Skipping an append for one pumpkin would shift
// every later stage in that list.
void BuildPumpkins(GameObject& panel, HalloweenPopup& popup) {
    const int count = PumpkinCount();
    // Division rounded up: 10 pumpkins give (10 + 4) / 5 = 2 rows, 11 give 3.
    const int rows = (count + kPumpkinsPerRow - 1) / kPumpkinsPerRow;
    GameObject* field = UiTemplate::Child(panel, "Pumpkins", {0, 360}, {960, 190.f * rows});
    for (int i = 0; i < count; ++i) {
        const int row = i / kPumpkinsPerRow;
        const int column = i % kPumpkinsPerRow;
        // Column 0 lands at -380, column 2 at 0 and column 4 at 380. A last row that is not full
        // therefore starts at the left and is not centred.
        const float x = -380.f + 190.f * column;
        // Centres the rows on the field, first row on top: with two rows they sit at 95 and -95,
        // with one row at 0.
        const float y = 95.f * (rows - 1) - 190.f * row;
        // Names and captions count from 1, as stages do, while the lists count from 0.
        KitButton* pumpkin = UiTemplate::KitButtonChild(*field, "Pumpkin" + std::to_string(i + 1), {x, y},
                                                        {160, 160}, std::to_string(i + 1));
        GameObject& object = pumpkin->gameObject();
        popup.btnsPumpkin.emplace_back(pumpkin);
        GameObject& tick = Picture(object, "Tick", {50, -50}, {56, 56}, P::Play)->gameObject();
        // Tick, notice mark and looping effect all start hidden, so a fresh pumpkin looks neither
        // claimed nor ready.
        tick.SetActive(false);
        popup.tickObjs.emplace_back(&tick);
        GameObject& noti = Picture(object, "Noti", {55, 55}, {40, 40}, P::Badge)->gameObject();
        noti.SetActive(false);
        popup.notiObjs.emplace_back(&noti);
        platform::ParticleSystem* loop = Burst(object, "VfxLoop", {0, 0}, 1.f, P::Coin, true);
        loop->gameObject().SetActive(false);
        popup.vfxs_loop.emplace_back(loop);
        // KitButtonChild names a button's text "Txt" plus the button's name, as in "TxtPumpkin3".
        // The string is held in a local because Paint receives a bare pointer into it.
        const std::string caption = "Txt" + object.name();
        // The empty path paints the button itself, the other one its number.
        L::Apply(object,
                 {L::Paint("", L::Colored(kPumpkin)), L::Paint(caption.c_str(), L::Label(56, P::Dark))});
    }
}

// Lays the plain cells, the avatar and frame slot and the booster area side by side in one row.
// The slot and the area start inactive and so take no room until they are switched on.
void BuildRewardGroup(GameObject& panel, HalloweenPopup& popup) {
    GameObject* group = UiTemplate::Child(panel, "RewardGroup", {0, -200}, {960, 260});
    Row(*group, 16);
    popup.rewardGroup = group;
    for (int i = 0; i < kResourceCells; ++i) RewardCell(*group, "Reward" + std::to_string(i + 1), {150, 150});
    GameObject* slot = UiTemplate::Child(*group, "AvatarFrameSlot", {0, 0}, {340, 220});
    Row(*slot, 10);
    popup.avatarFrameSlot = slot;
    popup.avatarRewardObject = ProfileCell(*slot, "AvatarReward", "Avatar", P::Primary);
    popup.frameRewardObject = ProfileCell(*slot, "FrameReward", "Frame", P::Coin);
    slot->SetActive(false);
    GameObject* area = UiTemplate::Child(*group, "AreaItem", {0, 0}, {500, 170});
    Row(*area, 12);
    // The same order as HalloweenPopup::BoosterTypes, by which RewardPlan::boosters is indexed;
    // changing one order means changing the other.
    for (const char* name : {"MagicBox", "AddSlot", "Clean"}) RewardCell(*area, name, {150, 150});
    popup.areaItemObject = area;
    area->SetActive(false);
}

}  // namespace

// Registers one builder per screen under its template name. Each builder adds the popup component,
// creates the children, stores them in the popup's references, then paints by path and leaves the
// root inactive. Siblings created later are drawn over earlier ones, so the order of the blocks
// matters.
void HalloweenPopup::RegisterTemplates() {
    UiTemplate::RegisterOnce(TemplateName, [](GameObject& root) {
        root.AddComponent<platform::CanvasGroup>();
        auto* popup = root.AddComponent<HalloweenPopup>();
        L::Apply(root, L::Fill("", {0, 0}, L::Colored(P::Dim)));

        GameObject* character = UiTemplate::Child(root, "Character", {0, 720}, {600, 360});
        auto* skeleton = character->AddComponent<platform::SkeletonGraphic>();
        // The asset goes in first, since the starting animation is named from it.
        skeleton->SetSkeletonDataAsset(CharacterSkeleton());
        skeleton->SetStartingAnimation("Idle");
        skeleton->SetStartingLoop(true);
        skeleton->SetRaycastTarget(false);
        popup->skeletonGraphic = skeleton;

        GameObject* panel = UiTemplate::Child(root, "Panel", {0, -120}, {1000, 1480});
        popup->txtTitle = Label(*panel, "TxtTitle", {0, 640}, {760, 110});
        popup->btnClose = UiTemplate::KitButtonChild(*panel, "BtnClose", {440, 660}, {110, 110}, "X");
        popup->btnTutorial = UiTemplate::KitButtonChild(*panel, "BtnTutorial", {-440, 660}, {110, 110}, "i");
        BuildPumpkins(*panel, *popup);

        GameObject* bar = UiTemplate::Child(*panel, "Progress", {0, 80}, {860, 60});
        Picture(*bar, "Back", {0, 0}, {860, 60}, P::Bar);
        platform::Image* fill = Picture(*bar, "Fill", {0, 0}, {850, 50}, kPumpkin);
        // Filling horizontally from origin 0 grows the bar from the left, and the amount is the
        // 0..1 share that ProgressFill yields: 0.5 shows 425 of the 850 width. The fill is 10
        // smaller than its back each way, which leaves a border of 5.
        fill->SetType(platform::Image::Type::Filled);
        fill->SetFillMethod(platform::Image::FillMethod::Horizontal);
        fill->SetFillOrigin(0);
        fill->SetFillAmount(0);
        popup->progressFill = fill;

        BuildRewardGroup(*panel, *popup);

        popup->btnPlay = UiTemplate::KitButtonChild(*panel, "BtnPlay", {0, -560}, {480, 150}, "Play");
        // The argument true includes inactive objects, so the search does not depend on whether
        // the button is active. front() needs at least one text, which the button's caption
        // provides.
        popup->txtPlay = popup->btnPlay->gameObject().GetComponentsInChildren<platform::Text>(true).front();
        // Same place and size as Play, so that one can stand in for the other. It carries no
        // button component, so tapping it starts nothing.
        GameObject* gray = UiTemplate::Child(*panel, "BtnGray", {0, -560}, {480, 150});
        Picture(*gray, "Face", {0, 0}, {480, 150}, P::Secondary);
        Label(*gray, "TxtGray", {0, 0}, {480, 150}, "Play");
        gray->SetActive(false);
        popup->btnGray = gray;

        // A single effect serves all pumpkins, hence a child of the root rather than of one
        // pumpkin. Being created after the panel, it is drawn above it.
        popup->vfx_active = Burst(root, "VfxActive", {0, 0}, 1.f, P::Coin);
        popup->cardPackTooltip = ToolTipIAPBonusReward::Build(root);

        // The blocker keeps every tap off the screen while the bar animates a new stage.
        GameObject* mask = UiTemplate::Child(root, "MaskBlockInput", {0, 0}, {1080, 1920});
        // Invisible, yet still a target for touches. It must remain the last child of the root:
        // anything created after it would lie above it and could still be tapped.
        mask->AddComponent<platform::Image>()->SetColor({0, 0, 0, 0});
        mask->SetActive(false);
        popup->maskBlockInputObject = mask;

        // Runs after all children exist, because each path is resolved from the root by the names
        // given above. Renaming a child means changing its path here.
        L::Apply(root, {
                           L::Paint("Panel", L::Colored(kNight)),
                           L::Paint("Panel/TxtTitle", L::Label(80, P::Coin)),
                           L::Paint("Panel/BtnClose", L::Colored(P::Close)),
                           L::Paint("Panel/BtnClose/TxtBtnClose", L::Label(64)),
                           L::Paint("Panel/BtnTutorial", L::Colored(P::Primary)),
                           L::Paint("Panel/BtnTutorial/TxtBtnTutorial", L::Label(64)),
                           L::Paint("Panel/BtnPlay", L::Colored(P::Play)),
                           L::Paint("Panel/BtnPlay/TxtBtnPlay", L::Label(64)),
                           L::Paint("Panel/BtnGray/TxtGray", L::Label(64, P::Dark)),
                       });
        root.SetActive(false);
    });

    UiTemplate::RegisterOnce(HalloweenBreakRewardPopup::TemplateName, [](GameObject& root) {
        auto* popup = root.AddComponent<HalloweenBreakRewardPopup>();
        L::Apply(root, L::Fill("", {0, 0}, L::Colored(P::Dim)));
        popup->btnBreak = UiTemplate::KitButtonChild(root, "BtnBreak", {0, 60}, {700, 700}, "");
        // The pumpkin's own sounds and vibrations answer each tap: no click feedback of its own.
        popup->btnBreak->noSound = true;
        popup->btnBreak->vibrationType = VibrationButtonType::None;
        GameObject& button = popup->btnBreak->gameObject();
        // The button's own face is hidden; what the player sees is the skeleton inside it. The
        // button is 700 wide and the pumpkin 600, so taps up to 50 beside the picture still count.
        button.GetComponent<platform::Image>()->SetColor({0, 0, 0, 0});
        GameObject* pumpkin = UiTemplate::Child(button, "Pumpkin", {0, 0}, {600, 600});
        auto* skeleton = pumpkin->AddComponent<platform::SkeletonGraphic>();
        skeleton->SetSkeletonDataAsset(PumpkinSkeleton());
        // The skeleton is just a picture: the button around it receives the taps.
        skeleton->SetRaycastTarget(false);
        popup->skeletonGraphic = skeleton;
        // Both effects hang on the root, not on the button, so they repeat its offset of 60 to sit
        // at the pumpkin's centre. Moving the button means moving them as well.
        popup->fxHit = Burst(root, "FxHit", {0, 60}, 0.4f, kPumpkin);
        popup->fxDie = Burst(root, "FxDie", {0, 60}, 1.f, P::Coin);
        GameObject* hint = UiTemplate::Child(root, "TapToSmash", {0, -480}, {800, 120});
        Label(*hint, "Text", {0, 0}, {800, 120}, "Tap to smash!");
        popup->tapToSmashText = hint;
        L::Apply(root, {L::Paint("TapToSmash/Text", L::Label(72, P::Coin))});
        root.SetActive(false);
    });

    UiTemplate::RegisterOnce(HalloweenTutorialPopup::TemplateName, [](GameObject& root) {
        auto* popup = root.AddComponent<HalloweenTutorialPopup>();
        GameObject* body = UiTemplate::Child(root, "Panel", {0, 0}, {940, 1300});
        Label(*body, "Title", {0, 540}, {820, 140}, "Pumpkin Smash");
        Label(*body, "Line1", {0, 260}, {840, 200}, "Win levels to collect candies.");
        Label(*body, "Line2", {0, 40}, {840, 200}, "Candies light up the pumpkins one by one.");
        Label(*body, "Line3", {0, -180}, {840, 200}, "Smash a lit pumpkin to claim its rewards.");
        // The animator sits on the panel and its controller has one state, whose length holds back
        // the close button created below.
        auto* animator = body->AddComponent<platform::Animator>();
        animator->SetRuntimeAnimatorController(ExplainAnimation());
        popup->animator = animator;
        popup->btnClose = UiTemplate::KitButtonChild(*body, "BtnClose", {410, 600}, {110, 110}, "X");
        L::Apply(root, {
                           L::Fill("", {0, 0}, L::Colored(P::Dim)),
                           L::Paint("Panel", L::Colored(kNight)),
                           L::Paint("Panel/Title", L::Label(80, P::Coin)),
                           L::Paint("Panel/Line1", L::Label(52)),
                           L::Paint("Panel/Line2", L::Label(52)),
                           L::Paint("Panel/Line3", L::Label(52)),
                           L::Paint("Panel/BtnClose", L::Colored(P::Close)),
                           L::Paint("Panel/BtnClose/TxtBtnClose", L::Label(64)),
                       });
        root.SetActive(false);
    });
}
