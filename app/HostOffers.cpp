/*
 * Reports the timed shop offers, taps an offer's home icon on request, and announces and closes
 * offer popups during a run. OffersSession is polled until done: it gets to the home screen,
 * prints the offers found through kOfferRows, then either ends or taps and waits for a tooltip or
 * popup. SceneLoaded must tell it of the home scene, because its wait there runs through
 * HomeArrival. OfferPopupLines works apart from that session and closes popups that hold up the
 * home flow through CloseOfferPopup. RecurringStartLine turns certain log messages into offer
 * lines.
 */
#include "HostOffers.h"

#include "Host.h"
#include "HostAnniversary.h"
#include "HostCardPacks.h"
#include "HostCardTreasures.h"
#include "HostPickYourPoison.h"
#include "HostHome.h"
#include "HostSupport.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <string>
#include <utility>

#include "boot/GameEntry.h"
#include "ui_kit/frames/FrameManager.h"
#include "home/screen/HomeFrame.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/time/DateTime.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/time/DateTimeOffset.h"
#include "shop/offers/TimedOfferSupport.h"
#include "shop/offers/card_packs/CardGuaranteedPackPopup.h"
#include "shop/offers/chain_offer/ChainOfferPopup.h"
#include "shop/offers/chain_offer/ChainOfferService.h"
#include "shop/offers/level_kits/LevelKitPackPopup.h"
#include "shop/deals/purchase_bonus/ui/PurchaseBonusPopup.h"
#include "shop/offers/recurring/Recurring1Plus1Payload.h"
#include "shop/offers/recurring/Recurring1Plus1Popup.h"
#include "shop/offers/recurring/Recurring1Plus1Service.h"
#include "shop/offers/recurring/RecurringOneOrAllPayload.h"
#include "shop/offers/recurring/RecurringOneOrAllPopup.h"
#include "shop/offers/recurring/RecurringOneOrAllService.h"
#include "shop/offers/seasonal/SpringDayIapService.h"
#include "shop/offers/seasonal/SummerOffer1Popup.h"
#include "shop/offers/seasonal/SummerOffer1Service.h"
#include "shop/offers/seasonal/SummerOffer2Popup.h"
#include "shop/offers/seasonal/SummerOffer2Service.h"
#include "shop/offers/seasonal/ValentineIapService.h"
#include "shop/offers/secret_deal/SecretDealService.h"
#include "shop/offers/starter_pack/StarterPackIapService.h"
#include "shop/offers/womens_day/WomenDayService.h"
#include "shop/vip/NoAdsVipPassPopup.h"
#include "ui_kit/kit/KitTooltipManager.h"

