/*
 * Plays short particle bursts and takes each back after EffectSeconds through a delayed call. The
 * four ShowPooled effects borrow from KitPool, while touch effects cycle through touchFxPool_,
 * which holds idle ones only: ShowTouchFX takes from the front and the delayed call appends to the
 * back. Requests are counted before anything can fail, so the counters tell what was asked for,
 * not what was shown.
 */
#include "ui_kit/widgets/EffectUIManager.h"

#include "framework/kit/KitPool.h"
#include "framework/util/CoroutineUtils.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"

void EffectUIManager::ShowGetCoinEffect(platform::Vector3 worldPosition) {
    ++getCoinEffectCount_;
    ShowPooled(prfGetCoin.Get(), worldPosition);
}

void EffectUIManager::ShowGetRewardEffect(platform::Vector3 worldPosition) {
    ++getRewardEffectCount_;
    ShowPooled(prfGetReward.Get(), worldPosition);
}

void EffectUIManager::ShowPopEffect(platform::Vector3 worldPosition) {
    ++popEffectCount_;
    ShowPooled(fxPop.Get(), worldPosition);
}

void EffectUIManager::ShowPopRewardEffect(platform::Vector3 worldPosition) {
    ++popRewardCount_;
    lastPopRewardPosition_ = worldPosition;
    ShowPooled(fxPopReward.Get(), worldPosition);
}

void EffectUIManager::ShowPooled(platform::ParticleSystem* effect, platform::Vector3 worldPosition) {
    if (!effect) return;
    // Templates sharing a name would therefore share one pool.
    platform::GameObject* templateObject = &effect->gameObject();
    // The pool is keyed by the template's name; registering an existing one does nothing.
    KitPool::RegisterPool(templateObject, 0);
    platform::GameObject* instance = KitPool::Instantiate(templateObject);
    if (!instance) {
        // A pool of that name left behind by an earlier template that is gone: start it afresh.
        KitPool::UnRegisterPool(templateObject);
        KitPool::RegisterPool(templateObject, 0);
        instance = KitPool::Instantiate(templateObject);
    }
    if (!instance) return;
    instance->transform().SetParent(&transform(), false);
    // Set after parenting, because SetParent without keeping the world position would move the
    // instance.
    instance->transform().SetPosition(worldPosition);
    if (auto* particles = instance->GetComponent<platform::ParticleSystem>()) particles->Play();
    // The instance may be destroyed during the wait; the reference then gives null and nothing is
    // returned to the pool.
    platform::Ref<platform::GameObject> back(instance);
    CoroutineUtils::WaitInvoke(this, EffectSeconds, [back] {
        if (platform::GameObject* object = back.Get()) KitPool::Destroy(object);
    });
}

void EffectUIManager::ForceInitTouchPool() {
    InitTouchPool();
}

void EffectUIManager::InitTouchPool() {
    // Without a template the flag stays unset, so a later call can still build the queue once one
    // is assigned.
    if (touchPoolMade_ || !prfTouchFX) return;
    touchPoolMade_ = true;
    // A size of zero or less makes none here; ShowTouchFX then makes effects as taps need them.
    for (int32_t i = 0; i < touchFxPoolSize; ++i)
        if (platform::ParticleSystem* fx = MakeTouchFx()) touchFxPool_.emplace_back(fx);
}

platform::ParticleSystem* EffectUIManager::MakeTouchFx() {
    if (!prfTouchFX) return nullptr;
    platform::Transform* parent = touchFxRoot ? touchFxRoot.Get() : &transform();
    platform::GameObject* object = platform::Instantiate(&prfTouchFX->gameObject(), parent);
    if (!object) return nullptr;
    object->SetActive(true);
    auto* fx = object->GetComponent<platform::ParticleSystem>();
    // Stopped and cleared so that a template that plays by itself shows nothing while it waits in
    // the queue.
    if (fx) fx->Stop(true, platform::ParticleSystemStopBehavior::StopEmittingAndClear);
    ++touchFxMade_;
    return fx;
}

void EffectUIManager::ShowTouchFX(platform::Vector3 position) {
    ++touchFxCount_;
    lastTouchFxPosition_ = position;
    InitTouchPool();
    platform::ParticleSystem* fx = nullptr;
    while (!fx && !touchFxPool_.empty()) {
        // A queued effect destroyed with its root is skipped.
        fx = touchFxPool_.front().Get();
        touchFxPool_.pop_front();
    }
    // With three idle effects, a fourth tap within the second makes one more, and the queue holds
    // four once all have finished.
    if (!fx) fx = MakeTouchFx();
    if (!fx) return;
    fx->transform().SetPosition(position);
    fx->Play();
    platform::Ref<platform::ParticleSystem> back(fx);
    CoroutineUtils::WaitInvoke(this, EffectSeconds, [this, back] {
        platform::ParticleSystem* done = back.Get();
        if (!done) return;
        // Clears leftover particles before queueing, so the next tap doesn't show them at its new
        // position.
        done->Stop(true, platform::ParticleSystemStopBehavior::StopEmittingAndClear);
        if (touchPoolMade_)
            touchFxPool_.emplace_back(done);
        else
            platform::Object::Destroy(&done->gameObject());
    });
}
