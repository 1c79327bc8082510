#pragma once
// The one path through which every feature hands rewards to the player (packs, offers, live-ops
// stages and milestones, passes, gift codes, the survey, returning-player gifts ...), and the
// presentation helpers those features share: amount texts, profile reward pictures, the two
// fly-outs of a reward cell and the reward presentation popup.
//
// The kinds a feature owns (card packs, the token doublers, the profile cosmetics) are granted by
// the handler it registers at boot (RewardTypeHandlers.h); without one such a reward grants nothing.
//
// Granting applies each reward at once, in list order, with no merging and no transaction around
// the list: each change of the player record saves itself. Nothing is caught; an exception from
// one grant stops the list and reaches the caller, and the grants before it stay. Main thread only.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "ui_kit/rewards/Reward.h"
#include "ui_kit/rewards/RewardAmountText.h"
#include "platform/tween/Tween.h"
#include "shop/BigRewardType.h"

namespace platform {
class GameObject;
class RectTransform;
class Transform;
}  // namespace platform
class FrameBase;
class GameData;
class ResourcesItem;

class RewardUtils {
  public:
    // While alive, lists every reward this thread actually grants through RewardUtils, in grant
    // order: a skipped reward (a card pack with doCard false, an undefined avatar, no-ads already
    // owned, an event that cannot take it now, a zero amount) is not listed, nor is a grant that
    // threw. Recorders nest: each one alive hears every grant made during its life, so an outer
    // one also lists what an inner one did. Scoped only (made and ended on one thread, last made
    // ends first); without one alive a grant costs a single pointer test more.
    class GrantRecorder {
      public:
        GrantRecorder();
        ~GrantRecorder();
        GrantRecorder(const GrantRecorder&) = delete;
        GrantRecorder& operator=(const GrantRecorder&) = delete;

        const std::vector<Reward>& Granted() const { return granted_; }

        // Lists a reward granted in every recorder alive on this thread; nothing without one, nor
        // for a zero quantity (a card pack below one), which grants nothing.
        // RewardUtils calls it for each grant it makes; a grant path that changes the player
        // record by itself calls it after its own grant, so that grant is not reported as none.
        static void Record(const Reward& reward);

      private:
        GrantRecorder* outer_;
        std::vector<Reward> granted_;
    };

    // Length of the collect sound, so that it can end with a fly-out's move.
    static constexpr float SoundCollectDuration = 0.429f;
    static constexpr int32_t MinutesPerDay = RewardAmountText::MinutesPerDay;
    // Icon size of a frame reward in profile reward lists.
    static constexpr float FRAME_REWARD_ICON_SIZE = 300.f;

    // Grants every reward of the sequence in order. reason and placement go to the analytics of
    // each grant. doCard false skips card packs; the two stamp-card flags travel with the packs.
    template <class Rewards>
    static void GrantRewards(const Rewards& rewards, const std::string& reason, const std::string& placement,
                             bool doCard, bool participatesInStampCard, bool showStampCardPopup) {
        for (const Reward& reward : rewards)
            GrantReward(reward, reason, placement, doCard, participatesInStampCard, showStampCardPopup);
    }
    static void GrantRewards(std::initializer_list<Reward> rewards, const std::string& reason,
                             const std::string& placement, bool doCard, bool participatesInStampCard,
                             bool showStampCardPopup) {
        GrantRewards<std::initializer_list<Reward>>(rewards, reason, placement, doCard,
                                                    participatesInStampCard, showStampCardPopup);
    }
    // The player record every grant but some feature-owned ones changes; without one there is
    // nothing to grant into, and that must reach the caller rather than pass as granted
    // (platform::NullReferenceException). For the reward-type handlers too.
    static GameData& PlayerRecord();
    // Reports an earn of a feature's own item (name) with the record's own announcements, so an
    // open reward transaction holds it back too.
    static void PushEarn(std::string name, int32_t amount, std::string reason, std::string placement);
    // The reward kind's member name ("CARuby"); the number for a value outside the enumeration.
    static std::string RewardTypeName(Reward::Type type);
    // The seven card-pack kinds, CASilver to CAGold.
    static bool IsRewardCardPack(Reward::Type type);

    // The display text of an amount of that reward kind: the plain number, "x3", a minutes text
    // or a no-ads time text.
    static std::string FormatAmount(Reward::Type type, int32_t amount);
    // Below a day the minutes text; else the days text, then a blank and the minutes text of the
    // remainder when there is one.
    static std::string FormatNoAdTime(int32_t minutes);
    // Whole hours "2h" (0 gives "0h"), below an hour "45m", else "1h30m".
    static std::string FormatMinutes(int32_t minutes);
    // The localized "NO_ADS_VIP_PASS_DAY" (1) or "NO_ADS_VIP_PASS_DAYS" with the number; "1 Day" /
    // "3 Days" when the term has no translation.
    static std::string FormatDays(int32_t days);

    // FRAME_REWARD_ICON_SIZE for a frame reward; 0 for anything else and for none.
    static float GetProfileRewardIconSize(const Reward* reward);
    // The catalogue picture (sprite name) of a defined avatar or frame reward, from the profile's
    // reward-type handler. A catalogue without the entry logs an error and gives none; other
    // kinds, undefined values, none and a cosmetic without its handler give none.
    static std::optional<std::string> GetProfileRewardSprite(const Reward* reward);

    // Pops the cell (its copy under parent, or the cell itself with flyItself), then from
    // timeStartMove floats it to the anchored height offsetY while it fades out over moveDur, and
    // destroys it when the fade ends; onDone when the whole sequence has completed. Plays the
    // small or the big reward sound. None without a source.
    static platform::Sequence FlyPreview(ResourcesItem* source, float popScale, float popInDur,
                                         float delayInterval, float timeStartMove, float offsetY,
                                         float moveDur, bool showVfx, bool useSmallSound,
                                         std::function<void()> onDone, bool flyItself,
                                         platform::Transform* parent = nullptr);
    // Pops the cell, then moves it to the target's world position (the world origin without a
    // target) with the collect sound timed to end with the move; a copy is destroyed on arrival
    // and a wiggler on the target wiggles. timeStartMove has no effect here. None without a source
    // or when the flying object is not a UI element.
    static platform::Sequence FlyPreviewCustom(ResourcesItem* source, float popScale, float popInDur,
                                               float delayInterval, float timeStartMove,
                                               platform::RectTransform* targetRt, float moveDur, bool showVfx,
                                               bool useSmallSound, std::function<void()> onDone,
                                               bool flyItself, platform::Transform* parent = nullptr);
    // Every button under the object, inactive ones included, stops being interactable.
    static void DisableInteractivity(platform::GameObject* object);

    // Pushes the reward presentation and initialises it with these (rows neither ordered nor
    // single). It grants nothing: callers grant first and present afterwards.
    static void ShowRewardSuccessfulPopup(std::vector<Reward> rewards, BigRewardType bigRewardType,
                                          std::function<void(FrameBase*)> actionHide, bool overrideCoin,
                                          std::function<void()> actionOnFinishSplash,
                                          std::string placementClaimCardPack);

  private:
    // One reward by its type (the step of GrantRewards).
    static void GrantReward(const Reward& reward, const std::string& reason, const std::string& placement,
                            bool doCard, bool participatesInStampCard, bool showStampCardPopup);
    static void GrantEventReward(const Reward& reward, const std::string& reason,
                                 const std::string& placement);
};
