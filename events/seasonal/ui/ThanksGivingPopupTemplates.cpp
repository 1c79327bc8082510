// The Thanksgiving screen's templates, on the portrait reference (1080 x 1920): the title and the
// countdown; the final-reward dish above a row of the stages' dishes (each with its bar and its
// effects); a row of stage buttons with their highlights; the browsed stage's mission cards; the
// info and close buttons; the tutorial panel and, above everything, the input blocker. The stage
// count is read from the configuration when the popup is made. The mission card is a template
// of its own ("ThanksGivingMissionUI"), made by the stage widgets.
#include <memory>
#include <string>

#include "events/TimerEvent.h"
#include "events/seasonal/ThanksGivingService.h"
#include "events/seasonal/ui/ThanksGivingPopup.h"
#include "events/seasonal/ui/ThanksGivingWidgets.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/anim/SkeletonComponents.h"
#include "platform/anim/SkeletonData.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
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

// The stage widgets instantiate their cards by this name and the registration below uses the same
// constant. If the two differed, ThanksGivingStageUI::Init would find no card component and log an
// error.
constexpr const char* kMissionTemplate = "ThanksGivingMissionUI";
constexpr platform::Color kTableCloth{0.55f, 0.27f, 0.12f, 1.f};
constexpr platform::Color kCard{0.99f, 0.93f, 0.80f, 1.f};
constexpr platform::Color kFlame{1.f, 0.55f, 0.10f, 1.f};

// The asset is built on the first call and kept in a function-local static, so the dishes of all
// stages share one description. The animation names come from the dish widget's own constants,
// because ThanksGivingStageMealUI::PlayAnimation asks for them by name.
std::shared_ptr<const platform::SkeletonDataAsset> MealSkeleton() {
    static const auto asset = [] {
        platform::SkeletonDescription description;
        description.name = "ThanksGivingMeal";
        description.width = 220;
        description.height = 220;
        description.animations = {{ThanksGivingStageMealUI::IdleAnimation, 1.f},
                                  {ThanksGivingStageMealUI::CookedAnimation, 1.f},
                                  {ThanksGivingStageMealUI::DoneAnimation, 1.f}};
        return platform::SkeletonDataAsset::Create(description);
    }();
    return asset;
}

// Works like MealSkeleton, but for the single large dish. "Unlock" takes its length from
// FinalUnlockSeconds, the constant the popup also offers as a wait, so animation and wait change
// together. "Idle" is a plain literal here and must match the starting animation given in
// BuildPopup.
std::shared_ptr<const platform::SkeletonDataAsset> FinalRewardSkeleton() {
    static const auto asset = [] {
        platform::SkeletonDescription description;
        description.name = "ThanksGivingFinalReward";
        description.width = 420;
        description.height = 360;
        description.animations = {{"Idle", 1.f},
                                  {ThanksGivingPopup::FinalIdleStage2, 1.f},
                                  {ThanksGivingPopup::FinalIdleStage3, 1.f},
                                  {ThanksGivingPopup::FinalUnlock, ThanksGivingPopup::FinalUnlockSeconds},
                                  {ThanksGivingPopup::FinalFinish, 1.f}};
        return platform::SkeletonDataAsset::Create(description);
    }();
    return asset;
}

// Pictures never take presses. On the mission card they are siblings of the tap button and lie
// over it, so a picture that caught the press would leave part of the card dead.
platform::Image* Picture(GameObject& parent, const std::string& name, Vector2 position, Vector2 size,
                         platform::Color color) {
    GameObject* object = UiTemplate::Child(parent, name, position, size);
    auto* image = object->AddComponent<platform::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(false);
    return image;
}

