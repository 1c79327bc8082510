/*
 * Attaches the five current-set booster tutorials to the sequence controller's object and gives
 * each its level-screen button, hand pointer and hidden overlay icon. Three are queued as level
 * steps; the other two are handed to the controller directly and decide their own start through
 * ShouldStartNow. Build has to run first: it creates the components that Find looks up by type and
 * installs FlyBoughtBooster as the popup's callback. That flight borrows the same icon and button
 * as a tutorial run, so both hide the icon after landing.
 */
#include "level_flow/tutorials/boosters/BoosterTutorialScene.h"

#include <string>

#include "gameplay/level/GameUIController.h"
#include "gameplay/boosters/BoosterItem.h"
#include "level_flow/boosters/MoreBoosterPopup.h"
#include "level_flow/tutorials/TutorialSequenceController.h"
#include "level_flow/tutorials/TutorialUIManager.h"
#include "level_flow/tutorials/boosters/BoosterTutorialBase.h"
#include "level_flow/tutorials/levels/LevelTutorialScene.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui_kit/kit/UiTemplate.h"

using platform::GameObject;

namespace {

// The result also ends the icon object's name, so AddSlot gives UnlockIcon_booster_unlock_hammer.
// The return after the switch covers a type without a case.
const char* IconSprite(BoosterType type) {
    switch (type) {
        case BoosterType::AddSlot: return "booster_unlock_hammer";
        case BoosterType::Clean: return "booster_unlock_broom";
        case BoosterType::MagicBox: return "booster_unlock_scissors";
        case BoosterType::KnitPicker: return "booster_unlock_knit_picker";
        case BoosterType::PaintBrush: return "booster_unlock_paint_brush";
    }
    return "booster_unlock";
}

// T must provide Type(), which picks both the button and the sprite. Without a hud the button
// stays unset, and without an overlay the icon does: a run with no button logs a warning and
// finishes, while one with no icon skips the flight.
template <class T>
T* AddBoosterTutorial(TutorialSequenceController& controller, GameUIController* hud, GameObject* pointer) {
    T* tutorial = controller.gameObject().AddComponent<T>();
    const BoosterType type = tutorial->Type();
    tutorial->pointerPrefab = pointer;
    tutorial->uiPointerOffset = {0, 60};
    if (hud) tutorial->realBoosterItem = hud->FindBoosterItem(type);
    // The icon lives on the overlay, hidden until its fly-in shows it.
    if (TutorialUIManager* ui = TutorialUIManager::Instance())
        if (GameObject* canvas = ui->tutorialCanvas.Get()) {
            GameObject* icon = UiTemplate::Child(*canvas, std::string("UnlockIcon_") + IconSprite(type), {0, 0},
                                                 {320, 320});
            auto* image = icon->AddComponent<platform::Image>();
            image->SetSprite(IconSprite(type));
            icon->SetActive(false);
            tutorial->boosterUnlockIcon = image;
        }
    return tutorial;
}

void AddStep(TutorialSequenceController& controller, int32_t level, TutorialBase* tutorial, TutorialTrigger trigger,
             std::string eventName = {}) {
    TutorialStepEntry step;
    step.levelIndex = level;
    step.controller = tutorial;
    step.triggerType = trigger;
    step.customEventName = std::move(eventName);
    controller.steps.push_back(std::move(step));
}

}  // namespace

// Call it once per controller: components, icons and steps are added without looking for earlier
// ones.
void BoosterTutorialScene::Build(TutorialSequenceController& controller, GameUIController* hud) {
    LevelTutorialScene::RegisterTemplates();
    GameObject* pointer = platform::Resources::Load<GameObject>(LevelTutorialScene::HandPointerTemplate);

    auto* hammer = AddBoosterTutorial<BoosterHammerTutorial>(controller, hud, pointer);
    auto* broom = AddBoosterTutorial<BoosterBroomTutorial>(controller, hud, pointer);
    auto* scissors = AddBoosterTutorial<BoosterScissorsTutorial>(controller, hud, pointer);
    controller.knitPickerTutorial = AddBoosterTutorial<BoosterKnitPickerTutorial>(controller, hud, pointer);
    controller.paintBrushTutorial = AddBoosterTutorial<BoosterPaintBrushTutorial>(controller, hud, pointer);

    // Each step takes its level from the booster's own unlock level, so the introduction moves
    // along if that level changes.
    AddStep(controller, BoosterItem::UnlockLevelOf(BoosterType::AddSlot), hammer, TutorialTrigger::OnLevelStart);
    AddStep(controller, BoosterItem::UnlockLevelOf(BoosterType::MagicBox), scissors, TutorialTrigger::OnLevelStart);
    AddStep(controller, BoosterItem::UnlockLevelOf(BoosterType::Clean), broom, TutorialTrigger::OnCustomEvent,
            CleanEventName);

    MoreBoosterPopup::FlyBoughtBooster = &BoosterTutorialScene::FlyBoughtBooster;
}

// A null controller is accepted and gives nullptr, which FlyBoughtBooster relies on.
BoosterTutorialBase* BoosterTutorialScene::Find(const TutorialSequenceController* controller, BoosterType type) {
    if (!controller) return nullptr;
    const GameObject& host = controller->gameObject();
    switch (type) {
        case BoosterType::AddSlot: return host.GetComponent<BoosterHammerTutorial>();
        case BoosterType::Clean: return host.GetComponent<BoosterBroomTutorial>();
        case BoosterType::MagicBox: return host.GetComponent<BoosterScissorsTutorial>();
        case BoosterType::KnitPicker: return host.GetComponent<BoosterKnitPickerTutorial>();
        case BoosterType::PaintBrush: return host.GetComponent<BoosterPaintBrushTutorial>();
    }
    return nullptr;
}

platform::Routine BoosterTutorialScene::FlyBoughtBooster(BoosterType type, TutorialSequenceController* controller) {
    BoosterTutorialBase* tutorial = Find(controller, type);
    TutorialUIManager* ui = TutorialUIManager::Instance();
    if (!tutorial || !ui || !tutorial->boosterUnlockIcon || !tutorial->realBoosterItem) co_return;
    // Held as refs because the icon or the overlay may be destroyed while the flight is awaited;
    // both are looked up again afterwards.
    platform::Ref<platform::Image> icon = tutorial->boosterUnlockIcon;
    platform::Ref<BoosterItem> button = tutorial->realBoosterItem;
    platform::Ref<TutorialUIManager> overlay(ui);

    // A running tutorial owns the overlay: its text stays, and its canvas stays shown afterwards.
    const bool tutorialRunning = TutorialBase::CurrentTutorial() != nullptr;
    if (!tutorialRunning) ui->HideTextBox();
    ui->ShowCanvas();
    icon->SetNativeSize();
    // Back to the anchored origin, so a flight does not start where an earlier one left the icon.
    if (auto* rect = icon->rectTransform()) rect->SetAnchoredPosition({0, 0});
    icon->gameObject().SetActive(true);
    co_await ui->DoAnimFlyIcon(icon.Get(), button.Get());
    if (platform::Image* shown = icon.Get()) shown->gameObject().SetActive(false);
    // Asked afresh instead of reusing tutorialRunning: a tutorial that started during the flight
    // now owns the overlay, and finishing here would take it away.
    if (TutorialUIManager* still = overlay.Get(); still && TutorialBase::CurrentTutorial() == nullptr) still->Finish();
}
