// The anniversary's start, end and quit popups: each button works once per showing.
#include <string>
#include <utility>

#include "analytics/FeatureData.h"
#include "events/seasonal/anniversary/AnniversaryService.h"
#include "events/seasonal/anniversary/ui/AnniversaryEndPopup.h"
#include "events/seasonal/anniversary/ui/AnniversaryEndQuitPopup.h"
#include "events/seasonal/anniversary/ui/AnniversaryPopup.h"
#include "events/seasonal/anniversary/ui/AnniversaryStartPopup.h"
#include "home/flow/HomeFlowManager.h"
#include "platform/engine/Debug.h"
#include "platform/ui/Text.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"

namespace {

// Pauses the home flow while its current step is the start step, and answers what resumes it
// (nothing to resume otherwise). The step's class lives with the home-flow steps, which the
// screens do not include: it is known by its class name.
std::function<void()> PauseAtStartStep() {
    // HasInstance is asked first, so Instance is reached only when a manager exists.
    if (!HomeFlowManager::HasInstance()) return {};
    HomeFlowManager* flow = HomeFlowManager::Instance();
    HomeFlowStepSO* step = flow->CurrentStep();
    // The match is by name, so renaming the step class without changing StartStepName would end in
    // an empty answer, and the flow would not be paused.
    if (!step || step->TypeNameOf() != AnniversaryStartPopup::StartStepName) return {};
    return flow->PauseCurrentFlow(AnniversaryStartPopup::PauseReason);
}

}  // namespace

// ---------------------------------------------------------------- start

void AnniversaryStartPopup::Awake() {
    hookClose_.Bind(btnClose.Get(), this, &AnniversaryStartPopup::OnClose);
    hookStartPlay_.Bind(btnStartPlay.Get(), this, &AnniversaryStartPopup::OnStartPlay);
}

// The hooks were bound with this popup's own pointer, so they are released before it goes.
void AnniversaryStartPopup::OnDestroy() {
    hookClose_.Unbind();
    hookStartPlay_.Unbind();
}

// _isClicked is shared by both buttons: the first click on either shuts out the other as well.
// Clearing it here lets a popup that is shown again take a click again.
void AnniversaryStartPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    _isClicked = false;
    FrameBase::OnShow(std::move(onCompleted), instant);
}

// Unlike OnShow, this reaches beyond the popup: it starts the session and tracks the opening, so a
// second call would track it twice.
void AnniversaryStartPopup::Init() {
    _isClicked = false;
    AnniversaryService::StartMinigameSession();
    AnniversaryAnalytics::Track("start_popup_open");
}

// Closing without playing neither pauses the home flow nor opens the board.
void AnniversaryStartPopup::OnClose() {
    if (_isClicked) return;
    _isClicked = true;
    AnniversaryAnalytics::Track("start_popup_close");
    AnniversaryService::TrackFeatureFirstShowMetricove(FeatureAction::close);
    AnniversaryService::TrackFeatureCloseMetricove(FeatureAction::close);
    Hide();
}

// The order matters: pause the flow, hide this popup, open the board, then tie the resuming to the
// board's hiding.
void AnniversaryStartPopup::OnStartPlay() {
    if (_isClicked) return;
    _isClicked = true;
    // Taken before Hide, while the start step can still be the current one. If the flow had moved
    // on first, the name check would fail and nothing would hold it while the board shows.
    std::function<void()> resume = PauseAtStartStep();
    AnniversaryAnalytics::Track("start_play");
    AnniversaryService::TrackFeatureFirstShowMetricove(FeatureAction::proceed);
    AnniversaryService::SetNextFeatureOpenTypeMetricove(FeatureData::OpenTypeEnum::Auto);
    Hide();
    FrameManager* frames = FrameManager::Instance();
    AnniversaryPopup* board = frames ? frames->Push<AnniversaryPopup>() : nullptr;
    if (!board) {
        // No board to wait for: a flow held for it would stay paused for good.
        platform::Debug::Log("[AnniversaryStartPopup] no board opened; the home flow goes on");
        if (resume) resume();
        return;
    }
    // The callback owns a copy of resume and does not touch this popup, which is already hidden by
    // then. resume is empty when nothing was paused, hence the test.
    board->SetActionHide([resume](FrameBase*) {
        if (resume) resume();
    });
}

