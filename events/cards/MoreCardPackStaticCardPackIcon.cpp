/*
 * Keeps one fixed picture in step with the active card-pack look. The picture's own sprite is
 * captured once, before it is first replaced, and each enable or flag event then asks the card
 * configuration for the active icon and falls back to the captured sprite when there is none.
 */
#include "events/cards/MoreCardPackStaticCardPackIcon.h"

#include "events/cards/CardConfig.h"
#include "events/cards/CardPackReward.h"
#include "events/cards/MoreCardPackManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"

void MoreCardPackStaticCardPackIcon::Awake() {
    if (!icon) icon = GetComponent<platform::Image>();
    if (platform::Image* image = icon.Get()) {
        _fallback = image->sprite();
        hasFallback_ = true;
    }
}

void MoreCardPackStaticCardPackIcon::OnEnable() {
    if (listenToMoreCardPackEvent && !subscribed_) {
        MoreCardPackManager::EffectiveFlagChanged.Add(this, &MoreCardPackStaticCardPackIcon::OnFlagChanged);
        subscribed_ = true;
    }
    // Runs whether or not the widget listens: the flag may have changed while it was disabled, and
    // no event reached it then.
    UpdateCardPackIconBaseOnMoreCardRushEvent();
}

void MoreCardPackStaticCardPackIcon::OnDisable() {
    if (!subscribed_) return;
    MoreCardPackManager::EffectiveFlagChanged.Remove(this, &MoreCardPackStaticCardPackIcon::OnFlagChanged);
    subscribed_ = false;
}

void MoreCardPackStaticCardPackIcon::OnFlagChanged(bool) { UpdateCardPackIconBaseOnMoreCardRushEvent(); }

bool MoreCardPackStaticCardPackIcon::ToRewardType(CardPackType type, Reward::Type& rewardType) {
    return ToBaseRewardType(type, rewardType);
}

void MoreCardPackStaticCardPackIcon::UpdateCardPackIconBaseOnMoreCardRushEvent() {
    platform::Image* image = icon.Get();
    if (!image) return;
    // Covers a picture that was assigned after Awake found none. The flag stops later updates from
    // capturing a More sprite as the fallback.
    if (!hasFallback_) {
        _fallback = image->sprite();
        hasFallback_ = true;
    }
    Reward::Type rewardType = Reward::Type::Unknown;
    if (!ToRewardType(cardPackType, rewardType)) {
        // A template error: the widget only knows base packs. The picture keeps its own sprite.
        platform::Debug::LogError("MoreCardPackStaticCardPackIcon: type " +
                                  std::to_string(static_cast<int32_t>(cardPackType)) + " is not a base card pack");
        image->SetSprite(_fallback);
        return;
    }
    std::string sprite;
    // The loaded configuration is looked up each time: it may be loaded again during the run.
    const CardConfigSO* config = cardConfig ? cardConfig : CardConfig::Config();
    // Both a missing configuration and a type without an active icon end in the fallback, so an
    // earlier More sprite never lingers.
    if (config && config->TryGetActiveCardPackIcon(rewardType, sprite))
        image->SetSprite(sprite);
    else
        image->SetSprite(_fallback);
}
