/*
 * Builds the tween sequences for jumps, sinkings and counter pops, and plays their one-off sounds
 * and effects. A sinking starts as a jump without a landing; when that ends, a callback puts the
 * avatar behind a mask, starts a splash and lowers it, and a last callback clears up. The
 * sequences handed back run on unscaled time and may outlive the objects they move, so their
 * callbacks hold those objects through Ref and touch this instance only while the shared _alive
 * flag is true. The mask and the skeletal splash are also listed with the leaf path until they are
 * destroyed here.
 */
#include "events/swamp_quest/ui/SwampQuestMainScreenTweens.h"

#include <algorithm>
#include <cmath>

#include "events/swamp_quest/ui/SwampQuestLeafPath.h"
#include "events/swamp_quest/ui/SwampQuestMilestoneView.h"
#include "platform/anim/AnimationState.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/anim/Skeleton.h"
#include "platform/anim/SkeletonComponents.h"
#include "platform/anim/SkeletonData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/RectTransform.h"
#include "ui_kit/audio/SettingManager.h"

using platform::Ease;
using platform::GameObject;
using platform::Ref;
using platform::Sequence;
using platform::Transform;
using platform::Tweens;
using platform::Vector3;

namespace {
constexpr float kLandSquash = 0.08f;
constexpr float kLandRecover = 0.15f;
}  // namespace

SwampQuestMainScreenTweens::SwampQuestMainScreenTweens(SwampQuestLeafPath* path) : _path(path) {}
// Callbacks still waiting in running sequences share this flag and read it before they use the
// instance.
SwampQuestMainScreenTweens::~SwampQuestMainScreenTweens() { *_alive = false; }

Vector3 SwampQuestMainScreenTweens::BaseScale(GameObject& avatar) const {
    // Without baseScaleOf the scale is read at the moment of the call, so a sequence should be
    // built while the avatar is at rest.
    return baseScaleOf ? baseScaleOf(avatar) : avatar.transform().localScale();
}

void SwampQuestMainScreenTweens::PlaySfx(EnumAudio audio) {
    if (SettingManager* settings = SettingManager::Find()) settings->PlaySound(audio);
}

void SwampQuestMainScreenTweens::Vibrate(int amplitude, int64_t milliseconds) {
    // Vibrate is static, but the manager's presence is still the condition: without one there is
    // neither sound nor vibration.
    if (SettingManager::Find()) SettingManager::Vibrate(amplitude, 220.f, milliseconds);
}

void SwampQuestMainScreenTweens::PlayJumpFeedback() {
    PlaySfx(EnumAudio::swamp_jump);
    Vibrate(89, 180);
}

