#pragma once
// The popup that settles a pass cycle whose time ran out. Its summary panel shows the pass name and
// the bonus bank's coins; its button settles the cycle: the record is marked ended and saved in one
// reward transaction with every coin the cycle still owes (the bank and the coins of the reached
// stages never claimed) and the other unclaimed stage rewards, so a kill at any later moment keeps
// both the coins and the end, or neither. Only the presentation comes afterwards: with bank coins
// a chest panel the player opens with two taps, the coins flying to the coin bar, then the unclaimed
// stage rewards together in the reward presentation. The home flow stays paused at the pass end
// step from the settlement until the presentation ends.
//
// Skins: FestivePassEndPopup (its own chest, settlement with the Festive badge and presentation),
// HalloweenPassEndPopup and SummerPassEndPopup (their own placements).
#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/localization/LocalizedText.h"
#include "shop/BigRewardType.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/kit/KitClickHook.h"
#include "ui_kit/rewards/Reward.h"

struct MasterPassPayload;
class KitButton;
class UIAnimation;
namespace platform {
class Animator;
class SkeletonGraphic;
class Text;
class Transform;
}  // namespace platform

// One reward still to be paid with the placement it is paid under.
struct RewardGrantEntry {
    Reward reward;
    std::string placement;
};

class MasterPassEndPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "MasterPassEndPopup";
    static constexpr const char* FestiveTemplateName = "FestivePassEndPopup";
    static constexpr const char* HalloweenTemplateName = "HalloweenPassEndPopup";
    static constexpr const char* SummerTemplateName = "SummerPassEndPopup";
    static constexpr const char* BankOpenState = "Bonus_Bank_Open";
    // How long the chest takes to open before the second tap is taken.
    static constexpr float BankOpenSeconds = 0.376f;
    static constexpr float CoinLastCallbackDelay = 0.3f;

    // Registers the four skins' templates (idempotent).
    static void RegisterTemplates();
    // The template the record's skin names for its end popup, registered; empty (logged) when the
    // record, its entry or a registered template is missing.
    static std::string TemplateFor(const MasterPassPayload* payload, bool logMissing);

    // ---- template settings ----
    std::string cardConfig;  // the card configuration asset; not read
    platform::Ref<KitButton> btnClosePanel;
    platform::Ref<KitButton> btnClick;
    platform::Ref<platform::Animator> animator;
    platform::Ref<platform::Text> txtCoin;
    platform::Ref<platform::Text> txtClick;
    platform::Ref<platform::GameObject> panel1;
    platform::Ref<platform::GameObject> panel2;
    platform::Ref<UIAnimation> showAnimation2;
    platform::Ref<UIAnimation> hideAnimation2;
    platform::Ref<platform::Text> txtDesc;

    // ---- the skin's choices ----
    virtual BigRewardType RewardPopupType() const { return BigRewardType::MasterPass; }
    virtual std::string RewardPlacement() const { return "master_pass"; }
    virtual std::string ResourceEarnPlacement(int32_t stageIndex, PassProgressType type) const;
    virtual std::string BankRewardPlacement(const MasterPassPayload& payload) const;
    // The card-pack claim placement of the presentation: that of the last card pack settled, else
    // RewardPlacement.
    std::string RewardPopupCardPlacement() const;

    // ---- the player's taps ----
    // The summary button: settles (once per showing), then the bank panel or the presentation.
    void ClosePanel();
    // The bank panel's taps: the chest opens, then the coins fly and the presentation follows.
    virtual void Click();

    // The settlement of a started, unended cycle; callback gets the record (the continuation of
    // ClosePanel) before the next cycle is asked for. Anything else only refreshes the play button.
    virtual void EndSession(std::function<void(MasterPassPayload*)> callback);

    void OnShow(std::function<void()> onCompleted, bool instant) override;
    // The presentation: the unclaimed stage rewards merged by type, coins last, in the reward
    // presentation; the popup closes (and the flow resumes) when it ends.
    void Hide(std::function<void()> onCompleted = nullptr, bool instant = false, bool holdCallback = false) override;

    void Awake() override;
    void OnDestroy() override;

    // ---- state, read by the host and tests ----
    int32_t PhaseIndex() const { return phaseIndex; }
    bool IsClicked() const { return isClicked; }
    bool IsSendCloseEvent() const { return isSendCloseEvent; }
    bool PausedFlow() const { return pausedFlow; }
    bool HasCardPack() const { return hasCardPack; }
    int32_t RewardCoin() const { return rewardCoin; }
    // The bank coins the last settlement paid.
    int32_t SettledBankCoin() const { return settledBankCoin_; }
    bool Settled() const { return settled_; }
    const std::vector<Reward>& AllRewardCanClaim() const { return allRewardCanClaim; }
    // The list the presentation shows (merged by type, coins last); empty before it.
    const std::vector<Reward>& PresentedRewards() const { return presented_; }
    // Whether the presentation has ended (the popup closed).
    bool Closed() const { return closed_; }

  protected:
    bool isClicked = false;
    bool isSendCloseEvent = false;
    float startYPosDesc = -380.f;   // not read
    float finishYPosDesc = -480.f;  // not read
    int32_t phaseIndex = 0;
    int32_t rewardCoin = 0;
    bool pausedFlow = false;
    bool hasCardPack = false;
    std::vector<Reward> allRewardCanClaim;
    std::vector<RewardGrantEntry> pendingCoinRewards;
    std::string lastCardPackResourceEarnPlacement;

    // The stored record marked ended, with the coin bar's count held, for the settlement to pay
    // and save; none (the play button refreshed) when no started, unended cycle waits.
    std::optional<MasterPassPayload> BeginSettlement();
    // What the settlement pays besides the stage coins (pendingCoinRewards).
    struct SettlementPlan {
        std::vector<RewardGrantEntry> grants;  // non-coin rewards, each with its placement
        int32_t bankCoin = 0;
        std::string bankPlacement;
        bool payZeroBank = false;
    };
    void RegisterEndSessionRewards(const std::vector<Reward>& rewards, const std::string& placement,
                                   SettlementPlan& plan);
    // Pays everything and saves the ended record in one reward transaction (extra runs inside it);
    // grantTogether grants the non-coin rewards in one list under groupPlacement (Festive), else
    // each with its own placement. False (logged, nothing kept) when a grant failed.
    bool CommitSettlement(MasterPassPayload& payload, SettlementPlan& plan, bool grantTogether,
                          const std::string& groupPlacement, const std::function<void()>& extra);
    // The steps after the settlement: the pause, the continuation, the next cycle, the hearts
    // notice and the play button.
    void FinishSettlement(MasterPassPayload* payload, const std::function<void(MasterPassPayload*)>& callback);
    // Pays the coin rewards still listed (the settlement pays them; the list is then empty).
    void GrantPendingCoinRewards();
    void InitializeNextPassCycleAndRefreshHome();
    void ResumeFlowSequence();
    void SendCloseEvent() { isSendCloseEvent = true; }
    // The bank's second tap after hideAnimation2: the coins fly to the bar, then Hide; without a
    // bar straight to Hide. resumeAlways: the flow resumes now even with stage rewards to show.
    void FlyBankCoins(bool resumeAlways);
    // The bank's second tap: hideAnimation2, then FlyBankCoins(resumeAlways).
    void ClaimBank(bool resumeAlways);
    // How the settled rewards are presented; what the skins' presentations differ in.
    struct Presentation {
        bool splash = false;          // the coins splash to the bar (the coin bar waits for them)
        bool waitsForFinish = false;  // the presentation's finish (not its hide) closes the popup
        BigRewardType type = BigRewardType::MasterPass;
        bool overrideCoin = true;
        std::string cardPlacement;
        std::string customItem;  // a picture shown with the rewards (the Festive badge); none when empty
    };
    // Hides the panels and presents the merged rewards, the coins last; closes the popup when
    // the presentation ends (at once when there is nothing to show or no presentation).
    void Present(const Presentation& how, std::function<void()> onCompleted, bool holdCallback);
    // The closing step of the presentation.
    void CloseStep(const std::function<void()>& onCompleted, bool holdCallback);
    // The merged presentation list (without coins).
    std::vector<Reward> MergedRewards() const;
    void ShowBankPanel();
    static void RefreshPlayButton();

    bool settled_ = false;
    bool closed_ = false;
    int32_t settledBankCoin_ = 0;
    std::vector<Reward> presented_;
    std::unique_ptr<platform::LocalizedText> descLocalized_;

  private:
    KitClickHook hookClosePanel_;
    KitClickHook hookClick_;
};

