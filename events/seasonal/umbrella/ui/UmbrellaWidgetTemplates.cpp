// The umbrella popup's widget templates, on the portrait reference (1080 x 1920): a mission row
// (900 x 180: the mission's icon, its title, the progress bar with its "{0}/{1}" text, and the
// three looks on the right: a pot while counting, the stage's token while claimable, a tick when
// claimed; the whole row is its claim button, the small "i" its explanation), a stage's reward box
// (220 x 300: the animated box over its fill bar, with the "Done" effect), the token that flies
// from a claimed row to its box, and the box's two pooled effects.
#include <memory>
#include <string>

#include "events/seasonal/umbrella/ui/UmbrellaWidgets.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/anim/SkeletonComponents.h"
#include "platform/anim/SkeletonData.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using platform::GameObject;
using platform::Vector2;
using L = UiLayout;
using P = UiPalette;

// The four shipped missions, in id order: coins, hard levels, cards, pickaxes.
constexpr const char* kMissionIcons[] = {"icon_umbrella_mission_coins", "icon_umbrella_mission_hard_levels",
                                         "icon_umbrella_mission_cards", "icon_umbrella_mission_pickaxes"};
// One stage token per stage (the shipped event has three; a fourth keeps a longer one drawn).
constexpr int32_t kStageTokens = 4;
constexpr platform::Color kRow{0.93f, 0.97f, 1.f, 1.f};
// Shared by the row's token and the flying copy, so the copy that takes off looks like the token
// it leaves.
constexpr platform::Color kToken{0.35f, 0.70f, 1.f, 1.f};

// The asset is built on the first call and shared by each box after that, so a box must not change
// it for itself. It stays alive until the program ends, because the static holds a reference.
std::shared_ptr<const platform::SkeletonDataAsset> BoxSkeleton() {
    static const auto asset = [] {
        platform::SkeletonDescription description;
        description.name = "UmbrellaRewardBox";
        description.width = 200;
        description.height = 200;
        // SetAnimation hands its name straight to the skeleton's track, so a name a box may be
        // given has to be in this list. "Idle" is also the starting animation BuildRewardBox sets.
        description.animations = {{"Idle", 1.f}, {"Idle2", 1.f}, {UmbrellaStageRewardUI::DoneAnimation, 1.f}};
        return platform::SkeletonDataAsset::Create(description);
    }();
    return asset;
}

// The box's wobble: resting, or bouncing while it can be opened.
std::shared_ptr<const platform::RuntimeAnimatorController> BoxStates() {
    using D = platform::AnimatorControllerDescription;
    static const auto controller = [] {
        D d;
        d.name = "UmbrellaRewardBox";
        // The state names come from the same constants that CheckReadyState and OnClick play.
        // Renaming one side alone would leave Play asking for a state this layer does not have.
        d.layers = {D::Layer({D::State::WithLength(UmbrellaStageRewardUI::BoxIdleAnimation, 1.f, true),
                              D::State::WithLength(UmbrellaStageRewardUI::BoxReadyAnimation, 0.8f)})};
        return platform::RuntimeAnimatorController::Create(d);
    }();
    return controller;
}

platform::Image* Picture(GameObject& parent, const std::string& name, Vector2 position, Vector2 size,
                         platform::Color color) {
    GameObject* object = UiTemplate::Child(parent, name, position, size);
    auto* image = object->AddComponent<platform::Image>();
    image->SetColor(color);
    // Pictures lie over the buttons, so they let taps through; with raycasts on, the icon or the
    // bar would swallow a tap meant for the row's claim button.
    image->SetRaycastTarget(false);
    return image;
}

// Makes two pictures of the same place and size, the background first so that the fill lies over
// it. The returned fill is the part the widgets drive, from 0 (empty) to 1 (full).
platform::Image* FillBar(GameObject& parent, Vector2 position, Vector2 size) {
    Picture(parent, "BarBg", position, size, P::Lock);
    platform::Image* fill = Picture(parent, "BarFill", position, size, P::Play);
    fill->SetType(platform::Image::Type::Filled);
    fill->SetFillMethod(platform::Image::FillMethod::Horizontal);
    fill->SetFillOrigin(0);
    // Starts empty. A reward box reads this value in Awake as the fill it is showing, so its first
    // animated change runs up from 0.
    fill->SetFillAmount(0);
    return fill;
}

