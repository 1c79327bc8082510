#pragma once
// The win popup of a nightmare level: the tokens earned, and the player's row climbing the board
// from the rank before the run to the rank after it.
//
// Shown in place of the ordinary win popup (the level's win flow pushes it and waits). It
// celebrates, shows "+N" tokens or, when the run did not count, strikes the number through and
// says so; binds the player's row between its two neighbours and, when the rank changed, lifts the
// row, glides it past the rows it overtakes while its rank counts, and settles it. Claim (once per
// showing) leaves the level for Home. Board answers other than the newest are dropped; a board
// that fails to load shows the last one known at the rank before the run. Every template
// reference is optional: a missing one switches off only its own feature. Main thread only; the
// animations run on unscaled time.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "events/nightmare/leaderboard/DizivUdedaruveLbTypes.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/tween/Tween.h"
#include "ui_kit/frames/FrameBase.h"

class KitButton;
class NightmareLeaderboardRow;
namespace platform {
class Text;
class RectTransform;
class SkeletonGraphic;
}  // namespace platform

class NightmareWinPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "NightmareWinPopup";
    static constexpr const char* TokenCountPlaceholder = "X";
    static constexpr const char* TokenLostTerm = "NM_WIN_NOTI_OFFLINE";
    static constexpr int32_t SpareRowCount = 3;
    static constexpr int32_t MaxGlideRows = 4;

    using Entries = std::vector<DizivUdedaruveLeaderboardEntry>;

    // ---- set on the template ----
    platform::Ref<KitButton> btnClaim;
    platform::Ref<platform::Text> txtTokens;
    platform::Ref<platform::GameObject> objContentGroup;
    platform::Ref<platform::GameObject> objConfetti;
    platform::Ref<platform::GameObject> objWinVfx;
    platform::Ref<platform::GameObject> tokenLost;
    platform::Ref<platform::Text> txtTokenLost;
    platform::Ref<NightmareLeaderboardRow> myRow;
    platform::Ref<NightmareLeaderboardRow> rowAbove;
    platform::Ref<NightmareLeaderboardRow> rowBelow;
    platform::Ref<platform::GameObject> objRankUp;
    platform::Ref<platform::GameObject> objRankDown;
    platform::Ref<platform::RectTransform> rankUpFx;
    platform::Ref<platform::RectTransform> rankFinishFx;
    platform::Ref<platform::SkeletonGraphic> winSkeleton;
    std::string winStartAnimation = "Start";
    std::string winIdleAnimation = "Idle";
    float tokenLostStrikeDelay = 0.1f;
    float tokenLostStrikeDuration = 0.25f;
    float rankAnimTotalDuration = 2.7f;
    float rankAnimMinStep = 0.03f;
    float rankAnimMaxStep = 0.1f;
    float rankAnimStartDelay = 0.35f;
    float rankAnimGapDuration = 0.15f;
    float rankAnimLiftScale = 1.1f;
    float rankAnimLiftDuration = 0.15f;
    // The extra rows of the glide are this row (when it lies inside the popup) and copies of it.
    platform::Ref<NightmareLeaderboardRow> spareRowTemplate;

    // ---- lifecycle ----
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;

    // ---- operations ----
    void OnClaim();
    void BindMyRank();
    void RefreshTokenLost();
    // Every "X" of the text replaced by the count; an empty text stays empty.
    static std::string FormatOfflineTokenLost(const std::string& text, int32_t tokens);
    // The localized lost-token note for that count.
    static std::string GetTokenLostText(int32_t tokens);
    void SetRankChange(int32_t change);
    void BindNeighborRow(NightmareLeaderboardRow* row, const Entries& entries, int32_t playerIndex, int32_t index);
    void BindNeighborRows(const Entries& entries, int32_t playerIndex);
    void SetEffectsActive(bool active);
    void PlayWinSkeleton();
    void HideWinSkeleton();

    // The time per overtaken row of a glide over that many rows (the settings' bounds).
    float RankStepDuration(int32_t steps) const;

    // ---- what a host reads ----
    // The tokens of the run this showing celebrates, and whether they count.
    int32_t TokensEarned() const { return _shownTokens; }
    bool TokensCounted() const { return _shownTokensCounted; }
    // The rank before the run (0 when it was not captured) and the rank the player's row settled
    // on (0 until a board, loaded or offline, has been bound in this showing).
    int32_t RankBefore() const { return _shownRankBefore; }
    int32_t RankAfter() const { return _shownRankAfter; }
    // A board (loaded or offline) has been bound in this showing and no rank animation runs.
    bool IsRankSettled() const { return _rankBound && !_rankAnimRoutine; }
    bool IsRankAnimating() const { return static_cast<bool>(_rankAnimRoutine); }
    bool IsShowAnimationDone() const { return _showAnimDone; }
    // Step feedbacks (tick and vibration) played by rank animations of this instance.
    int32_t StepFeedbackCount() const { return _stepFeedbacks; }
    bool HasClaimed() const { return _isClicked; }

    // The popup's template under TemplateName (idempotent).
    static void RegisterTemplates();
    // A board row as the popup's template builds it (the spare rows of the glide are built so).
    static NightmareLeaderboardRow* BuildRow(platform::GameObject& parent, const std::string& name);

  private:
    void OnShowAnimationDone();
    void SetTokenLostVisible(bool visible);
    void ShowTokenLostStrike();
    void PlayTokenLostStrike();
    void StopTokenLostStrike();
    void ReadStrikeRestScale();
    void SetStrikeScaleY(float y);
    void OnBoardLoaded(int32_t request, bool loaded, const Entries* entries);
    void BindOfflineRank();
    platform::Routine PlayRankChange(Entries entries, int32_t playerIndex, int32_t rankBefore);
    platform::Routine PlayRowLift(bool up);
    platform::Routine WinVibration();
    void StopRankAnim();
    void PrepareRankAnimRows();
    void ResetRankAnimRows();
    int32_t ApplyRankGlide(const Entries& others, float position, float gap);
    void PlayStepFeedback();
    void Subscribe(bool on);

    bool _isClicked = false;
    platform::Tween _tokenLostTween;
    float _tokenLostScaleX = std::numeric_limits<float>::quiet_NaN();
    bool _tokenLostStrikePlayed = false;
    bool _showAnimDone = false;
    int32_t _rankRequest = 0;
    platform::RoutineHandle _rankAnimRoutine;
    platform::RoutineHandle _vibrationRoutine;
    bool _rankAnimPlayed = false;
    std::vector<platform::Ref<NightmareLeaderboardRow>> _spareRows;
    std::vector<platform::Ref<NightmareLeaderboardRow>> _animRows;
    std::vector<int32_t> _animRowIndex;
    std::vector<int32_t> _animRowRank;
    bool _rowPositionsCaptured = false;
    platform::Vector2 _abovePosition{};
    platform::Vector2 _belowPosition{};
    bool _subscribed = false;

    int32_t _shownTokens = 0;
    bool _shownTokensCounted = false;
    int32_t _shownRankBefore = 0;
    int32_t _shownRankAfter = 0;
    bool _rankBound = false;
    int32_t _stepFeedbacks = 0;
};