class FestivePassEndPopup : public MasterPassEndPopup {
  public:
    static constexpr const char* OpenAnimation = "open";
    static constexpr const char* OpenIdleAnimation = "open idle";
    static constexpr const char* OpenEvent = "VFX_Open";
    static constexpr float OpenSeconds = 1.4f;

    std::string badgeSprite = "badge_golden_snow";
    platform::Ref<platform::SkeletonGraphic> skeletonGraphic;
    platform::Ref<platform::GameObject> vfxObj;
    platform::Ref<platform::Transform> coinTrans;

    bool IsUnlockBadge() const { return isUnlockBadge; }

    void Click() override;
    void EndSession(std::function<void(MasterPassPayload*)> callback) override;
    void Hide(std::function<void()> onCompleted = nullptr, bool instant = false, bool holdCallback = false) override;
    void Awake() override;

  protected:
    bool isUnlockBadge = false;
};

class HalloweenPassEndPopup : public MasterPassEndPopup {
  public:
    BigRewardType RewardPopupType() const override { return BigRewardType::HalloweenPass; }
    std::string RewardPlacement() const override { return "halloween_pass"; }
    std::string ResourceEarnPlacement(int32_t stageIndex, PassProgressType type) const override;
    std::string BankRewardPlacement(const MasterPassPayload& payload) const override;
};

class SummerPassEndPopup : public MasterPassEndPopup {
  public:
    BigRewardType RewardPopupType() const override { return BigRewardType::SummerPass; }
    std::string RewardPlacement() const override { return "summer_pass"; }
    std::string ResourceEarnPlacement(int32_t stageIndex, PassProgressType type) const override;
    std::string BankRewardPlacement(const MasterPassPayload& payload) const override;
};
