#include "HostHome.h"
#include "HostNotifications.h"

#include "events/seasonal/anniversary/ui/AnniversaryTutorialFlow.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "Host.h"
#include "HostBuy.h"
#include "HostOffers.h"
#include "HostAnniversary.h"
#include "HostCardPacks.h"
#include "HostChestDrop.h"
#include "HostStampCard.h"
#include "events/cards/ui/CardRewardPopup.h"
#include "events/cards/card_rush/ui/CardRushPopup.h"
#include "HostCardTreasures.h"
#include "HostMasterPass.h"
#include "HostPurchaseBonus.h"
#include "HostThanksGivingPopup.h"
#include "HostUmbrellaPopup.h"
#include "HostWelcomeBack.h"
#include "HostNightmare.h"
#include "HostSwampQuest.h"
#include "HostTokenUnlockPopup.h"
#include "HostSupport.h"
#include "HostVisits.h"
#include "ads/AdsChoicePopup.h"
#include "ui_kit/rewards/Reward.h"
#include "ui_kit/frames/FrameBase.h"
#include "events/streaks/season_pass/MasterPassPurchaseSuccessPopup.h"
#include "events/streaks/season_pass/ui/MasterPassActivatePopup.h"
#include "home/flow/HomeFlowManager.h"
#include "ui_kit/kit/KitButton.h"
#include "home/screen/HomeFrame.h"
#include "home/settings/RateUsPopup.h"
#include "home/widgets/LevelHome.h"
#include "ui_kit/widgets/ResourcesBar.h"
#include "level_flow/daily/DailyPopup.h"
#include "platform/engine/GameObject.h"
#include "platform/net/Network.h"
#include "platform/services/store/ProductButton.h"
#include "platform/services/store/ProductCatalog.h"
#include "platform/tween/Tween.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "shop/ButtonIAPSupport.h"
#include "shop/NoAdsPopup.h"
#include "shop/deals/anniversary/ui/Anniversary1Plus2Popup.h"
#include "shop/deals/pick_your_poison/NightmareIapManager.h"
#include "shop/offers/chain_offer/ChainOfferItem.h"
#include "shop/offers/chain_offer/ChainOfferPopup.h"
#include "shop/offers/chain_offer/ChainOfferService.h"
#include "shop/offers/rotation/RotationIAPPopUp.h"
#include "shop/presentation/IAPPurchaseFailedPopUp.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "shop/vip/NoAdsVipPassInfoPopup.h"
#include "shop/vip/NoAdsVipPassPopup.h"

