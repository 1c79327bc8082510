/*
 * Opens the token collection's stage list from home when the player stands at another stage than
 * last shown, and closes it once read. PollHome taps the bar and waits; Answer then handles the
 * list and its help, one look at a time. The stage that Answer records tells PollHome whether
 * there is anything new to see, while the frame-shown callback resets what belongs to a single
 * showing.
 */
#include "HostTokenCollectionPopup.h"

#include <fmt/format.h>

#include <memory>

#include "HostSupport.h"
#include "events/TokenPayload.h"
#include "events/seasonal/TokenCollectionService.h"
#include "events/seasonal/ui/TokenCollectionPopup.h"
#include "events/seasonal/ui/TokenCollectionTutorialPopup.h"
#include "home/screen/HomeFrame.h"
#include "platform/engine/GameObject.h"
#include "player_data/record/GameData.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/kit/KitButton.h"

namespace tanglory {
namespace {

int32_t ReachedStage() {
    const std::shared_ptr<TokenPayload> payload = TokenCollectionService::FindPayload();
    return payload ? payload->currentStage : 0;
}

// The help's close, once it shows (it stays hidden while the help's animation plays).
void AnswerHelp(TokenCollectionTutorialPopup& help) {
    if (help.IsCloseShown()) TapButton(InnerButton(help.btnClose));
}

}  // namespace

TokenCollectionPopupAnswer::TokenCollectionPopupAnswer()
    : onShown_([this](FrameBase* frame) {
          // The list is reused: each showing is answered, and printed, afresh.
          if (frame && platform::detail::IsA<TokenCollectionPopup>(*frame)) {
              printed_ = false;
              since_ = -1;
          }
      }) {
    FrameBase::OnFrameShown.Add(onShown_);
}

// The callback captures this, so it must be off the event before the object goes.
TokenCollectionPopupAnswer::~TokenCollectionPopupAnswer() { FrameBase::OnFrameShown.Remove(onShown_); }

bool TokenCollectionPopupAnswer::Answers(const FrameBase& popup) {
    return platform::detail::IsA<TokenCollectionPopup>(popup) ||
           platform::detail::IsA<TokenCollectionTutorialPopup>(popup);
}

void TokenCollectionPopupAnswer::Answer(double now, FrameBase& frame) {
    if (platform::detail::IsA<TokenCollectionTutorialPopup>(frame)) {
        AnswerHelp(*platform::detail::AsKnown<TokenCollectionTutorialPopup>(&frame));
        return;
    }
    auto* popup = platform::detail::AsKnown<TokenCollectionPopup>(&frame);
    // The wait for the help is timed from the first look at the list, not from the moment the
    // frame was shown.
    if (since_ < 0) since_ = now;
    if (!printed_) {
        printed_ = true;
        // Recorded at each showing, also one that PollHome did not open, so home does not open the
        // list again for a stage already seen.
        lastStage_ = ReachedStage();
        shownOnce_ = true;
        Print(fmt::format("token collection: stage {} of {}", lastStage_, popup->Items().size()));
    }
    // The help over the list first; at a first opening it comes a moment after the list.
    if (auto* help = ActiveObject<TokenCollectionTutorialPopup>()) {
        AnswerHelp(*help);
        return;
    }
    const GameData* data = GameData::Instance();
    // While the tutorial flag is unset the list stays open for kHelpSeconds, to give the help time
    // to come over it: first looked at at 10.0, it is not closed before 12.0.
    if (data && !data->IsShowedTokenCollectionTutorial() && now - since_ < kHelpSeconds) return;
    TapButton(InnerButton(popup->btnClose));
}

TokenCollectionPopupAnswer::Step TokenCollectionPopupAnswer::PollHome(double now, bool homeReady) {
    if (opening_) {
        if (ActiveObject<TokenCollectionPopup>() || now - openedAt_ > kLandSeconds) {
            opening_ = false;
            return Step::Idle;
        }
        return Step::Busy;
    }
    if (!homeReady || looked_) return Step::Idle;
    // Spent before the checks below, so a visit with nothing new is not examined again until
    // Arrived.
    looked_ = true;
    if (!TokenCollectionService::FindPayload()) return Step::Idle;
    // With stage 2 shown last, more tokens within stage 2 do not open the list; reaching stage 3
    // does.
    if (shownOnce_ && ReachedStage() == lastStage_) return Step::Idle;
    HomeFrame* home = ActiveObject<HomeFrame>();
    if (!home || !TapButton(home->tokenBarActive.Get())) return Step::Idle;
    opening_ = true;
    openedAt_ = now;
    return Step::Busy;
}

}  // namespace tanglory
