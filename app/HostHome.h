#pragma once
// The `play` run's home visit, before its Play tap: once per visit, when the screen shows its path,
// the host prints the level path ("home path: 12, 13, 14 hard, 15, 16, 17 very hard, 18") and the
// coins in the coin bar's short form ("home coins: 1.23K"). From level 10, when the daily reward's
// notice dot shows once the screen is ready, it taps the daily button; in the daily popup, opened
// so or by the home flow on its own, it claims today's reward once (the plain claim, no
// advertisement), prints "daily: day N +<rewards>" ("daily: day 1 +50 coins"; "daily: day N,
// nothing to claim" when the popup offers no plain claim) and closes the popup. The other popups
// the home flow opens and waits on are answered too, so the flow goes on to the Play tap: the
// rate-us question with its "no" button ("rate us: no"), the ad-choice prompt with its Continue
// ("ad choice: continue"; SetAdChoice), the chain offer with a tap on its free
// front stage ("chain offer: stage 0 taken, +N coins") and then closed, a bought VIP pass's
// information popup with its full-screen tap ("vip pass info: tap"), a card rush announcement with
// its Continue button ("card rush: continue"), a failed purchase's notice
// with its Continue button ("purchase failed: continue"), anything else closed as a player closes
// it ("home flow: closed <popup>"). Internal to the host (Host.cpp's play session drives it per
// frame).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Host.h"
#include "HostAnniversarySession.h"
#include "HostAnniversaryBoard.h"
#include "HostCardSeason.h"
#include "HostPackTooltip.h"
#include "HostPickYourPoison.h"
#include "HostSwampQuest.h"
#include "HostSupport.h"
#include "HostMasterPassEnd.h"
#include "HostMasterPassBoard.h"
#include "HostHalloweenPopup.h"
#include "HostThanksGivingPopup.h"
#include "HostTokenCollectionPopup.h"
#include "HostWinStreak.h"
#include "platform/bus/Event.h"
#include "platform/engine/Object.h"
#include "shop/IAPManager.h"

class FrameBase;
struct Reward;

namespace tanglory {

// "+50 coins", "+1 AddSlot", "+30 min unlimited hearts", "+1 NoAd" (the reward kind's key).
std::string RewardText(const Reward& reward);
// The rewards' texts one after another ("+50 coins +1 Clean"); "+nothing" for none.
std::string RewardTexts(const std::vector<Reward>& rewards);

class HomeVisit {
  public:
    HomeVisit();
    ~HomeVisit();
    HomeVisit(const HomeVisit&) = delete;
    HomeVisit& operator=(const HomeVisit&) = delete;

    // The level from which the daily reward is offered (the save's own threshold).
    static constexpr int32_t kDailyStartLevel = 10;
    // The least game time between two taps of the visit: a tap lands a frame or two after it is
    // injected, so one in flight is not followed by the next at once.
    static constexpr double kTapGapSeconds = 0.5;
    // How long after a buy tap the store's answer (and the popup's hiding) is waited for before a
    // popup still open is closed, in game seconds.
    static constexpr double kBuyAnswerSeconds = 3.0;

    // A new visit: the scene "Home" has loaded.
    void Arrived();
    // With a store answer, the purchase-bonus, card-treasures or anniversary popup the flow opens is
    // bought (its buy button tapped) instead of closed; a popup still open (or opened again) after
    // the store's answer is then closed.
    void SetStoreAnswer(std::optional<StoreAnswer> answer) { storeAnswer_ = answer; }
    // With a store answer, any other offer popup the flow opens is bought too: its first product
    // button that shows and takes a tap ("offer: buy <product> (<popup>)").
    void SetBuyAnyOffer(bool on) { buyAnyOffer_ = on; }
    // In a played visit, a reached pumpkin of the Halloween candy event left unclaimed is smashed
    // from the home Halloween button (HalloweenPopupAnswer), and a Thanksgiving mission to claim is
    // claimed from the home Thanksgiving button; the screens the home flow opens are answered in
    // every visit.
    void SetSmashesPumpkins(bool on) { smashesPumpkins_ = on; }
    // While the session's look is pending, the first flow popup with a card-pack cell a finger
    // reaches (a pack cell's information button, a reward cell showing a pack, the stamp card's
    // pack cells) has the cell tapped and its tooltip read and put away before its answer
    // (PackTooltipLook's line).
    void SetPackTooltip(std::shared_ptr<PackTooltipOnce> once) { packTooltip_ = std::move(once); }
    // The price cap, the purchase limit and the first buy's answer (PlaySpending): an offer is bought
    // only while MayBuy holds for the product tapped (an offer popup's first product within the cap),
    // and the visit's first buy tap is answered as firstBuyAnswer says. The purchase-failed notice
    // that follows a failed purchase is tapped away ("purchase failed: continue") and the offer is
    // then closed, not bought again.
    void SetSpending(const PlaySpending& spending) { spending_ = spending; }
    // Whether the player buys the product now: within the price cap (its catalogue list price) and
    // the purchase limit (purchases granted since the run began).
    bool MayBuy(const std::string& productId) const;
    // Whether the popup is the pass's activate popup and the spender buys the pass from it now: a
    // track to buy (PlaySpending::passTrack), within the purchase limit, not yet tapped, not failed.
    bool BuysPass(const FrameBase& popup) const;
    // A track to buy, a store answer and room in the purchase limit.
    bool WantsPass() const;