namespace tanglory {
namespace {

constexpr std::array<BoosterType, 5> kBoosters{BoosterType::AddSlot, BoosterType::Clean,
                                               BoosterType::MagicBox, BoosterType::KnitPicker,
                                               BoosterType::PaintBrush};

// The tail of a line for a wait that ran past its bound.
std::string Within(double boundSeconds) {
    return " within " + std::to_string(int(boundSeconds)) + " s";
}

// The object while it is active in the hierarchy, else none.
template <class T>
T* Active(T* object) {
    return object && object->gameObject().activeInHierarchy() ? object : nullptr;
}

HomeFrame* ShownHome() {
    return Active(platform::FindObjectOfType<HomeFrame>());
}

DailyPopup* ShownDailyPopup() {
    return Active(platform::FindObjectOfType<DailyPopup>());
}

// The popup's own close button ("BtnClose", the cross every offer popup carries), where it shows.
platform::Button* CloseButton(const FrameBase& popup) {
    for (platform::Button* button : popup.gameObject().GetComponentsInChildren<platform::Button>())
        if (button->gameObject().name() == "BtnClose" && button->gameObject().activeInHierarchy()) return button;
    return nullptr;
}

// Any offer popup: a tap on its first product button that shows, buys, takes a tap and sells what
// the player buys (buys), as a player buying the offer does; false when it has none. A rotation
// pack's buy button is tapped the same way: the tap goes through the button's own click, which marks
// the product its screen awaits.
bool BuyFirstProduct(FrameBase& popup, const std::string& name, StoreAnswer answer, const ProductFilter& buys) {
    for (platform::ProductButton* product : popup.gameObject().GetComponentsInChildren<platform::ProductButton>()) {
        if (product->buttonType != platform::ProductButtonType::Purchase || product->productId.empty()) continue;
        if (!Pressable(product->GetComponent<platform::Button>())) continue;
        if (buys && !buys(product->productId)) continue;
        if (std::string error; !ScriptNextStoreAnswer(answer, &error)) {
            Print("tanglory: the store cannot be scripted: " + error);
            return false;
        }
        Print("offer: buy " + product->productId + " (" + name + ")");
        return platform::UIPointer::Click(&product->gameObject());
    }
    return false;
}

// The booster a daily reward kind adds, if it is one.
bool BoosterOf(Reward::Type type, BoosterType& booster) {
    switch (type) {
        case Reward::Type::AddSlot:
            booster = BoosterType::AddSlot;
            return true;
        case Reward::Type::Clean:
            booster = BoosterType::Clean;
            return true;
        case Reward::Type::MagicBox:
            booster = BoosterType::MagicBox;
            return true;
        default:
            return false;
    }
}

}  // namespace

std::string RewardText(const Reward& reward) {
    BoosterType booster{};
    if (reward.type == Reward::Type::Coins) return fmt::format("+{} coins", reward.amount);
    if (reward.type == Reward::Type::HeartTime) return fmt::format("+{} min unlimited hearts", reward.amount);
    if (BoosterOf(reward.type, booster))
        return fmt::format("+{} {}", reward.amount, BoosterTypeName(booster));
    for (const auto& [key, type] : RewardTypeKeys::BaseTypeByKey())
        if (type == reward.type) return fmt::format("+{} {}", reward.amount, key);
    // A kind without a reward key (RvTicket, ...): its declared name.
    return fmt::format("+{} {}", reward.amount, RewardTypeName(reward.type));
}

std::string RewardTexts(const std::vector<Reward>& rewards) {
    std::string text;
    for (const Reward& reward : rewards) text += (text.empty() ? "" : " ") + RewardText(reward);
    return text.empty() ? "+nothing" : text;
}

HomeVisit::HomeVisit()
    : onPurchase_([this](const IAPManager::PurchaseReport& report) {
          if (report.outcome == "granted") ++granted_;
      }),
      onShown_([this](FrameBase* frame) {
          std::erase_if(shown_, [frame](const platform::Ref<FrameBase>& ref) { return !ref || ref.Get() == frame; });
          shown_.emplace_back(frame);
      }) {
    FrameBase::OnFrameShown.Add(onShown_);
    IAPManager::PurchaseProcessed.Add(onPurchase_);
    // A pass purchase the store refused in this run is not tried again from the board until the next.
    passBoard_.SetBuysPass([this] {
        return WantsPass() && std::none_of(failedOffers_.begin(), failedOffers_.end(), [](const auto& ref) {
                   return ref && platform::detail::IsA<MasterPassActivatePopup>(*ref.Get());
               });
    });
}

HomeVisit::~HomeVisit() {
    FrameBase::OnFrameShown.Remove(onShown_);
    IAPManager::PurchaseProcessed.Remove(onPurchase_);
}

bool HomeVisit::MayBuy(const std::string& productId) const {
    if (spending_.purchaseLimit && granted_ >= *spending_.purchaseLimit) return false;
    if (!spending_.priceCap) return true;
    // The list price the store was set up with: a product the catalogue does not sell is not bought.
    const platform::ProductCatalogItem* item = platform::ProductCatalog::LoadDefault().Find(productId);
    return item && item->googlePrice <= platform::Decimal(*spending_.priceCap);
}

bool HomeVisit::WantsPass() const {
    return storeAnswer_ && spending_.passTrack != PlaySpending::PassTrack::None &&
           (!spending_.purchaseLimit || granted_ < *spending_.purchaseLimit);
}

bool HomeVisit::BuysPass(const FrameBase& popup) const {
    if (!WantsPass() || bought_ || !platform::detail::IsA<MasterPassActivatePopup>(popup)) return false;
    return std::none_of(failedOffers_.begin(), failedOffers_.end(),
                        [&popup](const platform::Ref<FrameBase>& ref) { return ref.Get() == &popup; });
}

void HomeVisit::Arrived() {
    linesPrinted_ = false;
    dailyLooked_ = false;
    daily_ = Daily::Idle;
    since_ = tapAt_ = 0;
    failure_.clear();
    answering_ = nullptr;
    answered_ = false;
    cardTutorial_.Arrived();
    passBoard_.Arrived();
    anniversaryBoard_.Arrived();
    pumpkins_.Arrived();
    thanksGiving_.Arrived();
    UmbrellaPopupAnswer::Arrived();
    tokenCollection_.Arrived();
    std::erase_if(shown_, [](const platform::Ref<FrameBase>& ref) {
        return !ref || !ref->gameObject().activeInHierarchy();
    });
}

FrameBase* HomeVisit::ShownFlowPopup() const {
    // A failed purchase's notice covers the offer it was bought from: tapped away first (found among
    // the popups shown, not by a search of the scene every frame).
    for (const auto& ref : shown_)
        if (FrameBase* frame = ref.Get(); frame && platform::detail::IsA<IAPPurchaseFailedPopUp>(*frame) &&
                                          frame->gameObject().activeInHierarchy())
            return frame;
    if (auto* rate = Active(platform::FindObjectOfType<RateUsPopup>())) return rate;
    // Only what a routine waits on: a popup that closes by itself, or the home screen, is not the
    // player's to close. A step that pauses the flow while its popup shows (the rotation packs, the
    // card pack, the anniversary deal's reopened popup) waits on that popup's close path as surely
    // as a waiting push does.
    const bool flowPaused = HomeFlowManager::HasInstance() && HomeFlowManager::Instance()->IsPaused();
    // The latest shown first: a popup the flow opened over another (a step's popup over a card
    // opening that a presentation left on the home screen) is the one the player can tap.
    for (auto it = shown_.rbegin(); it != shown_.rend(); ++it) {
        FrameBase* frame = it->Get();
        if (!frame || !frame->gameObject().activeInHierarchy()) continue;
        // The anniversary deal reopens its popup after a purchase's presentation with nothing
        // waiting on it, while the flow stays paused on the deal: the player closes it.
        // The card pack's step holds the flow by a pause while its popup shows, not by a waiting push.
        // The no-ads steps wait on the VIP pass popup through its hide callback, not a waiting push;
        // at "Home" only the flow opens it (the host taps neither its icon nor the banner button).
        // The album season's popups hold the album's step or the Card tab's end-of-season flow by
        // marks their close actions clear: the player answers them whoever opened them.
        // The anniversary board, the Thanksgiving popup and the umbrella popup are the player's to
        // play and close whoever opened them; the welcome-back gift's run-time waits on its popup
        // by watching it, not by a waiting push.
        if (!frame->HasOpenWaits() && !flowPaused && !platform::detail::IsA<Anniversary1Plus2Popup>(*frame) &&
            !AnniversaryBoardAnswer::Answers(*frame) && !ThanksGivingPopupAnswer::Answers(*frame) &&
            !UmbrellaPopupAnswer::Answers(*frame) && !SwampQuestStartAnswer::Answers(*frame) &&
            !SwampQuestMatchmakingAnswer::Answers(*frame) && !SwampQuestMainAnswer::Answers(*frame) &&
            !SwampQuestRewardAnswer::Answers(*frame) && !NightmareHomeAnswer::Answers(*frame) &&
            !WelcomeBackPopupAnswer::Answers(*frame) &&
            !TokenCollectionPopupAnswer::Answers(*frame) &&
            !TokenUnlockPopupAnswer::Answers(*frame) &&
            !IsCardPackFlowPopup(*frame) && !IsCardOpeningPopup(*frame) && !IsCardChainRewardPopup(*frame) &&
            !IsChestDropPopup(*frame) && !IsCardSeasonPopup(*frame) &&
            !platform::detail::IsA<NoAdsVipPassPopup>(*frame))
            continue;
        if (platform::detail::IsA<DailyPopup>(*frame) || platform::detail::IsA<HomeFrame>(*frame)) continue;
        // The board's rules popup is closed by the board's answer, through its close button (a
        // hide alone would leave the board waiting for the rules to be read).
        if (platform::detail::IsA<AnniversaryTutorialPopup>(*frame)) continue;
        // The reward presentation is tapped away by the host's success-popup lines, as a player does.
        if (platform::detail::IsA<PurchaseSuccessPopup>(*frame) ||
            platform::detail::IsA<MasterPassPurchaseSuccessPopup>(*frame))
            continue;
        return frame;
    }
    return nullptr;
}

std::optional<HomeVisit::Step> HomeVisit::LookAtPackTooltip(double now, FrameBase& popup) {
    if (packLook_ == PackLook::None) {
        if (!packTooltip_ || !packTooltip_->pending) return std::nullopt;
        const std::optional<PackButton> cell =
            IsStampCardPopup(popup) ? StampCardPackCell(popup) : ReachablePackButton(popup.gameObject());
        if (!cell) return std::nullopt;
        platform::UIPointer::Click(cell->button);
        look_.Tapped(*cell);
        packTooltip_->pending = false;
        packLooking_ = &popup;
        packLook_ = PackLook::Showing;
        return Step::Busy;
    }
    // The tapped popup gone (or another answered): the look ends there, the wait bound by the
    // popup's own.
    if (packLook_ == PackLook::Done || packLooking_.Get() != &popup) {
        packLook_ = PackLook::Done;
        return std::nullopt;
    }
    if (packLook_ == PackLook::Showing) {
        if (look_.Shown()) packLook_ = PackLook::Closing;
        return Step::Busy;
    }
    if (!look_.Closed(now)) return Step::Busy;
    packLook_ = PackLook::Done;
    return std::nullopt;
}

std::optional<HomeVisit::Step> HomeVisit::ReadNoAdsInfo(FrameBase& popup) {
    if (noAdsInfo_ == NoAdsInfo::Done) return std::nullopt;
    auto* noAds = platform::As<NoAdsPopup>(&popup);
    if (!noAds) return std::nullopt;
    platform::GameObject* bubble = noAds->infoPopup.Get();
    // Another showing than the one whose button was tapped: its look starts over.
    if (noAdsInfo_ != NoAdsInfo::None && noAdsReading_.Get() != &popup) noAdsInfo_ = NoAdsInfo::None;
    switch (noAdsInfo_) {
        case NoAdsInfo::None: {
            platform::Button* info = InnerButton(noAds->btnInfo);
            if (!bubble || !info) {
                noAdsInfo_ = NoAdsInfo::Done;
                return std::nullopt;
            }
            if (!TapButton(info)) return Step::Busy;
            noAdsReading_ = &popup;
            noAdsInfo_ = NoAdsInfo::Showing;
            return Step::Busy;
        }
        case NoAdsInfo::Showing: {
            // Read once its opening has grown it to full size.
            if (!bubble || !bubble->activeInHierarchy() || platform::Tweens::IsTweening(&bubble->transform()))
                return Step::Busy;
            const platform::Text* text = noAds->txtInfo.Get();
            Print("no ads: info " + (text ? text->text() : std::string()));
            noAdsInfo_ = NoAdsInfo::Closing;
            return Step::Busy;
        }
        case NoAdsInfo::Closing:
            if (!bubble || !bubble->activeInHierarchy()) {
                noAdsInfo_ = NoAdsInfo::Done;
                noAdsReading_ = nullptr;
                return std::nullopt;
            }
            // Any press puts the bubble away: one on a bare spot, so it presses nothing else.
            if (!platform::Tweens::IsTweening(&bubble->transform())) TapBareSpot();
            return Step::Busy;
        case NoAdsInfo::Done: break;
    }
    return std::nullopt;
}

HomeVisit::Step HomeVisit::AnswerFlowPopup(double now, FrameBase& popup) {
    // The pass's explanation or activate popup over its board is answered first.
    if (MasterPassBoardAnswer::Answers(popup))
        if (FrameBase* over = MasterPassBoardAnswer::PopupOver()) return AnswerFlowPopup(now, *over);
    // A card pack a pumpkin's claim opened over the pumpkin screen, likewise.
    if (HalloweenPopupAnswer::Answers(popup))
        if (FrameBase* over = HalloweenPopupAnswer::PopupOver(); over && over != &popup)
            return AnswerFlowPopup(now, *over);
    if (answering_.Get() != &popup) {
        // Its show animation first: a tap lands on the popup only once it shows.
        answering_ = &popup;
        answered_ = false;
        bought_ = false;
        chainStageBought_.reset();
        chainTook_ = false;
        answeringSince_ = now;
        tapAt_ = now + kTapGapSeconds;
        return Step::Busy;
    }
    // The popup's template name: a copy's object carries the engine's copy suffix.
    std::string name = popup.gameObject().name();
    static constexpr std::string_view copySuffix = "(Clone)";
    if (name.size() > copySuffix.size() && name.ends_with(copySuffix)) name.resize(name.size() - copySuffix.size());
    if (now - answeringSince_ > kBetweenLevelsBoundSeconds) {
        failure_ = "tanglory: home flow: the " + name + " popup did not close" + Within(kBetweenLevelsBoundSeconds);
        return Step::Failed;
    }
    if (now < tapAt_) return Step::Busy;
    tapAt_ = now + kTapGapSeconds;
    if (WinStreakBoardAnswer::Answers(popup)) {
        winStreak_.Answer(now, popup);
        return Step::Busy;
    }
    if (MasterPassEndAnswer::Answers(popup)) {
        passEnd_.Answer(popup);
        return Step::Busy;
    }
    if (ThanksGivingPopupAnswer::Answers(popup)) {
        thanksGiving_.Answer(now, popup);
        return Step::Busy;
    }
    if (UmbrellaPopupAnswer::Answers(popup)) {
        UmbrellaPopupAnswer::Answer(popup);
        return Step::Busy;
    }
    // The player joins the race: Start, whoever opened the popup.
    if (SwampQuestStartAnswer::Answers(popup) && SwampQuestStartAnswer::Answer(popup)) return Step::Busy;
    // Then the search for rivals: tapped through to the main screen.
    if (SwampQuestMatchmakingAnswer::Answers(popup) && SwampQuestMatchmakingAnswer::Answer(popup)) return Step::Busy;
    // The main screen watched through to its continue (or close); the prize claimed.
    if (SwampQuestMainAnswer::Answers(popup)) {
        // The session's look at its speech bubbles first, once the presentation lets it.
        if (swampLook_.Step(*platform::detail::AsKnown<SwampQuestMainScreen>(&popup))) return Step::Busy;
        SwampQuestMainAnswer::Answer(popup);
        return Step::Busy;
    }
    // The nightmare event's invitation accepted, its boards watched through and closed (the final
    // one claimed).
    if (NightmareHomeAnswer::Answers(popup)) {
        NightmareHomeAnswer::Answer(popup);
        return Step::Busy;
    }
    if (SwampQuestRewardAnswer::Answers(popup)) {
        SwampQuestRewardAnswer::Answer(popup);
        return Step::Busy;
    }
    if (WelcomeBackPopupAnswer::Answers(popup)) {
        WelcomeBackPopupAnswer::Answer(popup);
        return Step::Busy;
    }
    if (TokenCollectionPopupAnswer::Answers(popup)) {
        tokenCollection_.Answer(now, popup);
        return Step::Busy;
    }
    if (TokenUnlockPopupAnswer::Answers(popup)) {
        TokenUnlockPopupAnswer::Answer(popup);
        return Step::Busy;
    }
    if (MasterPassBoardAnswer::Answers(popup)) {
        passBoard_.Answer(now, popup);
        return Step::Busy;
    }
    if (AnniversarySessionAnswer::Answers(popup)) {
        anniversarySession_.Answer(popup);
        return Step::Busy;
    }
    if (AnniversaryBoardAnswer::Answers(popup)) {
        anniversaryBoard_.Answer(now, popup);
        return Step::Busy;
    }
    if (HalloweenPopupAnswer::Answers(popup)) {
        pumpkins_.Answer(now, popup);
        return Step::Busy;
    }
    // The stamp card's look comes after its card's line (its branch below).
    if (!IsStampCardPopup(popup))
        if (const std::optional<Step> looking = LookAtPackTooltip(now, popup)) return *looking;
    if (const std::optional<Step> reading = ReadNoAdsInfo(popup)) return *reading;
    // The pass's unlock (Play), activate (closed unbought) and explanation popups, also over the board;
    // a spender's activate popup is bought first, below.
    if (!BuysPass(popup) && AnswerMasterPassPopup(popup)) return Step::Busy;
    if (platform::detail::IsA<CardRushPopup>(popup)) {
        // A card rush announcement (either variant): the player goes on with Continue, which turns
        // the richer packs on at once.
        KitButton* kit = platform::detail::AsKnown<CardRushPopup>(&popup)->continueBtn.Get();
        platform::Button* next = kit ? kit->gameObject().GetComponent<platform::Button>() : nullptr;
        return TapAnswer(next, "card rush: continue");
    }
    if (platform::detail::IsA<IAPPurchaseFailedPopUp>(popup)) {
        platform::Button* next = platform::detail::AsKnown<IAPPurchaseFailedPopUp>(&popup)->btnContinue.Get();
        return TapAnswer(next, "purchase failed: continue");
    }
    if (platform::detail::IsA<NoAdsVipPassInfoPopup>(popup)) {
        // A bought pass's information: its full-screen tap (once it takes one) resumes what the
        // purchase held, as a hide would not.
        platform::Button* tap = platform::detail::AsKnown<NoAdsVipPassInfoPopup>(&popup)->btnTap.Get();
        return TapAnswer(tap, "vip pass info: tap");
    }
    if (IsCardOpeningPopup(popup)) return AnswerCardOpening(now, popup);
    if (IsCardSeasonPopup(popup)) {
        // The album season's popups: Continue once it takes a tap (the unclaimed reward popup's at
        // each of its steps), the popup's lines with the first tap.
        std::vector<std::string> lines;
        platform::Button* tap = CardSeasonTap(popup, lines);
        if (!Pressable(tap)) return Step::Busy;
        if (!answered_)
            for (const std::string& line : lines) Print(line);
        answered_ = true;
        platform::UIPointer::Click(&tap->gameObject());
        return Step::Busy;
    }
    if (IsStampCardPopup(popup)) {
        // Its card once it shows one; then the player collects a card with rewards to claim, or
        // closes it, once its stamps are stamped (the claim's line comes with its presentation).
        if (!answered_) {
            const std::string line = StampCardPopupLine(popup);
            if (line.empty()) return Step::Busy;
            Print(line);
            answered_ = true;
        }
        if (const std::optional<Step> looking = LookAtPackTooltip(now, popup)) return *looking;
        bool collects = false;
        platform::Button* tap = StampCardPopupTap(popup, collects);
        if (!Pressable(tap)) return Step::Busy;
        platform::UIPointer::Click(&tap->gameObject());
        return Step::Busy;
    }
    if (IsCardChainRewardPopup(popup)) {
        // The set and collection rewards are answered by their state, not by answered_: the chain
        // shows its next set in the same popup.
        std::string line;
        platform::Button* tap = CardChainRewardTap(popup, line);
        if (!tap || !Pressable(tap)) return Step::Busy;
        if (!line.empty()) Print(line);
        platform::UIPointer::Click(&tap->gameObject());
        return Step::Busy;
    }
    if (IsChestDropPopup(popup)) {
        // Each tap draws a card; once the five lie out, their line and then the closing tap.
        if (auto line = ChestDropOpenedLine(popup); line && !answered_) {
            Print(*line);
            answered_ = true;
        }
        platform::Button* tap = ChestDropTapArea(popup);
        if (!ChestDropPopupClosing(popup) && Pressable(tap)) platform::UIPointer::Click(&tap->gameObject());
        return Step::Busy;
    }
    // The player wants to hear of the game: notify me (the system's dialog, if it asks, answers as
    // the run's --permission-answer says).
    if (DontMissOutAnswer::Answers(popup)) return TapAnswer(DontMissOutAnswer::NotifyMe(popup), "don't miss out: notify me");
    if (auto* choice = platform::As<AdsChoicePopup>(&popup)) {
        // This showing's answer. Looking at the offers leaves the prompt, which comes back once the
        // offer is closed, to be answered with Continue.
        if (!answered_) adChoiceChecking_ = adChoiceOffers_;
        KitButton* kit = adChoiceChecking_ ? choice->btnCheckOffers.Get() : choice->btnContinue.Get();
        platform::Button* button = kit ? kit->gameObject().GetComponent<platform::Button>() : nullptr;
        if (!Pressable(button)) return Step::Busy;
        if (adChoiceChecking_) adChoiceOffers_ = false;
        return TapAnswer(button, adChoiceChecking_ ? "ad choice: check offers" : "ad choice: continue");
    }
    if (platform::detail::IsA<RateUsPopup>(popup)) {
        // The host never leaves for the store: it declines, which ends the question for good.
        platform::Button* no = platform::detail::AsKnown<RateUsPopup>(&popup)->btnNo.Get();
        return TapAnswer(no, "rate us: no");
    }
    // An offer whose purchase failed is closed when it comes back under the notice.
    const bool failedBefore = std::any_of(failedOffers_.begin(), failedOffers_.end(),
                                          [&popup](const platform::Ref<FrameBase>& ref) { return ref.Get() == &popup; });
    if (!answered_ && platform::detail::IsA<ChainOfferPopup>(popup)) {
        if (const std::optional<Step> step = AnswerChainOffer(popup, failedBefore)) return *step;
    }
    // The pick-your-poison pack sells only once three rewards are picked: its buyer picks them
    // first, and now and then a player who is not buying picks to see what it would hold.
    if (!answered_ && !bought_) {
        const bool buys = storeAnswer_ && buyAnyOffer_ && !failedBefore && MayBuy(NightmareIapManager::ProductId);
        if (pickYourPoison_.Picking(now, popup, buys)) return Step::Busy;
    }
    // The purchase bonus with a store answer: bought first; still open after the answer, closed.
    if (!answered_ && !bought_ && storeAnswer_ && !failedBefore) {
        // The first buy's own answer goes to an offer whose buy button tells the player of a failure
        // (the game's purchase-failed notice); one without it buys as the run's answer says.
        const bool notifies = !popup.gameObject().GetComponentsInChildren<ButtonIAPSupport>().empty();
        const StoreAnswer answer =
            !firstBuyMade_ && notifies && spending_.firstBuyAnswer ? *spending_.firstBuyAnswer : *storeAnswer_;
        const ProductFilter buys = [this](const std::string& productId) { return MayBuy(productId); };
        if (BuyPurchaseBonus(popup, answer, buys) || BuyCardTreasures(popup, answer, buys) ||
            BuyAnniversary(popup, answer, buys) || (BuysPass(popup) && BuyMasterPass(popup, spending_.passTrack, answer)) ||
            (buyAnyOffer_ && BuyFirstProduct(popup, name, answer, buys))) {
            if (notifies) firstBuyMade_ = true;
            if (answer == StoreAnswer::Fail || answer == StoreAnswer::Cancel) {
                std::erase_if(failedOffers_, [](const platform::Ref<FrameBase>& ref) { return !ref; });
                failedOffers_.emplace_back(&popup);
            }
            bought_ = true;
            tapAt_ = now + kBuyAnswerSeconds;
            return Step::Busy;
        }
    }
    if (!answered_) {
        Print("home flow: closed " + name);
        if (const auto* rotation = platform::As<RotationIAPPopUp>(&popup);
            rotation && !bought_ && rotation->packageType != ERotationIAPPackage::SamePriceBiggerPrize)
            rotationClosed_ = true;
    }
    answered_ = true;
    // An offer popup closes through its close path, which resumes the flow its step paused: a
    // popup the host knows by its own path, any other by a tap on its close button as a player
    // closes it (a hide alone would leave the flow paused for good, as the secret deal's does).
    // Only a popup without one is hidden.
    if (CloseOfferPopup(popup)) return Step::Busy;
    if (platform::Button* close = CloseButton(popup)) {
        // Covered or not yet taking input: tapped again at the next gap, bounded by the wait above.
        if (Pressable(close)) platform::UIPointer::Click(&close->gameObject());
        return Step::Busy;
    }
    popup.Hide();
    return Step::Busy;
}

std::optional<HomeVisit::Step> HomeVisit::AnswerChainOffer(FrameBase& popup, bool failedBefore) {
    // The chain's stages in order: every player takes the free front stage; a spender buys the paid
    // front stage once a showing, when the spending allows its product, and goes on with the free
    // stages after it; the popup is closed at the first stage the player does not take.
    auto* chain = platform::detail::AsKnown<ChainOfferPopup>(&popup);
    const bool mayBuy = !bought_ && buyAnyOffer_ && storeAnswer_ && !failedBefore;
    if (chain->isClicked() || chain->isClaimingPurchase()) return Step::Busy;
    const auto payload = ChainOfferService::FindPayLoad();
    const int32_t stage = payload ? payload->currentStage : 0;
    if (chain->isMoving()) {
        // The move brings the next stage to the front: awaited only when the player takes that one.
        const ChainOfferItem* next = chain->items().size() > 1 ? chain->items()[1].Get() : nullptr;
        const bool takesNext = next && next->stage() &&
                               (next->stage()->ChainOfferType == ChainOfferType::Free || mayBuy);
        if (takesNext) return Step::Busy;
        if (!chainTook_) Print("chain offer: stage " + std::to_string(stage) + " not free");
        answered_ = true;
        return std::nullopt;
    }
    // A bought stage is taken once the store's answer has moved the chain on.
    if (bought_ && chainStageBought_ && stage <= *chainStageBought_) return Step::Busy;
    chainStageBought_.reset();
    if (TakeChainOfferStage(popup)) {
        chainTook_ = true;
        return Step::Busy;
    }
    platform::ProductButton* buy = chain->FrontPurchaseButton();
    if (mayBuy && buy && Pressable(buy->GetComponent<platform::Button>()) && MayBuy(buy->productId)) {
        // The first buy of the week may fail at the store, as for every offer with the failure notice.
        const StoreAnswer answer = !firstBuyMade_ && spending_.firstBuyAnswer ? *spending_.firstBuyAnswer : *storeAnswer_;
        if (std::string error; !ScriptNextStoreAnswer(answer, &error)) {
            Print("tanglory: the store cannot be scripted: " + error);
        } else {
            Print("chain offer: stage " + std::to_string(stage) + " buy " + buy->productId);
            firstBuyMade_ = true;
            bought_ = chainTook_ = true;
            platform::UIPointer::Click(&buy->gameObject());
            tapAt_ += kBuyAnswerSeconds;
            // Without network the store refuses before its sheet: the buy fails as a scripted failure does.
            const bool reachesStore = platform::Network::Reachability() != platform::NetworkReachability::NotReachable;
            if (reachesStore && (answer == StoreAnswer::Success || answer == StoreAnswer::Twice)) {
                chainStageBought_ = stage;
            } else {
                std::erase_if(failedOffers_, [](const platform::Ref<FrameBase>& ref) { return !ref; });
                failedOffers_.emplace_back(&popup);
            }
            return Step::Busy;
        }
    }
    // A showing where the player took nothing says why, once.
    if (!chainTook_) Print("chain offer: stage " + std::to_string(stage) + " not free");
    answered_ = true;
    return std::nullopt;
}

HomeVisit::Step HomeVisit::AnswerCardOpening(double now, FrameBase& popup) {
    auto* opening = platform::detail::AsKnown<CardRewardPopup>(&popup);
    // The chain opens its next pack in the same popup: each opening is answered anew.
    if (opening->Openings() != cardOpening_) {
        cardOpening_ = opening->Openings();
        answered_ = false;
        answeringSince_ = now;
    }
    auto button = [](const platform::Ref<KitButton>& kit) -> platform::Button* {
        KitButton* shown = kit.Get();
        return shown && shown->gameObject().activeInHierarchy() ? shown->gameObject().GetComponent<platform::Button>()
                                                               : nullptr;
    };
    if (answered_) return Step::Busy;  // closing
    if (opening->DrawnCards().empty() && !opening->IsShowAllDone()) {
        // Open once the pack has arrived; the draw happens at the tap.
        if (platform::Button* open = button(opening->buttonOpen); open && Pressable(open))
            platform::UIPointer::Click(&open->gameObject());
        return Step::Busy;
    }
    // The cards fly out on their own; Close once the grid shows it.
    platform::Button* close = button(opening->buttonClose);
    if (!close || !Pressable(close)) return Step::Busy;
    Print(CardPackOpenedLine(popup));
    answered_ = true;
    platform::UIPointer::Click(&close->gameObject());
    return Step::Busy;
}

HomeVisit::Step HomeVisit::TapAnswer(platform::Button* button, const char* line) {
    if (!Pressable(button)) return Step::Busy;
    if (!answered_) Print(line);
    answered_ = true;
    platform::UIPointer::Click(&button->gameObject());
    return Step::Busy;
}

HomeVisit::Step HomeVisit::Fail(const std::string& why) {
    failure_ = "tanglory: daily: " + why;
    daily_ = Daily::Done;
    return Step::Failed;
}

bool HomeVisit::Waited(double now) const {
    return now - since_ > kBetweenLevelsBoundSeconds;
}

HomeVisit::Step HomeVisit::Poll(double now, bool homeReady) {
    // The visit's lines as soon as the screen shows its path, before anything its entry work opens.
    if (!linesPrinted_) {
        HomeFrame* home = ShownHome();
        const ::LevelHome* path = home ? home->LevelHome() : nullptr;
        if (path && path->IsInitItem()) PrintVisitLines();
    }
    switch (daily_) {
        case Daily::Opening:
            return Opening(now);
        case Daily::Claiming:
            return Claiming(now);
        case Daily::Closing:
            return Closing(now);
        case Daily::Idle:
        case Daily::Done:
            break;
    }
    // The album tutorial the album's step runs holds the player until it is done.
    switch (cardTutorial_.PollTutorial(now, failure_)) {
        case CardTutorialPlayer::Step::Busy: return Step::Busy;
        case CardTutorialPlayer::Step::Failed: return Step::Failed;
        case CardTutorialPlayer::Step::Idle: break;
    }
    // The flow's other popups wait for an answer before the flow goes on.
    if (FrameBase* popup = ShownFlowPopup()) return AnswerFlowPopup(now, *popup);
    // The tutorial left the player on the card page: back to the Home tab before anything else.
    switch (cardTutorial_.PollBackHome(now, failure_)) {
        case CardTutorialPlayer::Step::Busy: return Step::Busy;
        case CardTutorialPlayer::Step::Failed: return Step::Failed;
        case CardTutorialPlayer::Step::Idle: break;
    }
    // The home flow opens the daily popup by itself on the day's first visit: the player claims
    // there as after a tap, and the flow goes on once the popup closes. One popup a visit: its dot
    // is not tapped afterwards.
    if (ShownDailyPopup()) {
        dailyLooked_ = true;
        daily_ = Daily::Opening;
        since_ = now;
        tapAt_ = now + kTapGapSeconds;
        return Step::Busy;
    }
    // The activate popup the board's activate button opened: bought, or closed, as in the flow.
    if (FrameBase* activate = passBoard_.ActivateOpened()) return AnswerFlowPopup(now, *activate);
    // The pass board the host opened from its home button, or its opening when one is due.
    if (passBoard_.PollHome(now, homeReady) == MasterPassBoardAnswer::Step::Busy) return Step::Busy;
    // The anniversary board, opened from its home button when a pickaxe or a stage reward waits.
    if (anniversaryBoard_.PollHome(now, homeReady) == AnniversaryBoardAnswer::Step::Busy) return Step::Busy;
    // The pumpkin screen the host opened from the home Halloween button, or its opening when due.
    if (smashesPumpkins_ && pumpkins_.PollHome(now, homeReady) == HalloweenPopupAnswer::Step::Busy)
        return Step::Busy;
    // The Thanksgiving popup, opened from its home button when its badge shows.
    if (smashesPumpkins_ && thanksGiving_.PollHome(now, homeReady) == ThanksGivingPopupAnswer::Step::Busy)
        return Step::Busy;
    // The umbrella popup, opened from its home button when its badge shows.
    if (smashesPumpkins_ && UmbrellaPopupAnswer::PollHome(now, homeReady) == UmbrellaPopupAnswer::Step::Busy)
        return Step::Busy;
    // The token collection's stage list, opened from the home token bar when another stage was reached.
    if (smashesPumpkins_ && tokenCollection_.PollHome(now, homeReady) == TokenCollectionPopupAnswer::Step::Busy)
        return Step::Busy;
    // Before the screen is ready the Play tap waits too, bounded by the play session.
    if (!homeReady) return Step::Ready;
    if (!linesPrinted_) PrintVisitLines();
    if (!dailyLooked_) {
        // Looked at once per visit, when the screen is first ready: the dot then tells.
        dailyLooked_ = true;
        if (DailyDue()) return TapDaily(now);
    }
    return Step::Ready;
}

void HomeVisit::PrintVisitLines() {
    linesPrinted_ = true;
    HomeFrame* home = ShownHome();
    const ::LevelHome* path = home ? home->LevelHome() : nullptr;
    Print("home path: " + (path ? path->DescribePath() : std::string("none")));
    const GameData* data = GameData::Instance();
    Print("home coins: " + ResourcesBar::FormatCoin(data ? data->Coin() : 0));
}

bool HomeVisit::DailyDue() const {
    const GameData* data = GameData::Instance();
    HomeFrame* home = ShownHome();
    if (!data || !home || data->Level() < kDailyStartLevel) return false;
    const platform::GameObject* dot = home->dailyNotiIcon.Get();
    return dot && dot->activeInHierarchy();
}

HomeVisit::Step HomeVisit::TapDaily(double now) {
    HomeFrame* home = ShownHome();
    platform::Button* button = home ? home->btnDaily.Get() : nullptr;
    if (!Pressable(button)) return Fail("the notice dot shows but the daily button cannot be pressed");
    if (!platform::UIPointer::Click(&button->gameObject()))
        return Fail("the tap did not reach the daily button");
    daily_ = Daily::Opening;
    since_ = now;
    tapAt_ = now + kTapGapSeconds;
    return Step::Busy;
}

HomeVisit::Step HomeVisit::Opening(double now) {
    DailyPopup* popup = ShownDailyPopup();
    GameData* data = GameData::Instance();
    if (!popup || !data || now < tapAt_) {
        if (Waited(now))
            return Fail("the daily button's tap opened no daily popup" + Within(kBetweenLevelsBoundSeconds));
        return Step::Busy;
    }
    // The popup moved the calendar on to today when it opened: its day is the one to claim.
    day_ = data->CurrentDailyDay();
    const bool claimOffered =
        popup->BottomMode() == DailyRewardPopupBottomMode::ClaimToday && !data->HasClaimedRewardToday();
    platform::Button* claim = popup->btnClaim.Get();
    if (claimOffered) {
        if (!Pressable(claim)) {
            if (Waited(now))
                return Fail("the daily popup's claim button stayed covered" +
                            Within(kBetweenLevelsBoundSeconds));
            return Step::Busy;
        }
        coinsBefore_ = data->Coin();
        boostersBefore_.clear();
        for (BoosterType type : kBoosters) boostersBefore_.push_back(data->GetCount(type));
        if (!platform::UIPointer::Click(&claim->gameObject()))
            return Fail("the tap did not reach the claim button");
        daily_ = Daily::Claiming;
    } else {
        // Today's reward is taken; the dot shows for a missed day, which only an advertisement
        // brings back.
        Print(fmt::format("daily: day {}, nothing to claim", day_ + 1));
        daily_ = Daily::Closing;
    }
    since_ = now;
    tapAt_ = now + kTapGapSeconds;
    return Step::Busy;
}

HomeVisit::Step HomeVisit::Claiming(double now) {
    DailyPopup* popup = ShownDailyPopup();
    GameData* data = GameData::Instance();
    if (!popup || !data) return Fail("the daily popup closed before the claim");
    const std::vector<int32_t>& claimed = data->ClaimedDays();
    if (std::find(claimed.begin(), claimed.end(), day_) == claimed.end()) {
        if (Waited(now))
            return Fail(fmt::format("the claim of day {} was not recorded", day_ + 1) +
                        Within(kBetweenLevelsBoundSeconds));
        return Step::Busy;
    }
    // What the day lists, checked against what reached the save: a claim that is recorded but
    // grants otherwise is a fault, not a line to print.
    const std::vector<DailyRewardDay>& days = popup->Days();
    const std::vector<Reward> none;
    const std::vector<Reward>& rewards =
        day_ >= 0 && static_cast<size_t>(day_) < days.size() ? days[static_cast<size_t>(day_)].rewards : none;
    int64_t coins = 0;
    std::array<int64_t, kBoosters.size()> boosters{};
    std::string text;
    for (const Reward& reward : rewards) {
        BoosterType booster{};
        if (reward.type == Reward::Type::Coins) coins += reward.amount;
        if (BoosterOf(reward.type, booster)) boosters[static_cast<size_t>(booster)] += reward.amount;
        text += (text.empty() ? "" : ", ") + RewardText(reward);
    }
    if (data->Coin() - coinsBefore_ != coins)
        return Fail(fmt::format("day {} lists {} coins but granted {}", day_ + 1, coins,
                                data->Coin() - coinsBefore_));
    for (size_t i = 0; i < kBoosters.size(); ++i) {
        const int64_t granted = data->GetCount(kBoosters[i]) - boostersBefore_[i];
        if (granted != boosters[i])
            return Fail(fmt::format("day {} lists {} {} but granted {}", day_ + 1, boosters[i],
                                    BoosterTypeName(kBoosters[i]), granted));
    }
    Print(fmt::format("daily: day {} {}", day_ + 1, text.empty() ? "+nothing" : text));
    daily_ = Daily::Closing;
    since_ = now;
    return Step::Busy;
}

HomeVisit::Step HomeVisit::Closing(double now) {
    DailyPopup* popup = ShownDailyPopup();
    if (!popup) {
        daily_ = Daily::Done;
        return Step::Ready;
    }
    if (Waited(now)) return Fail("the daily popup did not close" + Within(kBetweenLevelsBoundSeconds));
    platform::Button* close = popup->btnClose.Get();
    if (now >= tapAt_ && Pressable(close)) {
        platform::UIPointer::Click(&close->gameObject());
        tapAt_ = now + kTapGapSeconds;
    }
    return Step::Busy;
}

HomeVisit::Step HomeArrival::Poll(double now) {
    const bool ready = home_.Ready();
    const HomeVisit::Step step = visit_.Poll(now, ready);
    if (step == HomeVisit::Step::Failed) return step;
    return step == HomeVisit::Step::Ready && ready ? HomeVisit::Step::Ready : HomeVisit::Step::Busy;
}

}  // namespace tanglory
