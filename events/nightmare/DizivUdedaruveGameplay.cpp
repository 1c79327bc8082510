#include "events/nightmare/DizivUdedaruveGameplay.h"

#include <limits>

#include "events/nightmare/DizivUdedaruveService.h"
#include "framework/bases/SceneChanger.h"
#include "gameplay/TempData.h"
#include "platform/engine/Debug.h"
#include "platform/net/Network.h"

bool DizivUdedaruveGameplay::IsOnlineNow() {
    return platform::Network::Reachability() != platform::NetworkReachability::NotReachable;
}

// Placeholder below: the stand-in run until the run glue is built.
std::string DizivUdedaruveGameplay::GetLevelPath(int32_t index) {
    platform::Debug::LogWarning("[DizivUdedaruve] no Nightmare level " + std::to_string(index) +
                                ": the event has no levels yet");
    return {};
}

void DizivUdedaruveGameplay::ExitToHome() {
    TempData::IsNightmareLevel = false;
    if (auto* entry = SceneChanger::Instance()) {
        entry->ChangeScene(SceneChanger::HomeScene, true);
    } else {
        platform::Debug::LogWarning("[DizivUdedaruve] no entry component to change to Home");
    }
}

void DizivUdedaruveGameplay::OnNightmareWon(int32_t /*pieces*/) { TempData::IsNightmareLevel = false; }

int32_t DizivUdedaruveGameplay::GetTokenMultiplier() {
    const int32_t boost =
        dealTokenBoost ? dealTokenBoost(TempData::NightmareAttemptStartUnix, DizivUdedaruveService::NowUtc()) : 1;
    const int64_t factor = static_cast<int64_t>(tokenMultiplier_) * boost;
    return factor > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                        : static_cast<int32_t>(factor);
}

void DizivUdedaruveGameplay::BeginAttempt(int32_t nightmareIndex) {
    TempData::NightmareTokensCredited = false;
    attemptIndex_ = nightmareIndex;
}

void DizivUdedaruveGameplay::CaptureRankBeforeRun() { TempData::NightmareRankBeforeRun = lastKnownRank_; }
