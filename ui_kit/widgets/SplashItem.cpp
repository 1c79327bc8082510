/*
 * Flies a burst of icons from a spawn object to a target: each pops up, scatters, then travels,
 * and its landing drives the callbacks. The public splash methods check the quantity and choose
 * the timing, Run::Start builds one sequence per icon, and Run::Arrive counts the landings. Icons
 * are reached through handout numbers kept in a shared map, so an icon can be taken back in
 * mid-flight while its sequence carries on harmlessly without it. The counters of one burst live
 * in a shared Splash that its sequences keep alive.
 */
#include "ui_kit/widgets/SplashItem.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/kit/KitPool.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/haptics/VibrationConstant.h"
#include "ui_kit/widgets/SplashKeyTokenSource.h"

namespace {

using platform::GameObject;
using platform::Vector3;

// The icons handed out to flights, by handout. A flight moves and returns only the icon of its own
// handout: once ClearSplashItem returned an icon, the pool may hand it to another flight.
std::map<uint64_t, platform::Ref<GameObject>>& HeldIcons() {
    static std::map<uint64_t, platform::Ref<GameObject>> icons;
    return icons;
}
uint64_t& LastHandout() {
    // Numbers are incremented before use, so the first handout is 1 and 0 never names an icon.
    // Run::Start relies on this when it lands icons that were never taken.
    static uint64_t last = 0;
    return last;
}

// Null covers both an icon already given back and one whose object was destroyed; the flight's
// steps then do nothing.
GameObject* HeldIcon(uint64_t handout) {
    auto& icons = HeldIcons();
    auto found = icons.find(handout);
    return found == icons.end() ? nullptr : found->second.Get();
}

void ReturnIcon(uint64_t handout) {
    auto& icons = HeldIcons();
    auto found = icons.find(handout);
    if (found == icons.end()) return;
    // The reference is copied out because erasing the entry destroys the one in the map. The entry
    // goes first, so the handout no longer leads to an icon that is being returned.
    platform::Ref<GameObject> icon = found->second;
    icons.erase(found);
    // A pooled icon waits for the next splash; a plain one is destroyed.
    if (icon) KitPool::Destroy(icon.Get());
}

// One icon from the pool (a plain one without a template), under the splash object when the scene
// has one, else beside the spawn object; first child, at the spawn position, scale 0.
uint64_t TakeIcon(GameObject* templateObject, GameObject& spawn) {
    GameObject* icon = nullptr;
    if (templateObject) {
        // Pools are looked up by the template's name, so the first flight of a template registers
        // one and later flights reuse it.
        if (!KitPool::HasPool(templateObject->name())) KitPool::RegisterPool(templateObject, 0);
        icon = KitPool::Instantiate(templateObject, true);
    }
    // Also covers a pool that yields nothing, so the lines below have an icon to work on.
    if (!icon) icon = GameObject::CreateWith<platform::RectTransform>("SplashCoin");
    SplashItem* splash = SplashItem::Find();
    platform::Transform* parent = splash ? &splash->transform() : spawn.transform().parent();
    icon->transform().SetParent(parent, false);
    icon->transform().SetAsFirstSibling();
    // The world position is set after the parent, since the icon was attached without keeping its
    // place in the world.
    icon->transform().SetPosition(spawn.transform().position());
    icon->transform().SetLocalScale(Vector3{0, 0, 0});
    const uint64_t handout = ++LastHandout();
    HeldIcons()[handout] = platform::Ref<GameObject>(icon);
    return handout;
}

// The counters and callbacks of one splash, shared by its icons' animations.
struct Splash {
    // total stays fixed while left falls by one at each landing; comparing the two tells the first
    // and the last landing apart.
    int total = 0;
    int left = 0;
    float delayLast = 0;
    SplashItem::Callback perIcon;
    SplashItem::Callback first;
    SplashItem::Callback last;
};

// Durations and stagger are in seconds. An icon grows from 0 to peakScale and then settles at
// endScale, which it keeps for the flight.
struct Shape {
    float stagger;
    float scatterDuration;
    float scatterRange;
    float peakScale;
    float endScale;
    float flightDuration;
};
constexpr Shape kCoinShape{SplashItem::CoinStagger, SplashItem::CoinScatterDuration, SplashItem::CoinScatterRange,
                           1.f, 0.8f, SplashItem::CoinFlightDuration};
constexpr Shape kIconShape{SplashItem::IconStagger, SplashItem::IconScatterDuration, SplashItem::IconScatterRange,
                           1.5f, 1.f, SplashItem::IconFlightDuration};

Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }

