#include "level_flow/tutorials/TutorialUIManager.h"

#include <algorithm>

#include "ads/FitPositionWithAds.h"
#include "gameplay/boosters/BoosterItem.h"
#include "level_flow/tutorials/TutorialBase.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/engine/Templates.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui_kit/audio/EnumAudio.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using platform::GameObject;
using platform::RectTransform;
using platform::Vector2;
using platform::Vector3;

// Above the HUD and its popups' dim, below nothing the level shows.
constexpr int kOverlaySortingOrder = 50;

// The camera a canvas element is seen through: none for an overlay canvas (its world space is the
// screen), else the canvas's world camera.
const platform::ScreenProjector* CanvasCamera(const platform::Component& element) {
    const platform::Canvas* canvas = element.GetComponentInParent<platform::Canvas>(true);
    if (!canvas || canvas->renderMode() == platform::RenderMode::ScreenSpaceOverlay) return nullptr;
    return canvas->worldCamera();
}

// A pointer and the text box show over the very piece or button the player must touch: they
// never take the touch themselves (only the blocker swallows touches).
void PassTouchesThrough(GameObject& object) {
    for (platform::Graphic* graphic : object.GetComponentsInChildren<platform::Graphic>(true))
        graphic->SetRaycastTarget(false);
}

void Stretch(RectTransform& rect) {
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition({0, 0});
}

}  // namespace

TutorialUIManager* TutorialUIManager::Build(platform::Transform* parent) {
    GameObject* root = GameObject::CreateWith<RectTransform>("TutorialCanvas", parent);
    auto* canvas = root->AddComponent<platform::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(kOverlaySortingOrder);
    UiLayout::ScaleToReference(*root->AddComponent<platform::CanvasScaler>());
    // Its blocker and the booster button's copy take touches: without a raycaster the guided tap
    // could never land and the blocker would stop nothing.
    root->AddComponent<platform::GraphicRaycaster>();

    GameObject* dark = UiTemplate::Child(*root, "DarkBG");
    Stretch(*UiTemplate::RectOf(*dark));
    auto* darkImage = dark->AddComponent<platform::Image>();
    darkImage->SetColor(UiPalette::Dim);
    dark->SetActive(false);

    GameObject* boosterContainer = UiTemplate::Child(*root, "BoosterTutContainer");
    Stretch(*UiTemplate::RectOf(*boosterContainer));
    GameObject* pointers = UiTemplate::Child(*root, "PointerContainer");
    Stretch(*UiTemplate::RectOf(*pointers));

    // The text box's places: low over the model's lower third, high above the booster bar, which
    // moves up with the bottom banner.
    GameObject* low = UiTemplate::Child(*root, "TextBoxPosLow", {0, -300}, {10, 10});
    GameObject* high = UiTemplate::Child(*root, "TextBoxPosHigh", {0, -380}, {10, 10});
    if (fitAboveBanner) fitAboveBanner(*high, -380, -230);

    GameObject* box = UiTemplate::Child(*root, "PopupBox", {0, -300}, {900, 220});
    box->AddComponent<platform::Image>()->SetColor(UiPalette::Panel);
    platform::Text* text = UiTemplate::TextChild(*box, "Text", {0, 0}, {860, 200}, "");
    // Dark and centred on the light panel: a light text on it could not be read.
    text->SetColor(UiPalette::Dark);
    text->SetFontSize(56);
    text->SetAlignment(platform::TextAlignment::Center);
    text->SetEnableWordWrapping(true);
    PassTouchesThrough(*box);
    box->SetActive(false);

    GameObject* born = UiTemplate::Child(*root, "BoosterBorn");
    auto* particles = born->AddComponent<platform::ParticleSystem>();
    born->SetActive(false);

    auto* manager = root->AddComponent<TutorialUIManager>();
    manager->tutorialCanvas = root;
    manager->darkBG = darkImage;
    manager->popupBox = box;
    manager->popupText = text;
    manager->pointerContainer = UiTemplate::RectOf(*pointers);
    manager->textboxPosLow = &low->transform();
    manager->textboxPosHigh = &high->transform();
    manager->boosterTutContainer = UiTemplate::RectOf(*boosterContainer);
    manager->boosterBorn = particles;
    // Known at once: a scene being built wakes its objects only after the build, and the hidden
    // canvas would not wake this one until something shows it, which needs the instance.
    instance_ = manager;
    // Hidden until a tutorial shows it (Awake, when it ran already, saw no canvas to hide).
    manager->Finish();
    return manager;
}

