/*
 * Builds the path node's template and dresses each node as a level or a nightmare slot. Init and
 * InitNightmare both switch the states, highlights and icons on or off, so a node can change from
 * one kind to the other. Opacity takes its own path: ScheduleOpacity waits for the end of the
 * frame and then writes the canvas group's alpha, which the tween methods also animate. Awake has
 * to find that canvas group first.
 */
#include "home/widgets/ItemLevelHome.h"

#include <algorithm>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/engine/Templates.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

void Show(const platform::Ref<platform::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// The node animators' two triggers; the art's clips replace the empty state.
std::shared_ptr<const platform::RuntimeAnimatorController> NodeAnimation() {
    using D = platform::AnimatorControllerDescription;
    // Built on first use and shared by the nodes' animators. Its single state has no transitions,
    // so the two triggers exist as parameters but change nothing until the art's controller takes
    // over.
    static const auto controller = [] {
        D d;
        d.name = "ItemLevelHome";
        d.clips = {D::Clip("Idle", 1.f, true)};
        d.parameters = {D::Parameter(ItemLevelHome::PlayTrigger), D::Parameter(ItemLevelHome::NightmareAppearTrigger)};
        d.layers = {D::Layer({D::State("Idle")})};
        return platform::RuntimeAnimatorController::Create(d);
    }();
    return controller;
}

int32_t CurrentPlayerLevel() {
    const GameData* data = GameData::Instance();
    // Without a player record, level 1 counts as the current one.
    return data ? data->Level() : 1;
}

}  // namespace

int32_t ItemLevelHome::Play() {
    // The name is hashed on the first call and the result kept for later ones.
    static const int32_t hash = platform::Animator::StringToHash(PlayTrigger);
    return hash;
}

int32_t ItemLevelHome::NightmareAppear() {
    static const int32_t hash = platform::Animator::StringToHash(NightmareAppearTrigger);
    return hash;
}

void ItemLevelHome::RegisterTemplate() {
    UiTemplate::RegisterOnce(TemplateKey, [](platform::GameObject& root) {
        root.AddComponent<platform::CanvasGroup>();
        auto* item = root.AddComponent<ItemLevelHome>();
        item->rectTransform = UiTemplate::RectOf(root);
        if (item->rectTransform) item->rectTransform->SetSizeDelta({220, 160});
        // Makes a named state child and, when a label reference is passed, its level text too. The
        // nightmare state passes null because it shows no number.
        auto state = [&root](const char* name, platform::Ref<platform::Text>* text) {
            platform::GameObject* object = UiTemplate::Child(root, name);
            if (text) *text = UiTemplate::TextChild(*object, "TxtLevel");
            return object;
        };
        item->stateCurrent = state("StateCurrent", &item->txtLevelCurrent);
        item->stateNormal = state("StateNormal", &item->txtLevelNormal);
        item->stateHard = state("StateHard", &item->txtLevelHard);
        item->stateVeryHard = state("StateVeryHard", &item->txtLevelVeryHard);
        platform::GameObject* nightmare = state("StateNightmare", nullptr);
        item->stateNightmare = nightmare;
        item->nightmareAnimator = nightmare->AddComponent<platform::Animator>();
        item->nightmareAnimator->SetRuntimeAnimatorController(NodeAnimation());
        item->objHighlightNormal = UiTemplate::Child(root, "HighlightNormal");
        item->objHighlightHard = UiTemplate::Child(root, "HighlightHard");
        item->objHighlightVeryHard = UiTemplate::Child(root, "HighlightVeryHard");
        platform::GameObject* box = UiTemplate::Child(root, "HardBox");
        item->hardBox = box->AddComponent<platform::Animator>();
        item->hardBox->SetRuntimeAnimatorController(NodeAnimation());
        item->hardIcon = UiTemplate::Child(root, "HardIcon");
        item->superhardIcon = UiTemplate::Child(root, "SuperHardIcon");
    });
}

void ItemLevelHome::Awake() {
    // Fetched once. While it is unset, opacity calls do nothing, Alpha reports 1 and TweenOpacity
    // returns an empty tween.
    _canvasGroup = GetComponent<platform::CanvasGroup>();
    if (!rectTransform) rectTransform = dynamic_cast<platform::RectTransform*>(&transform());
}

float ItemLevelHome::GetOpacityForOrder(int32_t order) {
    if (order <= 2) return 1.f;
    // The fade is spread over four orders: order 3 gives t = 0.25 and opacity 0.7625, order 4
    // gives 0.525, and order 6 reaches t = 1 and 0.05. The cap on t keeps farther nodes at 0.05
    // instead of going negative.
    const float t = std::min(1.f, static_cast<float>(order - 2) / 4.f);
    return 1.f - 0.95f * t;
}

float ItemLevelHome::Alpha() const { return _canvasGroup ? _canvasGroup->alpha() : 1.f; }

