#pragma once
// The Card tab's page: the state of the album season (running, below the unlock level, coming
// soon, finished), the season countdown, the collection progress, the completion rewards and badge
// of the current process (normal or grand), the player's card stars, one tile per album set, and
// the buttons of the card information popup, the star chest popup and two tooltips.
//
// While it shows it follows the in-app-update checker (a finished season asks for an update, or
// to stay tuned), the claim chain (a claim due with rewards waiting sends the player Home, where
// the chain runs) and, during a running season, sends one open and one close per visit. Leaving
// it marks the cards seen and pushes a changed album to the cloud. Every part is optional: a
// missing one is skipped on its own.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "ui_kit/kit/KitClickHook.h"
#include "ui_kit/rewards/Reward.h"
#include "ui_kit/rewards/RewardsGroupPanel.h"

namespace platform {
class GameObject;
class GridLayoutGroup;
class Image;
class ScrollRect;
class Slider;
class Text;
class Transform;
}  // namespace platform
class CardAlbumItem;
class CardConfigSO;
class ForceTutorialStart;
class InAppUpdateChecker;
class KitButton;
class MenuBarManager;
class UIAnimation;
struct ChangeStarArgs;

// The visuals of one season on the page.
struct HomeCardAlbumSeason {
    platform::Ref<platform::GameObject> badgeRewardNormal;
    platform::Ref<platform::GameObject> badgeRewardGrand;
    platform::Ref<platform::GameObject> titleNormal;
    platform::Ref<platform::GameObject> titleGrand;
    platform::Ref<platform::GameObject> badgeNormal;
    platform::Ref<platform::GameObject> badgeGrand;
    // The page's top decoration in this season.
    std::string spriteDecorTop;

    // Deactivates the six objects.
    void HideAll();
};

class HomeCardAlbum : public platform::Behaviour {
  public:
    static constexpr const char* ToolTipCardOld = "CA2_MAIN_SCR_DES";
    static constexpr const char* ToolTipCardNew = "CA3_MAIN_SCR_DES";
    static constexpr const char* ToolTipCardGrandOld = "CA2_GRAND_COLLECTION_DES";
    static constexpr const char* ToolTipCardGrandNew = "CA3_GRAND_COLLECTION_DES";
    static constexpr float ToolTipCardWidth = 646.f;
    static constexpr const char* FinishedText = "finished";

    CardConfigSO* cardConfig = nullptr;
    // The state objects: the block over a closed album and its four captions, and the album.
    platform::Ref<platform::GameObject> groupBlock;
    platform::Ref<platform::GameObject> txtLevelUnlock;
    platform::Ref<platform::GameObject> txtCommingSoon;
    platform::Ref<platform::GameObject> txtStayTune;
    platform::Ref<platform::GameObject> txtUpdateGame;
    platform::Ref<platform::GameObject> groupCardAlbum;
    platform::Ref<platform::Image> imgChestReward;
    platform::Ref<platform::Text> txtStarChest;
    platform::Ref<platform::Text> txtCoinValue;
    platform::Ref<platform::Text> txtBoosterValue;
    platform::Ref<platform::Text> txtCountDown;
    platform::Ref<platform::Text> txtCountCardAchieve;
    platform::Ref<platform::Slider> sliderFillCardAchieve;
    // The set tile's template and the tiles' parent (the page itself when unset).
    std::string cardAlbumItemTemplate;
    platform::Ref<platform::Transform> rootSpawnCardAlbum;
    platform::Ref<platform::GameObject> groupProgress;
    platform::Ref<platform::GameObject> groupClaimed;
    platform::Ref<KitButton> btnCardInfor;
    platform::Ref<KitButton> btnStarChest;
    platform::Ref<KitButton> btnToolTipCardInfor;
    platform::Ref<KitButton> btnToolTipChestInfor;
    platform::Ref<platform::Image> bgDecorTop;
    HomeCardAlbumSeason SeasonOld;
    HomeCardAlbumSeason SeasonNew;
    platform::Ref<platform::GameObject> toolTipChest;
    platform::Ref<UIAnimation> animationTooltipChest;
    // The collection rewards' texts on the chest tooltip.
    platform::Ref<RewardsGroupPanel> rewardTooltipPanel;
    platform::Ref<ForceTutorialStart> forceTutorialStart;
    platform::Ref<platform::ScrollRect> scrollRect;
    platform::Ref<platform::GridLayoutGroup> gridLayoutGroup;
    // The bar whose Home tab a due claim focuses and whose banner fit places the grid (the scene's
    // bar when unset).
    platform::Ref<MenuBarManager> menuBarManager;
    int bottomPadding = 0;

