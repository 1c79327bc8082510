#pragma once
// The profile popup: three tabs (avatars, frames, badges) of cells in which the player previews
// an item on the popup's own avatar widget, obtains it (coins, rewarded ads) and applies it with
// the one apply button. The apply button saves all three previews at once, so an unlocked frame
// previewed before switching to the avatar tab is applied too.
//
// Opening it brings the applied frame in line with the season pass first (the golden frame is
// worn only while the pass grants it), so the markers never start on a frame the player lost.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "player_data/record/ProfileTypes.h"
#include "ui_kit/frames/FrameBase.h"

struct AvatarReward;
struct FrameReward;
struct BadgeReward;
class AvatarController;
class ProfileItem;
struct ChangeNameArgs;
enum class ProfileRewardCatalog : int32_t;
namespace platform {
class Button;
class Image;
class Text;
}  // namespace platform

class ProfilePopup : public FrameBase {
  public:
    // The name the home avatar pushes (and the template's key).
    static constexpr const char* TemplateName = "ProfilePopup";
    static constexpr const char* OpenEvent = "profile_popup_open";
    static constexpr const char* ChangeAvatarEventPrefix = "profile_change_avatar_";
    static constexpr const char* ChangeFrameEventPrefix = "profile_change_frame_";
    static constexpr const char* ChangeBadgeEventPrefix = "profile_change_badge_";
    static constexpr const char* AdsAvatarPlacement = "unlock_avatar";
    static constexpr const char* AdsFramePlacement = "unlock_frame";  // frames and badges
    static constexpr const char* ShopPopupName = "ShopPopup";
    static constexpr const char* LevelUnlockTerm = "UNLOCK";

    // Registers the popup's template and the common cell (idempotent).
    static void RegisterTemplate();

    // What the visible tab's apply button shows.
    enum class ApplyState { Used, Apply, Coin, Ads, AdsGray, Event, Level };
    enum class Tab { Avatar, Frame, Badge };

    // ---- set on the template ----
    platform::Ref<AvatarController> avatarController;
    // The common cell's template key.
    std::string itemTemplate;
    platform::Ref<platform::Text> nameText;
    platform::Ref<platform::Button> btnChangeName;
    platform::Ref<platform::Button> btnTabAvatar, btnTabFrame, btnTabBadge;
    platform::Ref<platform::Text> txtTabAvatar, txtTabFrame, txtTabBadge;
    platform::Ref<platform::GameObject> tabAvatar, tabFrame, tabBadge;
    // Selection markers (each with an image).
    platform::Ref<platform::GameObject> avatarSelected, frameSelected, badgeSelected;
    platform::Ref<platform::Transform> avatarContent, frameContent, badgeContent;
    platform::Ref<platform::Image> tabContentBg;
    platform::Ref<platform::Button> btnApply;
    platform::Ref<platform::GameObject> infoApply, infoApplyGray, infoUsed, infoCoin, infoAds;
    platform::Ref<platform::Text> txtCoin, txtAds;
    platform::Ref<platform::Button> btnClose;
    std::string spriteTabSelected = "profile_tab_selected";
    std::string spriteTabMidSelected = "profile_tab_mid_selected";
    std::string spriteTabUnselected = "profile_tab_unselected";
    std::string spriteTabMidUnselected = "profile_tab_mid_unselected";
    std::string buttonGreen = "button_green";
    std::string buttonGray = "button_gray";
    std::string bgLock = "profile_bg_lock";
    std::string bgUnlock = "profile_bg_unlock";
    std::string matTabSelected = "profile_tab_text_selected";
    std::string matTabUnselected = "profile_tab_text_unselected";

    // ---- run-time state ----
    std::vector<platform::Ref<ProfileItem>> listAvatarItem, listFrameItem, listBadgeItem;
    bool isFirstShowAvatar = true, isFirstShowFrame = true, isFirstShowBadge = true;
    // The previews point into the catalogue asset, which lives for the whole run.
    const AvatarReward* currentAvatarReward = nullptr;
    const FrameReward* currentFrameReward = nullptr;
    const BadgeReward* currentBadgeReward = nullptr;
    platform::Ref<ProfileItem> currentAvatarItem, currentFrameItem, currentBadgeItem;
    // The cells that carry the check mark.
    platform::Ref<ProfileItem> oldAvatarItem, oldFrameItem, oldBadgeItem;
    // One purchase per button state.
    bool _isClicked = false;

    // Whether the card album's old season has started (card-album badges are listed only then).
    // Unset: the card configuration's old-season start against the device clock.
    std::function<bool()> oldCardSeasonStarted;
    // Whether a rewarded advertisement may be offered for the placement. Unset: the remote rule.
    std::function<bool(const std::string&)> canShowRewarded;
    // The leaderboard profile upload run after every hide. Unset:
    // DizivUdedaruveProfileSync::SyncIfChanged.
    static inline std::function<void()> ProfileSync;

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;
    void Hide(std::function<void()> onCompleted = nullptr, bool instant = false,
              bool holdCallback = false) override;

    void RefreshData();
    void ShowTabAvatar();
    void ShowTabFrame();
    void ShowTabBadge();
    void OnClickButtonOnApply();
    void SaveProfile();
    void OnClose();
    void OnClickChangeName();

    // Cell clicks (the cells' own buttons run these).
    void OnClickAvatarItem(const AvatarReward& reward, ProfileItem* item);
    void OnClickFrameItem(const FrameReward& reward, ProfileItem* item);
    void OnClickBadgeItem(const BadgeReward& reward, ProfileItem* item);
    // What the badge information popup's buttons do for this popup.
    void EquipBadge(const BadgeReward& reward, ProfileItem* item);
    void UnequipBadge(const BadgeReward& reward);

    // Apply-button state for a preview (remembered with its cell first).
    void SetButtonApplyAvatar(const AvatarReward* reward, ProfileItem* item);
    void SetButtonApplyFrame(const FrameReward* reward, ProfileItem* item);
    void SetButtonApplyBadge(const BadgeReward* reward, ProfileItem* item);

    Tab VisibleTab() const { return visibleTab_; }
    ApplyState CurrentApplyState() const { return applyState_; }

    // The text of an Event item's tooltip.
    static std::string AvatarDescription(const AvatarReward& reward);
    static std::string FrameDescription(const FrameReward& reward);
    // The season pass's display name by its saved skin.
    static std::string PassName();

  private:
    void ShowTab(Tab tab);
    void BuildAvatarTab();
    void BuildFrameTab();
    void BuildBadgeTab();
    ProfileItem* CellAt(std::vector<platform::Ref<ProfileItem>>& list, size_t index,
                        const std::string& templateKey, platform::Transform* content);
    void MoveMarker(const platform::Ref<platform::GameObject>& marker, ProfileItem* item,
                    const std::string& sprite = {});
    void ShowApplyState(ApplyState state, int32_t price, int32_t adsWatched, int32_t adsNeeded,
                        const std::string& tooltip, ProfileItem* anchor);
    ApplyState StateFor(bool unlocked, bool applied, ProfileRewardCatalog catalog,
                        const std::string& adsPlacement) const;
    bool CanShowRewarded(const std::string& placement) const;
    bool OldCardSeasonStarted() const;
    void HandleChangeName(ChangeNameArgs args);
    void ShowPlayerName();

    Tab visibleTab_ = Tab::Avatar;
    ApplyState applyState_ = ApplyState::Used;
    bool closing_ = false;
    bool listening_ = false;
    bool hooked_ = false;
};
