/*
 * Plays the card season's popups and its tutorial as a player would. CardSeasonTap picks the
 * button for the season's start, end and leftover reward popups and gives the lines to print,
 * leaving the tap to its caller. CardTutorialPlayer does its own tapping: PollTutorial follows the
 * tutorial until the saved flag says it is done, and PollBackHome then returns to the Home tab.
 * Both polls share tapAt_, which spaces the taps, and Arrived has to reset their state on each
 * visit to the home screen.
 */
#include "HostCardSeason.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "HostHome.h"
#include "HostSupport.h"
#include "events/cards/ui/CardEndPopup.h"
#include "events/cards/ui/CardInforPopup.h"
#include "events/cards/ui/CardStartPopup.h"
#include "events/cards/ui/CardUnclaimRewardPopup.h"
#include "events/cards/ui/HomeCardTutorial.h"
#include "home/widgets/MenuBarButton.h"
#include "home/widgets/MenuBarManager.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"
#include "player_data/record/GameData.h"
#include "player_data/record/ProfileTypes.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"

namespace tanglory {
namespace {

// Gives nullptr when the button object is gone, which callers have to expect.
platform::Button* Inner(const platform::Ref<KitButton>& kit) {
    KitButton* shown = kit.Get();
    return shown ? shown->UiButton() : nullptr;
}

// The ended season's leftovers as the unclaimed reward popup lays them out.
std::string RewardsLine(const CardUnclaimRewardPopup& popup) {
    std::string line = "season end rewards:";
    const char* separator = " ";
    for (const Reward& reward : popup.Rewards()) {
        line += separator;
        line += reward.type == Reward::Type::Badge
                    ? "badge " + std::string(BadgeTypeName(static_cast<BadgeType>(reward.amount)))
                    : RewardText(reward);
        separator = ", ";
    }
    return popup.Rewards().empty() ? line + " none" : line;
}

// Least time between two taps, in the time unit of the now passed to the polls.
constexpr double kTapGapSeconds = 0.5;

// The cast drops the fraction, so a bound of 12.9 would print as " within 12 s".
std::string Within(double boundSeconds) { return fmt::format(" within {} s", int(boundSeconds)); }

}  // namespace

bool IsCardSeasonPopup(const FrameBase& popup) {
    return platform::detail::IsA<CardStartPopup>(popup) || platform::detail::IsA<CardEndPopup>(popup) ||
           platform::detail::IsA<CardEndPopupSeason2>(popup) || platform::detail::IsA<CardUnclaimRewardPopup>(popup);
}

// Returns nullptr for any other popup and for one that takes no tap at the moment. The lines are
// filled before the button is looked up, so they can be present beside a null button.
platform::Button* CardSeasonTap(FrameBase& frame, std::vector<std::string>& lines) {
    lines.clear();
    if (platform::detail::IsA<CardStartPopup>(frame)) {
        auto* popup = platform::detail::AsKnown<CardStartPopup>(&frame);
        if (popup->IsClosing()) return nullptr;
        lines = {"card season: start, continue"};
        return Inner(popup->buttonContinue);
    }
    if (platform::detail::IsA<CardEndPopup>(frame)) {
        auto* popup = platform::detail::AsKnown<CardEndPopup>(&frame);
        if (popup->IsClosing()) return nullptr;
        lines = {"card season: end, continue"};
        return Inner(popup->btnContinue);
    }
    if (platform::detail::IsA<CardEndPopupSeason2>(frame)) {
        lines = {"card season: end, continue"};
        return Inner(platform::detail::AsKnown<CardEndPopupSeason2>(&frame)->btnContinue);
    }
    if (!platform::detail::IsA<CardUnclaimRewardPopup>(frame)) return nullptr;
    auto* popup = platform::detail::AsKnown<CardUnclaimRewardPopup>(&frame);
    if (popup->IsAnimating() || popup->State() == CardUnclaimRewardPopup::StateClosing) return nullptr;
    // The star step's Continue turns the stars into coins (granted already, at the popup's Init);
    // the reward step's hides the popup. The popup's lines go with its first tap.
    if (popup->State() == CardUnclaimRewardPopup::StateStar || popup->StarAmount() == 0)
        lines = {fmt::format("season end: {} stars → {} coins", popup->StarAmount(), popup->StarAmount()),
                 RewardsLine(*popup)};
    return Inner(popup->btnContinue);
}

void CardTutorialPlayer::Arrived() {
    tutorial_.Reset();
    since_.reset();
    backHome_ = false;
    backSince_.reset();
    infoClosed_ = false;
    const GameData* data = GameData::Instance();
    // Missing game data counts as done, so the first poll after arrival cannot mistake a flag that
    // was set long ago for a tutorial finished just now.
    wasDone_ = !data || data->isShowTutDone;
}

CardTutorialPlayer::Step CardTutorialPlayer::PollTutorial(double now, std::string& failure) {
    const GameData* data = GameData::Instance();
    const bool done = data && data->isShowTutDone;
    // Acts on the change from not done to done, so the line is printed once and the return to Home
    // is requested once. A player who arrives with the tutorial done gets neither.
    if (!wasDone_ && done) {
        wasDone_ = true;
        since_.reset();
        Print("card tutorial: done");
        // The tutorial leaves the player on the card page; back to Home once nothing else shows.
        const MenuBarManager* bar = MenuBarManager::Instance();
        // The return is needed only when the menu bar exists and shows a page other than Home.
        backHome_ = bar && bar->OptionMenu() != MenuBarOption::Home;
        backSince_ = now;
    }
    wasDone_ = done;
    if (done) return Step::Idle;
    // The search runs until a tutorial is found; after that the reference is reused until its
    // object is gone.
    if (!tutorial_) tutorial_ = platform::FindObjectOfType<HomeCardTutorial>();
    HomeCardTutorial* tutorial = tutorial_.Get();
    if (!tutorial || !tutorial->IsRunning()) {
        // Clearing the start time makes the bound cover one unbroken stretch of the tutorial
        // running, not the time spent waiting for it.
        since_.reset();
        return Step::Idle;
    }
    if (!since_) {
        since_ = now;
        // The first tap waits too: a tutorial first seen at 20.0 is not tapped before 20.5.
        tapAt_ = now + kTapGapSeconds;
        infoClosed_ = false;
    }
    if (now - *since_ > kBoundSeconds) {
        failure = "tanglory: card tutorial: not done" + Within(kBoundSeconds);
        return Step::Failed;
    }
    if (now < tapAt_) return Step::Busy;
    if (tutorial->IsPointing()) {
        // What the hand points at: the Card tab, the one button the overlay leaves free.
        platform::Button* tab = tutorial->btnHomeCard.Get();
        // If the tab cannot be pressed or the pages are still moving, tapAt_ stays as it is and
        // the next poll tries again.
        if (Pressable(tab) && !MenuBarManager::IsContentMoving()) {
            platform::UIPointer::Click(&tab->gameObject());
            tapAt_ = now + kTapGapSeconds;
        }
        return Step::Busy;
    }
    // The forced part on the card page: the information popup in its tutorial form, closed as a
    // player closes it; the scroll then runs by itself.
    FrameManager* frames = FrameManager::Instance();
    CardInforPopup* info = frames ? frames->CheckShowingFrame<CardInforPopup>() : nullptr;
    if (info && info->gameObject().activeInHierarchy()) {
        platform::Button* close = Inner(info->btnClose);
        if (Pressable(close)) {
            // The close button may be tapped more than once while the popup is still showing, but
            // the line is printed for the first tap alone.
            if (!infoClosed_) Print("card tutorial: info closed");
            infoClosed_ = true;
            platform::UIPointer::Click(&close->gameObject());
            tapAt_ = now + kTapGapSeconds;
        }
    }
    return Step::Busy;
}

// Stays idle until PollTutorial has set backHome_. A missing menu bar ends the return as well,
// since there is no tab left to tap.
CardTutorialPlayer::Step CardTutorialPlayer::PollBackHome(double now, std::string& failure) {
    if (!backHome_) return Step::Idle;
    MenuBarManager* bar = MenuBarManager::Instance();
    if (!bar || (bar->OptionMenu() == MenuBarOption::Home && !MenuBarManager::IsContentMoving())) {
        backHome_ = false;
        return Step::Idle;
    }
    if (backSince_ && now - *backSince_ > kBoundSeconds) {
        failure = "tanglory: card tutorial: the Home tab did not bring the home page back" + Within(kBoundSeconds);
        return Step::Failed;
    }
    // tapAt_ can still hold the gap from the tutorial's last tap, so that gap is kept across the
    // change from one poll to the other.
    if (now < tapAt_ || MenuBarManager::IsContentMoving()) return Step::Busy;
    MenuBarButton* tab = bar->buttonHome.Get();
    // The tap is repeated every half second at most until the Home page is selected and has
    // stopped moving; a covered tab is tried again on the next poll.
    if (tab && platform::UIPointer::IsReachable(tab->gameObject())) {
        platform::UIPointer::Click(&tab->gameObject());
        tapAt_ = now + kTapGapSeconds;
    }
    return Step::Busy;
}

}  // namespace tanglory