    // Run time: the tiles made, one per set, in the collection's order.
    std::vector<platform::Ref<CardAlbumItem>> cardAlbumItems;

    // The season's visuals: the old season's while it runs, else the new one's.
    HomeCardAlbumSeason& Season();
    platform::GameObject* BadgeRewardNormal() { return Season().badgeRewardNormal.Get(); }
    platform::GameObject* BadgeRewardGrand() { return Season().badgeRewardGrand.Get(); }
    platform::GameObject* TitleNormal() { return Season().titleNormal.Get(); }
    platform::GameObject* TitleGrand() { return Season().titleGrand.Get(); }
    platform::GameObject* BadgeNormal() { return Season().badgeNormal.Get(); }
    platform::GameObject* BadgeGrand() { return Season().badgeGrand.Get(); }
    const std::string& SpriteDecorTop() { return Season().spriteDecorTop; }
    // The localization terms of the two info tooltips, by season.
    const char* ToolTipCard() const;
    const char* ToolTipCardGrand() const;

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void UpdateDisplay();
    // A claim check is due: the page refreshes, and with rewards waiting the player goes Home.
    void LoopCheckReward();
    // The collection reward's preview, in the collection's process.
    void ShowCardInforPopup();
    // The same for the forced tutorial: its own analytics, and onClosed once the preview has hidden
    // (at once when no preview could open).
    void ShowCardInforPopupTut(std::function<void()> onClosed);
    void ShowStarChestPopup();
    // Forwards to the page's forced tutorial (the completion at once without one).
    void ShowTutFirstTime(std::function<void()> completeAction);
    void ShowToolTipCard();
    void ShowToolTipChest();
    void ShowToolTipInfor(platform::GameObject* target, platform::Vector3 worldPosition);
    // The features whose state follows the album season settle it (win streak, season pass,
    // Thanksgiving).
    void CheckChangeRewardByCard();
    void OnUpdateCheckCompleted();

    // The grid's bottom padding the page last applied (for the tooltip of the last row too).
    int AppliedBottomPadding() const { return appliedBottomPadding_; }
    bool IsFeatureTrackingActive() const { return _isFeatureTrackingActive; }

  private:
    CardConfigSO* Config() const;
    MenuBarManager* Bar() const;
    void OnChangeStar(ChangeStarArgs args);
    void ShowState(CardConfigSO* config);
    void ShowRunning(CardConfigSO& config);
    void ShowSets(CardConfigSO& config);
    void ShowProgress(CardConfigSO* config);
    void ApplyGridPadding();
    void StopListeningUpdateChecker();
    void ScrollTo(float verticalPosition);
    bool ForcedTutorialRunning() const;
    platform::Routine MoveOutAtEndOfFrame();
    platform::Routine ScrollToBottomAtEndOfFrame();

    platform::Ref<InAppUpdateChecker> _updateChecker;
    bool _isFeatureTrackingActive = false;
    bool listeningStar_ = false;
    bool listeningClaim_ = false;
    platform::Ref<CardConfigSO> listenedConfig_;
    int appliedBottomPadding_ = 0;
    KitClickHook hookStar_, hookInfor_, hookToolTipCard_, hookToolTipChest_;
};