platform::Text* Label(GameObject& parent, const std::string& name, Vector2 position, Vector2 size,
                      const std::string& text, float fontSize) {
    platform::Text* label = UiTemplate::TextChild(parent, name, position, size, text);
    label->SetRaycastTarget(false);
    L::Apply(label->gameObject(), L::Paint("", L::Label(fontSize, P::Dark)));
    return label;
}

platform::ParticleSystem* Effect(GameObject& parent, const std::string& name) {
    GameObject* object = UiTemplate::Child(parent, name, {0, 0}, {10, 10});
    auto* particle = object->AddComponent<platform::ParticleSystem>();
    // Creating or enabling the object must not set it off. SpawnReadyEffect clears and plays the
    // particles itself, and SetAnimation plays the box's "Done" effect.
    particle->main().playOnAwake = false;
    return particle;
}

// The stages share one texture and differ by name: stage 0 becomes "icon_umbrella_token_1", stage
// 3 "icon_umbrella_token_4". The widget reads the name before the texture, so this name is what
// ends up on the image.
platform::Ref<platform::Sprite> StageToken(int32_t stage) {
    platform::Sprite* sprite = platform::Sprite::Create("icon_umbrella_token", {0, 0, 96, 96});
    sprite->SetName("icon_umbrella_token_" + std::to_string(stage + 1));
    return platform::Ref<platform::Sprite>(sprite);
}

// Builds the row and wires each part into UmbrellaMissionUI. Measured from the row's centre, the
// icon spans x -430 to -310, the bar -280 to 240 and the looks 260 to 430, inside the half width
// of 450; widening one part means moving its neighbour.
void BuildMissionRow(GameObject& root) {
    // The popup stacks the rows by their own size.
    if (platform::RectTransform* rect = UiTemplate::RectOf(root)) rect->SetSizeDelta({900, 180});
    root.AddComponent<platform::CanvasGroup>();
    auto* row = root.AddComponent<UmbrellaMissionUI>();
    // The button covers the whole 900 x 180 row and is made before the pictures and labels, so
    // they are drawn over it. The info button is made last and therefore gets its own taps.
    KitButton* claim = UiTemplate::KitButtonChild(root, "BtnClaim", {0, 0}, {900, 180}, "");
    L::Apply(claim->gameObject(), L::Paint("", L::Colored(kRow)));
    row->claimButton = claim;
    for (size_t id = 0; id < std::size(kMissionIcons); ++id) {
        platform::Image* icon = Picture(root, "Icon" + std::to_string(id), {-370, 0}, {120, 120}, P::Primary);
        icon->SetSprite(kMissionIcons[id]);
        // One icon is visible before Init has run. Init then shows the icon whose index equals the
        // mission id, so an id outside 0 to 3 shows none.
        icon->gameObject().SetActive(id == 0);
        row->missionIcons.emplace_back(&icon->gameObject());
    }
    row->titleTexts.emplace_back(Label(root, "TxtTitle", {-20, 45}, {520, 64}, "", 42));
    GameObject* bar = UiTemplate::Child(root, "Bar", {-20, -35}, {520, 44});
    row->progressFillImage = FillBar(*bar, {0, 0}, {520, 44});
    row->progressText = Label(*bar, "TxtProgress", {0, 0}, {520, 44}, "0/0", 34);

    // The three looks share one spot and size, and ShowLook keeps one of them active. The row
    // starts on the counting look, with the other two switched off below.
    GameObject* normal = UiTemplate::Child(root, "NormalState", {345, 0}, {170, 150});
    Picture(*normal, "Pot", {0, 0}, {110, 110}, P::Secondary)->SetSprite("icon_umbrella_closed");
    row->normalState = normal;
    GameObject* claimable = UiTemplate::Child(root, "ClaimableState", {345, 0}, {170, 150});
    Picture(*claimable, "Glow", {0, 0}, {160, 140}, P::Coin);
    row->iconImage = Picture(*claimable, "Token", {0, 0}, {96, 96}, kToken);
    // The flying copy starts at this token. Its position can still be read after a claim has
    // hidden the claimable look around it.
    row->flyIconSpawnRoot = &row->iconImage->transform();
    claimable->SetActive(false);
    row->claimableState = claimable;
    GameObject* completed = UiTemplate::Child(root, "CompletedState", {345, 0}, {170, 150});
    Picture(*completed, "Tick", {0, 0}, {100, 100}, P::Play)->SetSprite("icon_tick");
    completed->SetActive(false);
    row->completedState = completed;
    // The index in this list is the stage index that Init and FinishAnim look up; a stage past the
    // end keeps the picture already on the image.
    for (int32_t stage = 0; stage < kStageTokens; ++stage) row->iconSprites.push_back(StageToken(stage));
    row->flyIconTemplate = UmbrellaWidgetTemplates::FlyIcon;

    KitButton* info = UiTemplate::KitButtonChild(root, "BtnInfo", {250, 60}, {56, 56}, "i");
    L::Apply(info->gameObject(), L::Paint("", L::Colored(P::Primary)));
    row->itemButton = info;
    row->infoAnchorImage = info->gameObject().GetComponent<platform::Image>();
}

