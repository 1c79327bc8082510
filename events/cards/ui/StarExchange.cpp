/*
 * Plays a duplicate card's star as one tween sequence: zoom in, a wait that depends on the index,
 * spin, value text shrinking away, a pause, then the flight to the target. CallMoveToChest first
 * restores what an earlier run changed, so the same object can be used again. Completion gives the
 * feedback, notifies the caller and deactivates the object, which leads to OnDisable, where a
 * sequence that is still active is killed.
 */
#include "events/cards/ui/StarExchange.h"

#include <string>
#include <utility>

#include "events/cards/CardConfig.h"
#include "events/cards/CardUnitData.h"
#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Text.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/haptics/VibrationAndroid.h"

void StarExchange::CallMoveToChest(const CardUnitData& data, platform::Vector3 posEnd, int index,
                                   std::function<void()> actionComplete) {
    if (data.Quantity() <= 1) {
        // A first copy pays no star.
        gameObject().SetActive(false);
        return;
    }
    if (_tween.IsActive()) _tween.Kill();
    if (SettingManager* sound = SettingManager::Find()) sound->PlaySound(EnumAudio::card_to_star);
    platform::GameObject* star = model.Get();
    if (star) {
        star->transform().SetLocalScale({1, 1, 1});
        // An earlier flight left the model at its target, so it is brought back to this
        // component's position.
        star->transform().SetPosition(transform().position());
    }
    if (fxExchange) fxExchange->SetActive(true);
    const CardConfigSO* config = CardConfig::Config();
    // With no config or no entry for the rarity this is null, and the label reads "+0".
    _cardRarityConfig = config ? config->GetCardRarity(data.Rarity()) : nullptr;
    if (platform::Text* text = txtStarValue.Get()) {
        text->SetText("+" + std::to_string(_cardRarityConfig ? _cardRarityConfig->starDuplicate : 0));
        text->transform().SetLocalScale({1, 1, 1});
        text->gameObject().SetActive(true);
    }
    if (platform::Animator* states = animator.Get()) states->Play(StateIdle);
    gameObject().SetActive(true);
    _tween = platform::Tweens::Sequence();
    _tween.SetTarget(this).SetUpdate(true);
    if (star) {
        // The zoom starts at half size and, with the defaults, reaches 1.1 in 0.3 s.
        star->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
        _tween.Append(platform::DOScale(&star->transform(), scaleZoomOut, durationZoomOutStarFirst));
    }
    // With the defaults index 0 waits 0.1 s and index 5 waits 0.2 s, which staggers a row.
    _tween.AppendInterval(DelayBeforeRotate(index));
    // The callbacks hold a Ref and look the star up when they run, so one that is gone by then is
    // skipped.
    _tween.AppendCallback([self = platform::Ref<StarExchange>(this)] {
        if (StarExchange* exchange = self.Get())
            if (platform::Animator* states = exchange->animator.Get()) states->Play(StateRotate);
    });
    // A missing text is replaced by an interval of the same length, so this star keeps step with
    // the others.
    if (platform::Text* text = txtStarValue.Get())
        _tween.Append(platform::DOScale(&text->transform(), 0.f, timeZoomBackTxt));
    else
        _tween.AppendInterval(timeZoomBackTxt);
    _tween.AppendInterval(timeWaitToMove);
    platform::Ref<StarExchange> self(this);
    _tween.AppendCallback([self] {
        if (StarExchange* exchange = self.Get())
            if (exchange->fxExchange) exchange->fxExchange->SetActive(false);
    });
    // With a model and the defaults, index 0 arrives after 0.3 + 0.1 + 0.1 + 0.5 + 0.3 = 1.3 s.
    if (star)
        _tween.Append(platform::DOMove(&star->transform(), posEnd, baseTimeStarFly).SetEase(easeMove));
    else
        _tween.AppendInterval(baseTimeStarFly);
    _tween.OnComplete([self, actionComplete = std::move(actionComplete)] {
        SettingManager::Vibrate(Brontil::Vibration::VibrationAndroid::LightAmplitude, 220.f,
                                Brontil::Vibration::VibrationAndroid::LightDuration);
        if (SettingManager* sound = SettingManager::Find()) sound->PlaySound(EnumAudio::card_star_to_chest);
        // The caller is told before the star is hidden, and self is looked up only afterwards
        // because the action may have destroyed the star.
        if (actionComplete) actionComplete();
        if (StarExchange* exchange = self.Get()) exchange->gameObject().SetActive(false);
    });
}

void StarExchange::OnDisable() {
    if (_tween.IsActive()) _tween.Kill();
}
