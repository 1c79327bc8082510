/*
 * Decides whether the survey may be offered, passes the player's progress to the GameData record
 * and detects the return from the browser. The level hooks maintain the won flag that
 * CanShowSurvey() reads. OpenSurveyLink() starts a focus watch, which
 * WaitForReturnFromExternalApp() polls each frame and then ends, so the link has to be opened
 * before the wait. Without a GameData record the progress marks do nothing, and without analytics
 * data the tracking calls do nothing.
 */
#include "home/survey/SurveyService.h"

#include "ads/MediationManager.h"
#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "framework/events/CommonHook.h"
#include "gameplay/TempData.h"
#include "home/survey/SurveyConfig.h"
#include "platform/engine/Application.h"
#include "platform/engine/Browser.h"
#include "platform/engine/Time.h"
#include "platform/net/Network.h"
#include "platform/time/DateTime.h"
#include "player_data/record/GameData.h"
#include "remote_config/CV_Data.h"

namespace {

// Parsed afresh on each call, with nothing cached here; a missing key counts as blank text and so
// gives the switched-off record.
SurveyRemoteConfig Remote() {
    return SurveyRemoteConfig::Parse(CV_Data::GetStringData(SurveyConfig::RemoteConfigKey).value_or(""));
}

FeatureData* SurveyFeature() {
    return Metricove::Exists() ? Metricove::Data().GetFeatureData(FeatureType::survey_popup) : nullptr;
}

}  // namespace

void SurveyService::OnLevelWon() {
    // A Nightmare level leaves the flag untouched in both hooks: after a normal win, a Nightmare
    // level started or lost does not cancel it.
    if (!TempData::IsNightmareLevel) _hasWonSinceLevelStart = true;
}

void SurveyService::OnLevelStart() {
    // Cleared at the start, so a level that is lost or abandoned does not count on the strength of
    // an earlier win.
    if (!TempData::IsNightmareLevel) _hasWonSinceLevelStart = false;
}

void SurveyService::Init() {
    if (_isHooksRegistered) return;
    _isHooksRegistered = true;
    CommonHook::RegisterOnWin(CommonHook::Callback(&SurveyService::OnLevelWon));
    CommonHook::RegisterOnStartLevel(CommonHook::Callback(&SurveyService::OnLevelStart));
}

void SurveyService::ResetForTests() {
    // Unregisters the same two callbacks before the flag is cleared; otherwise the next Init()
    // would register them on top of the old ones.
    if (_isHooksRegistered) {
        CommonHook::UnregisterOnWin(CommonHook::Callback(&SurveyService::OnLevelWon));
        CommonHook::UnregisterOnStartLevel(CommonHook::Callback(&SurveyService::OnLevelStart));
    }
    StopWatchingFocus();
    _hasWonSinceLevelStart = false;
    _isHooksRegistered = false;
    _hasLeftApp = false;
    _hasReturnedApp = false;
    _isPopupOpenTracked = false;
}

bool SurveyService::CanShowSurvey(bool isGameToHome) {
    const GameData* record = GameData::Instance();
    // Level 20 is refused and level 21 passes; without a record there is no offer.
    if (!record || record->Level() < SurveyConfig::MinLevel) return false;
    const SurveyRemoteConfig remote = Remote();
    if (!remote.CanShow() || !isGameToHome || !_hasWonSinceLevelStart) return false;
    // The record has the last word, judged by the current time and this survey's id.
    return record->CanShowSurveyOn(platform::DateTime::Now(), remote.SurveyId);
}

bool SurveyService::HasPendingReward() {
    const GameData* record = GameData::Instance();
    return record && record->HasPendingSurveyReward();
}

void SurveyService::MarkRewardClaimed() {
    if (GameData* record = GameData::Instance()) record->MarkSurveyRewardClaimed();
}

void SurveyService::MarkShown() {
    if (GameData* record = GameData::Instance()) record->MarkSurveyShown(platform::DateTime::Now(), Remote().SurveyId);
}

void SurveyService::MarkLinkClicked() {
    if (GameData* record = GameData::Instance()) record->MarkSurveyLinkClicked(Remote().SurveyId);
}

bool SurveyService::HasInternet() {
    return platform::Network::Reachability() != platform::NetworkReachability::NotReachable;
}

void SurveyService::OpenSurveyLink() {
    // The player leaves for the browser on purpose: no app-open advertisement on the way back.
    MediationManager::IsSkipResumeAds = true;
    // The watch starts before the page opens; a focus loss that came before the handler was added
    // would be missed and the wait would time out.
    StartWatchingFocus();
    platform::Browser::OpenURL(Remote().Link);
}

void SurveyService::StartWatchingFocus() {
    // Flags left from an earlier trip would end the next wait at once.
    _hasLeftApp = false;
    _hasReturnedApp = false;
    auto& focus = platform::Application::focusChanged();
    // Removing first keeps a single registration even when an earlier watch was never ended.
    focus.Remove(&SurveyService::OnFocusChanged);
    focus.Add(&SurveyService::OnFocusChanged);
    _isWatchingFocus = true;
}

void SurveyService::StopWatchingFocus() {
    platform::Application::focusChanged().Remove(&SurveyService::OnFocusChanged);
    _isWatchingFocus = false;
}

void SurveyService::OnFocusChanged(bool focused) {
    // Gaining focus counts as a return only after a loss, so a stray focus event does not end the
    // wait.
    if (!focused)
        _hasLeftApp = true;
    else if (_hasLeftApp)
        _hasReturnedApp = true;
}

platform::Routine SurveyService::WaitForReturnFromExternalApp() {
    if (!_isWatchingFocus) co_return;
    // Unscaled time, so a paused or slowed game does not stretch the time-out.
    const double start = platform::Time::unscaledTimeAsDouble();
    while (true) {
        // If focus is lost after 1.5 seconds, the wait goes on until the return, however long; if
        // it is never lost, the wait ends on the first frame at or past 2 seconds.
        if (_hasReturnedApp) break;
        // Once the app has lost focus the player is away: no time limit until the return.
        if (!_hasLeftApp && platform::Time::unscaledTimeAsDouble() - start >= LeaveAppTimeoutSeconds) break;
        co_await platform::WaitForNextFrame{};
    }
    // Also clears _isWatchingFocus, so another wait without a newly opened link ends at once.
    StopWatchingFocus();
}

void SurveyService::TrackPopupOpen() {
    FeatureData* feature = SurveyFeature();
    if (!feature) return;
    feature->SetOpenType(FeatureData::OpenTypeEnum::Auto);
    feature->SetPlacement(FeaturePlacement::home_screen);
    feature->IncreaseOpenIndex();
    // Starts as close; TrackPopupClose() later sets the action the player really took.
    feature->FirstAction = FeatureAction::close;
    Metricove::PushFeatureOpen(FeatureType::survey_popup);
    // Set only after an open event was pushed, so that each close event has an open one before it.
    _isPopupOpenTracked = true;
}

void SurveyService::TrackPopupClose(bool proceeded) {
    FeatureData* feature = SurveyFeature();
    if (!feature || !_isPopupOpenTracked) return;
    // Uses up the mark, so a second close for the same showing is ignored.
    _isPopupOpenTracked = false;
    feature->SetFirstAction(proceeded ? FeatureAction::proceed : FeatureAction::close);
    Metricove::PushFeatureClose(FeatureType::survey_popup);
}