void BuildRewardBox(GameObject& root) {
    if (platform::RectTransform* rect = UiTemplate::RectOf(root)) rect->SetSizeDelta({220, 300});
    auto* box = root.AddComponent<UmbrellaStageRewardUI>();
    // The button is painted fully transparent, since the animated box inside it is what the player
    // sees. From the box's centre it spans y -70 to 150, and the bar lies below it from -125 to
    // -95.
    KitButton* button = UiTemplate::KitButtonChild(root, "BtnBox", {0, 40}, {220, 220}, "");
    L::Apply(button->gameObject(), L::Paint("", L::Colored({0, 0, 0, 0})));
    box->_button = button;
    GameObject* picture = UiTemplate::Child(button->gameObject(), "BoxAnim", {0, 0}, {200, 200});
    auto* skeleton = picture->AddComponent<platform::SkeletonGraphic>();
    skeleton->SetSkeletonDataAsset(BoxSkeleton());
    skeleton->SetStartingAnimation("Idle");
    skeleton->SetStartingLoop(true);
    skeleton->SetRaycastTarget(false);
    box->rewardIconAnim = skeleton;
    auto* animator = picture->AddComponent<platform::Animator>();
    animator->SetRuntimeAnimatorController(BoxStates());
    box->anim = animator;

    GameObject* progress = UiTemplate::Child(root, "Progress", {0, -110}, {200, 30});
    box->progressGroup = progress;
    box->progressFillImage = FillBar(*progress, {0, 0}, {200, 30});
    // An invisible anchor for the tooltip. Its y of 150 is half the 300 height, so the tooltip is
    // tied to the top edge of the box and not to its middle.
    box->tooltipPivot = Picture(root, "TooltipPivot", {0, 150}, {10, 10}, {0, 0, 0, 0});
    box->completeStageParticle = Effect(root, "VfxCompleteStage");
    // These are template names, not objects: the box's Awake builds its own prefab and pool from
    // each, so both names must be registered before a box wakes.
    box->readyParticle = UmbrellaWidgetTemplates::ReadyEffect;
    box->getTokenParticle = UmbrellaWidgetTemplates::TokenEffect;
    box->LocalizationKeyForTooltip = "THANKSGIVING_COMPLETE_DISH";
}

void BuildFlyIcon(GameObject& root) {
    if (platform::RectTransform* rect = UiTemplate::RectOf(root)) rect->SetSizeDelta({96, 96});
    auto* image = root.AddComponent<platform::Image>();
    image->SetColor(kToken);
    image->SetSprite("icon_umbrella_token");
    // The token crosses the popup above everything else, so it must not catch taps on the way.
    image->SetRaycastTarget(false);
    root.AddComponent<UmbrellaPooledEffect>();
}

void BuildEffect(GameObject& root, const char* sparkle) {
    if (platform::RectTransform* rect = UiTemplate::RectOf(root)) rect->SetSizeDelta({10, 10});
    // The pooled component sits on the root because the pool hands out that type and
    // GiveBackEffect looks for it on the object it is given. The particle systems are children,
    // which is why they are started and stopped through a search of the children.
    root.AddComponent<UmbrellaPooledEffect>();
    Effect(root, sparkle);
    Effect(root, "Glow");
}

}  // namespace

// Registering stores the builders and makes no widget yet, so the order of these lines does not
// matter even though the row and the box name the later templates.
void UmbrellaWidgetTemplates::RegisterTemplates() {
    UiTemplate::RegisterOnce(MissionRow, [](GameObject& root) { BuildMissionRow(root); });
    UiTemplate::RegisterOnce(RewardBox, [](GameObject& root) { BuildRewardBox(root); });
    UiTemplate::RegisterOnce(FlyIcon, [](GameObject& root) { BuildFlyIcon(root); });
    UiTemplate::RegisterOnce(ReadyEffect, [](GameObject& root) { BuildEffect(root, "Sparkles"); });
    UiTemplate::RegisterOnce(TokenEffect, [](GameObject& root) { BuildEffect(root, "Burst"); });
}