// Background and fill share one rectangle; the fill is drawn second and so covers the background
// as far as its amount reaches. It starts empty, and the widgets set the amount from the record
// later.
platform::Image* FillBar(GameObject& parent, Vector2 position, Vector2 size) {
    Picture(parent, "BarBg", position, size, P::Lock);
    platform::Image* fill = Picture(parent, "BarFill", position, size, P::Play);
    fill->SetType(platform::Image::Type::Filled);
    fill->SetFillMethod(platform::Image::FillMethod::Horizontal);
    fill->SetFillOrigin(0);
    fill->SetFillAmount(0);
    return fill;
}

// Creates the text first and then applies the kit's label style to the same object. Callers pass
// an empty string where a widget writes the text at run time. Like the pictures, labels let
// presses through to what lies below.
platform::Text* Label(GameObject& parent, const std::string& name, Vector2 position, Vector2 size,
                      const std::string& text, float fontSize) {
    platform::Text* label = UiTemplate::TextChild(parent, name, position, size, text);
    label->SetRaycastTarget(false);
    L::Apply(label->gameObject(), L::Paint("", L::Label(fontSize)));
    return label;
}

// With playOnAwake off, the effect stays silent when the screen appears and runs only when a
// widget or the popup calls Play on it.
platform::ParticleSystem* Effect(GameObject& parent, const std::string& name) {
    GameObject* object = UiTemplate::Child(parent, name, {0, 0}, {10, 10});
    auto* particle = object->AddComponent<platform::ParticleSystem>();
    particle->main().playOnAwake = false;
    return particle;
}

// Fills the parent's centre with a graphic that loops its starting animation until another one is
// set. Presses pass through it, since the dishes place it inside their button.
platform::SkeletonGraphic* Skeleton(GameObject& parent, const std::string& name, Vector2 size,
                                    std::shared_ptr<const platform::SkeletonDataAsset> asset, const char* start) {
    GameObject* object = UiTemplate::Child(parent, name, {0, 0}, size);
    auto* skeleton = object->AddComponent<platform::SkeletonGraphic>();
    skeleton->SetSkeletonDataAsset(std::move(asset));
    skeleton->SetStartingAnimation(start);
    skeleton->SetStartingLoop(true);
    skeleton->SetRaycastTarget(false);
    return skeleton;
}

// One stage's dish: the dish is its button; the bar and the tooltip's pivot below it.
ThanksGivingStageMealUI* BuildMeal(GameObject& row, int32_t stage, float x) {
    // The x given is the centre of the dish's column, worked out in BuildPopup.
    GameObject* object = UiTemplate::Child(row, "Meal" + std::to_string(stage), {x, 0}, {220, 300});
    auto* meal = object->AddComponent<ThanksGivingStageMealUI>();
    // The index decides both whether a tap finds the dish cooked and which stage's rewards the
    // tooltip lists, so it has to equal the dish's place in popup->stageMeals.
    meal->stageIndex = stage;
    // The button paints nothing: its colour has zero alpha, and the skeleton placed inside it is
    // what the player sees. It still has an area of 220 x 220 to press.
    KitButton* button = UiTemplate::KitButtonChild(*object, "BtnMeal", {0, 40}, {220, 220}, "");
    L::Apply(button->gameObject(), L::Paint("", L::Colored({0, 0, 0, 0})));
    meal->mealButton = button;
    meal->mealIconAnim = Skeleton(button->gameObject(), "MealIcon", {220, 220}, MealSkeleton(),
                                  ThanksGivingStageMealUI::IdleAnimation);
    // Bar and background sit in a group of their own so that ShowProgress can hide both with one
    // switch.
    GameObject* progress = UiTemplate::Child(*object, "Progress", {0, -110}, {200, 30});
    meal->progressGroup = progress;
    meal->progressFillImage = FillBar(*progress, {0, 0}, {200, 30});
    // An invisible anchor at the top edge of the button: centre 40 plus half of its height 220
    // gives 150. The reward tooltip is placed by it.
    meal->tooltipPivot = Picture(*object, "TooltipPivot", {0, 150}, {10, 10}, {0, 0, 0, 0});
    meal->getTokenParticle = Effect(*object, "VfxGetToken");
    meal->completeStageParticle = Effect(*object, "VfxCompleteStage");
    return meal;
}

