/*
 * Runs a coroutine that leads the player to one button and waits there until it is tapped. Input
 * is blocked and the piece filter set before the wait, and both are released after it. The
 * introduction is recorded near the end, so a run stopped while waiting leaves it unseen.
 * OnTargetClicked only sets a flag, which the wait polls.
 */
#include "events/streaks/streak_assist/StreakAssistUnlockTutorial.h"

#include "ui_kit/frames/FrameManager.h"
#include "gameplay/tutorials/TutorialState.h"
#include "level_flow/tutorials/TutorialUIManager.h"
#include "level_flow/tutorials/levels/LevelTutorialSupport.h"
#include "events/streaks/streak_assist/StreakAssistInfoPopup.h"
#include "platform/engine/Debug.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "player_data/record/GameData.h"

namespace Support = LevelTutorialSupport;

bool StreakAssistUnlockTutorial::TryResolveTargetRect(platform::RectTransform*& rect) const {
    rect = explicitTargetRect.Get();
    if (!rect) platform::Debug::LogWarning("[StreakAssistUnlockTutorial] explicitTargetRect is not assigned");
    return rect != nullptr;
}

platform::Routine StreakAssistUnlockTutorial::RunTutorial() {
    GameData* record = GameData::Instance();
    if (record && record->HasSeenStreakAssistIntro()) {
        Finish();
        co_return;
    }
    platform::RectTransform* target = nullptr;
    if (!TryResolveTargetRect(target)) {
        platform::Debug::LogWarning("[StreakAssistUnlockTutorial] Cannot find target for Streak Assist tutorial");
        // Ends before anything is blocked and leaves the record untouched, so a later run can try
        // again.
        Finish();
        co_return;
    }
    _resolvedTargetRect = target;

    // No expected piece: every ruvi piece is refused while the button is introduced.
    TutorialState::SetIsActive(true);
    TutorialState::SetExpectedPart(nullptr);
    Support::BlockInput(true);
    if (auto* ui = TutorialUIManager::Instance())
        _pointerInstance = ui->SpawnPointerUI(pointerPrefab.Get(), target->position(), uiPointerOffset, false);
    target->gameObject().SetActive(true);

    platform::Ref<platform::Button> button = target->gameObject().GetComponent<platform::Button>();
    // The button must not keep calling into this tutorial after a run that stopped early.
    platform::Ref<StreakAssistUnlockTutorial> self = this;
    // Covers a coroutine destroyed while it waits. It captures references that can turn null,
    // since the button or the tutorial may be gone by then; after a normal finish it removes the
    // listener a second time.
    Support::OnScopeExit listening{[self, button] {
        platform::Button* b = button.Get();
        if (StreakAssistUnlockTutorial* tutorial = self.Get(); b && tutorial)
            b->onClick.RemoveListener(tutorial, &StreakAssistUnlockTutorial::OnTargetClicked);
    }};
    if (platform::Button* b = button.Get()) {
        // Cleared before listening, so a tap left from an earlier run cannot end this wait.
        _clicked = false;
        b->onClick.AddListener(this, &StreakAssistUnlockTutorial::OnTargetClicked);
        // A target destroyed meanwhile (its scene ended) can never be clicked.
        platform::WaitUntil clicked{[this, button] { return _clicked || !button; }};
        co_await clicked;
    } else {
        platform::Routine wait = WaitForFreshTapAndRelease();
        co_await std::move(wait);
    }

    StreakAssistInfoPopup::RegisterTemplates();
    if (FrameManager* frames = FrameManager::Instance()) frames->Push<StreakAssistInfoPopup>();
    if (platform::Button* b = button.Get())
        b->onClick.RemoveListener(this, &StreakAssistUnlockTutorial::OnTargetClicked);
    // Read through the stored reference, because the target may have been destroyed during the
    // wait.
    if (platform::RectTransform* shown = _resolvedTargetRect.Get()) shown->gameObject().SetActive(false);
    Support::ClearPointers();
    Support::HideText();
    Support::BlockInput(false);
    TutorialState::Reset();
    if (GameData* data = GameData::Instance()) data->SetHasSeenStreakAssistIntro(true);
    Finish();
}
