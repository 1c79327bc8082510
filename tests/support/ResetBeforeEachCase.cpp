// Every game test binary starts each case on a fresh process's state: the platform's (clock,
// input, language), the run flags the features share, the time-cheat detector's login time, and
// the cached animation configurations (assets of an engine an earlier case destroyed), and the
// header-bidding adapter's settings, read once per run (a case that read them before its ads
// settings were set would hand the next case its empty slot ids), the pools of inner-layer
// objects and of the play area's boxes and slots, the storage the level index keeps for the next
// level scene, the kept remote reads, and the seasonal theme's session (locked by the first
// screen that asks, once per run).
#include "ads/startup/APSAdapterManager.h"
#include "framework/time/TimeCheatingDetector.h"
#include "events/swamp_quest/SwampQuestLevelExitInterceptor.h"
#include "gameplay/TempData.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level/LevelExitGate.h"
#include "gameplay/model/InnerLayerPool.h"
#include "gameplay/play_area/PlayAreaPool.h"
#include "home/theme/GameThemeService.h"
#include "platform/support/ProcessState.h"
#include "remote_config/CV_Data.h"
#include "ui_kit/frames/PopupAnimations.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/widgets/BoosterIconAnim.h"

namespace {

void ResetGameState() {
    test::ResetPlatformState();
    TempData::ResetForTests();
    TimeCheatingDetector::ResetForTests();
    PopupAnimationConfig::ResetForTests();
    BoosterIconAnimConfig::ResetForTests();
    // The tooltips an earlier case showed: a case reads only its own.
    KitTooltipManager::ResetForTests();
    SwampQuestRegistry::ResetForTests();
    LevelExitGate::ResetForTests();
    APSAdapterManager::Reset();
    InnerLayerPool::Clear();
    GameManager::ForgetKeptIndex();
    PlayAreaPool::Clear();
    CV_Data::ForgetKeptReads();
    GameThemeService::ResetStatics();
}

[[maybe_unused]] const bool kInstalled = [] {
    test::InstallResetBeforeEachCase(&ResetGameState);
    return true;
}();

}  // namespace