// Builds one card. The order of the children matters: the tap area comes first and lies at the
// back, the pictures and states come over it, and the info button comes last. Unlike the popup,
// the card is left active, so it shows as soon as the stage widget has made it.
void BuildMissionCard(GameObject& root) {
    // The stage's list stacks the cards by their own size.
    if (platform::RectTransform* rect = UiTemplate::RectOf(root)) rect->SetSizeDelta({900, 200});
    // The group lets OpenAnim fade the whole card through one alpha value instead of every picture
    // and text.
    root.AddComponent<platform::CanvasGroup>();
    auto* card = root.AddComponent<ThanksGivingMissionUI>();
    card->canvasGroup = root.GetComponent<platform::CanvasGroup>();
    KitButton* tap = UiTemplate::KitButtonChild(root, "BtnCard", {0, 0}, {900, 200}, "");
    L::Apply(tap->gameObject(), L::Paint("", L::Colored(kCard)));
    card->cardButton = tap;
    // The place in missionIcons is the mission type's number, so types 0 to 4 have a picture. The
    // icons lie on the same spot, and Init leaves one of them visible. A new mission type needs a
    // higher bound here and a sprite with the matching number, or Init logs an error.
    for (int type = 0; type < 5; ++type) {
        platform::Image* icon =
            Picture(root, "Icon" + std::to_string(type), {-370, 0}, {120, 120}, P::Primary);
        icon->SetSprite("icon_thanksgiving_mission_" + std::to_string(type));
        card->missionIcons.emplace_back(&icon->gameObject());
    }
    card->titleTexts.emplace_back(Label(root, "TxtTitle", {0, 50}, {560, 70}, "", 44));
    GameObject* bar = UiTemplate::Child(root, "Bar", {0, -30}, {520, 44});
    card->progressFillImage = FillBar(*bar, {0, 0}, {520, 44});
    // "0/0" is only a filler until UpdateState writes the counter and the target.
    card->progressText = Label(*bar, "TxtProgress", {0, 0}, {520, 44}, "0/0", 36);

    // The normal, claimable and completed states share one place on the right of the card, and
    // UpdateState shows exactly one. The template starts with the normal state, so the other two
    // are switched off here.
    GameObject* normal = UiTemplate::Child(root, "NormalState", {340, 0}, {180, 160});
    Picture(*normal, "Pot", {0, 0}, {120, 120}, P::Secondary);
    card->normalState = normal;
    GameObject* claimable = UiTemplate::Child(root, "ClaimableState", {340, 0}, {180, 160});
    Picture(*claimable, "Glow", {0, 0}, {170, 150}, P::Coin);
    // FinishAnim takes this picture out of the claimable state and flies it to the dish, so it is
    // kept apart from the glow, which stays behind.
    card->flameTokenImage = Picture(*claimable, "FlameToken", {0, 0}, {100, 100}, kFlame);
    card->flameTokenImage->SetSprite("icon_thanksgiving_token");
    claimable->SetActive(false);
    card->claimableState = claimable;
    GameObject* completed = UiTemplate::Child(root, "CompletedState", {340, 0}, {180, 160});
    Picture(*completed, "Tick", {0, 0}, {110, 110}, P::Play)->SetSprite("icon_tick");
    completed->SetActive(false);
    card->completedState = completed;

    // The info button lies wholly inside the tap area: x from 270 to 330 and y from 40 to 100, on
    // a card reaching 450 and 100. It is made after the tap button, so a press here asks for the
    // description and does not claim.
    KitButton* info = UiTemplate::KitButtonChild(root, "BtnInfo", {300, 70}, {60, 60}, "i");
    L::Apply(info->gameObject(), L::Paint("", L::Colored(P::Primary)));
    card->missionInfoButton = info;
}

