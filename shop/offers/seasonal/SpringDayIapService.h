#pragma once
// The spring-day gift: two packs side by side and a bonus chest. Having either pack (bought, or at
// package 0 the second one earned by a rewarded video) unlocks half the chest; having both opens it
// and grants the bonus pack, which closes the session. The package (0 to 4) is fixed by the
// player's segment when the session opens; a session lasts 72 hours.
//
// progress: 0 nothing, 1 first pack, 2 first then second, 3 second pack, 4 second then first.
//
// Static service over the payload kept by the event store; device-clock unix seconds, never
// trusted time. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "remote_config/UserSegmentUtils.h"
#include "shop/offers/seasonal/SpringDayIapPayload.h"

class HomeFrame;

// Which of the gift's packs: the two sold ones and the bonus pack that comes with them.
enum class MinorPackType : int32_t { FirstPack = 0, SecondPack = 1, BonusPack = 2 };

class SpringDayIapService {
  public:
    static constexpr int32_t EVENT_DURATION_HOURS = 72;
    // The grant reason of a purchase; only purchases count for the stamp card.
    static constexpr const char* PurchaseReason = "reward";

    // Allows one reminder showing of the offer per app launch: set at every login, cleared by
    // the offer's home-flow step when it opens the popup.
    static inline bool NewSessionOpenPopup = false;

    // The login check at start-up and after a cloud reload: a stored payload last seen on an
    // earlier local day has its last login raised to now and is saved; then the launch flag is set.
    static void TriggerLoginGame();

    // The stored "spring_iap_gift" payload, or none; never creates one.
    static std::shared_ptr<SpringDayIapPayload> FindPayload();
    // Stores the payload; a null payload is refused with an error.
    static void SavePayload(std::shared_ptr<SpringDayIapPayload> payload);

    // Opens a session (the cycle framework's init callback): 72 hours, the segment's package,
    // nothing had yet.
    static void InitPayload();
    // PayerWhale 4 with lifetime revenue above 70 else 3, PayerDolphin 2, PayerMinnow 1, others 0.
    static int32_t GetStarterPackageIdByUserSegment(UserSegmentType type);

    // ---- session gates (the timed-offer shape) ----
    static void CheckEndSession();
    // Open (started, not ended, not closed), switched on, and the remembered login time below the
    // session's end less the margin; raises only the cached login time.
    static bool CanInteractButton();
    static bool CanShow();
    static bool IsValidLoginTime();
    static void OnFirstOpenPopup();

    // ---- progress and rewards ----
    // Advances progress for the pack had and saves (nothing without a payload): 1 -> 2, 3 -> 4,
    // 2 or 4 closes the session (the bonus was had), 0 takes FirstPack to 1 and SecondPack to 3.
    static void UpdateProgressStatus(SpringDayIapPayload* payload, MinorPackType type);
    // Grants and presents a pack of the session's package with that reason ("reward" for a
    // purchase, "use_reward_ads" for a rewarded video). A purchase confirmed without a session
    // record grants the pack of the package the player would be offered now. homeScreen may be null.
    static void ReceiveReward(HomeFrame* homeScreen, MinorPackType pack, const std::string& reason);
    // "spring_gift_iap_1" ... "spring_gift_iap_10" by package and pack; "reward" for the bonus
    // pack and any package outside 0 to 4.
    static std::string GetPackagePlacement(int32_t packageId, MinorPackType type);
};
