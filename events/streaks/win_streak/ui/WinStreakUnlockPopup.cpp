/*
 * Builds the two templates of the win-streak announcement and handles its two ways out, each with
 * its own analytics. Init prepares an opening by storing why the popup appeared and freeing the
 * tap latch. Close and Play share that latch, so whichever is accepted first shuts out the other.
 * Close reports and hides, while Play also pauses the home flow and pushes the board.
 */
#include "events/streaks/win_streak/ui/WinStreakUnlockPopup.h"

#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "events/streaks/win_streak/WinStreakPopupNames.h"
#include "events/streaks/win_streak/WinStreakService.h"
#include "events/streaks/win_streak/ui/WinStreakPopup.h"
#include "home/flow/HomeFlowManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

// Looked up at each use rather than kept; the result may be null, so callers check it and skip
// only the feature's own settings.
FeatureData* WinStreakFeature() { return Metricove::Data().GetFeatureData(FeatureType::win_streak); }

void BuildUnlockPopup(platform::GameObject& root, const char* title, platform::Color panel) {
    auto* popup = root.AddComponent<WinStreakUnlockPopup>();
    platform::GameObject* body = UiTemplate::Child(root, "Panel", {0, 0}, {900, 1000});
    UiTemplate::TextChild(*body, "Title", {0, 380}, {800, 140}, title);
    UiTemplate::TextChild(*body, "Text", {0, 80}, {780, 360},
                          "Win levels in a row to climb the board and open its chests.");
    popup->btnStartPlay = UiTemplate::KitButtonChild(*body, "BtnPlay", {0, -340}, {480, 150}, "Play");
    popup->btnClose = UiTemplate::KitButtonChild(*body, "BtnClose", {390, 440}, {110, 110}, "X");

    using L = UiLayout;
    using P = UiPalette;
    L::Apply(root, {
        L::Fill("", {0, 0}, L::Colored(P::Dim)),
        L::Paint("Panel", L::Colored(panel)),
        L::Paint("Panel/Title", L::Label(84)),
        L::Paint("Panel/Text", L::Label(56)),
        L::Paint("Panel/BtnPlay", L::Colored(P::Play)),
        L::Paint("Panel/BtnClose", L::Colored(P::Close)),
    });
    root.SetActive(false);
}

}  // namespace

// Both names share one builder and differ in the title and panel colour passed to it.
void WinStreakUnlockPopup::RegisterTemplates() {
    UiTemplate::RegisterOnce(WinStreakPopupNames::Unlock, [](platform::GameObject& root) {
        BuildUnlockPopup(root, "WIN STREAK", UiPalette::Backdrop);
    });
    UiTemplate::RegisterOnce(WinStreakPopupNames::UnlockHalloween, [](platform::GameObject& root) {
        BuildUnlockPopup(root, "SPOOKY STREAK", UiPalette::PlayHard);
    });
}

void WinStreakUnlockPopup::Awake() {
    hookClose_.Bind(btnClose.Get(), this, &WinStreakUnlockPopup::OnClose);
    hookPlay_.Bind(btnStartPlay.Get(), this, &WinStreakUnlockPopup::OnStartPlay);
}

void WinStreakUnlockPopup::OnDestroy() {
    hookClose_.Unbind();
    hookPlay_.Unbind();
}

// Has to run for each opening: a popup shown again would otherwise keep the taken latch of its
// last use and ignore both buttons.
void WinStreakUnlockPopup::Init(WinStreakUnlockDataEventType eventType) {
    _eventType = eventType;
    ResetData();
    if (FeatureData* feature = WinStreakFeature()) feature->SetOpenType(FeatureData::OpenTypeEnum::Auto);
    if (KitButton* close = btnClose.Get()) close->gameObject().SetActive(false);
}

void WinStreakUnlockPopup::OnClose() {
    if (_isClicked) return;
    _isClicked = true;
    if (FeatureData* feature = WinStreakFeature()) feature->SetFirstAction(FeatureAction::close);
    // The stored event type picks the report: FirstTime sends the first-show one, ReJoined the
    // close one.
    if (_eventType == WinStreakUnlockDataEventType::FirstTime) {
        Metricove::PushFeatureFirstShow(FeatureType::win_streak);
    } else {
        Metricove::PushFeatureClose(FeatureType::win_streak);
    }
    Hide();
}

void WinStreakUnlockPopup::OnStartPlay() {
    // Checked before the latch is taken, so a refused tap leaves both buttons usable and Play can
    // be tapped again.
    if (!WinStreakService::ValidateInteractionTime()) return;
    if (_isClicked) return;
    _isClicked = true;
    OnBtnPlayClick();
}

// Does not look at the latch itself; OnStartPlay does that before calling. A direct call runs the
// whole sequence each time.
void WinStreakUnlockPopup::OnBtnPlayClick() {
    // Held until the board's Close resumes it, so the flow's next popup waits for the board.
    WinStreakPopup::PauseFlowOnStartStep();
    Hide();
    FeatureData* feature = WinStreakFeature();
    if (feature) feature->SetFirstAction(FeatureAction::proceed);
    if (feature && _eventType == WinStreakUnlockDataEventType::FirstTime)
        feature->SetOpenType(FeatureData::OpenTypeEnum::Auto);
    // Sent for both event types here, unlike in OnClose, where a rejoin sends the close report
    // instead.
    Metricove::PushFeatureFirstShow(FeatureType::win_streak);
    // The order matters: the open type turns to Click only after the report above has been pushed,
    // and before the board is opened.
    if (feature) feature->SetOpenType(FeatureData::OpenTypeEnum::Click);
    FrameManager* frames = FrameManager::Instance();
    if (!frames) {
        platform::Debug::LogError("[WinStreakUnlockPopup] no popup manager to open the board");
        return;
    }
    // The board's name is asked for at the moment of the tap, not when the popup was built.
    frames->Push<WinStreakPopup>(WinStreakPopupNames::CurrentBoard());
}