// The scatter is only for the eye: it draws from a generator of its own, so a splash never shifts
// the engine's seeded sequence that levels and the automatic player depend on.
platform::RandomGenerator& ScatterRandom() {
    static platform::RandomGenerator generator(0x5f1a5u);
    return generator;
}

// Without a splash object in the scene there are no authored curves, and both phases run linearly.
platform::AnimationCurve CurveOf(bool scatter) {
    SplashItem* splash = SplashItem::Find();
    if (!splash) return platform::AnimationCurve::Linear(0, 0, 1, 1);
    return scatter ? splash->coinSplashCurve : splash->coinToBarCurve;
}

}  // namespace

// Being nested, it can use SplashItem's own statics, such as isSplashing_ and arrivedIcons_,
// without exposing these steps to callers.
struct SplashItem::Run {
    static void Arrive(const std::shared_ptr<Splash>& splash, uint64_t handout);
    static void Start(int icons, GameObject* templateObject, GameObject* objSpawn, GameObject* objTarget,
                      bool follow, const Shape& shape, float delayLast, Callback perIcon, Callback first,
                      Callback last);
};

// The arrival of one icon.
void SplashItem::Run::Arrive(const std::shared_ptr<Splash>& splash, uint64_t handout) {
    // The counter falls before any callback runs, and the checks below depend on the lowered
    // value.
    --splash->left;
    ++arrivedIcons_;
    if (splash->perIcon) splash->perIcon();
    SettingManager::Vibrate(VibrationConstant::_lightAmplitude, 220.f, VibrationConstant::_coinDisplayDuration);
    // True for the first landing only: of five icons it leaves 4, which equals total - 1, and the
    // next leaves 3. A single icon is first and last at once, so both branches run.
    if (splash->left >= splash->total - 1 && splash->first) splash->first();
    if (splash->left < 1) {
        // The last callback is copied into the delayed call, which therefore does not need the
        // Splash to survive. A negative delay counts as zero.
        platform::Tweens::DelayedCall(
            std::max(0.f, splash->delayLast),
            [last = splash->last] {
                if (last) last();
            },
            false);
        // The flag falls with the last landing and does not wait for the delay of the last
        // callback.
        isSplashing_ = false;
    }
    // Does nothing when the icon was already taken back, for instance by ClearSplashItem during
    // the flight.
    ReturnIcon(handout);
}

void SplashItem::SplashCoin(int quantity, GameObject* objSpawn, GameObject* objTarget, float timeDelayLastCallback,
                            Callback callbackPerCoin, Callback firstCallback, Callback lastCallback) {
    // A rejected quantity returns before any callback is used, so a caller must not wait for
    // lastCallback in that case.
    if (quantity < 1) {
        platform::Debug::LogWarning("[SplashItem] a coin splash of quantity " + std::to_string(quantity) +
                                    ": nothing flies");
        return;
    }
    SplashItem* splash = Find();
    // The quantity is only checked, not flown: a reward of 10 coins and one of 1000 both send
    // CoinIcons icons.
    Run::Start(CoinIcons, splash ? splash->prfCoin.Get() : nullptr, objSpawn, objTarget, false, kCoinShape,
                     timeDelayLastCallback, std::move(callbackPerCoin), std::move(firstCallback),
                     std::move(lastCallback));
}

