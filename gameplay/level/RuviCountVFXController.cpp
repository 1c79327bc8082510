/*
 * Plays the level's opening count-up as one tween sequence that a routine waits for. RunVFX
 * switches its objects on, has DoRuviCount put the pop-up, count, flight and scaling on one
 * timeline, adds the tint fades, waits for the end, then shows the HUD bars in turn and switches
 * everything off. Awake saves the starting pose and Reset returns to it, so the intro can run
 * again. With the default timings the sequence lasts 2 s: 0.5 s to appear and 1.5 s to count.
 */
#include "gameplay/level/RuviCountVFXController.h"

#include <memory>

#include "gameplay/level/BarInfoController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/text/NumberFormat.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui_kit/audio/SettingManager.h"

namespace Scripts::Veyla::RuviCount::UI {

void RuviCountEntity::Awake() {
    if (auto* icon = ruviIconEntity.Get()) {
        _initialRuviIconPosition = icon->localPosition();
        _initialRuviIconScale = icon->localScale();
    }
    _initialEntityScale = transform().localScale();
    if (auto* text = ruviCountText.Get()) text->SetText("0");
}

// A finished run leaves the icon inactive at its target and the entity at its end scale, so the
// next one has to begin here. The pose is the one Awake saved; before Awake the fields' defaults
// would be written instead.
void RuviCountEntity::Reset() {
    if (auto* icon = ruviIconEntity.Get()) {
        icon->SetLocalPosition(_initialRuviIconPosition);
        icon->SetLocalScale(_initialRuviIconScale);
        icon->gameObject().SetActive(true);
    }
    transform().SetLocalScale(_initialEntityScale);
    if (auto* text = ruviCountText.Get()) text->SetText("0");
}

// Finds the image on first use and notes its sprite at that moment. SetIconSprite must reach the
// image through here, or a replacement sprite would be remembered as the default.
platform::Image* RuviCountEntity::IconImage() {
    if (!_ruviIconImage)
        if (auto* icon = ruviIconEntity.Get()) _ruviIconImage = icon->gameObject().GetComponent<platform::Image>();
    auto* image = _ruviIconImage.Get();
    if (image && !defaultKnown_) {
        _defaultRuviIconSprite = image->sprite();
        defaultKnown_ = true;
    }
    return image;
}

void RuviCountEntity::SetIconSprite(const std::string& sprite) {
    if (auto* image = IconImage()) image->SetSprite(sprite.empty() ? _defaultRuviIconSprite : sprite);
}

platform::Tweener RuviCountEntity::DoAppear(float duration, platform::Ease ease) {
    // Takes effect when the tween is built, not when it starts, so the entity is not seen at full
    // size first.
    transform().SetLocalScale({0, 0, 0});
    return platform::DOScale(&transform(), platform::Vector3(1, 1, 1), duration).SetEase(ease);
}

// For example, 50 of 200 gives 0.5 + 0.5 * 50 / 200 = 0.625.
float RuviCountEntity::CountingVolume(int32_t v, int32_t count) {
    if (count <= 0) return 1.f;
    return 0.5f + 0.5f * static_cast<float>(v) / static_cast<float>(count);
}

platform::Sequence RuviCountEntity::DoTextCount(int32_t count, float duration, platform::Ease ease) {
    SoundHandle loop;
    if (auto* audio = SettingManager::Find()) loop = audio->PlaySoundLoop(EnumAudio::ruvi_counting, 1.f);
    // The loop is held silent because DoRuviCount plays this sequence only after the pop-up; the
    // callback at 0 resumes it.
    loop.Pause();

    // The getter and setter share this number, and it has to outlive this method. The text is held
    // as a Ref because it may be destroyed while the count still runs.
    auto value = std::make_shared<int32_t>(0);
    platform::Ref<platform::Text> text = ruviCountText;
    platform::Tweener counting = platform::Tweens::To(
        [value] { return *value; },
        [value, text, loop, count](int32_t v) mutable {
            *value = v;
            if (auto* t = text.Get()) t->SetText(platform::ToString(v, "N0", platform::CultureInfo::CurrentCulture()));
            loop.SetVolume(CountingVolume(v, count));
        },
        count, duration);
    counting.SetEase(ease);

    platform::Sequence sequence = platform::Tweens::Sequence();
    sequence.SetLink(&gameObject());
    sequence.Append(counting);
    sequence.InsertCallback(0.f, [loop]() mutable { loop.Resume(); });
    sequence.InsertCallback(duration, [loop]() mutable { loop.Stop(); });
    // A count cut short (the screen went away) must not leave the loop sounding.
    sequence.OnKill([loop]() mutable {
        if (loop.IsPlaying() || loop.GetAudioSource()) loop.Stop();
    });
    return sequence;
}

// The two eases bend the path: halfway through the time the icon has covered 0.125 of the way in x
// but 0.875 in y. Without an icon the sequence is empty.
platform::Sequence RuviCountEntity::DoMove(platform::Vector3 targetPosition, float duration) {
    platform::Sequence sequence = platform::Tweens::Sequence();
    auto* icon = ruviIconEntity.Get();
    if (!icon) return sequence;
    sequence.Append(platform::DOMoveX(icon, targetPosition.x, duration).SetEase(platform::Ease::InCubic));
    sequence.Join(platform::DOMoveY(icon, targetPosition.y, duration).SetEase(platform::Ease::OutCubic));
    return sequence;
}

platform::Tweener RuviCountEntity::DoScale(platform::Vector3 targetScale, float duration, platform::Ease ease) {
    return platform::DOScale(&transform(), targetScale, duration).SetEase(ease);
}

platform::Sequence RuviCountEntity::DoRuviCount(int32_t count, float appearDuration, platform::Ease appearEase,
                                                float delayFly, float duration, platform::Vector3 targetPosition,
                                                platform::Vector3 targetScale, platform::Ease ease) {
    // Has to come before DoAppear: Reset writes the entity's scale and would undo the zero scale
    // set there.
    Reset();
    platform::Sequence sequence = platform::Tweens::Sequence();
    sequence.SetLink(&gameObject());
    sequence.Append(DoAppear(appearDuration, appearEase));
    sequence.Append(DoTextCount(count, duration, ease));
    sequence.InsertCallback(appearDuration * 0.25f, [] {
        if (auto* audio = SettingManager::Find()) audio->PlaySound(EnumAudio::ruvi_count_start);
    });
    platform::Ref<platform::Transform> icon = ruviIconEntity;
    // Flight and scaling start delayFly into the count and last duration - delayFly, so all three
    // end together: with the defaults they run from 1 s to 2 s. delayFly has to stay below
    // duration.
    platform::Sequence move = DoMove(targetPosition, duration - delayFly);
    move.OnComplete([icon] {
        if (auto* i = icon.Get()) i->gameObject().SetActive(false);
    });
    sequence.Insert(appearDuration + delayFly, move);
    sequence.Insert(appearDuration + delayFly, DoScale(targetScale, duration - delayFly, ease));
    return sequence;
}

void RuviCountVFXController::SetRuviIconSprite(const std::string& sprite) {
    if (auto* entity = ruviCountEntity.Get()) entity->SetIconSprite(sprite);
}

platform::Routine RuviCountVFXController::RunVFX(int32_t totalRuviCount) {
    gameObject().SetActive(true);
    RuviCountEntity* entity = ruviCountEntity.Get();
    if (entity) entity->gameObject().SetActive(true);
    platform::Image* tint = tintImage.Get();
    if (tint) {
        tint->gameObject().SetActive(true);
        // The fade-in starts from the current alpha, so the tint is made clear first.
        platform::Color c = tint->color();
        c.a = 0.f;
        tint->SetColor(c);
    }

    if (entity) {
        const platform::Vector3 target =
            lastPointAnchor ? lastPointAnchor->position() : entity->transform().position();
        platform::Sequence sequence =
            entity->DoRuviCount(totalRuviCount, ruviCountAppearDuration, ruviCountAppearEase, ruviVFXDelayFly,
                                ruviVFXDuration, target, scaleAtLastPoint, ruviVFXEase);
        if (tint) {
            sequence.Insert(0.f, platform::DOFade(tint, tintPercent, ruviCountAppearDuration)
                                     .SetEase(platform::Ease::OutSine));
            // The tint starts to clear as the icon takes off, by default at 1 s, and is gone at
            // 1.5 s while the icon is still flying.
            sequence.Insert(ruviCountAppearDuration + ruviVFXDelayFly,
                            platform::DOFade(tint, 0.f, ruviCountAppearDuration).SetEase(platform::Ease::Linear));
        }
        platform::WaitUntil counted = sequence.WaitForCompletion();
        co_await counted;
    }

    if (auto* bar = ruviCountBarInfo.Get()) {
        // The icon shows at once where the flying icon vanished; the bar still grows.
        BarInfoVFXOverride iconAtOnce;
        iconAtOnce.IconShowDuration = 0.f;
        bar->Show(iconAtOnce);
        co_await platform::WaitForSeconds{0.3f};
    }
    // A copy, because the loop suspends between bars and a change to the member list meanwhile
    // would break the iteration.
    const std::vector<platform::Ref<BarInfoController>> bars = barInfoControllers;
    for (const auto& ref : bars) {
        if (auto* bar = ref.Get()) bar->Show();
        co_await platform::WaitForSeconds{0.3f};
    }

    // The references are read again because the objects may have been destroyed during the waits
    // above.
    if (auto* e = ruviCountEntity.Get()) e->gameObject().SetActive(false);
    if (auto* t = tintImage.Get()) t->gameObject().SetActive(false);
    gameObject().SetActive(false);
}

}  // namespace Scripts::Veyla::RuviCount::UI