// Children made later are drawn over earlier ones: the panel first, then the tutorial, then the
// blocker. A new part that must stay below the tutorial belongs in the panel.
void BuildPopup(GameObject& root) {
    auto* popup = root.AddComponent<ThanksGivingPopup>();
    // Read once per built popup. The numbers of dishes, buttons and stage widgets are fixed from
    // here on, so a configuration that changes later does not alter a popup already made.
    const int32_t stages = ThanksGivingService::StageCount();
    L::Apply(root, L::Fill("", {0, 0}, L::Colored(P::Dim)));
    GameObject* panel = UiTemplate::Child(root, "Panel", {0, 0}, {1040, 1800});
    L::Apply(*panel, L::Paint("", L::Colored(kTableCloth)));
    Label(*panel, "Title", {0, 820}, {800, 110}, "THANKSGIVING", 80);

    GameObject* timer = UiTemplate::Child(*panel, "Timer", {0, 730}, {400, 60});
    auto* countdown = timer->AddComponent<TimerEvent>();
    countdown->eventId = ThanksGivingService::EventId;
    countdown->enableClockAnim = false;
    countdown->txt = Label(*timer, "TxtTime", {0, 0}, {400, 60}, "", 40);
    popup->timerEvent = countdown;

    // The final-reward dish: its button, its animation and its two effects.
    GameObject* finalDish = UiTemplate::Child(*panel, "FinalReward", {0, 460}, {420, 360});
    KitButton* finalButton = UiTemplate::KitButtonChild(*finalDish, "BtnFinalReward", {0, 0}, {420, 360}, "");
    L::Apply(finalButton->gameObject(), L::Paint("", L::Colored({0, 0, 0, 0})));
    popup->finalRewardButton = finalButton;
    // The final dish follows the same pattern as a stage's dish: a transparent button with the
    // animated graphic inside it, which takes no presses itself.
    popup->eventFinalRewardSkeletonGraphic =
        Skeleton(finalButton->gameObject(), "FinalRewardAnim", {420, 360}, FinalRewardSkeleton(), "Idle");
    popup->eventFinalRewardParticle = Effect(*finalDish, "VfxFinal1");
    popup->eventFinalRewardParticle2 = Effect(*finalDish, "VfxFinal2");

    // One dish, one stage button with its highlight, and one stage widget per stage.
    GameObject* meals = UiTemplate::Child(*panel, "Meals", {0, 130}, {1000, 300});
    GameObject* buttons = UiTemplate::Child(*panel, "StageButtons", {0, -70}, {1000, 110});
    GameObject* missions = UiTemplate::Child(*panel, "Missions", {0, -480}, {960, 680});
    // Divides the row's width of 1000 evenly. With no stages the loop below does not run, and the
    // check avoids the division by zero.
    const float spacing = stages > 0 ? 1000.f / static_cast<float>(stages) : 0.f;
    for (int32_t s = 0; s < stages; ++s) {
        // Centres each column in its share of the row. With four stages the spacing is 250 and the
        // centres are -375, -125, 125 and 375. Dishes are 220 wide, so neighbours begin to overlap
        // from five stages on, where the spacing is 200.
        const float x = -500.f + spacing * (static_cast<float>(s) + 0.5f);
        // Each pass adds one entry to each of the four lists, so the same index means the same
        // stage in all of them. Skipping an entry in one list would shift every later stage.
        popup->stageMeals.emplace_back(BuildMeal(*meals, s, x));
        KitButton* stageButton = UiTemplate::KitButtonChild(*buttons, "BtnStage" + std::to_string(s), {x, 0},
                                                            {200, 100}, std::to_string(s + 1));
        L::Apply(stageButton->gameObject(), L::Paint("", L::Colored(P::Secondary)));
        popup->stageButtons.emplace_back(stageButton);
        // The highlight is 10 larger than the button in both directions, so a rim of 5 shows on
        // each side. It lies over the button and therefore must not take its presses.
        GameObject* overlay = UiTemplate::Child(stageButton->gameObject(), "Selected", {0, 0}, {210, 110});
        auto* highlight = overlay->AddComponent<platform::Image>();
        highlight->SetColor({1.f, 0.85f, 0.2f, 0.45f});
        highlight->SetRaycastTarget(false);
        overlay->SetActive(false);
        popup->stageButtonSelectedOverlays.emplace_back(overlay);

        // The stage widgets lie on top of one another, and browsing switches between them. Only
        // stage 0 starts active, which agrees with the popup's initial _currentStageIndex of 0.
        GameObject* stageObject = UiTemplate::Child(*missions, "Stage" + std::to_string(s), {0, 0}, {960, 680});
        auto* stageUi = stageObject->AddComponent<ThanksGivingStageUI>();
        stageUi->missionTemplate = kMissionTemplate;
        // Cards go under this object, so two levels above a card is the stage object. FinishAnim
        // lifts the token to that level, where the vertical layout does not arrange it. Three
        // cards of 200 with two gaps of 20 take 640 of the 680 available; a fourth would not fit.
        GameObject* content = UiTemplate::Child(*stageObject, "Content", {0, 0}, {960, 680});
        auto* layout = content->AddComponent<platform::VerticalLayoutGroup>();
        layout->SetSpacing(20);
        layout->SetChildAlignment(platform::TextAnchor::UpperCenter);
        stageUi->content = &content->transform();
        stageObject->SetActive(s == 0);
        popup->missionStages.emplace_back(stageUi);
    }

    KitButton* info = UiTemplate::KitButtonChild(*panel, "BtnTutorial", {-440, 820}, {110, 110}, "?");
    L::Apply(info->gameObject(), L::Paint("", L::Colored(P::Primary)));
    popup->tutorialButton = info;
    KitButton* close = UiTemplate::KitButtonChild(*panel, "BtnClose", {440, 820}, {110, 110}, "X");
    L::Apply(close->gameObject(), L::Paint("", L::Colored(P::Close)));
    popup->closeButton = close;

    // Covers the whole reference screen and takes presses itself, so nothing on the panel can be
    // tapped while the rules are open. It starts hidden.
    GameObject* tutorial = UiTemplate::Child(root, "Tutorial", {0, 0}, {1080, 1920});
    L::Apply(*tutorial, L::Paint("", L::Colored({0, 0, 0, 0.75f})));
    tutorial->GetComponent<platform::Image>()->SetRaycastTarget(true);
    Label(*tutorial, "TxtRules", {0, 200}, {900, 600},
          "Complete the missions of each meal to cook it. Cook every meal for the grand prize.", 52);
    KitButton* tutorialClose = UiTemplate::KitButtonChild(*tutorial, "BtnTutorialClose", {0, -400}, {400, 140}, "OK");
    L::Apply(tutorialClose->gameObject(), L::Paint("", L::Colored(P::Play)));
    popup->tutorial = tutorial;
    popup->tutorialCloseButton = tutorialClose;
    tutorial->SetActive(false);

    // Above everything: it takes every press while a flow runs.
    GameObject* blocker = UiTemplate::Child(root, "Blocker", {0, 0}, {1080, 1920});
    // Fully transparent, but it keeps its raycast target, unlike the pictures made by Picture.
    // That is what lets it swallow presses while showing nothing.
    auto* shield = blocker->AddComponent<platform::Image>();
    shield->SetColor({0, 0, 0, 0});
    blocker->SetActive(false);
    popup->blocker = blocker;
    // The popup is handed over hidden, with its parts in place, and appears when its root is
    // activated.
    root.SetActive(false);
}

}  // namespace

// Only stores the two builders under their names; the lambdas run when a template is built. The
// card has to be registered too, because the stage widgets ask for it by name while the popup is
// filled.
void ThanksGivingPopup::RegisterTemplates() {
    UiTemplate::RegisterOnce(kMissionTemplate, [](GameObject& root) { BuildMissionCard(root); });
    UiTemplate::RegisterOnce(TemplateName, [](GameObject& root) { BuildPopup(root); });
}
