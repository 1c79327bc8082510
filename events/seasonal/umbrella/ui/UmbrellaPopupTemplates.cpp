// The umbrella screen's template, on the portrait reference (1080 x 1920): the title and the
// countdown; the final reward (its button, animation, effect and waiting effects) above a row of
// the stages' reward boxes; a row of stage buttons with their highlights; the focused stage's
// mission rows, one per mission id; the help and close buttons; the help overlay and, above
// everything, the input blocker. The stage and mission counts are read from the configuration
// when the popup is made. Boxes and rows come from the widgets' own templates; where those are
// not registered (a build without the widgets' art) a bare widget stands in so that the flows
// still run.
#include <memory>
#include <string>

#include "events/TimerEvent.h"
#include "events/seasonal/umbrella/UmbrellaConfigSO.h"
#include "events/seasonal/umbrella/ui/UmbrellaPopup.h"
#include "events/seasonal/umbrella/ui/UmbrellaWidgets.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/anim/SkeletonComponents.h"
#include "platform/anim/SkeletonData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player_data/cloud/EventIds.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using platform::GameObject;
using platform::Vector2;
using L = UiLayout;
using P = UiPalette;

constexpr platform::Color kSky{0.36f, 0.62f, 0.86f, 1.f};
constexpr platform::Color kCanopy{0.95f, 0.38f, 0.45f, 1.f};

std::shared_ptr<const platform::SkeletonDataAsset> FinalRewardSkeleton() {
    static const auto asset = [] {
        platform::SkeletonDescription description;
        description.name = "UmbrellaFinalReward";
        description.width = 420;
        description.height = 360;
        description.animations = {{"Idle", 1.f},
                                  {UmbrellaPopup::FinalUnlock, UmbrellaPopup::FinalUnlockSeconds},
                                  {UmbrellaPopup::FinalReady, 1.f},
                                  {UmbrellaPopup::FinalFinish, 1.f}};
        return platform::SkeletonDataAsset::Create(description);
    }();
    return asset;
}

platform::Text* Label(GameObject& parent, const std::string& name, Vector2 position, Vector2 size,
                      const std::string& text, float fontSize) {
    platform::Text* label = UiTemplate::TextChild(parent, name, position, size, text);
    label->SetRaycastTarget(false);
    L::Apply(label->gameObject(), L::Paint("", L::Label(fontSize)));
    return label;
}

// The widget of a template under parent, or a bare one when the template is not registered.
template <class Widget>
Widget* Spawn(GameObject& parent, const char* templateName, const std::string& name, Vector2 position,
              Vector2 size) {
    if (platform::Templates::Has(templateName)) {
        if (GameObject* object = platform::Instantiate(templateName, &parent.transform())) {
            if (platform::RectTransform* rect = UiTemplate::RectOf(*object)) rect->SetAnchoredPosition(position);
            if (auto* widget = object->GetComponent<Widget>()) return widget;
        }
    }
    GameObject* object = UiTemplate::Child(parent, name, position, size);
    return object->AddComponent<Widget>();
}

void BuildFinalReward(GameObject& panel, UmbrellaPopup& popup) {
    GameObject* holder = UiTemplate::Child(panel, "FinalReward", {0, 470}, {420, 360});
    KitButton* button = UiTemplate::KitButtonChild(*holder, "BtnFinalReward", {0, 0}, {420, 360}, "");
    L::Apply(button->gameObject(), L::Paint("", L::Colored({0, 0, 0, 0})));
    popup.finalRewardButton = button;
    GameObject* anim = UiTemplate::Child(button->gameObject(), "FinalRewardAnim", {0, 0}, {420, 360});
    auto* skeleton = anim->AddComponent<platform::SkeletonGraphic>();
    skeleton->SetSkeletonDataAsset(FinalRewardSkeleton());
    skeleton->SetStartingAnimation("Idle");
    skeleton->SetStartingLoop(true);
    skeleton->SetRaycastTarget(false);
    popup.eventFinalRewardSkeletonGraphic = skeleton;
    GameObject* effect = UiTemplate::Child(*holder, "VfxFinalReady", {0, 0}, {10, 10});
    auto* particle = effect->AddComponent<platform::ParticleSystem>();
    particle->main().playOnAwake = false;
    effect->SetActive(false);
    popup.eventFinalRewardParticle = particle;
    for (int i = 0; i < 2; ++i) {
        GameObject* glow = UiTemplate::Child(*holder, "ReadyGlow" + std::to_string(i), {0, 0},
                                             {460.f + 40.f * static_cast<float>(i), 400.f});
        auto* image = glow->AddComponent<platform::Image>();
        image->SetColor({1.f, 0.9f, 0.3f, 0.35f});
        image->SetRaycastTarget(false);
        glow->SetActive(false);
        popup.finalRewardReadyFXs.emplace_back(glow);
    }
}

