#pragma once
// The nightmare event's group board: time left, progress towards the next token milestone with
// its gift, the ranked rows with the player's own row kept in sight, and an info button for the
// tutorial. A rank change since the board was last seen plays as the player's row gliding to its
// new place; milestones reached since the progress was last shown fill the bar and are granted.
//
// NightmareLeaderboardPopup is the board during the event (close button, purchase banner);
// NightmareLeaderboardFinishPopup is the final board of the end flow (Claim only, no milestone
// animation). A showing accepts one close; buttons of the popup and of its rows do nothing while
// an animation runs. Every template reference is optional.
//
// The list and sticky row live in NightmareLeaderboardList.cpp, the board, timer, milestones and
// banner in NightmareLeaderboardPopupBase.cpp / NightmareLeaderboardPopup.cpp, the rank-change
// animation and first-open scroll in NightmareLeaderboardRankAnim.cpp.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "events/nightmare/leaderboard/DizivUdedaruveLbTypes.h"
#include "events/nightmare/ui/NightmareLeaderboardRow.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "ui_kit/frames/FrameBase.h"

class KitButton;
class NightmareIapBanner;
struct RemoveAdsArgs;
struct ReloadBanner;
class FitPositionWithAds;
namespace platform {
class Text;
class Image;
class Slider;
class Transform;
class RectTransform;
class RectMask2D;
class ScrollRect;
class LayoutGroup;
class ContentSizeFitter;
class CanvasGroup;
}  // namespace platform

class NightmareLeaderboardPopupBase : public FrameBase {
  public:
    static constexpr const char* TitleText = "Leaderboard";
    static constexpr float TickInterval = 1.f;
    static constexpr const char* LoadFailText = "Load fail";
    static constexpr float InsertFocusShift = 0.5f;
    static constexpr float StickyEdgeEpsilon = 0.5f;
    static constexpr float MilestoneAnimStartDelay = 0.35f;

    // ---- set on the template ----
    platform::Ref<platform::Text> txtTimer;
    platform::Ref<platform::Text> txtProgress;
    platform::Ref<platform::Slider> sliderProgress;
    platform::Ref<KitButton> btnMilestoneGift;
    platform::Ref<platform::Image> imgMilestoneGift;
    std::vector<std::string> milestoneGiftSprites = std::vector<std::string>(9);
    platform::Ref<KitButton> btnInfo;
    platform::Ref<platform::Transform> rowContainer;
    platform::Ref<NightmareLeaderboardRow> rowTemplate;
    platform::Ref<NightmareLeaderboardRow> myRow;
    int32_t visibleRowCount = 6;
    platform::Ref<platform::Text> txtLoadFail;
    platform::Ref<platform::RectTransform> rankUpFx;
    platform::Ref<platform::RectTransform> rankFinishFx;
    platform::Ref<platform::RectMask2D> scrollMask;
    int32_t scrollingSoftnessY = 150;
    float firstOpenScrollDuration = 1.2f;
    float rankAnimTotalDuration = 1.5f;
    float rankAnimMinStep = 0.03f;
    float rankAnimMaxStep = 0.15f;
    float rankAnimStartDelay = 0.35f;
    float rankAnimGapDuration = 0.15f;
    float rankAnimLiftScale = 1.1f;
    float rankAnimLiftDuration = 0.15f;
    bool showRankAnimDebugButtons = false;
    float stickyMaskBottomOffset = 0.f;
    float milestoneAnimDuration = 1.f;

    // ---- lifecycle ----
    void Awake() override;  // runs the creation hook once
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;

    virtual bool IsEndMode() const { return false; }
    // The viewport height rows are sized against; -1 measures the viewport.
    virtual float GetRowViewportHeight() const { return -1.f; }
    virtual void OnCreated();
    virtual void OnLateFrame();

    // ---- board ----
    void Refresh();
    bool IsAnimating() const;
    bool IsClosing() const { return _isClicked; }
    void MarkClosing();
    platform::ScrollRect* ListScrollRect() const { return _scrollRect.Get(); }
    void OnInfo();
    void OnMilestoneGiftClicked();
    void RefreshTimer();
    void StartMilestoneProgress();
    platform::Routine PlayMilestoneProgress(int32_t from, int32_t to);
    void RefreshProgress(int32_t tokens);
    bool ShowBoardPreview();
    void ShowProfilePreview();
    void ApplyEntries(bool loaded, const std::vector<DizivUdedaruveLeaderboardEntry>& entries);
    bool IsBoardShowing() const;
    void SetLoading(bool loading);
    void SetLoadFailed(bool failed);
    // Rows and sticky row from one board.
    void ShowBoard(const std::vector<DizivUdedaruveLeaderboardEntry>& entries);

