/*
 * Runs the popup's tap particles and card flight, and lays one object over another. Both effects
 * can be replayed at any moment, because Play first ends what the last run left behind. The
 * particles report their end through a callback after a frame-by-frame check, while the card hides
 * itself when its tween sequence completes. Targets are held as Ref handles and checked on use, so
 * a missing part is skipped.
 */
#include "events/cards/chest_drop/ui/ChestDropPopupParts.h"

#include <utility>

#include "events/cards/CardUnitData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"

void ChestDropFxColorByTier::SetColor(platform::Color color) {
    for (const auto& target : colorTargets) {
        platform::ParticleSystem* system = target.Get();
        if (!system) continue;
        // The start colour applies only to particles emitted from now on, so those already in the
        // air are cleared to avoid mixing two colours.
        system->main().startColor = platform::MinMaxGradient(color);
        system->Clear(true);
    }
}

// Collects the systems once, inactive children included. Systems added under the effect after the
// first call are not picked up.
void ChestDropFxTapEffect::CacheSystems() {
    if (_cached) return;
    _cached = true;
    for (platform::ParticleSystem* system : gameObject().GetComponentsInChildren<platform::ParticleSystem>(true))
        _systems.emplace_back(system);
}

void ChestDropFxTapEffect::SetColor(platform::Color color) {
    for (ChestDropFxColorByTier& entry : colorByTierList) entry.SetColor(color);
}

void ChestDropFxTapEffect::Play(std::function<void()> onFinished) {
    CacheSystems();
    for (const auto& ref : _systems)
        if (platform::ParticleSystem* system = ref.Get()) {
            system->Stop(true, platform::ParticleSystemStopBehavior::StopEmittingAndClear);
            system->Clear(true);
            system->Play(true);
        }
    // Stopping the old wait also drops its callback: when Play is called again before the burst
    // ends, only the latest onFinished is called.
    if (_wait) StopCoroutine(_wait);
    _wait = {};
    // A routine needs an active object to run on, so the callback is answered here instead of
    // being lost.
    if (!gameObject().activeInHierarchy()) {
        if (onFinished) onFinished();
        return;
    }
    _wait = StartCoroutine(WaitFinished(std::move(onFinished)));
}

// The callback is taken by value so that the routine owns it across frames; a reference could
// outlive the caller's object.
platform::Routine ChestDropFxTapEffect::WaitFinished(std::function<void()> onFinished) {
    while (!AllSystemsFinished()) co_await platform::WaitForNextFrame{};
    // Cleared before the callback runs, so a callback that calls Play again does not try to stop
    // the routine it is running in.
    _wait = {};
    if (onFinished) onFinished();
}

// Ends the burst without calling the pending onFinished, so a caller waiting for it must not rely
// on it after this.
void ChestDropFxTapEffect::StopImmediate() {
    if (_wait) StopCoroutine(_wait);
    _wait = {};
    CacheSystems();
    for (const auto& ref : _systems)
        if (platform::ParticleSystem* system = ref.Get()) {
            system->Stop(true, platform::ParticleSystemStopBehavior::StopEmittingAndClear);
            system->Clear(true);
        }
}

// Destroyed systems count as finished, and an effect without systems is finished at the first
// check.
bool ChestDropFxTapEffect::AllSystemsFinished() const {
    for (const auto& ref : _systems)
        if (const platform::ParticleSystem* system = ref.Get(); system && system->isAlive(true)) return false;
    return true;
}

// ---- the card's fly-up ----

void ChestDropCardFlyEffect::Awake() { ApplyHiddenState(); }

// The tweens move this card's own parts, so they must not go on after it is destroyed.
void ChestDropCardFlyEffect::OnDestroy() { KillSequence(); }

// Reads the resting position once, before the first flight. Read again in mid-flight, it would
// creep upwards: from 0 to 260, then from 260 to 520.
void ChestDropCardFlyEffect::EnsureStart() {
    if (_hasStart) return;
    _hasStart = true;
    if (!cardRect) cardRect = platform::Ref<platform::RectTransform>(gameObject().GetComponent<platform::RectTransform>());
    if (platform::RectTransform* rect = cardRect.Get()) _startPos = rect->anchoredPosition();
    if (platform::CanvasGroup* group = canvasGroup.Get()) {
        group->SetBlocksRaycasts(false);
        group->SetInteractable(false);
    }
}

void ChestDropCardFlyEffect::KillSequence() {
    if (_sequence.IsActive()) _sequence.Kill();
}