void BuildPopup(GameObject& root) {
    auto* popup = root.AddComponent<UmbrellaPopup>();
    const UmbrellaConfigSO* config = UmbrellaPopup::source.Config();
    const int32_t stages = config ? config->StageCount() : 0;
    const auto missionCount = static_cast<int32_t>(config ? config->globalMissions.size() : 0);
    L::Apply(root, L::Fill("", {0, 0}, L::Colored(P::Dim)));
    GameObject* panel = UiTemplate::Child(root, "Panel", {0, 0}, {1040, 1800});
    L::Apply(*panel, L::Paint("", L::Colored(kSky)));
    Label(*panel, "Title", {0, 820}, {800, 110}, "PARTY DUTIES", 80);

    GameObject* timer = UiTemplate::Child(*panel, "Timer", {0, 730}, {400, 60});
    auto* countdown = timer->AddComponent<TimerEvent>();
    countdown->eventId = EventIds::Umbrella;
    countdown->enableClockAnim = false;
    countdown->txt = Label(*timer, "TxtTime", {0, 0}, {400, 60}, "", 40);
    popup->timerEvent = countdown;

    BuildFinalReward(*panel, *popup);

    // One box, one stage button with its highlight, per configured stage.
    GameObject* boxes = UiTemplate::Child(*panel, "Boxes", {0, 140}, {1000, 280});
    GameObject* buttons = UiTemplate::Child(*panel, "StageButtons", {0, -60}, {1000, 110});
    const float spacing = stages > 0 ? 1000.f / static_cast<float>(stages) : 0.f;
    for (int32_t s = 0; s < stages; ++s) {
        const float x = -500.f + spacing * (static_cast<float>(s) + 0.5f);
        auto* box = Spawn<UmbrellaStageRewardUI>(*boxes, UmbrellaWidgetTemplates::RewardBox,
                                                 "Box" + std::to_string(s), {x, 0}, {220, 260});
        box->stageIndex = s;
        popup->stageRewards.emplace_back(box);
        KitButton* stageButton = UiTemplate::KitButtonChild(*buttons, "BtnStage" + std::to_string(s), {x, 0},
                                                            {200, 100}, std::to_string(s + 1));
        L::Apply(stageButton->gameObject(), L::Paint("", L::Colored(kCanopy)));
        popup->stageButtons.emplace_back(stageButton);
        GameObject* overlay = UiTemplate::Child(stageButton->gameObject(), "Selected", {0, 0}, {210, 110});
        auto* highlight = overlay->AddComponent<platform::Image>();
        highlight->SetColor({1.f, 0.85f, 0.2f, 0.45f});
        highlight->SetRaycastTarget(false);
        overlay->SetActive(false);
        popup->stageButtonSelectedOverlays.emplace_back(overlay);
    }

    // One row per mission id, stacked.
    GameObject* rows = UiTemplate::Child(*panel, "Missions", {0, -480}, {960, 680});
    auto* layout = rows->AddComponent<platform::VerticalLayoutGroup>();
    layout->SetSpacing(20);
    layout->SetChildAlignment(platform::TextAnchor::UpperCenter);
    for (int32_t m = 0; m < missionCount; ++m) {
        auto* row = Spawn<UmbrellaMissionUI>(*rows, UmbrellaWidgetTemplates::MissionRow, "Mission" + std::to_string(m),
                                             {0, 0}, {900, 150});
        popup->missions.emplace_back(row);
    }

    KitButton* help = UiTemplate::KitButtonChild(*panel, "BtnTutorial", {-440, 820}, {110, 110}, "?");
    L::Apply(help->gameObject(), L::Paint("", L::Colored(P::Primary)));
    popup->tutorialButton = help;
    KitButton* close = UiTemplate::KitButtonChild(*panel, "BtnClose", {440, 820}, {110, 110}, "X");
    L::Apply(close->gameObject(), L::Paint("", L::Colored(P::Close)));
    popup->closeButton = close;

    // The help overlay: one page, its button closes it.
    GameObject* tutorial = UiTemplate::Child(root, "UmbrellaTutOverlay", {0, 0}, {1080, 1920});
    L::Apply(*tutorial, L::Paint("", L::Colored({0, 0, 0, 0.75f})));
    tutorial->GetComponent<platform::Image>()->SetRaycastTarget(true);
    Label(*tutorial, "TxtRules", {0, 200}, {900, 600},
          "Complete the missions of each stage to fill its box. Finish every stage for the final reward.", 52);
    KitButton* tutorialClose = UiTemplate::KitButtonChild(*tutorial, "BtnTutorialClose", {0, -400}, {400, 140}, "OK");
    L::Apply(tutorialClose->gameObject(), L::Paint("", L::Colored(P::Play)));
    tutorial->SetActive(false);
    // Added inactive: its creation (the close button's wiring) runs when it first shows.
    auto* overlay = tutorial->AddComponent<UmbrellaTutOverlay>();
    overlay->closeBtn = tutorialClose;
    popup->tutorial = tutorial;

    // Above everything: it takes every press while a claim, an opening or a stage change runs.
    GameObject* blocker = UiTemplate::Child(root, "Blocker", {0, 0}, {1080, 1920});
    auto* shield = blocker->AddComponent<platform::Image>();
    shield->SetColor({0, 0, 0, 0});
    blocker->SetActive(false);
    popup->blocker = blocker;
    root.SetActive(false);
}

}  // namespace

void UmbrellaPopup::RegisterTemplates() {
    UiTemplate::RegisterOnce(TemplateName, [](GameObject& root) { BuildPopup(root); });
}
