#pragma once
// The static registry through which live-ops features attach to fixed moments of the game
// without the game knowing them: the level flow, the home screen, purchases and the shop.
//
// Level hooks (win, lose, start level, failed, retry level, start playing) are plain multicast
// lists: duplicates run twice, removal takes the last equal entry, a raise walks a snapshot, and
// there is no guard, so a throwing callback stops its list and reaches the raiser.
//
// The home hooks run each list inside one guard: a throwing callback stops the rest of its list.
// Awake and live-ops update log and rethrow; home start logs and lets the home screen go on.
// The purchase handler chain and the offer visibility conditions log and rethrow, and refuse to
// be changed while they are walked (the walk ends with an error).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/events/CheckedHookList.h"
#include "framework/events/HookFunc.h"
#include "platform/bus/Event.h"

// The purchase proxy handed to purchase handlers (grants and the success presentation):
// framework/events/IAPProxy.h.
class IAPProxy;
class CardConfig;
enum class BigRewardType : int32_t;

class CommonHook {
  public:
    using Callback = platform::Delegate<>;
    // True when the feature started a live-ops progress presentation the home screen waits for.
    using HandleLiveOpsUpdateDelegate = HookFunc<bool()>;
    // True when the handler took care of the purchased product.
    using HandleIAPProcessDelegate = HookFunc<bool(const std::string& productId, const IAPProxy& proxy)>;
    using HandleLimitedOfferVisibilityConditionDelegate = HookFunc<bool()>;
    // The purchase manager's count-form success popup, as purchase handlers show it: big-reward
    // type, no-ads flag, coins, unlimited-heart minutes, AddSlot, Clean, MagicBox, heart bonus,
    // hide callback, splash-finished callback, then the card packs bronze, emerald, silver,
    // amethyst, ruby, gold, rainbow.
    using ShowPurchaseSuccessPopupDelegate =
        std::function<void(BigRewardType bigRewardType, int32_t noAds, int32_t coin, int32_t infiHeart,
                           int32_t hole, int32_t clean, int32_t basket, int32_t heartBonus,
                           std::function<void()> onHide, std::function<void()> onFinishSplash,
                           int32_t caBronze, int32_t caEmerald, int32_t caSilver, int32_t caAmethyst,
                           int32_t caRuby, int32_t caGold, int32_t caRainbow)>;

    // When a home-start callback runs within one showing of the home screen. Pre has a list of
    // its own; PrePopup and Post share one list, so a callback registered for either runs at both
    // points of each showing.
    enum class HomeStartPhase : int32_t { Post = 0, PrePopup = 1, Pre = 2 };
    static const char* PhaseName(HomeStartPhase phase);

    class Home {
      public:
        static void RegisterOnHomeAwake(const Callback& callback) { _onHomeAwake.Add(callback); }
        static void UnregisterOnHomeAwake(const Callback& callback) { _onHomeAwake.Remove(callback); }
        // A throw is logged and rethrown (the home screen must not come up half made).
        static void InvokeOnHomeAwake();

        // Pre: the Pre list; PrePopup or Post: the shared list.
        static void RegisterOnHomeStart(const Callback& callback, HomeStartPhase phase);
        // Takes the last equal entry out of each of the two lists, whatever the phase it came with.
        static void UnregisterOnHomeStart(const Callback& callback);
        // A throw stops the rest of the list for this phase, is logged and is not rethrown.
        static void InvokeOnHomeStart(HomeStartPhase phase);

        // Duplicates and empty entries are kept (an empty one answers false).
        static void RegisterOnHomeHandleLiveOpsUpdate(const HandleLiveOpsUpdateDelegate& handler) {
            OnHomeHandleLiveOpsUpdate.Add(handler);
        }
        // Removes the first equal entry.
        static void UnregisterOnHomeHandleLiveOpsUpdate(const HandleLiveOpsUpdateDelegate& handler) {
            OnHomeHandleLiveOpsUpdate.RemoveFirst(handler);
        }
        // One answer per entry, in list order; empty while none is registered. A throw is logged
        // and rethrown.
        static std::vector<bool> InvokeOnHomeHandleLiveOpsUpdate();
        // For tests and a full reset of the home screen's hooks.
        static void ClearOnHomeHandleLiveOpsUpdate() { OnHomeHandleLiveOpsUpdate.Clear(); }

      private:
        static inline platform::Event<> _onHomeAwake;
        static inline platform::Event<> _onHomeStartPost;  // Post and PrePopup
        static inline platform::Event<> _onHomeStartPre;
        static inline CheckedHookList<HandleLiveOpsUpdateDelegate> OnHomeHandleLiveOpsUpdate;
    };