void SplashItem::SplashMasterPass(int quantity, GameObject* prefab, GameObject* objSpawn, GameObject* objTarget,
                                  float timeDelayLastCallback, Callback callbackPerCoin, Callback firstCallback,
                                  Callback lastCallback) {
    // Zero icons must not reach Run::Start: it raises isSplashing_, and with no landing nothing
    // there would lower it again. The callbacks are not called.
    if (quantity < 1) {
        platform::Debug::LogWarning("[SplashItem] a splash of quantity " + std::to_string(quantity) +
                                    ": nothing flies");
        return;
    }
    if (!prefab) platform::Debug::LogWarning("[SplashItem] a splash without an icon template: plain icons fly");
    Run::Start(quantity, prefab, objSpawn, objTarget, false, kIconShape, timeDelayLastCallback,
                     std::move(callbackPerCoin), std::move(firstCallback), std::move(lastCallback));
}

void SplashItem::SplashKeyToken(int quantity, GameObject* objSpawn, GameObject* objTarget,
                                float timeDelayLastCallback, Callback callbackPerCoin, Callback firstCallback,
                                Callback lastCallback) {
    // With no source set the template is null, and SplashMasterPass then logs a warning and flies
    // plain icons.
    platform::GameObject* prefab = SplashKeyTokenSource::prefab ? SplashKeyTokenSource::prefab() : nullptr;
    SplashMasterPass(quantity, prefab, objSpawn, objTarget, timeDelayLastCallback, std::move(callbackPerCoin),
                     std::move(firstCallback), std::move(lastCallback));
}

void SplashItem::SplashFollowTarget(int quantity, GameObject* prefab, GameObject* objSpawn, GameObject* objTarget,
                                    float timeDelayLastCallback, Callback callbackPerCoin, Callback firstCallback,
                                    Callback lastCallback) {
    if (quantity < 1) {
        platform::Debug::LogWarning("[SplashItem] a splash of quantity " + std::to_string(quantity) +
                                    ": nothing flies");
        return;
    }
    if (!prefab) platform::Debug::LogWarning("[SplashItem] a splash without an icon template: plain icons fly");
    // Differs from SplashMasterPass only in the follow flag, which makes the flight track a moving
    // target.
    Run::Start(quantity, prefab, objSpawn, objTarget, true, kIconShape, timeDelayLastCallback,
                     std::move(callbackPerCoin), std::move(firstCallback), std::move(lastCallback));
}