    // ---- list and sticky row ----
    void RefreshRows(const std::vector<DizivUdedaruveLeaderboardEntry>& entries);
    void RefreshPlayer(const DizivUdedaruveLeaderboardEntry* player);
    void ApplyVisibleRowHeight();
    void UpdateStickyRow();
    void ReserveStickyRowSpace();
    void SetMaskExtraBottomPadding(float extra);
    void ApplyMaskSoftness(bool active);
    void ClearTemplateRows();
    void SetupStickyRow();

    // ---- rank change and first-open scroll ----
    platform::Routine PlayRankChange(int32_t fromRank, int32_t toRank);
    int32_t ApplyRankGlide(const std::vector<NightmareLeaderboardRow*>& others, std::vector<int32_t>& shownRanks,
                           float position, float gap, platform::Vector2 firstSlot, platform::Vector2 slotStep,
                           float focusShift);
    platform::Routine PlayRowLift(bool up);
    void SetRankAnimLayoutFrozen(bool frozen);
    platform::Routine PlayFirstOpenScroll();
    void DebugPlayRankChange(bool toTop);
    void CreateDebugButtons();
    static platform::GameObject* CreateDebugButton(platform::Transform* parent, const std::string& objectName,
                                                   const std::string& label, platform::Vector2 anchor,
                                                   platform::Vector2 position, std::function<void()> onClick);
    // Stops a running rank change (recording its target as seen unless it was a debug run when
    // recordSeen) and unfreezes the layout.
    void StopRankChange(bool recordSeen);
    void StopFirstOpenScroll();

    // ---- read by tests and the host ----
    const std::vector<NightmareLeaderboardRow*>& Rows() const { return _rows; }
    NightmareLeaderboardRow* PlayerListRow() const { return _playerListRow; }
    int32_t ActiveRowCount() const { return _activeRowCount; }
    float RowHeight() const { return _rowHeight; }
    int32_t ReservedSpace() const { return _reservedSpace; }
    bool StickyOutOfView() const { return _stickyOutOfView; }
    bool IsBoardLoading() const { return _isBoardLoading; }
    const std::optional<std::vector<DizivUdedaruveLeaderboardEntry>>& Entries() const { return _entries; }
    int32_t RankAnimTarget() const { return _rankAnimTarget; }
    bool IsRankAnimRunning() const { return _rankAnimRoutine.IsRunning(); }
    bool IsFirstOpenScrollRunning() const { return _firstOpenScrollRoutine.IsRunning(); }
    bool IsMilestoneProgressRunning() const { return _milestoneRoutine.IsRunning(); }
    int32_t MilestoneGiftThreshold() const { return _milestoneGiftThreshold; }

  private:
    void OnListScrolled(platform::Vector2 position);
    // The list and the sticky row shown or hidden together (loading and failure looks).
    void SetListVisible(bool visible);
    // Starts PlayRankChange towards toRank, recorded as _rankAnimTarget.
    void StartRankChange(int32_t fromRank, int32_t toRank);
    // One rank passed in the glide: a light vibration and the step sound.
    static void PlayStepFeedback();
    // A rank change was started and has neither ended nor been stopped; kept apart from the
    // handle, which the engine may drop with the object before the deactivation records the target.
    bool _rankAnimLive = false;
    friend struct NightmareLeaderboardRankAnimTestAccess;
    friend struct NightmareLeaderboardBoardTestAccess;