void ChestDropCardFlyEffect::ApplyHiddenState() {
    if (platform::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(0.f);
    gameObject().SetActive(false);
}

void ChestDropCardFlyEffect::Hide() {
    KillSequence();
    ApplyHiddenState();
}

void ChestDropCardFlyEffect::RefreshStars(CardRarity rarity, bool isGoldCard) {
    if (platform::Image* frame = frameImage.Get()) frame->SetSprite(isGoldCard ? frameSpriteGold : frameSpriteNormal);
    // A normal card lights one star more than its rarity's number: value 2 lights indices 0, 1 and
    // 2. A gold card lights none of these and shows starGold instead.
    for (size_t i = 0; i < listStarNormal.size(); ++i)
        if (platform::GameObject* star = listStarNormal[i].Get())
            star->SetActive(!isGoldCard && static_cast<int>(i) < static_cast<int>(rarity) + 1);
    if (platform::GameObject* gold = starGold.Get()) gold->SetActive(isGoldCard);
}

void ChestDropCardFlyEffect::Play(const CardUnitData* card) {
    if (!card) return;
    EnsureStart();
    // The old sequence goes before anything is reset; otherwise it would keep writing over the new
    // position and alpha.
    KillSequence();
    const bool gold = card->Rarity() == CardRarity::Secret;
    RefreshStars(card->Rarity(), gold);
    gameObject().SetActive(true);
    if (platform::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(1.f);
    platform::RectTransform* rect = cardRect.Get();
    if (!rect) return;
    rect->SetAnchoredPosition(_startPos);
    // Without a show duration no scale tween is added, so the card has to start at full size or it
    // would stay small.
    const float from = showScaleDuration > 0.f ? showScaleFrom : 1.f;
    rect->SetLocalScale({from, from, from});
    _sequence = platform::Tweens::Sequence();
    // With the default values everything ends together: the flight runs from 0 to 0.7, and the
    // fade from 0.25 for 0.45, also to 0.7.
    _sequence.Insert(0.f, platform::DOAnchorPosY(rect, _startPos.y + flyUpDistance, flyDuration).SetEase(flyEase));
    if (showScaleDuration > 0.f)
        _sequence.Insert(0.f, platform::DOScale(rect, 1.f, showScaleDuration).SetEase(platform::Ease::OutBack));
    if (platform::CanvasGroup* group = canvasGroup.Get())
        _sequence.Insert(fadeDelay, platform::DOFade(group, 0.f, fadeDuration));
    // The callback holds a Ref rather than the bare pointer, so it does nothing if the card is
    // gone by then.
    platform::Ref<ChestDropCardFlyEffect> self(this);
    _sequence.OnComplete([self] {
        if (ChestDropCardFlyEffect* fly = self.Get()) fly->ApplyHiddenState();
    });
    _sequence.SetTarget(this);
}

// ---- placing over a laid-out cell ----

void ChestDropRectAlign::EnsureIgnoredByLayout(platform::RectTransform* target) {
    if (!target) return;
    platform::Transform* parent = target->parent();
    // Only a parent with a layout group would move the target, so elsewhere no component is added.
    if (!parent || !parent->gameObject().GetComponent<platform::LayoutGroup>()) return;
    auto* element = target->gameObject().GetComponent<platform::LayoutElement>();
    if (!element) element = target->gameObject().AddComponent<platform::LayoutElement>();
    element->SetIgnoreLayout(true);
}

// Climbs to the top and overwrites the result at each layout group, so the last one found is the
// outermost. Answers nullptr when there is none.
platform::RectTransform* ChestDropRectAlign::FindOutermostLayoutRoot(platform::RectTransform* rect) {
    platform::RectTransform* root = nullptr;
    for (platform::Transform* at = rect; at; at = at->parent())
        if (at->gameObject().GetComponent<platform::LayoutGroup>())
            if (auto* found = at->gameObject().GetComponent<platform::RectTransform>()) root = found;
    return root;
}

void ChestDropRectAlign::AlignTo(platform::RectTransform* target, platform::RectTransform* anchorRect) {
    if (!target || !anchorRect) return;
    EnsureIgnoredByLayout(target);
    platform::Canvas::ForceUpdateCanvases();
    if (platform::RectTransform* root = FindOutermostLayoutRoot(anchorRect))
        platform::LayoutRebuilder::ForceRebuildLayoutImmediate(root);
    // Read only after the rebuild, since the anchor may have moved. Just the position is taken
    // over, not the size.
    target->SetPosition(anchorRect->position());
}
