// The anniversary board popup, built on the portrait reference (1080 x 1920): a header with the
// title, the pickaxe counter, the countdown (or the finished mark) and close; below it the board
// container holding the stage boards and gift header and, under them, the stage reward track; the
// final view over the container; the effect layers; the interaction blocker over the board (the
// header stays reachable, so the popup can be closed in the middle of a stage's flow); the info
// button and the tutorial's hand last, on top. The three effects are templates of their own, so
// the kit pool can copy them.
#include <string>

#include "events/seasonal/anniversary/ui/AnniversaryBoardView.h"
#include "events/seasonal/anniversary/ui/AnniversaryFinalCompletionView.h"
#include "events/seasonal/anniversary/ui/AnniversaryPopup.h"
#include "events/seasonal/anniversary/ui/AnniversaryRewardController.h"
#include "events/seasonal/anniversary/ui/AnniversaryTimerEvent.h"
#include "events/seasonal/anniversary/ui/AnniversaryTutorialFlow.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using platform::GameObject;
using L = UiLayout;
using P = UiPalette;

constexpr const char* kBreakVfx = AnniversaryPopup::BreakVfxTemplate;
constexpr const char* kGiftBoardVfx = AnniversaryPopup::GiftBoardVfxTemplate;
constexpr const char* kGiftHeaderVfx = AnniversaryPopup::GiftHeaderVfxTemplate;

void RegisterEffect(const char* name, int32_t burst) {
    UiTemplate::RegisterOnce(name, [burst](GameObject& root) {
        if (platform::RectTransform* rect = UiTemplate::RectOf(root)) rect->SetSizeDelta({160, 160});
        auto* particles = root.AddComponent<platform::ParticleSystem>();
        particles->main().duration = 1.f;
        particles->main().loop = false;
        particles->main().playOnAwake = false;
        particles->main().startLifetime = 0.6f;
        particles->emission().rateOverTime = 0.f;
        platform::ParticleBurst once;
        once.count = burst;
        particles->emission().bursts.push_back(once);
    });
}

// An effect template parked inactive under the popup (an asset: it never wakes).
GameObject* EffectTemplate(GameObject& parent, const char* name) {
    GameObject* effect = platform::Templates::Build(name, &parent.transform(), true);
    if (effect) effect->SetActive(false);
    return effect;
}

platform::Text* Label(GameObject& parent, const std::string& name, platform::Vector2 position, platform::Vector2 size,
                      const std::string& text = "") {
    platform::Text* label = UiTemplate::TextChild(parent, name, position, size, text);
    label->SetRaycastTarget(false);
    return label;
}

void BuildPopup(GameObject& root) {
    auto* popup = root.AddComponent<AnniversaryPopup>();
    L::Apply(root, L::Fill("", {0, 0}, L::Colored({0.35f, 0.16f, 0.42f, 1.f})));
    GameObject* panel = UiTemplate::Child(root, "Panel", {0, 0}, {1080, 1920});

    // The board, its header and the track, scaled away together before the final view shows.
    GameObject* container = UiTemplate::Child(*panel, "BoardContainer", {0, -120}, {1080, 1500});
    GameObject* boardArea = UiTemplate::Child(*container, "BoardArea", {0, 130}, {1080, 1180});
    popup->boardView = AnniversaryBoardView::Build(*boardArea);
    GameObject* trackArea = UiTemplate::Child(*container, "TrackArea", {0, -620}, {1000, 220});
    popup->anniversaryRewardController = AnniversaryRewardController::Build(*trackArea);
    popup->finalCompletionView = AnniversaryFinalCompletionView::Build(*panel, container);

    // Effects fly over the board and the header.
    GameObject* breakLayer = UiTemplate::Child(*panel, "BreakVfxLayer", {0, 0}, {1080, 1920});
    popup->breakParticleLayer = &breakLayer->transform();
    GameObject* giftLayer = UiTemplate::Child(*panel, "GiftCollectLayer", {0, 0}, {1080, 1920});
    popup->giftCollectLayer = &giftLayer->transform();

    GameObject* blocker = UiTemplate::Child(*panel, "InteractionBlocker", {0, -120}, {1080, 1500});
    blocker->AddComponent<platform::Image>()->SetColor({0, 0, 0, 0});
    blocker->SetActive(false);
    popup->interactionBlockerPanel = blocker;

    GameObject* header = UiTemplate::Child(*panel, "Header", {0, 800}, {1080, 320});
    Label(*header, "Title", {0, 80}, {760, 110}, "ANNIVERSARY");
    popup->btnClose = UiTemplate::KitButtonChild(*header, "BtnClose", {460, 90}, {110, 110}, "X");
    // The counter's label sits at the middle of its holder: the flash shakes it around (0, 0).
    GameObject* counter = UiTemplate::Child(*header, "Pickaxes", {-330, -70}, {300, 100});
    L::Apply(*counter, L::Paint("", L::Colored(P::Bar)));
    popup->txtTokens = {Label(*counter, "TxtPickaxes", {0, 0}, {280, 90}, "0")};
    GameObject* timerObject = UiTemplate::Child(*header, "Timer", {250, -70}, {400, 100});
    popup->timer = AnniversaryTimerEvent::Build(*timerObject);
    popup->timerObject = timerObject;
    GameObject* finished = UiTemplate::Child(*header, "Finished", {250, -70}, {400, 100});
    Label(*finished, "TxtFinished", {0, 0}, {400, 90}, "Finished");
    finished->SetActive(false);
    popup->finishedObject = finished;

    popup->tutorialFlow = AnniversaryTutorialFlow::Build(*panel);

    GameObject* templates = UiTemplate::Child(root, "EffectTemplates");
    popup->breakParticlePrefab = EffectTemplate(*templates, kBreakVfx);
    popup->giftBoardCompleteVfxPrefab = EffectTemplate(*templates, kGiftBoardVfx);
    popup->giftHeaderRevealVfxPrefab = EffectTemplate(*templates, kGiftHeaderVfx);

    L::Apply(root, {
        L::Paint("Panel/Header", L::Colored({0.25f, 0.10f, 0.32f, 1.f})),
        L::Paint("Panel/Header/Title", L::Label(84, P::Coin)),
        L::Paint("Panel/Header/BtnClose", L::Colored(P::Close)),
        L::Paint("Panel/Header/Pickaxes/TxtPickaxes", L::Label(56)),
        L::Paint("Panel/Header/Finished/TxtFinished", L::Label(48)),
    });
    root.SetActive(false);
}

}  // namespace

void AnniversaryPopup::RegisterTemplates() {
    RegisterEffect(kBreakVfx, 12);
    RegisterEffect(kGiftBoardVfx, 20);
    RegisterEffect(kGiftHeaderVfx, 16);
    UiTemplate::RegisterOnce(TemplateName, &BuildPopup);
    UiTemplate::RegisterOnce(FlowTemplateName, &BuildPopup);
}