// ---------------------------------------------------------------- end

std::string AnniversaryEndPopup::GetTrackingName(EndCase endCase) {
    switch (endCase) {
        case EndCase::HasPickaxesStageIncomplete:
            return "a";
        case EndCase::CompletedAllStagesWithUnclaimedRewards:
            return "b";
        case EndCase::NoPickaxesWithUnclaimedRewards:
            return "c";
        default:
            return "d";
    }
}

void AnniversaryEndPopup::Awake() {
    hookClose_.Bind(btnClose.Get(), this, &AnniversaryEndPopup::OnClose);
    hookContinue_.Bind(btnContinue.Get(), this, &AnniversaryEndPopup::OnContinue);
}

void AnniversaryEndPopup::OnDestroy() {
    hookClose_.Unbind();
    hookContinue_.Unbind();
}

void AnniversaryEndPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    _isClicked = false;
    FrameBase::OnShow(std::move(onCompleted), instant);
}

// The case is kept because the click handlers build their event names from it later. Either action
// may be empty; the handlers test before calling.
void AnniversaryEndPopup::Init(EndCase endCase, std::function<void()> continueAction,
                               std::function<void()> closeAction) {
    endCase_ = endCase;
    _continueAction = std::move(continueAction);
    _closeAction = std::move(closeAction);
    _isClicked = false;
    AnniversaryAnalytics::TrackEndCase(GetTrackingName(endCase));
}

void AnniversaryEndPopup::OnContinue() {
    if (_isClicked) return;
    _isClicked = true;
    AnniversaryAnalytics::Track("end_continue_" + GetTrackingName(endCase_));
    // The action is copied, so the callback given to Hide does not depend on this popup, and the
    // member stays set for another showing without a new Init.
    std::function<void()> action = _continueAction;
    Hide([action] {
        if (action) action();
    });
}

// The same path as OnContinue, with the close action. The shared latch means that one showing runs
// at most one of the two.
void AnniversaryEndPopup::OnClose() {
    if (_isClicked) return;
    _isClicked = true;
    AnniversaryAnalytics::Track("end_close_" + GetTrackingName(endCase_));
    std::function<void()> action = _closeAction;
    Hide([action] {
        if (action) action();
    });
}

// ---------------------------------------------------------------- quit

void AnniversaryEndQuitPopup::Awake() {
    // Closing the question is quitting.
    hookClose_.Bind(btnClose.Get(), this, &AnniversaryEndQuitPopup::OnQuit);
    hookStay_.Bind(btnStay.Get(), this, &AnniversaryEndQuitPopup::OnStay);
    hookQuit_.Bind(btnQuit.Get(), this, &AnniversaryEndQuitPopup::OnQuit);
}

void AnniversaryEndQuitPopup::OnDestroy() {
    hookClose_.Unbind();
    hookStay_.Unbind();
    hookQuit_.Unbind();
}

// Replaces both actions, including with empty ones; an empty action makes its button only hide the
// popup.
void AnniversaryEndQuitPopup::Init(std::function<void()> stayAction, std::function<void()> quitAction) {
    _stayAction = std::move(stayAction);
    _quitAction = std::move(quitAction);
    _isClicked = false;
}

// The balance is read again at each showing and written before the frame is shown, so a balance of
// 7 appears as "x7" from the start.
void AnniversaryEndQuitPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    if (platform::Text* amount = txtPickaxesAmount.Get())
        amount->SetText("x" + std::to_string(AnniversaryService::GetTokenBalance()));
    _isClicked = false;
    FrameBase::OnShow(std::move(onCompleted), instant);
}

void AnniversaryEndQuitPopup::OnStay() {
    if (_isClicked) return;
    _isClicked = true;
    AnniversaryAnalytics::Track("end_quit_stay");
    std::function<void()> action = _stayAction;
    Hide([action] {
        if (action) action();
    });
}

// Bound to the close button as well as the quit button, so both track "end_quit_confirm" and run
// the quit action.
void AnniversaryEndQuitPopup::OnQuit() {
    if (_isClicked) return;
    _isClicked = true;
    AnniversaryAnalytics::Track("end_quit_confirm");
    std::function<void()> action = _quitAction;
    Hide([action] {
        if (action) action();
    });
}