Sequence SwampQuestMainScreenTweens::JumpTween(GameObject* avatar, Vector3 target, bool land,
                                               SwampQuestMilestoneView* landOn, int rideStep) {
    Sequence seq = Tweens::Sequence();
    seq.SetUpdate(true);
    // An empty sequence, not an error: the caller can wait for it like any other.
    if (!avatar) return seq;
    Transform* t = &avatar->transform();
    // Riding ends before the start position is read below, as the avatar is about to be moved by
    // the tweens instead.
    if (auto* path = _path.Get()) path->StopRiding(avatar);
    const float P = jumpPrepareDuration, D = jumpDuration, H = D / 2.f, Q = H / 2.f;
    const Vector3 B = BaseScale(*avatar);
    const Vector3 S = t->position();
    // The sign follows the horizontal direction; a jump straight up or down does not lean.
    const float tilt = target.x > S.x ? jumpTilt : (target.x < S.x ? -jumpTilt : 0.f);

    seq.Insert(0.f, platform::DOScale(t, Vector3(B.x, B.y * jumpPrepareScaleY, B.z), P).SetEase(Ease::OutQuad));
    seq.Insert(P, platform::DOMoveX(t, target.x, D).SetEase(Ease::Linear));
    // Even a lower target is reached over a rise above the start.
    seq.Insert(P, platform::DOMoveY(t, std::max(target.y, S.y) + jumpPower, H).SetEase(Ease::OutQuad));
    // The fall covers whatever the rise added: from y 100 to a target at 40 with power 80, the
    // peak is 180 and the fall 140.
    seq.Insert(P + H, platform::DOMoveY(t, target.y, H).SetEase(Ease::InQuad));
    // This also undoes the crouch, since its y goes back to B.y while x narrows. The next step
    // restores x, so the avatar has its base scale at the top.
    seq.Insert(P, platform::DOScale(t, Vector3(B.x * jumpRiseScaleX, B.y, B.z), Q).SetEase(Ease::OutQuad));
    seq.Insert(P + Q, platform::DOScale(t, B, Q).SetEase(Ease::InOutQuad));
    seq.Insert(P, platform::DOLocalRotate(t, Vector3(0, 0, tilt), H).SetEase(Ease::OutQuad));
    seq.Insert(P + H, platform::DOLocalRotate(t, Vector3(0, 0, -tilt), H).SetEase(Ease::InOutQuad));
    if (land) {
        const float L = P + D;
        Ref<SwampQuestMilestoneView> leaf(landOn);
        Ref<GameObject> rider(avatar);
        Ref<SwampQuestLeafPath> path = _path;
        // Runs at touchdown, when the leaf, board or rider may already be gone. The default
        // rideStep of -1 means the avatar does not ride the leaf.
        seq.InsertCallback(L, [leaf, rider, path, rideStep] {
            if (auto* l = leaf.Get()) l->PlayLanding();
            if (path && rideStep >= 0 && rider) path->RideLeaf(rider.Get(), rideStep);
        });
        seq.Insert(L, platform::DOScale(t, Vector3(B.x, B.y * jumpLandScaleY, B.z), kLandSquash).SetEase(Ease::OutQuad));
        seq.Insert(L + kLandSquash, platform::DOScale(t, B, kLandRecover).SetEase(Ease::OutBack));
        // The avatar arrives leaning at -tilt and rocks out: for a tilt of 12 it goes from -12 to
        // 6, to -3, to 0. At 0.32 s this outlasts the 0.23 s of squash and recovery, so it sets
        // the sequence's end.
        Sequence settle = Tweens::Sequence();
        settle.Append(platform::DOLocalRotate(t, Vector3(0, 0, tilt * 0.5f), 0.12f).SetEase(Ease::OutQuad));
        settle.Append(platform::DOLocalRotate(t, Vector3(0, 0, tilt * -0.25f), 0.1f).SetEase(Ease::InOutQuad));
        settle.Append(platform::DOLocalRotate(t, Vector3(0, 0, 0), 0.1f).SetEase(Ease::InOutQuad));
        seq.Insert(L, settle);
    }
    return seq;
}

// Returns null when no mask was made; the avatar is then at most moved to the sink layer, and the
// caller must cope without a mask.
GameObject* SwampQuestMainScreenTweens::AttachSinkMask(GameObject* avatar, Vector3 waterPoint) {
    if (!avatar) return nullptr;
    Transform& t = avatar->transform();
    if (!sinkMaskTemplate) {
        if (sinkLayer) t.SetParent(sinkLayer, /*worldPositionStays=*/true);
        return nullptr;
    }
    Transform* under = sinkLayer ? sinkLayer : t.parent();
    GameObject* mask = platform::Instantiate(sinkMaskTemplate, under);
    if (!mask) return nullptr;
    mask->SetActive(true);
    mask->transform().SetPosition(waterPoint);
    // Without a sink layer the mask takes the avatar's place among its siblings and so its drawing
    // depth. The index must be read before the avatar changes parent below.
    if (sinkLayer) mask->transform().SetAsLastSibling();
    else mask->transform().SetSiblingIndex(t.GetSiblingIndex());
    // Done only after the mask has been placed, or moving the mask would drag the avatar along.
    t.SetParent(&mask->transform(), /*worldPositionStays=*/true);
    if (auto* path = _path.Get()) path->AddSinkObject(mask);
    return mask;
}

void SwampQuestMainScreenTweens::PlaySplash(Vector3 position) {
    if (!splashTemplate) return;
    GameObject* splash = platform::Instantiate(splashTemplate, profileRoot);
    if (!splash) return;
    splash->transform().SetPosition(position);
    splash->transform().SetAsLastSibling();
    splash->SetActive(true);
    for (auto* ps : splash->GetComponentsInChildren<platform::ParticleSystem>(true)) ps->Play();
    platform::Object::Destroy(splash, 3.f);
}