namespace tanglory {
namespace {

// What the line tells of one offer's session.
struct OfferState {
    // False when the service has no payload; the remaining fields then keep their defaults and
    // PrintOffers prints "none" without reading them.
    bool present = false;
    bool ended = false;
    bool closed = false;
    // Unix seconds, like lastLogin, so both compare directly with TimedOffer::NowUnix.
    int64_t end = 0;
    int64_t lastLogin = 0;
    int32_t pack = 0;
};

// Copies the times that the payload types share by field name; a payload type without those names
// does not compile here.
template <class P>
OfferState Common(const std::shared_ptr<P>& payload, int32_t pack) {
    OfferState state;
    if (!payload) return state;
    state.present = true;
    state.end = payload->endEventUnixTime;
    state.lastLogin = payload->lastLoginUnixTime;
    state.pack = pack;
    return state;
}

// One timed offer the command knows: its session, its show gate and its home icon (none: the
// home screen has no icon for the host to tap).
struct OfferRow {
    const char* id;
    OfferState (*state)();
    // Asked at the moment the line is printed, apart from the session state, so an open offer can
    // still print "can show false".
    bool (*canShow)();
    // A pointer to member names a button before a HomeFrame exists. The rows below leave it null
    // and either give iconPath or have no icon.
    platform::Ref<platform::Button> HomeFrame::*icon;
    // A feature's own icon (a home entry's button), by its path under the home screen.
    const char* iconPath = nullptr;
};

// The member pointers say which fields of a payload hold the pack and the flags, since their names
// differ between offers. Leave out ended for a payload without such a flag; its offer is then
// reported as "closed" once over, not "ended".
template <class Service, class Payload>
OfferState SessionOf(int32_t Payload::*pack, bool Payload::*closed, bool Payload::*ended = nullptr) {
    auto p = Service::FindPayload();
    // The test inside the argument keeps a missing payload from being dereferenced; Common then
    // returns a state with present false.
    OfferState s = Common(p, p ? (*p).*pack : 0);
    if (!p) return s;
    s.closed = (*p).*closed;
    if (ended) s.ended = (*p).*ended;
    return s;
}

const OfferRow kOfferRows[] = {
    {"summer_offer1",
     [] {
         return SessionOf<SummerOffer1Service>(&SummerOffer1Payload::packId, &SummerOffer1Payload::isClosedSession,
                                               &SummerOffer1Payload::endedSession);
     },
     &SummerOffer1Service::CanShow, nullptr, "LeftButtons/BtnSummerOffer1"},
    {"summer_offer2",
     [] {
         OfferState s = SessionOf<SummerOffer2Service>(
             &SummerOffer2Payload::packId, &SummerOffer2Payload::isClosedSession, &SummerOffer2Payload::endedSession);
         // With no pack left to buy the offer counts as closed, even while its session flag says
         // otherwise and time remains.
         if (auto p = SummerOffer2Service::FindPayload(); p && p->availablePack <= 0) s.closed = true;
         return s;
     },
     &SummerOffer2Service::CanShow, nullptr, "LeftButtons/BtnSummerOffer2"},
    {"spring_iap_gift",
     [] {
         return SessionOf<SpringDayIapService>(&SpringDayIapPayload::packId, &SpringDayIapPayload::isClosedSession,
                                               &SpringDayIapPayload::endedSession);
     },
     &SpringDayIapService::CanShow, nullptr},
    {"valentine_iap_deal",
     [] {
         return SessionOf<ValentineIapService>(&ValentineIapPayload::currentPackId,
                                               &ValentineIapPayload::isClosedSession, &ValentineIapPayload::endedSession);
     },
     &ValentineIapService::CanShow, nullptr},
    {"blooming_iap_gift",
     [] {
         // The gate that follows adds a condition to the service's own: once the final pack is
         // bought, the line says "can show false".
         return SessionOf<WomenDayService>(&WomenDayPayload::packageId, &WomenDayPayload::isClosedSession,
                                           &WomenDayPayload::endedSession);
     },
     [] { return WomenDayService::CanShow() && !WomenDayService::IsBuyFinalPack(); }, nullptr},
    {"starterpack_option",
     [] {
         // No ended flag is passed here or for the secret deal, so these two print "open" or
         // "closed".
         return SessionOf<StarterPackIapService>(&StarterPackIapPayload::firstPackId,
                                                 &StarterPackIapPayload::closeSession);
     },
     &StarterPackIapService::CanShow, nullptr, "LeftButtons/BtnStarterPack"},
    {"secret_deal",
     [] {
         return SessionOf<SecretDealService>(&SecretDealPayload::packId, &SecretDealPayload::isClosedSession);
     },
     &SecretDealService::CanShow, nullptr, "LeftButtons/BtnSecretDeal"},
};

// Compares contents, as the id is a std::string. Null for an unknown id, which both callers check
// for.
const OfferRow* RowOf(const std::string& id) {
    for (const OfferRow& row : kOfferRows)
        if (id == row.id) return &row;
    return nullptr;
}

// A time the date type cannot represent would otherwise throw in the middle of the list; the raw
// seconds are printed in its place.
std::string LocalTime(int64_t unixSeconds) {
    try {
        return platform::DateTime::FromUnixTimeSeconds(unixSeconds).ToLocalTime().ToString("yyyy-MM-dd HH:mm:ss");
    } catch (const std::exception&) {
        return "(no time: " + std::to_string(unixSeconds) + ")";
    }
}

std::string TextOf(const platform::Ref<platform::Text>& text) { return text ? text->text() : std::string("(none)"); }

// The shown flag belongs to the caller and limits the line to one per showing. Over frames hidden,
// shown, shown, hidden, shown, it prints on the second and the fifth.
template <class Popup>
void PrintPopup(Popup* popup, const char* name, bool& shown) {
    if (!popup) {
        shown = false;
        return;
    }
    if (shown) return;
    shown = true;
    Print(std::string("offer popup: ") + name + ", available " + TextOf(popup->parts.txtAvailable) + ", discount " +
          TextOf(popup->parts.txtDiscountPercentage));
}

}  // namespace

bool IsTimedOfferId(const std::string& id) {
    return std::any_of(std::begin(kTimedOfferIds), std::end(kTimedOfferIds), [&](const char* known) { return id == known; });
}

struct OffersSession::Impl {
    HomeArrival home;
    // Set once the scene change has been requested, so that polls made before the scene switches
    // do not request it again.
    bool askedHome = false;
    // How many tooltips had been shown before the tap; a larger count afterwards is what reveals a
    // new one.
    size_t tooltipsBefore = 0;
};

OffersSession::OffersSession(std::optional<std::string> tap) : impl_(std::make_unique<Impl>()), tap_(std::move(tap)) {}
OffersSession::~OffersSession() = default;

// Other scenes are ignored; Poll watches the active scene itself for the way home.
void OffersSession::SceneLoaded(const std::string& name) {
    if (name == GameEntry::HomeScene) impl_->home.Arrived();
}

// Lines follow the order of kTimedOfferIds, not that of the table, and an id without a row is
// skipped without a line.
void OffersSession::PrintOffers() const {
    const int64_t now = TimedOffer::NowUnix();
    for (const char* id : kTimedOfferIds) {
        const OfferRow* row = RowOf(id);
        if (!row) continue;
        const OfferState state = row->state();
        if (!state.present) {
            Print(std::string("offer ") + id + ": none");
            continue;
        }
        // Time runs out by either of two tests: the last login reached the margin before the end,
        // or the clock reached the end. Supposing an end of 1000 and a margin of 10, a last login
        // of 990 already counts as over, even if the clock reads 995.
        const bool timeOver = state.lastLogin >= state.end - TimedOffer::EndMarginSeconds || now >= state.end;
        // Ended wins over closed, so a session with both flags set prints "ended". An offer whose
        // time ran out without a flag prints "closed".
        const char* word = state.ended ? "ended" : state.closed || timeOver ? "closed" : "open";
        Print(std::string("offer ") + id + ": " + word + ", ends " + LocalTime(state.end) + ", pack " +
              std::to_string(state.pack) + ", can show " + (row->canShow() ? "true" : "false"));
    }
}

// Called from Poll once the home visit is ready. An icon that is missing or hidden prints its
// reason and finishes the session without marking it failed.
void OffersSession::Tap() {
    HomeFrame* home = platform::FindObjectOfType<HomeFrame>();
    const OfferRow* row = RowOf(*tap_);
    platform::Button* icon = home && row && row->icon ? (home->*(row->icon)).Get() : nullptr;
    // A path takes precedence over the member pointer. It is searched from the home screen's
    // transform, and an object found there without a Button counts as no icon.
    if (home && row && row->iconPath) {
        platform::Transform* found = home->transform().Find(row->iconPath);
        icon = found ? found->gameObject().GetComponent<platform::Button>() : nullptr;
    }
    if (!icon) {
        Print("offer tap " + *tap_ + ": no home icon");
        done_ = true;
        return;
    }
    // Told apart from a missing icon: the button exists but it or a parent is inactive, so a
    // player could not press it.
    if (!icon->gameObject().activeInHierarchy()) {
        Print("offer tap " + *tap_ + ": icon hidden");
        done_ = true;
        return;
    }
    // Counted before the click, because the click itself may show the tooltip. Counted afterwards,
    // that tooltip would be part of the base and the tap would look unanswered.
    impl_->tooltipsBefore = KitTooltipManager::Shown().size();
    platform::UIPointer::Click(&icon->gameObject());
    state_ = State::Tapped;
    // Restarts the clock, so the settle time runs from the tap and not from the start of the trip
    // home.
    since_ = platform::Time::timeAsDouble();
}

// Does at most one state's work per call. A tap made in ToHome is judged from the next call on,
// which leaves the game a chance to react.
void OffersSession::Poll() {
    if (done_) return;
    const double now = platform::Time::timeAsDouble();
    const std::string scene = platform::SceneManager::GetActiveScene().name;
    switch (state_) {
        case State::ToHome: {
            // What the screen's entry opens is answered first, as a player would before looking.
            const HomeVisit::Step step =
                scene == GameEntry::HomeScene ? impl_->home.Poll(now) : HomeVisit::Step::Busy;
            // A failed visit ends the session with the visit's own message; Ready moves on to the
            // offers, and Busy falls through to the scene change and the time bound.
            if (step == HomeVisit::Step::Failed) {
                Print(impl_->home.Failure());
                done_ = failed_ = true;
            } else if (step == HomeVisit::Step::Ready) {
                // Printed before the tap, so the lines show the offers as they stood before the
                // tap could change them.
                PrintOffers();
                if (tap_)
                    Tap();
                else
                    done_ = true;
            } else if (GameEntry* entry = BootEntry();
                       scene == GameEntry::GameplayScene && !impl_->askedHome && entry && entry->IsBootFinished()) {
                // Reached in the gameplay scene once the boot has finished. Until then the branch
                // does not match and the time bound below keeps watch.
                impl_->askedHome = true;
                entry->ChangeScene(GameEntry::HomeScene, false);
            } else if (now - since_ > kBetweenLevelsBoundSeconds) {
                // Covers a boot that does not finish as well as a home visit that stays busy.
                // Unlike a tap without an answer, this marks the session as failed.
                Print("tanglory: offers: the home screen did not show and end its entry work within " +
                      std::to_string(int(kBetweenLevelsBoundSeconds)) + " s");
                done_ = failed_ = true;
            }
            break;
        }
        case State::Tapped: {
            const auto& tooltips = KitTooltipManager::Shown();
            FrameManager* frames = FrameManager::Instance();
            // A tooltip is checked ahead of the popups, so it is the one reported if both appear.
            // The last entry is taken as the one the tap brought up.
            if (tooltips.size() > impl_->tooltipsBefore) {
                Print("offer tap " + *tap_ + ": tooltip " + tooltips.back());
                done_ = true;
            } else if (frames && (frames->CheckShowingFrame<SummerOffer1Popup>() ||
                                  frames->CheckShowingFrame<SummerOffer2Popup>())) {
                // These two popups are the ones recognised as an answer to a tap, whichever icon
                // was pressed.
                Print("offer tap " + *tap_ + ": popup " +
                      (frames->CheckShowingFrame<SummerOffer1Popup>() ? "SummerOffer1Popup" : "SummerOffer2Popup"));
                done_ = true;
            } else if (now - since_ > kTapSettleSeconds) {
                // No answer within the settle time is a result, not an error: the session is done
                // and failed_ stays as it was.
                Print("offer tap " + *tap_ + ": nothing");
                done_ = true;
            }
            break;
        }
    }
}

void OfferPopupLines::Poll() {
    // The first of each popup whose own active flag is set (the manager answers from its memo in
    // a frame that changed no popup, most frames).
    SummerOffer1Popup* first = nullptr;
    // Stays null when there is no frame manager, which PrintPopup treats as hidden and so rearms
    // the line for the next showing.
    SummerOffer2Popup* second = nullptr;
    if (FrameManager* frames = FrameManager::Instance()) {
        first = frames->CheckShowingFrame<SummerOffer1Popup>();
        second = frames->CheckShowingFrame<SummerOffer2Popup>();
    }
    PrintPopup(first, "SummerOffer1Popup", shown1_);
    PrintPopup(second, "SummerOffer2Popup", shown2_);
    // Comes after the lines above, so a popup is announced with its texts before it is told to
    // close.
    if (closeFlowPopups_) CloseFlowPopup();
}

// Handles one popup per call. The order of the checks decides which goes first when several show
// at once; the others wait for later polls.
void OfferPopupLines::CloseFlowPopup() {
    FrameManager* frames = FrameManager::Instance();
    if (!frames) return;
    std::string name = "SummerOffer1Popup";
    FrameBase* shown = frames->CheckShowingFrame<SummerOffer1Popup>();
    // The assignment inside the condition is intended: once a popup is found, the remaining
    // lookups are skipped and its name is kept.
    if (!shown && (shown = frames->CheckShowingFrame<SummerOffer2Popup>())) name = "SummerOffer2Popup";
    if (!shown && (shown = frames->CheckShowingFrame<Recurring1Plus1Popup>())) name = "Recurring1Plus1Popup";
    if (!shown && (shown = frames->CheckShowingFrame<RecurringOneOrAllPopup>())) name = "RecurringOneOrAllPopup";
    if (!shown && (shown = frames->CheckShowingFrame<CardGuaranteedPackPopup>())) {
        // One class, a template per pack: the popup goes by its template's name.
        name = shown->gameObject().name();
        // An instance named "PackA(Clone)" is reported as "PackA"; a name without the suffix is
        // left whole.
        static constexpr std::string_view copySuffix = "(Clone)";
        if (name.ends_with(copySuffix)) name.resize(name.size() - copySuffix.size());
    }
    if (!shown) {
        // Forgetting the last popup once none shows lets the same object be closed again at its
        // next showing.
        closing_ = nullptr;
        return;
    }
    // Only what the home flow waits on: a popup the purchase presentation reopened is the player's.
    // The card pack's step holds the flow by a pause, not a waiting push.
    const bool flowWaits = shown->HasOpenWaits() || IsCardPackFlowPopup(*shown);
    // A popup may still be showing on the polls after its close began. Comparing it with closing_
    // keeps the line from repeating and the close handler from running a second time.
    if (!flowWaits || shown == closing_.Get()) return;
    closing_ = shown;
    Print("home flow: closed " + name);
    CloseOfferPopup(*shown);
}

namespace {

// The instant in the device's zone with its offset, "2026-02-04T10:00:00+07:00".
std::string LocalInstant(int64_t unixSeconds) {
    // Building the DateTimeOffset from a local time attaches the device zone's offset for that
    // instant. A value that cannot be converted is printed as plain seconds.
    try {
        const platform::DateTime local = platform::DateTime::FromUnixTimeSeconds(unixSeconds).ToLocalTime();
        return platform::DateTimeOffset(local).ToString("yyyy-MM-ddTHH:mm:sszzz");
    } catch (const std::exception&) {
        return std::to_string(unixSeconds);
    }
}

}  // namespace

// Matches whole log messages word for word, so rewording one in its service silently drops the
// line here. Any other message gives no value.
std::optional<std::string> RecurringStartLine(std::string_view message) {
    if (message == "recurring_1plus1: init payload data done!") {
        const auto payload = Recurring1Plus1Service::FindPayload();
        // The message alone is not enough: without a payload there is no pack or window to tell,
        // so no line is made.
        if (!payload) return std::nullopt;
        return "offer recurring_1plus1: started, pack " + std::to_string(payload->currentPackId) + ", window to " +
               LocalInstant(payload->expiredOfferUnixTime);
    }
    // The message and the printed line spell this offer's id differently; both spellings have to
    // stay as whoever reads them expects.
    if (message == "recurring_one_or_all: init payload data done!") {
        const auto payload = RecurringOneOrAllService::FindPayload();
        if (!payload) return std::nullopt;
        return "offer recurring_1_or_all: started, pack " + std::to_string(payload->currentPackId) +
               ", window to " + LocalInstant(payload->expiredOfferUnixTime);
    }
    if (message == "recurring_1plus1: paid pack bought: the free pack can be claimed") {
        const auto payload = Recurring1Plus1Service::FindPayload();
        if (!payload) return std::nullopt;
        // Read off the payload: the offer's own tests would raise its cached login.
        return std::string("offer recurring_1plus1: paid pack bought, free pack claimable ") +
               (payload->isPurchasePack && !payload->isClaimFree ? "true" : "false");
    }
    return std::nullopt;
}

// Picks the popup's own close handler by type, so that closing runs what that popup does on a
// close. True means a handler was found and called, not that the popup has already gone; false
// means the kind is unknown here and is left untouched.
bool CloseOfferPopup(FrameBase& popup) {
    if (platform::detail::IsA<Recurring1Plus1Popup>(popup)) {
        platform::detail::AsKnown<Recurring1Plus1Popup>(&popup)->OnClose();
        return true;
    }
    if (platform::detail::IsA<PurchaseBonusPopup>(popup)) {
        platform::detail::AsKnown<PurchaseBonusPopup>(&popup)->OnClose();
        return true;
    }
    if (platform::detail::IsA<RecurringOneOrAllPopup>(popup)) {
        platform::detail::AsKnown<RecurringOneOrAllPopup>(&popup)->OnClose();
        return true;
    }
    if (platform::detail::IsA<SummerOffer1Popup>(popup)) {
        platform::detail::AsKnown<SummerOffer1Popup>(&popup)->OnClose();
        return true;
    }
    if (platform::detail::IsA<SummerOffer2Popup>(popup)) {
        platform::detail::AsKnown<SummerOffer2Popup>(&popup)->OnClose();
        return true;
    }
    if (platform::detail::IsA<ChainOfferPopup>(popup)) {
        platform::detail::AsKnown<ChainOfferPopup>(&popup)->OnClose();
        return true;
    }
    // The VIP pass popup's close button: its close action runs once, after the hide.
    if (platform::detail::IsA<NoAdsVipPassPopup>(popup)) {
        platform::detail::AsKnown<NoAdsVipPassPopup>(&popup)->OnClickClose();
        return true;
    }
    // These helpers decide for themselves whether the popup is theirs, and the first to accept it
    // ends the search. CardGuaranteedPackPopup, which CloseFlowPopup may pass in, has no branch of
    // its own here and depends on them.
    if (CloseCardTreasuresPopup(popup)) return true;
    if (CloseAnniversaryPopup(popup)) return true;
    if (CloseCardPackPopup(popup)) return true;
    if (ClosePickYourPoisonPopup(popup)) return true;
    // A level kit's popup: its close lets the flow its step holds go on.
    if (platform::detail::IsA<LevelKitPackPopup>(popup)) {
        platform::detail::AsKnown<LevelKitPackPopup>(&popup)->OnClickClose();
        return true;
    }
    return false;
}

bool TakeChainOfferStage(FrameBase& popup) {
    if (!platform::detail::IsA<ChainOfferPopup>(popup)) return false;
    // Read before the take, which may move the chain on, so the line names the stage that was
    // taken. Without a payload it is 0.
    const int32_t stage = ChainOfferService::FindPayLoad() ? ChainOfferService::FindPayLoad()->currentStage : 0;
    int32_t coins = 0;
    // False when nothing was taken, as for another kind of popup, so the caller can go on to close
    // it. Taking stage 3 for 50 coins prints "chain offer: stage 3 taken, +50 coins".
    if (!platform::detail::AsKnown<ChainOfferPopup>(&popup)->TakeFrontIfFree(&coins)) return false;
    Print("chain offer: stage " + std::to_string(stage) + " taken, +" + std::to_string(coins) + " coins");
    return true;
}

}  // namespace tanglory