void ItemLevelHome::SetOpacityToOrder(int32_t order) {
    if (_canvasGroup) _canvasGroup->SetAlpha(GetOpacityForOrder(order));
}

platform::Tween ItemLevelHome::TweenOpacityToOrder(int32_t order, float duration) {
    return TweenOpacity(GetOpacityForOrder(order), duration);
}

platform::Tween ItemLevelHome::TweenOpacity(float alpha, float duration) {
    if (!_canvasGroup) return {};
    return platform::DOFade(_canvasGroup.Get(), alpha, duration);
}

void ItemLevelHome::Anchors(platform::Transform* top, platform::Transform* bottom) {
    _tranTop = top;
    _tranBot = bottom;
}

void ItemLevelHome::ScheduleOpacity(int32_t order) {
    // A fade still pending from an earlier call is stopped first, or it would write the old
    // order's opacity onto a node that has since been given a new one.
    if (_opacityRoutine) StopCoroutine(_opacityRoutine);
    _opacityRoutine = {};
    // The first three orders keep full opacity, so nothing is scheduled for them.
    if (order <= 2) return;
    // A coroutine needs an active, enabled component, so an inactive node gets its opacity at
    // once.
    if (!isActiveAndEnabled()) {
        SetOpacityToOrder(order);
        return;
    }
    _opacityRoutine = StartCoroutine(OpacityAtEndOfFrame(order));
}

// The order is taken by value, so it stays valid in the coroutine across the wait.
platform::Routine ItemLevelHome::OpacityAtEndOfFrame(int32_t order) {
    co_await platform::WaitForEndOfFrame{};
    SetOpacityToOrder(order);
}

void ItemLevelHome::Init(int32_t levelNumber, LevelModeType mode, platform::Transform* top,
                         platform::Transform* bottom, int32_t order, bool isCurrent) {
    Anchors(top, bottom);
    IsNightmare = false;
    const std::string text = std::to_string(levelNumber);
    // Each label present gets the number, whichever state is shown, so the lines below only have
    // to choose visibility.
    for (auto* label : {&txtLevelCurrent, &txtLevelNormal, &txtLevelHard, &txtLevelVeryHard})
        if (*label) (*label)->SetText(text);
    const bool normal = mode == LevelModeType::Normal;
    const bool hard = mode == LevelModeType::Hard;
    const bool veryHard = mode == LevelModeType::VeryHard;
    // stateCurrent serves only a current normal level; hard ones keep their own face and gain a
    // highlight. A current Hard level shows stateHard, objHighlightHard, hardIcon and hardBox;
    // when not current, it keeps just stateHard and hardIcon.
    Show(stateCurrent, isCurrent && normal);
    Show(stateNormal, normal && !isCurrent);
    Show(stateHard, hard);
    Show(stateVeryHard, veryHard);
    Show(stateNightmare, false);
    Show(objHighlightNormal, isCurrent && normal);
    Show(objHighlightHard, isCurrent && hard);
    Show(objHighlightVeryHard, isCurrent && veryHard);
    ScheduleOpacity(order);
    Show(hardIcon, hard);
    Show(superhardIcon, veryHard);
    if (hardBox) {
        hardBox->gameObject().SetActive(isCurrent && (hard || veryHard));
        // Being switched on is not enough: under a hidden parent the box is still inactive, and
        // the trigger is not sent. RunAnimation can be called later, once the node is visible.
        if (hardBox->gameObject().activeInHierarchy()) RunAnimation();
    }
}

void ItemLevelHome::Init(int32_t levelNumber, LevelModeType mode, platform::Transform* top,
                         platform::Transform* bottom, int32_t order) {
    // The player's level is read at the moment of the call; a node does not follow a later level
    // change until it is initialised again.
    Init(levelNumber, mode, top, bottom, order, levelNumber == CurrentPlayerLevel());
}

void ItemLevelHome::InitNightmare(platform::Transform* top, platform::Transform* bottom, int32_t order) {
    Anchors(top, bottom);
    IsNightmare = true;
    for (auto* object : {&stateCurrent, &stateNormal, &stateHard, &stateVeryHard, &objHighlightNormal,
                         &objHighlightHard, &objHighlightVeryHard, &hardIcon, &superhardIcon})
        Show(*object, false);
    Show(stateNightmare, true);
    if (hardBox) hardBox->gameObject().SetActive(false);
    // A nightmare slot takes an order like any level node, so it fades with distance by the same
    // rule.
    ScheduleOpacity(order);
}

void ItemLevelHome::RunAnimation() {
    if (hardBox) hardBox->SetTrigger(Play());
}

// InitNightmare does not start this animation; the caller does, once the node is visible, since
// the request is dropped while the animator's object is inactive in the hierarchy.
void ItemLevelHome::PlayNightmareAppear() {
    if (nightmareAnimator && nightmareAnimator->gameObject().activeInHierarchy())
        nightmareAnimator->SetTrigger(NightmareAppear());
}