void SwampQuestMainScreenTweens::PlaySinkSkeleton(Vector3 waterPoint, Transform* behind) {
    if (!sinkSkeletonTemplate) return;
    // Sharing the parent of `behind` is what lets the two be ordered as siblings further down.
    Transform* parent = behind && behind->parent() ? behind->parent() : profileRoot;
    GameObject* splash = platform::Instantiate(sinkSkeletonTemplate, parent);
    if (!splash) return;
    splash->transform().SetPosition(waterPoint);
    if (auto* rect = dynamic_cast<platform::RectTransform*>(&splash->transform()))
        rect->SetAnchoredPosition(rect->anchoredPosition() + sinkSkeletonOffset);
    // Drawn just behind the given object: it takes that object's place, which moves up one.
    if (behind && behind->parent() == splash->transform().parent())
        splash->transform().SetSiblingIndex(behind->GetSiblingIndex());
    splash->SetActive(true);
    float life = 1.5f;
    if (auto* skeleton = splash->GetComponentInChildren<platform::SkeletonComponent>(true)) {
        skeleton->Initialize(true);
        platform::Skeleton* sk = skeleton->skeleton();
        if (sk && !sinkSkeletonSkin.empty() && sk->data().FindSkin(sinkSkeletonSkin)) {
            sk->SetSkin(sinkSkeletonSkin);
            // After a skin change the slots still hold the old attachments until they are reset.
            sk->SetSlotsToSetupPose();
        }
        const auto* animation = sk && !sinkSkeletonAnimation.empty() ? sk->data().FindAnimation(sinkSkeletonAnimation)
                                                                      : nullptr;
        if (animation && skeleton->animationState()) {
            if (auto entry = skeleton->animationState()->SetAnimation(0, sinkSkeletonAnimation, false))
                entry->SetMixDuration(0.f);
            // The splash lives exactly as long as its animation; 1.5 s applies only when no
            // animation could be started.
            life = animation->duration();
        }
    }
    if (auto* path = _path.Get()) path->AddSinkObject(splash);
    Ref<GameObject> made(splash);
    Ref<SwampQuestLeafPath> path = _path;
    // Captures no pointer to this instance, so the splash is removed even if the tweens have gone.
    // If something else destroyed it first, nothing is left to do.
    Tweens::DelayedCall(life, [made, path] {
        GameObject* m = made.Get();
        if (!m) return;
        if (path) path->RemoveSinkObject(m);
        platform::Object::Destroy(m);
    }, /*ignoreTimeScale=*/true);
}

void SwampQuestMainScreenTweens::PlayCollectFx(Transform* text) {
    if (!collectFx || !text) return;
    collectFx->transform().SetPosition(text->position());
    collectFx->gameObject().SetActive(true);
    // Clearing first makes a pop that follows closely on another start the effect afresh.
    collectFx->Stop(true, platform::ParticleSystemStopBehavior::StopEmittingAndClear);
    collectFx->Play(true);
}