  protected:
    bool _isClicked = false;
    float _nextTick = 0.f;
    platform::Ref<platform::ScrollRect> _scrollRect;
    std::vector<NightmareLeaderboardRow*> _rows;
    NightmareLeaderboardRow* _playerListRow = nullptr;
    int32_t _loadRequest = 0;
    bool _isBoardLoading = false;
    std::optional<std::vector<DizivUdedaruveLeaderboardEntry>> _entries;
    platform::RoutineHandle _firstOpenScrollRoutine;
    platform::RoutineHandle _rankAnimRoutine;
    int32_t _rankAnimTarget = 0;
    bool _rankAnimIsDebug = false;
    platform::Ref<platform::LayoutGroup> _frozenLayout;
    platform::Ref<platform::ContentSizeFitter> _frozenFitter;
    int32_t _baseBottomPadding = -1;
    float _rowHeight = 0.f;
    int32_t _activeRowCount = 0;
    int32_t _reservedSpace = -1;
    bool _stickyOutOfView = false;
    float _baseMaskBottomPadding = -1.f;
    platform::RoutineHandle _milestoneRoutine;
    int32_t _milestoneGiftThreshold = 0;
    bool _created = false;
    // list
    bool _maskPaddingCaptured = false;  // _baseMaskBottomPadding holds the template's own
    // The component of this popup at that address (the purchase banner, whose header this
    // folder may not include), remembered for the next call; none when it is not in the popup.
    platform::Component* FindOwnComponent(const void* object);
    platform::Ref<platform::Component> _ownComponent;
    const void* _ownComponentFor = nullptr;
    friend struct NightmareLeaderboardPopupTestAccess;
};

class NightmareLeaderboardPopup : public NightmareLeaderboardPopupBase {
  public:
    static constexpr const char* TemplateName = "NightmareLeaderboardPopup";

    platform::Ref<KitButton> btnClose;
    platform::Ref<NightmareIapBanner> lbBanner;
    float bannerGap = 12.f;
    float adsBannerReserve = 200.f;
    float noBannerBottomMargin = 70.f;

    void OnShow(std::function<void()> onCompleted, bool instant) override;
    void OnDestroy() override;
    float GetRowViewportHeight() const override;
    void OnCreated() override;
    void OnLateFrame() override;

    void OnClose();
    void RefreshBanner();
    void OnAdsBannerChanged();
    void OpenNightmareIapFromBanner(std::function<void()> openPopup);
    void OnNightmareIapClosed();
    void OnNightmareIapRewardFinished();
    void ReturnFromNightmareIap();
    void SetRootVisible(bool visible);
    void FitListAboveBanner();
    static bool IsAdsBannerShown();

    // Longest wait for a purchase's reward presentation to report its end before the board
    // comes back anyway.
    static constexpr float MaxRewardWaitSeconds = 30.f;
    void Update() override;

    bool HiddenForNightmareIap() const { return _hiddenForNightmareIap; }
    bool WaitingNightmareIapReward() const { return _waitingNightmareIapReward; }

    // Both popups' templates (idempotent).
    static void RegisterTemplates();

    // The purchase feature builds on this event, so the board reaches its banner, its popup and
    // its events only through these hooks, which the feature fills when it registers. Unset, the
    // board is built without a banner and shows none.
    struct IapBannerHooks {
        // Places the board's variant of the banner under parent and makes it the board's lbBanner.
        std::function<void(NightmareLeaderboardPopup& board, platform::GameObject& parent)> build;
        // The banner's object, none without a banner.
        std::function<platform::GameObject*(const NightmareLeaderboardPopup& board)> bannerObject;
        // The banner is offered on the board now.
        std::function<bool()> isAvailableNow;
        // The purchase popup's last hide followed a purchase.
        std::function<bool()> lastHideWasPurchase;
        // Ties the board to its banner (open handler, click check, unavailability, popup closed)
        // and to the feature's state and reward-presentation events; the answer undoes it all.
        std::function<std::function<void()>(NightmareLeaderboardPopup& board)> connect;
    };
    static IapBannerHooks& IapBanner();

  private:
    platform::Ref<FitPositionWithAds> _bannerFit;
    float _baseListHeight = -1.f;
    platform::Ref<platform::CanvasGroup> _rootGroup;
    bool _hiddenForNightmareIap = false;
    bool _waitingNightmareIapReward = false;
    // Listener ids of the subscriptions made at creation, removed at destruction.
    std::vector<std::function<void()>> _unsubscribe;
    float _waitingSince = 0.f;
    void OnRemoveAdsRaised(RemoveAdsArgs args);
    void OnReloadBannerRaised(ReloadBanner args);
    friend struct NightmareLeaderboardBoardTestAccess;
};

class NightmareLeaderboardFinishPopup : public NightmareLeaderboardPopupBase {
  public:
    static constexpr const char* TemplateName = "NightmareLeaderboardFinishPopup";

    platform::Ref<KitButton> btnClaim;

    void OnShow(std::function<void()> onCompleted, bool instant) override;
    bool IsEndMode() const override { return true; }
    void OnCreated() override;
    void OnClaim();
    bool ClaimClicked() const { return _claimClicked; }

  private:
    bool _claimClicked = false;
};