void TutorialUIManager::Awake() {
    instance_ = this;
    // A hidden overlay wakes when a tutorial first shows it: that one must stay shown.
    if (!TutorialBase::CurrentTutorial()) Finish();
}

void TutorialUIManager::OnDestroy() {
    if (instance_.Get() == this || !instance_) instance_.Reset();
}

void TutorialUIManager::ShowCanvas() {
    if (GameObject* canvas = tutorialCanvas.Get()) canvas->SetActive(true);
}

void TutorialUIManager::Finish() {
    if (GameObject* canvas = tutorialCanvas.Get()) canvas->SetActive(false);
}

void TutorialUIManager::BlockInput(bool block) {
    platform::Image* dark = darkBG.Get();
    if (!dark) return;
    dark->gameObject().SetActive(block);
    dark->SetRaycastTarget(block);
}

bool TutorialUIManager::IsInputBlocked() const {
    const platform::Image* dark = darkBG.Get();
    return dark && dark->gameObject().activeInHierarchy() && dark->raycastTarget();
}

// ------------------------------------------------------------------ text box

void TutorialUIManager::ShowTextBox(const std::string& text, bool highPos, bool needScaleEffect) {
    if (_showTextboxRoutine.IsRunning()) StopCoroutine(_showTextboxRoutine);
    _showTextboxRoutine = {};
    _showTextboxRoutine = StartCoroutine(ShowTextBoxRoutine(text, highPos, needScaleEffect));
}

void TutorialUIManager::HideTextBox() {
    if (GameObject* box = popupBox.Get()) box->SetActive(false);
}

platform::Routine TutorialUIManager::ShowTextBoxRoutine(std::string text, bool highPos, bool needScaleEffect) {
    GameObject* box = popupBox.Get();
    if (needScaleEffect) {
        if (box) box->SetActive(false);
        co_await platform::WaitForSeconds{TextBoxHiddenSeconds};
        box = popupBox.Get();
    }
    if (platform::Text* label = popupText.Get()) label->SetText(text);
    // The high place sits above the bottom bar, which the banner pushes up: it updates first.
    if (platform::Transform* high = textboxPosHigh.Get())
        if (refitAboveBanner) refitAboveBanner(high->gameObject());
    platform::Transform* anchor = highPos ? textboxPosHigh.Get() : textboxPosLow.Get();
    if (box && anchor) box->transform().SetPosition(anchor->position());
    if (box) {
        if (needScaleEffect) {
            box->transform().SetLocalScale({0, 0, 0});
            box->SetActive(true);
            platform::DOScale(&box->transform(), 1.f, TextBoxScaleSeconds).SetEase(platform::Ease::OutBack);
        } else {
            box->SetActive(true);
        }
    }
    _showTextboxRoutine = {};
}

// ------------------------------------------------------------------ pointers

GameObject* TutorialUIManager::SpawnPointerWorld(const GameObject* pointerTemplate, Vector3 worldPosition) {
    RectTransform* container = pointerContainer.Get();
    platform::Camera* camera = platform::Camera::main();
    if (!pointerTemplate || !container) return nullptr;
    const Vector3 screen = camera ? camera->WorldToScreenPoint(worldPosition) : worldPosition;
    Vector2 local{0, 0};
    platform::RectTransformUtility::ScreenPointToLocalPointInRectangle(*container, {screen.x, screen.y},
                                                                       CanvasCamera(*container), local);
    GameObject* pointer = platform::Instantiate(pointerTemplate, container, false);
    if (!pointer) return nullptr;
    PassTouchesThrough(*pointer);
    if (auto* rect = UiTemplate::RectOf(*pointer)) rect->SetAnchoredPosition(local);
    pointer->SetActive(true);
    return pointer;
}

GameObject* TutorialUIManager::SpawnPointerUI(const GameObject* pointerTemplate, Vector3 worldPosition,
                                              Vector2 offset, bool bottomAnchor) {
    RectTransform* container = pointerContainer.Get();
    if (!pointerTemplate || !container) return nullptr;
    if (bottomAnchor) {
        container->SetAnchors({0.5f, 0.f}, {0.5f, 0.f});
        container->SetPivot({0.5f, 0.f});
    }
    GameObject* pointer = platform::Instantiate(pointerTemplate, container, false);
    if (!pointer) return nullptr;
    PassTouchesThrough(*pointer);
    pointer->transform().SetPosition(worldPosition);
    if (auto* rect = UiTemplate::RectOf(*pointer)) rect->SetAnchoredPosition(rect->anchoredPosition() + offset);
    pointer->SetActive(true);
    return pointer;
}