void SplashItem::Run::Start(int icons, GameObject* templateObject, GameObject* objSpawn, GameObject* objTarget,
                            bool follow, const Shape& shape, float delayLast, Callback perIcon, Callback first,
                            Callback last) {
    auto splash = std::make_shared<Splash>();
    splash->total = icons;
    splash->left = icons;
    splash->delayLast = delayLast;
    splash->perIcon = std::move(perIcon);
    splash->first = std::move(first);
    splash->last = std::move(last);
    isSplashing_ = true;
    // The landings run inside this call, so the per-icon and first callbacks fire before it
    // returns, while the last one still goes through its delay. Callers waiting on the callbacks
    // are not left hanging.
    if (!objSpawn || !objTarget) {
        platform::Debug::LogWarning("[SplashItem] a splash without its spawn or target object: the icons land at once");
        for (int i = 0; i < icons; ++i) Arrive(splash, 0);
        return;
    }

    // Read once for all icons; a flight that does not follow ends here even if the target moves or
    // is destroyed later.
    const Vector3 target = objTarget->transform().position();
    const platform::Ref<GameObject> targetRef(objTarget);
    const platform::AnimationCurve scatterCurve = CurveOf(true);
    const platform::AnimationCurve flightCurve = CurveOf(false);
    for (int i = 0; i < icons; ++i) {
        const uint64_t handout = TakeIcon(templateObject, *objSpawn);
        // TakeIcon has just stored this handout, so the lookup finds its icon.
        const Vector3 start = HeldIcon(handout)->transform().position();
        const Vector3 scattered =
            start + Vector3{ScatterRandom().Range(-shape.scatterRange, shape.scatterRange),
                            ScatterRandom().Range(-shape.scatterRange, shape.scatterRange), 0.f};
        // With a stagger of 0.05, for example, the third icon would begin 0.1 seconds after the
        // first.
        const float begin = static_cast<float>(i) * shape.stagger;
        // The icon is looked up again at every step instead of being captured, because the pool
        // may have given the same object to another flight.
        auto place = [handout](Vector3 position) {
            if (GameObject* icon = HeldIcon(handout)) icon->transform().SetPosition(position);
        };
        auto scale = [handout](float value) {
            if (GameObject* icon = HeldIcon(handout)) icon->transform().SetLocalScale(Vector3{value, value, value});
        };
        platform::Sequence run = platform::Tweens::Sequence();
        run.Insert(begin, platform::Tweens::Float(0, 1, shape.scatterDuration, [=](float t) {
                              place(Lerp(start, scattered, t));
                          }).SetEase(scatterCurve));
        // The pop overlaps the scatter: 0.1 seconds up to the peak, then 0.1 down to the final
        // size. Coins go from 0 to 1 to 0.8, other icons from 0 to 1.5 to 1.
        run.Insert(begin, platform::Tweens::Float(0, shape.peakScale, 0.1f, scale).SetEase(platform::Ease::Linear));
        run.Insert(begin + 0.1f, platform::Tweens::Float(shape.peakScale, shape.endScale, 0.1f, scale)
                                     .SetEase(platform::Ease::Linear));
        // The flight: straight to where the target was at the call, or after the moving target.
        auto lastKnown = std::make_shared<Vector3>(target);
        // The flight begins exactly when this icon's scatter ends, and starts from the scattered
        // point, so there is no jump between the two.
        run.Insert(begin + shape.scatterDuration,
                   platform::Tweens::Float(0, 1, shape.flightDuration, [=](float t) {
                       if (!follow) {
                           place(Lerp(scattered, target, t));
                           return;
                       }
                       // While the target lives its position is refreshed at each step; once it is
                       // gone the icon heads for the last one seen. The value sits behind a shared
                       // pointer because the lambda's own copies are const.
                       if (GameObject* moving = targetRef.Get()) *lastKnown = moving->transform().position();
                       place(Lerp(scattered, *lastKnown, t));
                   }).SetEase(flightCurve));
        // The sequence keeps the Splash alive through this capture, and the last one to finish
        // releases it.
        run.OnComplete([splash, handout] { Arrive(splash, handout); });
    }
}

// Takes back the icons but does not stop their sequences, so landings still count down and still
// call back.
void SplashItem::ClearSplashItem() {
    std::vector<platform::Ref<GameObject>> icons;
    for (auto& [handout, icon] : HeldIcons()) icons.push_back(icon);
    // Emptying the map first cuts the flights off from their icons before those go back to the
    // pool.
    HeldIcons().clear();
    if (SplashItem* splash = Find()) {
        platform::Transform& holder = splash->transform();
        // The children are gathered before any is destroyed, so the index loop runs over a list
        // that is not changing. This takes in everything under the splash object, handed out or
        // not.
        for (int i = 0; i < holder.childCount(); ++i) icons.emplace_back(&holder.GetChild(i)->gameObject());
    }
    for (auto& icon : icons)
        if (icon) KitPool::Destroy(icon.Get());
}

int SplashItem::FlyingIconCount() {
    int count = 0;
    // An entry whose object was destroyed stays in the map until its landing, so only live
    // references count.
    for (auto& [handout, icon] : HeldIcons())
        if (icon) ++count;
    return count;
}

GameObject* SplashItem::SpawnPoint() {
    SplashItem* splash = Find();
    return splash ? &splash->gameObject() : nullptr;
}

void SplashItem::ResetState() {
    // Forgets the icons without returning or destroying them. The handout counter is left running,
    // so a flight from before the reset cannot match an icon taken after it.
    HeldIcons().clear();
    isSplashing_ = false;
}
