/*
 * Decides which Play face is visible and carries a tap from there to the gameplay scene. Init
 * shows the face, while a tap enters OnBtnPlayClick, which asks the feature hooks afresh whether a
 * nightmare is next and goes on to EnterNightmareOrPlayNormal or PlayNormalLevel. The normal road
 * passes the heart test and then ForwardPlaying's pre-level flow; a started nightmare goes
 * straight to the scene change. TempData carries the choice into the level. Hooks are tested
 * before each call, so an unset one just drops its step.
 */
#include "home/widgets/ButtonPlayHome.h"

#include "framework/bases/SceneChanger.h"
#include "gameplay/TempData.h"
#include "home/HomeFeatureHooks.h"
#include "ui_kit/frames/FrameManager.h"
#include "home/widgets/AddBoxBonusButtonPlay.h"
#include "level_flow/lives/MoreHeartPopup.h"
#include "platform/engine/Debug.h"
#include "platform/net/Network.h"
#include "platform/ui/Selectable.h"
#include "player_data/record/GameData.h"

namespace {

// Both roads into a level end here. Without a SceneChanger the tap only logs a warning and the
// player stays on the home screen.
void ChangeToGameplay() {
    if (auto* entry = SceneChanger::Instance())
        entry->ChangeScene(SceneChanger::GameplayScene, true);
    else
        platform::Debug::LogWarning("[ButtonPlayHome] no entry component to change to the level");
}

void SetActive(const platform::Ref<platform::Button>& button, bool active) {
    if (button) button->gameObject().SetActive(active);
}

}  // namespace

void ButtonPlayHome::Awake() {
    if (!addBoxBonusButtonPlay) addBoxBonusButtonPlay = gameObject().GetComponent<AddBoxBonusButtonPlay>();
    // The faces share one listener, so the face tapped does not decide what starts; OnBtnPlayClick
    // works that out again.
    for (auto* face : {&btnPlayNormal, &btnPlayHard, &btnPlayVeryHard, &btnPlayNightmare})
        if (*face) (*face)->onClick.AddListener(this, &ButtonPlayHome::OnFaceClicked);
}

void ButtonPlayHome::Init(LevelModeType levelModeType, bool isNightmare) {
    _isNightmareShown = isNightmare;
    const bool hasNightmareFace = static_cast<bool>(btnPlayNightmare);
    SetActive(btnPlayNormal, !isNightmare && levelModeType == LevelModeType::Normal);
    SetActive(btnPlayHard, !isNightmare && levelModeType == LevelModeType::Hard);
    // The very-hard face doubles for nightmare only when no nightmare face is set: Init(Hard,
    // true) without one shows btnPlayVeryHard and hides the normal and hard faces, whatever the
    // mode says.
    SetActive(btnPlayVeryHard, isNightmare ? !hasNightmareFace : levelModeType == LevelModeType::VeryHard);
    SetActive(btnPlayNightmare, isNightmare);
    if (nightmareFrame) nightmareFrame->SetActive(isNightmare);
    if (auto* badge = doubleTokenBadge.Get())
        if (HomeFeatureHooks::refreshDoubleTokenBadge) HomeFeatureHooks::refreshDoubleTokenBadge(badge);

    // A nightmare level is announced as a normal one to the mode listeners.
    const LevelModeType announced = isNightmare ? LevelModeType::Normal : levelModeType;
    if (auto* countdown = addBoxBonusButtonPlay.Get()) {
        platform::Button* face = nullptr;
        // This choice must match the face made visible above, or the countdown would hang under a
        // hidden button.
        if (isNightmare)
            face = btnPlayNightmare ? btnPlayNightmare.Get() : btnPlayVeryHard.Get();
        else if (levelModeType == LevelModeType::Hard)
            face = btnPlayHard.Get();
        else if (levelModeType == LevelModeType::VeryHard)
            face = btnPlayVeryHard.Get();
        else
            face = btnPlayNormal.Get();
        if (face) countdown->SetParent(&face->transform());
    }
    OnChangeMode.Invoke(announced);
}