    enum class Step {
        Ready,   // the Play button may be tapped
        Busy,    // the daily claim is under way: no Play tap yet
        Failed,  // something a player needs did not work: Failure() says what
    };
    // Called every frame while the player is at "Home" and before the Play tap; homeReady is
    // whether the home screen shows with its input free and its entry work done.
    Step Poll(double now, bool homeReady);
    const std::string& Failure() const { return failure_; }
    // Whether the flow has closed a rotation pack's popup unbought since the last call, its package
    // one the home shop sells as a card of its limited offers (not the three-step ladder).
    bool TakeRotationClosed() { return std::exchange(rotationClosed_, false); }
    // Whether the player reads the no-ads bundle's information bubble, once, the first time the flow
    // shows its popup from now on: the info button, the bubble's line once it stands ("no ads: info
    // <text>"), a tap on a bare spot that puts it away, then the popup's answer as before.
    void SetReadsNoAdsInfo(bool on) {
        noAdsInfo_ = on ? NoAdsInfo::None : NoAdsInfo::Done;
        noAdsReading_ = nullptr;
    }

    // The ad-choice prompt (AdsChoicePopup), whoever opened it: with checksOffers, the player's first
    // answer of the visit is "check offers" ("ad choice: check offers"), the no-ads offer it opens
    // answered as any offer; the prompt back, or without checksOffers, it goes on with Continue
    // ("ad choice: continue"), which resumes the home flow.
    void SetAdChoice(bool checksOffers) { adChoiceOffers_ = checksOffers; }

    // Whether the player looks at the Swamp Quest main screen's speech bubbles, once, the first time
    // the flow shows the screen ready for a tap from now on (SwampQuestTooltipLook; pick 0: never).
    void SetSwampTooltip(uint64_t pick) { swampLook_ = SwampQuestTooltipLook(pick); }
    // The session's picks on the pick-your-poison popup (PickYourPoisonPicker): a buyer's before the
    // buy, a browser's once before the close.
    void SetPickYourPoison(uint64_t draw, bool browses) { pickYourPoison_ = PickYourPoisonPicker(draw, browses); }
    // The session's looks at the shared reward tooltip (pick 0: none): a win-streak chest's on the
    // board, the Thanksgiving dish's on its popup (HostWinStreak.h, HostThanksGivingPopup.h).
    void SetTooltipLooks(uint64_t chestPick, uint64_t dishPick) {
        winStreak_.SetChestLook(chestPick);
        thanksGiving_.SetDishLook(dishPick);
    }

  private:
    enum class Daily { Idle, Opening, Claiming, Closing, Done };

    void PrintVisitLines();
    bool DailyDue() const;
    Step TapDaily(double now);
    Step Opening(double now);
    Step Claiming(double now);
    Step Closing(double now);
    Step Fail(const std::string& why);
    bool Waited(double now) const;
    // A popup the flow waits on, other than the daily one: the rate-us question first.
    FrameBase* ShownFlowPopup() const;
    // A popup answered by one button: pressed once it takes a tap, its line printed once.
    // The pack-opening screen: Open, then Close once the cards lie in the grid ("card pack
    // opened: ...").
    Step AnswerCardOpening(double now, FrameBase& popup);
    Step TapAnswer(platform::Button* button, const char* line);
    Step AnswerFlowPopup(double now, FrameBase& popup);
    // The chain offer's stages taken or bought in order; none once the player closes it.
    std::optional<Step> AnswerChainOffer(FrameBase& popup, bool failedBefore);
    // The popup's card-pack look while it lasts (Busy), none once done or when it has none.
    std::optional<Step> LookAtPackTooltip(double now, FrameBase& popup);
    // The no-ads popup's information look while it lasts (Busy), none once done or not wanted.
    std::optional<Step> ReadNoAdsInfo(FrameBase& popup);