    class IAP {
      public:
        // Appends unless empty or already present.
        static void RegisterOnIAPProcess(const HandleIAPProcessDelegate& handler);
        static void UnregisterOnIAPProcess(const HandleIAPProcessDelegate& handler);
        // The first handler, in registration order, that answers true wins; false when none does
        // (the purchase manager then handles the product itself). A throw is logged and rethrown.
        static bool InvokeOnIAPProcess(const std::string& productId, const IAPProxy& proxy);
        static void ClearAll() { OnIAPProcess.Clear(); }

      private:
        static inline CheckedHookList<HandleIAPProcessDelegate> OnIAPProcess;
    };

    class Shop {
      public:
        static void RegisterOnLimitedOfferStateChanged(const Callback& callback) {
            _onLimitedOfferStateChanged.Add(callback);
        }
        static void UnregisterOnLimitedOfferStateChanged(const Callback& callback) {
            _onLimitedOfferStateChanged.Remove(callback);
        }
        static void NotifyLimitedOfferStateChanged() { _onLimitedOfferStateChanged.Invoke(); }

        static void RegisterOnShopUiRefreshRequested(const Callback& callback) {
            _onShopUiRefreshRequested.Add(callback);
        }
        static void UnregisterOnShopUiRefreshRequested(const Callback& callback) {
            _onShopUiRefreshRequested.Remove(callback);
        }
        static void RequestShopUiRefresh() { _onShopUiRefreshRequested.Invoke(); }

        // Appends unless empty or already present.
        static void RegisterLimitedOfferVisibilityCondition(
            const HandleLimitedOfferVisibilityConditionDelegate& condition);
        static void UnregisterLimitedOfferVisibilityCondition(
            const HandleLimitedOfferVisibilityConditionDelegate& condition);
        // True as soon as one condition answers true; false for none or all false. A throw is
        // logged and rethrown.
        static bool ShouldShowLimitedOfferByExtraConditions();

      private:
        static inline platform::Event<> _onLimitedOfferStateChanged;
        static inline platform::Event<> _onShopUiRefreshRequested;
        static inline CheckedHookList<HandleLimitedOfferVisibilityConditionDelegate>
            OnLimitedOfferVisibilityConditions;
    };

    static void RegisterOnWin(const Callback& callback) { _onWin.Add(callback); }
    static void UnregisterOnWin(const Callback& callback) { _onWin.Remove(callback); }
    static void RegisterOnLose(const Callback& callback) { _onLose.Add(callback); }
    static void UnregisterOnLose(const Callback& callback) { _onLose.Remove(callback); }
    static void RegisterOnStartLevel(const Callback& callback) { _onStartLevel.Add(callback); }
    static void UnregisterOnStartLevel(const Callback& callback) { _onStartLevel.Remove(callback); }
    static void RegisterOnFailed(const Callback& callback) { _onFailed.Add(callback); }
    static void UnregisterOnFailed(const Callback& callback) { _onFailed.Remove(callback); }
    static void RegisterOnRetryLevel(const Callback& callback) { _onRetryLevel.Add(callback); }
    static void UnregisterOnRetryLevel(const Callback& callback) { _onRetryLevel.Remove(callback); }
    static void RegisterOnStartPlaying(const Callback& callback) { _onStartPlaying.Add(callback); }
    static void UnregisterOnStartPlaying(const Callback& callback) { _onStartPlaying.Remove(callback); }

    static void InvokeOnWin() { _onWin.Invoke(); }
    // A lost level given up: the continue popup declined, the lose popups' Home, leaving a level.
    static void InvokeOnLose() { _onLose.Invoke(); }
    static void InvokeOnStartLevel() { _onStartLevel.Invoke(); }
    static void InvokeOnFailed() { _onFailed.Invoke(); }
    // The lose popup's Retry.
    static void InvokeOnRetryLevel() { _onRetryLevel.Invoke(); }
    static void InvokeOnStartPlaying() { _onStartPlaying.Invoke(); }

  private:
    static inline platform::Event<> _onWin;
    static inline platform::Event<> _onLose;
    static inline platform::Event<> _onStartLevel;
    static inline platform::Event<> _onFailed;
    static inline platform::Event<> _onRetryLevel;
    static inline platform::Event<> _onStartPlaying;
};

using HomeStartPhase = CommonHook::HomeStartPhase;