Sequence SwampQuestMainScreenTweens::SinkTween(GameObject* avatar, Vector3 waterPoint, bool destroyWhenDone) {
    if (!avatar) {
        Sequence none = Tweens::Sequence();
        none.SetUpdate(true);
        return none;
    }
    float height = 0.f;
    if (auto* rect = dynamic_cast<platform::RectTransform*>(&avatar->transform())) height = rect->rect().height;
    const Transform* parent = avatar->transform().parent();
    // World height at rest: a rect of 150 with base scale 1 under a parent scaled 0.01 gives 1.5.
    // An avatar without a RectTransform counts as height 0.
    const float h = height * BaseScale(*avatar).y * (parent ? parent->lossyScale().y : 1.f);

    Sequence seq = Tweens::Sequence();
    seq.SetUpdate(true);
    // The jump ends above the water point: with h 100 and a water line of 0.5, by 25.
    seq.Append(JumpTween(avatar, waterPoint + Vector3(0, h * 0.5f * sinkWaterLine, 0), /*land=*/false));
    Ref<GameObject> sinker(avatar);
    // Filled by the first callback and read by the last; both share it because the mask does not
    // exist yet while the sequence is built.
    auto mask = std::make_shared<Ref<GameObject>>();
    std::shared_ptr<bool> alive = _alive;
    const float under = sinkDuration;
    seq.AppendCallback([this, alive, sinker, mask, waterPoint, h, under] {
        GameObject* a = sinker.Get();
        if (!a) return;
        if (*alive) {
            *mask = Ref<GameObject>(AttachSinkMask(a, waterPoint));
            if (sinkFxMode == SinkFxMode::Skeleton && sinkSkeletonTemplate)
                PlaySinkSkeleton(waterPoint, mask->Get() ? &mask->Get()->transform() : &a->transform());
            else
                PlaySplash(waterPoint);
        }
        PlaySfx(EnumAudio::swamp_water_splash);
        platform::DOMoveY(&a->transform(), waterPoint.y - h, under).SetEase(Ease::InQuad).SetUpdate(true);
    });
    // The downward move above is a separate tween, not part of this sequence, so this wait of
    // equal length keeps the clean-up from coming early.
    seq.AppendInterval(sinkDuration);
    Ref<SwampQuestLeafPath> path = _path;
    Ref<Transform> root(profileRoot);
    seq.AppendCallback([sinker, mask, destroyWhenDone, path, root] {
        if (GameObject* a = sinker.Get()) {
            if (destroyWhenDone) {
                platform::Object::Destroy(a);
            } else {
                // A kept avatar must leave the mask before the mask is destroyed, or it would be
                // destroyed with it as its child.
                Transform* home = path && path->UserParent() ? path->UserParent() : root.Get();
                if (home) a->transform().SetParent(home, /*worldPositionStays=*/true);
                a->SetActive(false);
            }
        }
        if (GameObject* m = mask->Get()) {
            if (path) path->RemoveSinkObject(m);
            platform::Object::Destroy(m);
        }
    });
    return seq;
}

Sequence SwampQuestMainScreenTweens::PopText(Transform* text, Counter counter, int from, int to,
                                             std::function<void(int)> setter, float changeDuration) {
    std::shared_ptr<SwampQuestCountSound> sound;
    // An unchanged number or a missing text makes no sound, though the setter still runs.
    if (text && from != to) {
        if (counter == Counter::Players) sound = _playersSound;
        if (counter == Counter::Level) sound = _levelSound;
    }
    const bool ticks = counter == Counter::Players;
    const float run = std::max(changeDuration, 0.f);
    auto set = std::make_shared<std::function<void(int)>>(std::move(setter));
    const float delay = tingDelay;
    platform::Tweener number = Tweens::Float(static_cast<float>(from), static_cast<float>(to), run,
                                             [set, sound, ticks](float v) {
                                                 const int shown = static_cast<int>(std::nearbyint(v));
                                                 if (*set) (*set)(shown);
                                                 if (sound && ticks) sound->Tick(shown);
                                             });
    // Sets the exact final value whatever the last rounded step showed, then closes the sound.
    number.SetEase(Ease::Linear).OnComplete([set, sound, to, delay] {
        if (*set) (*set)(to);
        if (sound) sound->End(delay);
    });

    Sequence seq = Tweens::Sequence();
    seq.SetUpdate(true);
    if (!text) {
        seq.Append(number);
        return seq;
    }
    // The first scale seen is kept for good. A second pop started while the text is enlarged thus
    // still returns to the true size.
    auto base = _textBase.try_emplace(text, text->localScale()).first->second;
    Tweens::Kill(text);
    text->SetLocalScale(base);
    seq.Append(platform::DOScale(text, base * textPopScale, textScaleUpDuration).SetEase(Ease::OutQuad));
    seq.AppendInterval(textDelayBeforeChange);
    // The sound opens only once the text has grown and waited, right as the number starts to move.
    if (sound) seq.AppendCallback([sound, from] { sound->Begin(from); });
    seq.Append(number);
    seq.AppendInterval(textDelayAfterChange);
    seq.Append(platform::DOScale(text, base, textScaleDownDuration).SetEase(Ease::InQuad));
    // Level and player pops end with the collect effect, even when the number did not change.
    if (counter != Counter::Other) {
        std::shared_ptr<bool> alive = _alive;
        Ref<Transform> shown(text);
        seq.AppendCallback([this, alive, shown] {
            if (*alive && shown) PlayCollectFx(shown.Get());
        });
    }
    return seq;
}
