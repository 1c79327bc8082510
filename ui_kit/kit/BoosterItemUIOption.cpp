/*
 * Reskins one booster cell in a single pass at Awake, and only when the gameplay option is on and
 * the config asset loads; otherwise the cell is left untouched. Sprite names and the badge's
 * template key come from the shared config, while positions and the plus icon's size are the
 * cell's own fields.
 */
#include "ui_kit/kit/BoosterItemUIOption.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "remote_config/GameplayOptionUtils.h"
#include "ui_kit/kit/GameplayUIOptionConfig.h"
#include "ui_kit/kit/SkinArt.h"

namespace {

void PlaceAt(platform::Image* image, platform::Vector2 position) {
    if (!image) return;
    if (platform::RectTransform* rect = image->rectTransform()) rect->SetAnchoredPosition(position);
}

}  // namespace

void BoosterItemUIOption::Awake() {
    if (!GameplayOptionUtils::IsEnableGameplayOption()) return;
    const GameplayUIOptionConfig* config = GameplayUIOptionConfig::Instance();
    if (!config) return;  // the loader logged it; the cell keeps its first skin

    skin_art::Apply(btnBoosterUI.Get(), config->btnBoosterNewSprite, true);
    skin_art::Apply(btnBoosterGrayUI.Get(), config->btnBoosterGrayNewSprite, true);
    skin_art::Apply(iconNotiUI.Get(), config->iconNotiNewSprite, true);

    if (platform::Image* plus = iconPlusUI.Get()) {
        // Read through the class, since this name is a static value of the config, unlike the
        // other sprites.
        plus->SetSprite(GameplayUIOptionConfig::iconPlusNewSprite);
        if (platform::RectTransform* rect = plus->rectTransform()) {
            const float side = static_cast<float>(iconPlusSize);
            rect->SetSizeDelta({side, side});
        }
    }

    if (platform::Image* oldLock = iconLockUI.Get()) {
        // A fade of zero length hides the padlock at once but leaves its object in place, so its
        // parent can still take the badge.
        platform::DOFade(oldLock, 0.f, 0.f);
        // Each cell its own badge, beside its own padlock.
        platform::Transform* parent = oldLock->transform().parent();
        // An empty key skips the copy and ends in the same warning as a failed one.
        platform::GameObject* badge =
            config->iconLockNew.empty() ? nullptr : platform::Instantiate(config->iconLockNew, parent);
        if (badge) {
            if (auto* rect = dynamic_cast<platform::RectTransform*>(&badge->transform()))
                rect->SetAnchoredPosition(LockBadgePosition);
            // The default badge is 90 units wide, so it shows at 90 * 0.65 = 58.5 in its parent's
            // units.
            badge->transform().SetLocalScale({LockBadgeScale, LockBadgeScale, LockBadgeScale});
            lockBadge_ = badge;
        } else {
            platform::Debug::LogWarning("BoosterItemUIOption: no lock badge template '" +
                                        config->iconLockNew + "'");
        }
    }

    PlaceAt(iconNotiUI.Get(), iconNotiPos);
    PlaceAt(iconPlusUI.Get(), iconPlusPos);
    // The badge is the padlock's sibling, not its child, so this move does not shift it.
    PlaceAt(iconLockUI.Get(), iconLockPos);
}
