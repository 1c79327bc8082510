/*
 * Sets up the level tutorials at run time. Build registers the hand-pointer template if needed,
 * loads it, creates one child object per tutorial under the controller, gives each the same
 * pointer prefab and appends one level-start step per tutorial to the controller's list. The
 * pointer carries an animator whose hold clip fires named events; a receiver on the same object
 * forwards them to the pointer's callback. Build appends without looking for earlier entries, so a
 * second call on one controller would add a second set of tutorials and steps.
 */
#include "level_flow/tutorials/levels/LevelTutorialScene.h"

#include <string>

#include "gameplay/level_data/LevelGenerator.h"
#include "level_flow/tutorials/PointerAnimationCallback.h"
#include "level_flow/tutorials/TutorialSequenceController.h"
#include "level_flow/tutorials/levels/CompleteLevelTutorial.h"
#include "level_flow/tutorials/levels/FillWoolTutorial.h"
#include "level_flow/tutorials/levels/PreviewLayerTutorial.h"
#include "level_flow/tutorials/levels/RotateCameraTutorial.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Templates.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

static_assert(LevelTutorialScene::FillWoolLevel == LevelGenerator::FillWoolTutorialLevel,
              "the fill-wool step runs on the level whose template carries its markers");
static_assert(LevelTutorialScene::PreviewLevel == LevelGenerator::PreviewTutorialLevel,
              "the preview step runs on the level whose template carries its marker");

// Hands the hold animation's events to the pointer's callback (the animator calls receivers on
// its object by function name).
class HandPointerAnimationEvents : public platform::Behaviour, public platform::AnimationEventReceiver {
  public:
    void OnAnimationEvent(const platform::AnimationEvent& event) override {
        auto* callback = GetComponent<PointerAnimationCallback>();
        if (!callback) return;
        // These names must match the ones given to the Tut_Hold clip in HandPointerAnimation; an
        // event with any other name is dropped.
        if (event.functionName == "OnHoldStart") callback->OnHoldStart();
        else if (event.functionName == "OnHoldEnd") callback->OnHoldEnd();
    }
};

std::shared_ptr<const platform::RuntimeAnimatorController> HandPointerAnimation() {
    using D = platform::AnimatorControllerDescription;
    // A function-local static: the controller is built on the first call, and every later pointer
    // shares that same object.
    static const auto controller = [] {
        D d;
        d.name = "HandPointer";
        // In each 2 s loop of Tut_Hold the start event comes at 0.4 s and the end event at 1.6 s,
        // so the piece looks held for 1.2 s and released for the remaining 0.8 s.
        d.clips = {D::Clip("Tut_Tap", 1.f, true),
                   D::Clip("Tut_Hold", 2.f, true,
                           {platform::AnimationEvent(0.4f, "OnHoldStart"), platform::AnimationEvent(1.6f, "OnHoldEnd")}),
                   D::Clip("Tut_Rotate", 1.5f, true)};
        d.layers = {D::Layer({D::State("Tut_Tap"), D::State("Tut_Hold"), D::State("Tut_Rotate")})};
        return platform::RuntimeAnimatorController::Create(d);
    }();
    return controller;
}

void BuildHandPointer(platform::GameObject& root) {
    if (auto* rect = root.GetComponent<platform::RectTransform>()) rect->SetSizeDelta({160, 160});
    root.AddComponent<platform::Image>()->SetSprite("tut_hand");
    root.AddComponent<PointerAnimationCallback>();
    root.AddComponent<HandPointerAnimationEvents>();
    root.AddComponent<platform::Animator>()->SetRuntimeAnimatorController(HandPointerAnimation());
}

template <class T>
T* AddTutorial(platform::GameObject& parent, const std::string& name, platform::GameObject* pointer) {
    auto* object = platform::GameObject::Create(name, &parent.transform());
    T* tutorial = object->AddComponent<T>();
    // Support::SpawnPointerWorld reads the prefab from the tutorial, so it has to be set before
    // the tutorial runs.
    tutorial->pointerPrefab = pointer;
    return tutorial;
}

void AddLevelStartStep(TutorialSequenceController& controller, int32_t level, TutorialBase* tutorial) {
    TutorialStepEntry step;
    step.levelIndex = level;
    step.controller = tutorial;
    step.triggerType = TutorialTrigger::OnLevelStart;
    controller.steps.push_back(std::move(step));
}

}  // namespace

void LevelTutorialScene::RegisterTemplates() {
    if (platform::Templates::Has(HandPointerTemplate)) return;
    platform::Templates::Register(HandPointerTemplate, BuildHandPointer,
                                  platform::Templates::TransformOf<platform::RectTransform>());
}

void LevelTutorialScene::Build(TutorialSequenceController& controller) {
    // Must come before the load below, which asks for the template by the name registered here.
    RegisterTemplates();
    platform::GameObject* pointer = platform::Resources::Load<platform::GameObject>(HandPointerTemplate);
    platform::GameObject& host = controller.gameObject();

    auto* fill = AddTutorial<FillWoolTutorial>(host, "FillWoolTutorial", pointer);
    // Replaces the member's default of 3, so the number of pieces taught follows the number of
    // markers the generator declares.
    fill->markedCount = LevelGenerator::FillWoolMarkerCount;
    auto* complete = AddTutorial<CompleteLevelTutorial>(host, "CompleteLevelTutorial", pointer);
    auto* preview = AddTutorial<PreviewLayerTutorial>(host, "PreviewLayerTutorial", pointer);
    auto* rotate = AddTutorial<RotateCameraTutorial>(host, "RotateCameraTutorial", pointer);

    // Two steps share this level. They are appended in the order they should be taught, fill-wool
    // ahead of complete-level.
    AddLevelStartStep(controller, FillWoolLevel, fill);
    AddLevelStartStep(controller, FillWoolLevel, complete);
    AddLevelStartStep(controller, PreviewLevel, preview);
    AddLevelStartStep(controller, RotateLevel, rotate);
}
