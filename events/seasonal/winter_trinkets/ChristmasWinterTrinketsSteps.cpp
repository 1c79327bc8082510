// The Winter Trinkets start and end steps. Both read the mini-game's switch through the session
// seam, which answers the game's switch (off in this version).
#include <memory>
#include <optional>
#include <string>

#include "events/seasonal/winter_trinkets/ChristmasWinterTrinketsEndStepSO.h"
#include "events/seasonal/winter_trinkets/ChristmasWinterTrinketsStartStepSO.h"
#include "events/seasonal/winter_trinkets/WinterTrinketsConfig.h"
#include "events/seasonal/winter_trinkets/WinterTrinketsHomeFlowSteps.h"
#include "events/seasonal/winter_trinkets/WinterTrinketsSession.h"
#include "events/seasonal/winter_trinkets/ui/WinterTrinketsPopup.h"
#include "events/seasonal/winter_trinkets/ui/WinterTrinketsUnlockPopup.h"
#include "home/flow/HomeFlowManager.h"
#include "home/flow/HomeFlowSteps.h"
#include "home/screen/HomeFrame.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "player_data/record/MiniGameData1.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/frames/FrameManager.h"

namespace {

constexpr const char* LogTag = "christmas_minigame: ";

using Session = WinterTrinketsSession;

int32_t Pickaxes() {
    const MiniGameData1* record = MiniGameData1::Instance();
    return record ? record->Pickaxes() : 0;
}

void LogMissing(const char* templateName) {
    platform::Debug::LogWarning(std::string(LogTag) + "no popup \"" + templateName + "\" to open");
}

}  // namespace

// ---------------------------------------------------------------- start

bool ChristmasWinterTrinketsStartStepSO::OnCanExecute() {
    if (!Session::IsSwitchOn()) return false;
    const std::optional<WinterTrinketsSessionState> session = Session::State();
    if (!session || !session->startedSession || session->endedSession || session->startedMinigame) return false;
    if (!Session::CanShow()) return false;
    return SetResultOk(0);
}

platform::Routine ChristmasWinterTrinketsStartStepSO::OnExecute() {
    if (!Session::IsSwitchOn()) co_return;
    {
        const std::optional<WinterTrinketsSessionState> session = Session::State();
        if (!session || session->startedMinigame || !session->startedSession) co_return;
    }
    if (!Session::CanShow()) co_return;
    FrameManager* frames = FrameManager::Instance();
    if (!frames) co_return;
    bool opened = false;
    co_await frames->PushAndWait<WinterTrinketsUnlockPopup>(WinterTrinketsUnlockPopup::TemplateName,
                                                            [&opened](WinterTrinketsUnlockPopup* popup) {
                                                                if (!popup) return;
                                                                opened = true;
                                                                popup->Init();
                                                            });
    if (!opened) LogMissing(WinterTrinketsUnlockPopup::TemplateName);
}

// ---------------------------------------------------------------- end

bool ChristmasWinterTrinketsEndStepSO::OnCanExecute() {
    if (!Session::IsSwitchOn()) return false;
    // Also raises the payload's last login to now, in memory.
    if (!Session::CheckEndStage()) return false;
    // Entering the home screen with pickaxes left waits for a later run of the flow.
    if (HomeFlowManager::HasInstance() && HomeFlowManager::Instance()->IsEntryToHome() && Pickaxes() >= 1)
        return false;
    return SetResultOk(0);
}

platform::Routine ChristmasWinterTrinketsEndStepSO::OnExecute() {
    if (!Session::IsSwitchOn()) co_return;
    {
        const std::optional<WinterTrinketsSessionState> session = Session::State();
        if (!session || !session->startedMinigame || !session->startedSession || session->endedSession) co_return;
        if (!Session::CanShow() || !session->endSessionByTime) co_return;
    }

    if (Pickaxes() >= 1) {
        // A last chance on the board; the board holds this step's flow while it asks.
        FrameManager* frames = FrameManager::Instance();
        if (!frames) co_return;
        bool opened = false;
        co_await frames->PushAndWait<WinterTrinketsPopup>(WinterTrinketsPopup::TemplateName,
                                                          [&opened](WinterTrinketsPopup* popup) { opened = popup; });
        if (!opened) LogMissing(WinterTrinketsPopup::TemplateName);
        co_return;
    }

    if (WinterTrinketsConfig::FinishedClaimAllStageAvailable()) co_return;
    if (HomeFlowManager::HasInstance())
        HomeFlowManager::Instance()->PauseFlow<ChristmasWinterTrinketsEndStepSO>("catch-up claim");
    auto resumed = std::make_shared<bool>(false);
    auto afterClaim = [resumed] {
        if (*resumed) return;
        *resumed = true;
        // Ends the session once nothing is left to it, then tries the next one's start.
        if (HomeFrame* home = platform::FindObjectOfType<HomeFrame>()) Session::CheckEndSession(*home);
        if (HomeFlowManager::HasInstance())
            HomeFlowManager::Instance()->ResumeFlow<ChristmasWinterTrinketsEndStepSO>("catch-up claimed");
    };
    WinterTrinketsConfig::ShowRewardSuccessAllStage(afterClaim);
    // Nothing to present (the due stages grant nothing, or the presentation could not open): the
    // flow paused above would otherwise stay paused for good.
    FrameManager* frames = FrameManager::Instance();
    if (!*resumed && (!frames || !frames->CheckShowingFrame<PurchaseSuccessPopup>())) {
        platform::Debug::LogWarning(std::string(LogTag) + "the catch-up claim presented nothing; the home flow goes on");
        afterClaim();
    }
}

void RegisterWinterTrinketsHomeFlowSteps() {
    HomeFlowSteps::Register<ChristmasWinterTrinketsStartStepSO>("ChristmasWinterTrinketsStartStepSO");
    HomeFlowSteps::Register<ChristmasWinterTrinketsEndStepSO>("ChristmasWinterTrinketsEndStepSO");
}
