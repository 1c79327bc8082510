#pragma once
// The Halloween candy feature's home-flow steps.
//
// HalloweenFeatureStepSO opens the feature's popup when a joined session has not started yet (and
// starts it), then once per local day (trusted clock) while the session runs and some stage is
// still unclaimed. It waits while reward icons are flying, so the popup never covers a coin
// flight.
//
// HalloweenFeatureEndStepSO settles a session whose time is up, and only on trusted time: it claims
// every reached, unclaimed stage, ends the session, shows the rewards in one success popup, opens
// the card packs among them after that popup, and lets the next cycle join. It cannot be chosen
// again while its popups are open.
//
// Both stay silent while the feature's clock-cheat block is raised, its switch is off or it has no
// payload. The feature's popup comes with the feature: until one is installed (popup) the feature
// step only starts a joined session (logging that it lacks the popup), so candies are earned and
// the end step pays what they reach; the daily showing stays silent.
#include <cstdint>
#include <functional>
#include <vector>

#include "home/flow/HomeFlowStepSO.h"
#include "ui_kit/rewards/Reward.h"

struct HalloweenPayload;
class PurchaseSuccessPopup;

class HalloweenFeatureStepSO : public HomeFlowStepSO {
  public:
    // The feature's popup: a routine that shows it and ends once it has hidden.
    static inline std::function<platform::Routine()> popup;
    // The longest wait for flying icons before the popup opens anyway.
    static constexpr int MaxSplashWaitFrames = 600;

    struct Facts {
        bool hasPayload = false;
        bool timeCheat = false;
        bool beforeStart = false;
        bool remoteEnabled = false;
        bool joined = false;
        bool started = false;
        bool unlocked = false;  // session started, not ended, switch on
        bool newDay = false;
        bool completed = false;  // every stage claimed
    };
    static Facts GatherFacts(const HalloweenPayload* payload);
    // The daily showing: unlocked, a new local day and something left to claim.
    static bool IsDaily(const Facts& facts);
    static bool ShouldShow(const Facts& facts);
    // The step has work even without the popup: a joined session to start.
    static bool StartsWithoutPopup(const Facts& facts);

    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};

class HalloweenFeatureEndStepSO : public HomeFlowStepSO {
  public:
    // True from the start of a settlement until CloseEndFlow.
    static inline bool _isEndFlowOpen = false;

    // What the settlement does, in its order; FromService() is the feature's own.
    struct Settlement {
        std::function<std::vector<int32_t>()> unclaimedStages;
        std::function<std::vector<Reward>()> claimAll;
        std::function<void(HalloweenPayload*)> endSession;
        // Shows the success popup; configure runs on the pushed popup (never without one). Ends
        // when the popup has hidden.
        std::function<platform::Routine(std::function<void(PurchaseSuccessPopup*)> configure)> showSuccess;
        std::function<platform::Routine()> openCardPacks;
        std::function<void()> initNextCycle;
        std::function<void()> refreshHomeButton;
        static Settlement FromService();
    };

    static bool CanEndSession(const HalloweenPayload* payload);
    static bool HasCardPack(const std::vector<Reward>& rewards);
    // One custom item per reward with a profile picture (avatar or frame), on the top row.
    static void AddProfileRewardItems(PurchaseSuccessPopup* popup, const std::vector<Reward>& rewards);
    static void CloseEndFlow(const Settlement& settlement);
    static void CloseEndFlow() { CloseEndFlow(Settlement::FromService()); }
    static platform::Routine OpenCardPacksGrantedByThisStep();
    // The settlement of the payload's session (it must be one CanEndSession accepts).
    static platform::Routine Settle(HalloweenPayload* payload, Settlement settlement);

    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};