    bool linesPrinted_ = false;
    bool dailyLooked_ = false;  // the dot was looked at once the screen was ready
    Daily daily_ = Daily::Idle;
    double since_ = 0;  // when the current daily step began
    double tapAt_ = 0;  // the earliest time of the next tap
    int32_t day_ = 0;   // the day being claimed, 0 for day 1
    int32_t coinsBefore_ = 0;
    std::vector<int32_t> boostersBefore_;
    std::string failure_;
    // The popups that showed since the visit began, and the one being answered.
    std::vector<platform::Ref<FrameBase>> shown_;
    platform::Ref<FrameBase> answering_;
    bool answered_ = false;  // the answer's tap (or close) was made for answering_
    int cardOpening_ = 0;    // the pack-opening screen's opening last answered
    bool bought_ = false;    // the buy tap was made for answering_
    bool rotationClosed_ = false;
    std::optional<int32_t> chainStageBought_;  // the chain stage bought, until the chain moves on
    bool chainTook_ = false;                   // a chain stage was taken or bought for answering_
    std::optional<StoreAnswer> storeAnswer_;
    std::shared_ptr<PackTooltipOnce> packTooltip_;
    enum class PackLook { None, Showing, Closing, Done };
    PackLook packLook_ = PackLook::None;
    platform::Ref<FrameBase> packLooking_;  // the popup whose cell was tapped
    PackTooltipLook look_;
    enum class NoAdsInfo { None, Showing, Closing, Done };
    NoAdsInfo noAdsInfo_ = NoAdsInfo::Done;
    platform::Ref<FrameBase> noAdsReading_;  // the popup whose info button was tapped
    SwampQuestTooltipLook swampLook_;
    bool adChoiceOffers_ = false;   // the ad-choice prompt's next answer is "check offers"
    bool adChoiceChecking_ = false;  // the answer of the prompt's showing being answered
    PickYourPoisonPicker pickYourPoison_;
    bool buyAnyOffer_ = false;
    PlaySpending spending_;
    bool firstBuyMade_ = false;
    int granted_ = 0;  // purchases granted since the run began
    // The offers whose purchase failed: closed when answered again, not bought once more.
    std::vector<platform::Ref<FrameBase>> failedOffers_;
    platform::Delegate<const IAPManager::PurchaseReport&> onPurchase_;
    double answeringSince_ = 0;
    platform::Delegate<FrameBase*> onShown_;
    // The album tutorial the album's step runs, and the way back Home after it.
    CardTutorialPlayer cardTutorial_;
    // The win-streak board and unlock popup, answered as a player does.
    WinStreakBoardAnswer winStreak_;
    MasterPassEndAnswer passEnd_;
    // The season pass board, from the flow or the home pass button.
    MasterPassBoardAnswer passBoard_;
    // The anniversary session's start, end and stay-or-quit popups.
    AnniversarySessionAnswer anniversarySession_;
    // The anniversary board, from the flow or the home anniversary button.
    AnniversaryBoardAnswer anniversaryBoard_;
    // The Halloween pumpkin screen, from the flow or the home Halloween button.
    HalloweenPopupAnswer pumpkins_;
    // The Thanksgiving popup from its home button.
    ThanksGivingPopupAnswer thanksGiving_;
    // The token collection's stage list, from the home token bar or the start popup's Play.
    TokenCollectionPopupAnswer tokenCollection_;
    // Played visits tap the pumpkin and Thanksgiving home buttons (a command that only looks at
    // home, such as buy, leaves them).
    bool smashesPumpkins_ = false;
};

// The way to "Home" of a command with work of its own there (buy, offers, shop, account, redeem): the
// screen's input is watched from each arrival and the popups the home flow opens are answered as
// in a played visit (closed, the rate-us question declined, the daily reward claimed), so the flow
// ends and the command's work starts once a player's tap would reach the screen.
class HomeArrival {
  public:
    void Arrived() {
        home_.Arrived();
        visit_.Arrived();
    }
    // Ready once the visit has answered what the flow opened and the screen's entry work is done;
    // Busy before; Failed when a popup could not be answered (Failure() says what).
    HomeVisit::Step Poll(double now);
    const std::string& Failure() const { return visit_.Failure(); }
    HomeVisit& Visit() { return visit_; }

  private:
    HomeInputWatch home_;
    HomeVisit visit_;
};

}  // namespace tanglory
