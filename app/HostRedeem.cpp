/*
 * Drives one gift-code claim as a state machine that moves on by polling: it waits for the home
 * scene and its entry work, hands the code to the handler, prints the outcome and then lets the
 * game run on for a settle time. SceneLoaded tells the home visit of an arrival, and Poll steps
 * that visit. The handler's callback only fills a shared slot, while printing and state changes
 * are left to Poll. Once done_ is set, further polls do nothing.
 */
#include "HostRedeem.h"

#include <utility>

#include "Host.h"
#include "HostHome.h"
#include "boot/GameEntry.h"
#include "home/gift_code/RuviGiftCodeHandler.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

namespace tanglory {

// Empty until the handler's callback has run; that it holds an outcome at all, success or not, is
// what moves Poll on from State::Answer.
struct RedeemSession::Answer {
    std::optional<GiftCodeOutcome> outcome;
};

RedeemSession::RedeemSession(std::string code) : code_(std::move(code)), answer_(std::make_shared<Answer>()) {}

RedeemSession::~RedeemSession() = default;

void RedeemSession::SceneLoaded(const std::string& name) {
    if (name == GameEntry::HomeScene) {
        home_.Arrived();
    }
}

// Sets done_ along with failed_, so Done() is true for a failed run too and the next Poll returns
// at once.
void RedeemSession::Fail(const std::string& line) {
    Print(line);
    done_ = true;
    failed_ = true;
}

// A message term takes precedence: when one is set, rewards in the same outcome are left out of
// the line.
std::string RedeemSession::OutcomeLine(const GiftCodeOutcome& outcome) {
    if (!outcome.messageTerm.empty()) return "redeem: " + outcome.messageTerm;
    std::string text;
    for (const Reward& reward : outcome.rewards) text += (text.empty() ? "" : ", ") + RewardText(reward);
    // A success is only reported with what it granted: none would be a fault of the handler.
    return "redeem: " + (text.empty() ? std::string("+nothing") : text);
}

void RedeemSession::Poll() {
    if (done_) return;
    const double now = platform::Time::timeAsDouble();
    const std::string scene = platform::SceneManager::GetActiveScene().name;
    switch (state_) {
        case State::ToHome:
            if (GameEntry* entry = BootEntry(); scene == GameEntry::HomeScene && entry && entry->IsBootFinished()) {
                // What the screen's entry opens is answered first, as a player would before typing.
                const HomeVisit::Step step = home_.Poll(now);
                if (step == HomeVisit::Step::Failed) {
                    Fail(home_.Failure());
                    break;
                }
                if (step == HomeVisit::Step::Busy) {
                    if (now - since_ > kBetweenLevelsBoundSeconds)
                        Fail("tanglory: redeem: the home screen did not show and end its entry work within " +
                             std::to_string(int(kBetweenLevelsBoundSeconds)) + " s");
                    break;
                }
                // Held weakly, so a callback that comes after the session is gone finds no slot
                // and drops its outcome. The first outcome stands; a second call changes nothing.
                std::weak_ptr<Answer> slot = answer_;
                RuviGiftCodeHandler::Redeem(code_, [slot](const GiftCodeOutcome& outcome) {
                    if (auto answer = slot.lock(); answer && !answer->outcome) answer->outcome = outcome;
                });
                // A callback that runs before Redeem returns loses nothing: the slot keeps its
                // outcome for the next poll.
                state_ = State::Answer;
                since_ = now;
                wallSince_ = std::chrono::steady_clock::now();
            } else if (GameEntry* entry = BootEntry();
                       scene == GameEntry::GameplayScene && !askedHome_ && entry && entry->IsBootFinished()) {
                // A player the boot sends to a level: the gift-code entry is at "Home".
                askedHome_ = true;
                // Asked once, as later polls may still find the gameplay scene active. since_ is
                // not reset, so the detour does not extend the bound, which runs from game time 0.
                entry->ChangeScene(GameEntry::HomeScene, false);
            } else if (now - since_ > kBetweenLevelsBoundSeconds) {
                Fail("tanglory: redeem: the home screen did not show and end its entry work within " +
                     std::to_string(int(kBetweenLevelsBoundSeconds)) + " s");
            }
            break;
        case State::Answer:
            if (answer_->outcome) {
                Print(OutcomeLine(*answer_->outcome));
                state_ = State::Settle;
                since_ = now;
            } else if (now - since_ > kRedeemBoundSeconds &&
                       std::chrono::steady_clock::now() - wallSince_ >
                           std::chrono::duration<double>(kRedeemBoundSeconds)) {
                // Needs both clocks past the bound: 40 game seconds that took 5 wall seconds still
                // wait.
                Fail("tanglory: redeem: no answer within " + std::to_string(int(kRedeemBoundSeconds)) + " s");
            }
            break;
        case State::Settle:
            // The tolerance absorbs rounding in the time difference, so 0.9999999999 s counts as
            // the full second instead of costing another frame.
            if (now - since_ >= kRedeemSettleSeconds - 1e-9) done_ = true;
            break;
    }
}

}  // namespace tanglory
