#pragma once
// The chest drop's information panel on the home screen: one row per tier (its chest, stars,
// wins needed and state), a description that changes once the day's tiers are all done, and a
// live countdown to the next daily reset at UTC midnight. The home bar opens it at its button, on
// a tap or by itself once; the panel keeps itself inside the screen's safe area. The close button
// and the home screen's no-ads button close it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/time/DateTime.h"

namespace platform {
class Image;
class RectTransform;
class Text;
}  // namespace platform

class CardChestDropConfig;
class KitButton;
class StarDropChestData;
enum class ChestDropTierState : int32_t;

// One tier's row.
class ChestDropTierItemView : public platform::Behaviour {
  public:
    platform::Ref<platform::Text> txtName;
    platform::Ref<platform::Text> txtWinStreakRequired;
    platform::Ref<platform::Image> frameImage;
    platform::Ref<platform::GameObject> objectLock;
    platform::Ref<platform::GameObject> objectCompleted;
    platform::Ref<platform::GameObject> txtComplete;
    std::vector<platform::Ref<platform::GameObject>> listStarRarity;
    std::vector<platform::Ref<platform::GameObject>> listHideWhenCompleted;
    platform::Ref<platform::RectTransform> frameValueRect;

    // The chest name is shown as it stands (it is no localization term).
    void Refresh(const StarDropChestData* tierData, ChestDropTierState state, const std::string& frameSprite,
                 const std::string& chestName, int32_t requiredWinStreak);
    // Star icon i shows exactly when i < starLevel.
    void RefreshStarRarity(int32_t starLevel);
};

class TooltipChestDropPanel : public platform::Behaviour {
  public:
    static constexpr const char* DescriptionTerm = "CHESTDROP_DESC";
    static constexpr const char* DescriptionLockedTerm = "CHESTDROP_RESET_DESC";

    // The configuration; the card configuration's chest drop when unset.
    const CardChestDropConfig* chestDropConfig = nullptr;
    platform::Ref<platform::GameObject> group;
    platform::Ref<KitButton> btnClose;
    std::vector<platform::Ref<ChestDropTierItemView>> tierItems;
    platform::Ref<platform::Text> txtDescription;
    platform::Ref<platform::Text> txtTimeToNextReset;
    platform::Vector3 offset{0, 0, 0};
    float clampPadding = 24;

    void Show(platform::Vector3 pos, bool isAutoOpen);
    void Hide();
    void OnClickClose();
    bool IsShowing() const;
    void RefreshTierItems();
    void RefreshDescription();
    void UpdateTimeToNextReset();
    // "hh:mm:ss" to the next UTC midnight from now (whole hours truncated), never negative.
    static std::string FormatTimeToNextReset(platform::DateTime nowUtc);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    const CardChestDropConfig* Config() const;
    void CacheLayout();
    void RestoreLayout();
    void ClampToSafeArea();

    platform::Ref<platform::RectTransform> _groupRect;
    platform::Vector3 _defaultGroupLocalPosition{0, 0, 0};
    platform::Vector2 _defaultGroupAnchoredPosition{0, 0};
    bool _hasCachedLayout = false;
    platform::DateTime _displayedDateUtc;
    bool _subscribed = false;
};
