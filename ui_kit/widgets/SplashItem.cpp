#include "ui_kit/widgets/SplashItem.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/haptics/VibrationConstant.h"

namespace {

// The icons of every flight under way; destroyed entries are dropped on the next look.
std::vector<platform::Ref<platform::GameObject>>& FlyingIcons() {
    static std::vector<platform::Ref<platform::GameObject>> icons;
    return icons;
}

void DropLandedIcons() {
    auto& icons = FlyingIcons();
    icons.erase(std::remove_if(icons.begin(), icons.end(), [](const auto& icon) { return !icon; }),
                icons.end());
}

// Raised by ClearSplashItem: a flight started before the last clear calls back no more.
int& ClearGeneration() {
    static int generation = 0;
    return generation;
}

struct Flight {
    int generation = ClearGeneration();
    int count = 0;
    int arrived = 0;
    float delayLast = 0;
    std::function<void()> onEach;
    std::function<void()> onFirst;
    std::function<void()> onLast;

    void Arrive(int icons) {
        for (int i = 0; i < icons; ++i) {
            ++arrived;
            if (arrived == 1 && onFirst) onFirst();
            if (onEach) onEach();
            SettingManager::Vibrate(VibrationConstant::_lightAmplitude, 220.f, VibrationConstant::_lightDuration);
        }
        if (arrived >= count) Finish();
    }
    void Finish() {
        platform::Tweens::DelayedCall(std::max(0.f, delayLast), [last = onLast, generation = generation] {
            if (last && generation == ClearGeneration()) last();
        });
    }
};

}  // namespace

void SplashItem::SplashCoin(int count, platform::GameObject* from, platform::GameObject* to, float delayLast,
                            std::function<void()> onEach, std::function<void()> onFirst,
                            std::function<void()> onLast) {
    DropLandedIcons();
    auto flight = std::make_shared<Flight>();
    flight->count = std::max(count, 0);
    flight->delayLast = delayLast;
    flight->onEach = std::move(onEach);
    flight->onFirst = std::move(onFirst);
    flight->onLast = std::move(onLast);
    if (flight->count == 0) {
        flight->Finish();
        return;
    }
    if (!from || !to) {
        flight->Arrive(flight->count);
        return;
    }

    const platform::Vector3 start = from->transform().position();
    const platform::Vector3 end = to->transform().position();
    platform::Transform* layer = from->transform().parent();
    const int icons = std::min(flight->count, MaxIcons);
    for (int i = 0; i < icons; ++i) {
        auto* icon = platform::GameObject::CreateWith<platform::RectTransform>(
            "SplashCoin" + std::to_string(i), layer);
        icon->transform().SetPosition(start);
        // The last icon drawn carries the arrivals of the icons not drawn.
        const int carries = i + 1 < icons ? 1 : flight->count - (icons - 1);
        platform::Ref<platform::GameObject> iconRef(icon);
        FlyingIcons().push_back(iconRef);
        platform::DOMove(&icon->transform(), end, FlyDuration)
            .SetDelay(i * Stagger)
            .SetUpdate(true)
            .OnComplete([flight, iconRef, carries] {
                if (iconRef) platform::Object::Destroy(iconRef.Get());
                flight->Arrive(carries);
            });
    }
}

void SplashItem::ClearSplashItem() {
    ++ClearGeneration();
    // Destroying an icon kills its flight tween without running its completion.
    for (auto& icon : FlyingIcons())
        if (icon) platform::Object::Destroy(icon.Get());
    FlyingIcons().clear();
}

int SplashItem::FlyingIconCount() {
    DropLandedIcons();
    return static_cast<int>(FlyingIcons().size());
}

platform::GameObject* SplashItem::SpawnPoint() {
    SplashItem* splash = Find();
    return splash ? &splash->gameObject() : nullptr;
}
