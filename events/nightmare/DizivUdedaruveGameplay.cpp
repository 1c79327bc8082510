#include "events/nightmare/DizivUdedaruveGameplay.h"

#include "framework/boot/GameEntry.h"
#include "framework/boot/KitEntryScene.h"
#include "gameplay/TempData.h"
#include "platform/engine/Debug.h"

std::string DizivUdedaruveGameplay::GetLevelPath(int32_t index) {
    platform::Debug::LogWarning("[DizivUdedaruve] no Nightmare level " + std::to_string(index) +
                                ": the event has no levels yet");
    return {};
}

void DizivUdedaruveGameplay::ExitToHome() {
    TempData::IsNightmareLevel = false;
    if (auto* entry = KitEntryScene::Instance()) {
        entry->ChangeScene(GameEntry::HomeScene, true);
    } else {
        platform::Debug::LogWarning("[DizivUdedaruve] no entry component to change to Home");
    }
}

void DizivUdedaruveGameplay::OnNightmareWon(int32_t /*pieces*/) {
    TempData::IsNightmareLevel = false;
}

void DizivUdedaruveGameplay::BeginAttempt(int32_t nightmareIndex) {
    TempData::NightmareTokensCredited = false;
    attemptIndex_ = nightmareIndex;
}

void DizivUdedaruveGameplay::CaptureRankBeforeRun() {
    // Never a rank left from an earlier run: without a report the run starts unranked.
    TempData::NightmareRankBeforeRun = lastKnownRank_;
}