void ButtonPlayHome::OnBtnPlayClick(PlayType overridePlayType) {
    Metricove::Data().PlayType = overridePlayType;
    if (HomeFeatureHooks::nightmarePlayPressed) HomeFeatureHooks::nightmarePlayPressed();
    // Cleared before any test, so a flag left from an earlier attempt cannot mark a normal level
    // as a nightmare. EnterNightmareOrPlayNormal sets it again once a start succeeds.
    TempData::IsNightmareLevel = false;
    if (HomeFeatureHooks::recoverInterruptedNightmare) HomeFeatureHooks::recoverInterruptedNightmare();
    const bool nightmare = HomeFeatureHooks::isNextLevelNightmare && HomeFeatureHooks::isNextLevelNightmare();
    // The face can be out of date: Init showed nightmare, but the hook now says no. The level path
    // is told, and the tap still goes on as a normal level.
    if (_isNightmareShown && !nightmare && OnNightmareEndedWhileShown) OnNightmareEndedWhileShown();
    if (!nightmare) {
        PlayNormalLevel();
        return;
    }
    if (BeforePlayNightmare) BeforePlayNightmare();
    if (platform::Network::Reachability() != platform::NetworkReachability::NotReachable) {
        EnterNightmareOrPlayNormal();
        return;
    }
    // Offline: the popup decides; OK tries the start again, close ends the road.
    platform::Ref<ButtonPlayHome> self(this);
    // The popup answers later, when the button may already be gone; the Ref then tests false and
    // the answer is dropped.
    if (HomeFeatureHooks::showNightmareOffline)
        HomeFeatureHooks::showNightmareOffline([self] {
            if (self) self->EnterNightmareOrPlayNormal();
        });
}

void ButtonPlayHome::EnterNightmareOrPlayNormal() {
    int32_t nightmareIndex = 0;
    // The hook can still refuse here, even after the earlier check said yes; the tap then becomes
    // a normal level, heart test included.
    if (!HomeFeatureHooks::tryStartNightmare || !HomeFeatureHooks::tryStartNightmare(nightmareIndex)) {
        TempData::IsNightmareLevel = false;
        PlayNormalLevel();
        return;
    }
    // A nightmare attempt skips the heart test. Its start is stamped on the offer's clock (the
    // server's when known), the one its double-token boost and the leaderboard run on.
    TempData::IsNightmareLevel = true;
    // Token count and start stamp are reset before the attempt begins and the scene changes, so
    // nothing carries over from the last attempt. The stamp is 0 when no clock hook is set.
    TempData::NightmareTokensEarned = 0;
    TempData::NightmareAttemptStartUnix =
        HomeFeatureHooks::nightmareNowUnix ? HomeFeatureHooks::nightmareNowUnix() : 0;
    if (HomeFeatureHooks::beginNightmareAttempt) HomeFeatureHooks::beginNightmareAttempt(nightmareIndex);
    ChangeToGameplay();
}

void ButtonPlayHome::PlayNormalLevel() {
    GameData* data = GameData::Instance();
    // With no player record the heart test is skipped and the level starts.
    if (data && data->IsZeroHeart()) {
        MoreHeartPopup::RegisterTemplates();
        auto* popup = FrameManager::Instance()->Push<MoreHeartPopup>();
        if (!popup) return;
        // Set after the push (showing clears it); the popup runs it only after hearts were got.
        platform::Ref<ButtonPlayHome> self(this);
        // The callback resumes at ForwardPlaying, past the heart test, so the test is not
        // repeated.
        popup->SetActionHide([self](FrameBase*) {
            if (self) self->ForwardPlaying();
        });
        return;
    }
    ForwardPlaying();
}

void ButtonPlayHome::ForwardPlaying() {
    // A true answer means the pre-level flow has taken over, so the scene must not be changed here
    // as well.
    if (HomeFeatureHooks::runPreLevelFlow && HomeFeatureHooks::runPreLevelFlow()) return;
    ChangeToGameplay();
}
