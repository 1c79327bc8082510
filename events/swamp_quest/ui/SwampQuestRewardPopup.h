#pragma once
// The prize of a won Swamp Quest run: the stage's total pool, the player's share counted up from
// 0, the sentence saying with how many other winners it is shared, and the portraits of those
// winners (the very simulated players the main screen left standing for the same seed, then
// players who never stood on the board). After the intro the claim button (or the close button)
// claims once: the claim is saved by the event before its coins are granted, so a crash in
// between loses the share rather than paying it twice, and a second tap or a reopened popup finds
// nothing to claim. The coins then fly to the coin bar, whose count waits for the first of them.
// Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "events/swamp_quest/ui/SwampQuestFrame.h"
#include "events/swamp_quest/ui/SwampQuestWidgets.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "ui_kit/kit/KitClickHook.h"

class KitButton;
class SwampQuestProfileView;
class TitleAnimation;
struct SwampQuestBotProfile;
namespace platform {
class GameObject;
class HorizontalLayoutGroup;
class Mask;
class ParticleSystem;
class RectTransform;
class Text;
class Transform;
}  // namespace platform

class SwampQuestRewardPopup : public SwampQuestFrame {
  public:
    static constexpr const char* TemplateName = "SwampQuestRewardPopup";
    static constexpr const char* Param = "{[PARAM_0]}";
    static constexpr const char* SharingTerm = "SWAMP_QUEST_SHARING";
    static constexpr const char* SharingFallback =
        "You are sharing the reward\nwith <color=#FFD700>{0}</color> other winners!";
    static constexpr const char* MoreWinnersFallback = "+{0}";
    // The frame the player's portrait wears here instead of the plain default frame.
    static constexpr const char* UserDefaultFrameTemplate = "SwampQuest/RewardUserDefaultFrame";

    // ---- set on the template; each may be missing ----
    platform::Ref<KitButton> btnClaim;
    platform::Ref<platform::Text> txtTotalReward;
    platform::Ref<platform::Text> txtRewardPerWinner;
    // Its template text is the sentence's format when the table has no translation.
    platform::Ref<platform::Text> txtSharing;
    // Its template text is the label's format ("+{0}" when it has none).
    platform::Ref<platform::Text> txtMoreWinners;
    // The player's portrait, shown as the player (with its userDefaultFrame over the plain default).
    platform::Ref<SwampQuestProfileView> userProfile;
    // The other winners' portrait slots, in order; each shows a simulated player's look.
    std::vector<platform::Ref<SwampQuestProfileView>> winnerProfiles;
    // The rectangle that clips the winners' row, its mask (enabled only when clipping) and the row.
    platform::Ref<platform::RectTransform> winnersMask;
    platform::Ref<platform::Mask> winnersSoftMask;
    platform::Ref<platform::HorizontalLayoutGroup> winnersRow;
    float moreWinnersGap = 14.f;
    platform::Ref<TitleAnimation> titleAnim;
    std::vector<platform::Ref<platform::Transform>> prizeGroup;
    std::vector<platform::Ref<platform::Transform>> rewardGroup;
    std::vector<platform::Ref<platform::Transform>> sharingGroup;
    platform::Ref<platform::Transform> txtTapToClaim;
    platform::Ref<platform::ParticleSystem> rewardFx;
    // Where the flying coins start; the share text when not set.
    platform::Ref<platform::RectTransform> coinFlyFrom;
    int coinFlyCount = 10;

    float introDelay = 0.1f;
    float scaleInDuration = 0.3f;
    platform::Ease scaleInEase = platform::Ease::OutBack;
    float delayAfterPrize = 0.5f;
    float delayAfterCoins = 0.8f;
    float delayAfterSharing = 0.1f;
    float winnerInterval = 0.12f;
    float delayBeforeTapToClaim = 0.2f;
    float countPopScale = 1.3f;
    float countScaleUpDuration = 0.15f;
    float countDuration = 0.6f;
    float tingDelay = 0.f;
    platform::Ease countEase = platform::Ease::OutQuad;
    float countScaleDownDuration = 0.15f;
    int previewOthers = 6;
    int previewTotalReward = 10000;

    // True while claimed coins fly to the coin bar, whichever popup sent them (shared by every
    // instance); the reward flow waits on it, bounded.
    virtual bool IsFlyingCoins() const;
    // Forgets coins still marked as flying (tests).
    static void ResetForTests();

    // The base's creation, the claim button's clicks, the fixed targets' scales and the two
    // template formats captured.
    void Awake() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;
    // Claims as the claim button does.
    void OnCloseClicked() override;
    void OnDisable() override;

    void Setup(int32_t total, int32_t perWinner, int32_t others, int32_t seed);
    void ShowWinners(int32_t others, int32_t seed);
    // The simulated players sharing the prize: the final jump's survivors for this seed (else the
    // roster's), then fresh ids, at least one per winner slot.
    std::vector<int32_t> WinnerIds(int32_t others, int32_t seed);
    void LayoutWinners(int32_t count, bool showMore);
    float RowWidth(int32_t count) const;
    void PlayIntro(int32_t perWinner, int32_t shown, bool showMore);
    platform::Sequence CountReward(int32_t amount);
    void PlayTitle();
    void PlayRewardFx(platform::Transform* place);
    platform::Vector3 TargetScale(const platform::Transform* target) const;
    platform::Tween ScaleIn(platform::Transform* target);
    std::string SharingFormat() const;
    // "{[PARAM_0]}" replaced everywhere, else the digits of the first coloured number, else the
    // fallback (also for an empty format).
    static std::string FormatCount(const std::string& format, int32_t value, const std::string& fallback);
    // Half to the even neighbour, as the count shows it.
    static int32_t RoundHalfEven(double value);
    void OnClaim();
    void FlyCoins();
    void KillAnim();
    // The designer's preview with made-up numbers; never claimable.
    void Preview();

    bool CanClaim() const { return _canClaim; }
    bool Claimed() const { return _claimed; }
    // The clip rectangle's measured width (-1 until measured).
    float MaskWidth() const { return _maskWidth; }
    // The template "SwampQuestRewardPopup" and the player's frame art.
    static void RegisterTemplates();

  private:
    std::vector<platform::Transform*> StaticTargets() const;
    std::vector<platform::Transform*> AllTargets() const;
    platform::Transform* MoreWinnersTransform() const;

    std::vector<std::pair<platform::Ref<platform::Transform>, platform::Vector3>> _scales;
    platform::Sequence _intro;
    bool _hasIntro = false;
    std::unique_ptr<SwampQuestCountSound> _countSound = std::make_unique<SwampQuestCountSound>();
    bool _claimed = false;
    bool _canClaim = false;
    bool _previewing = false;
    float _maskWidth = -1.f;
    std::string _sharingFormat;
    std::string _moreWinnersFormat;
    KitClickHook _claimHook;
};