void TutorialUIManager::ClearPointer() {
    RectTransform* container = pointerContainer.Get();
    if (!container) return;
    for (int i = 0; i < container->childCount(); ++i) container->GetChild(i)->gameObject().SetActive(false);
}

// ------------------------------------------------------------------ booster icon

Vector2 TutorialUIManager::ToLocalInContainer(const RectTransform* from, const RectTransform* container) {
    if (!from || !container) return {0, 0};
    const Vector2 screen = platform::RectTransformUtility::WorldToScreenPoint(CanvasCamera(*from), from->position());
    Vector2 local{0, 0};
    platform::RectTransformUtility::ScreenPointToLocalPointInRectangle(*container, screen, CanvasCamera(*container),
                                                                       local);
    return local;
}

platform::Routine TutorialUIManager::DoAnimFlyIcon(platform::Image* iconImage, BoosterItem* button) {
    platform::Ref<platform::Image> icon = iconImage;
    platform::Ref<RectTransform> target = button ? button->IconRectTransform() : nullptr;
    RectTransform* rect = iconImage ? UiTemplate::RectOf(iconImage->gameObject()) : nullptr;
    if (!rect || !target) co_return;
    platform::Ref<RectTransform> iconRect = rect;

    // 1. Pop in where it is, with the unlock effect.
    rect->SetLocalScale({0.5f, 0.5f, 0.5f});
    iconImage->gameObject().SetActive(true);
    if (platform::ParticleSystem* born = boosterBorn.Get()) {
        born->gameObject().SetActive(true);
        born->Play();
    }
    co_await platform::WaitForSecondsRealtime{0.1f};
    if (!iconRect || !target) co_return;

    // 2. Grow to full size.
    if (auto* settings = SettingManager::Find()) settings->PlaySound(EnumAudio::get_booster);
    platform::Tweener grow =
        platform::DOScale(iconRect.Get(), 1.f, 0.5f).SetEase(platform::Ease::OutBack).SetUpdate(true);
    co_await grow.WaitForCompletion();
    // 3. A beat before it leaves.
    co_await platform::WaitForSecondsRealtime{0.3f};
    if (!iconRect || !target) co_return;

    // 4. The flight. All of it runs on real time: an introduction shown while the game is paused
    // (a popup over the level) must still land, not wait for the game to go on.
    RectTransform* flying = iconRect.Get();
    const RectTransform* container = dynamic_cast<const RectTransform*>(flying->parent());
    const Vector2 end = ToLocalInContainer(target.Get(), container);
    const Vector2 start = flying->anchoredPosition();
    const float peak = std::max(start.y, end.y) + FlyArcHeight;
    const Vector2 size = target->rect().size();

    platform::Sequence flight = platform::Tweens::Sequence();
    flight.SetUpdate(true).SetLink(&flying->gameObject());
    flight.Append(platform::DOScale(flying, Vector3{1.4f, 0.6f, 1.f}, 0.2f).SetEase(platform::Ease::InOutSine));
    flight.Insert(0.2f, platform::DOAnchorPosX(flying, end.x, 0.8f).SetEase(platform::Ease::Linear));
    flight.Insert(0.2f, platform::DOAnchorPosY(flying, peak, 0.2f).SetEase(platform::Ease::OutQuad));
    flight.Insert(0.4f, platform::DOAnchorPosY(flying, end.y, 0.6f).SetEase(platform::Ease::InQuad));
    flight.Insert(0.2f, platform::DOScale(flying, Vector3{0.6f, 1.4f, 1.f}, 0.2f).SetEase(platform::Ease::InOutSine));
    flight.Insert(0.4f, platform::DOScale(flying, 0.75f, 0.2f).SetEase(platform::Ease::InSine));
    flight.Insert(0.6f, platform::DOSizeDelta(flying, size, 0.4f).SetEase(platform::Ease::OutQuad));
    flight.OnComplete([iconRect, end] {
        if (RectTransform* landed = iconRect.Get()) landed->SetAnchoredPosition(end);
    });
    co_await flight.WaitForCompletion();
    // A flight cut short (its icon destroyed) still leaves no stray position behind.
    if (RectTransform* landed = iconRect.Get()) landed->SetAnchoredPosition(end);
    (void)icon;
}
