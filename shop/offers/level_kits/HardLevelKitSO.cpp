/*
 * Decides whether a kit may start or reopen before the level ahead, and runs its popup as a step
 * of the home flow. OnCanExecute stores a Reason through SetResultOk; OnExecute reads it back,
 * pauses the flow, writes a new start to the player record if the reason asks for one, and awaits
 * the popup push. The recorded version becomes a look, and the look selects the popup class.
 * Afterwards the home buttons are refreshed, and the flow is resumed here only if no popup was
 * pushed.
 */
#include "shop/offers/level_kits/HardLevelKitSO.h"

#include "analytics/Metricove.h"
#include "framework/events/LevelModeType.h"
#include "gameplay/TempData.h"
#include "gameplay/level_data/GeneralConfig.h"
#include "home/flow/HomeFlowManager.h"
#include "home/screen/HomeFrame.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/time/DateTime.h"
#include "player_data/record/GameData.h"
#include "remote_config/CV_Data.h"
#include "shop/offers/level_kits/HardLevelKitHomeEntries.h"
#include "shop/offers/level_kits/HardLevelKitType.h"
#include "shop/offers/level_kits/LevelKitPackPopup.h"
#include "ui_kit/frames/FrameManager.h"

namespace {

// A kit date of either kind on today rules out a new kit today: at most one start a day.
bool AnyKitDateIsToday(GameData& data, platform::DateTime today) {
    // Both ends of both kits count. A hard kit that ends just after midnight blocks a super-hard
    // kit on that new day too, although it started the day before.
    const platform::DateTime times[] = {data.HardLevelKitStartTime(), data.HardLevelKitEndTime(),
                                        data.SuperHardLevelKitStartTime(), data.SuperHardLevelKitEndTime()};
    // Skips MinValue, which stands for a date that was not set.
    for (const platform::DateTime& time : times)
        if (time != platform::DateTime::MinValue() && time.Date() == today) return true;
    return false;
}

// The mode of the level the player is about to play; a level missing from the table reads Normal.
LevelModeType ModeAhead(int32_t level) {
    const GeneralConfig* config = GeneralConfig::Current();
    // No level table means Normal, and OnCanExecute offers no kit for a Normal level.
    if (!config) return LevelModeType::Normal;
    // The player's level is a place in the level order; it is turned into the real level before
    // the table is asked for its mode.
    const int32_t mode = config->GetLevelModeType(TempData::GetRealLevelByOrder(level, true));
    if (mode == static_cast<int32_t>(LevelModeType::Hard)) return LevelModeType::Hard;
    if (mode == static_cast<int32_t>(LevelModeType::VeryHard)) return LevelModeType::VeryHard;
    return LevelModeType::Normal;
}

// The result goes into the caller's flag by reference. That flag is a local of OnExecute, which
// stays alive because OnExecute is suspended while it awaits this routine.
template <class Popup>
platform::Routine PushKitPopup(bool& pushed) {
    FrameManager* frames = FrameManager::Instance();
    // The flag keeps its false here, which makes OnExecute resume the flow.
    if (!frames) co_return;
    co_await frames->PushAndWait<Popup>([&pushed](Popup* popup) { pushed = popup != nullptr; });
}

// Not a coroutine itself: it hands back the routine of the matching popup for the caller to await.
// Drone shipping leaves the switch and shares the final return, so a value outside the enum also
// gets a popup.
platform::Routine PushAndWait(HardLevelKitType look, bool& pushed) {
    switch (look) {
        case HardLevelKitType::DoorToDoorPack: return PushKitPopup<DoorToDoorPackPopup>(pushed);
        case HardLevelKitType::MagicSpellPack: return PushKitPopup<MagicSpellPackPopup>(pushed);
        case HardLevelKitType::ArcaneSupplyPack: return PushKitPopup<ArcaneSupplyPackPopup>(pushed);
        case HardLevelKitType::DroneShippingPack: break;
    }
    return PushKitPopup<DroneShippingPackPopup>(pushed);
}

}  // namespace

std::string HardLevelKitSO::StartText(bool superHard, int64_t seconds) {
    // For example, true and 1800 give "super hard, 1800 s".
    return std::string(superHard ? "super hard" : "hard") + ", " + std::to_string(seconds) + " s";
}

bool HardLevelKitSO::OnCanExecute() {
    GameData* data = GameData::Instance();
    if (!data || data->Level() < MinLevel || !CV_Data::GetBoolData(RemoteKey)) return false;
    const LevelModeType mode = ModeAhead(data->Level());
    if (mode == LevelModeType::Normal) return false;
    const bool superHard = mode == LevelModeType::VeryHard;
    // This flag separates the two outcomes: a kit that is not active can only start, and an active
    // one can only reopen.
    const bool active = superHard ? data->CheckSuperHardLevelKitActive() : data->CheckHardLevelKitActive();
    // 0 none started, 1 the hard kit started last, 2 the super-hard kit: the kits take turns.
    if (!active && !AnyKitDateIsToday(*data, platform::DateTime::Now().Date()) &&
        data->LastShowLevelKitType() != (superHard ? 2 : 1))
        return SetResultOk(static_cast<int32_t>(superHard ? Reason::InitSuperHardKit : Reason::InitHardKit));
    const int32_t startLevel = superHard ? data->SuperHardLevelKitStartLevel() : data->HardLevelKitStartLevel();
    // A kit started at level 42 pops up again while the player is still at 42; from 43 on this
    // step leaves it alone, even if its window is still running.
    if (active && startLevel == data->Level())
        return SetResultOk(
            static_cast<int32_t>(superHard ? Reason::HomeAutoPopupSuperHardKit : Reason::HomeAutoPopupHardKit));
    return false;
}

platform::Routine HardLevelKitSO::OnExecute() {
    // Paused before the reason is examined, so each path that ends without a popup has to reach
    // the resume at the bottom. Returning early from this routine would leave the flow held.
    if (HomeFlowManager* flow = HomeFlowManager::Instance()) flow->PauseFlow<HardLevelKitSO>(PauseReason);
    GameData* data = GameData::Instance();
    const auto reason = static_cast<Reason>(GetReason());
    bool known = true;
    // A starting value that is not used as it stands: the popup is pushed only when known is true,
    // and those paths set the look themselves.
    HardLevelKitType look = HardLevelKitType::MagicSpellPack;
    switch (reason) {
        case Reason::InitHardKit:
        case Reason::InitSuperHardKit: {
            if (!data) {
                known = false;
                break;
            }
            const bool superHard = reason == Reason::InitSuperHardKit;
            // The start also fixes the pack and the end time by the player's tier.
            if (superHard) {
                // Has to come before the end time is read for the log below, because this call is
                // what fixes the end.
                data->SetSuperHardLevelKitStartTime(platform::DateTime::Now());
                data->SetSuperHardLevelKitStartLevel(data->Level());
            } else {
                data->SetHardLevelKitStartTime(platform::DateTime::Now());
                data->SetHardLevelKitStartLevel(data->Level());
            }
            Metricove::Data().IAPPlacement = IAPPlacement::home_auto_popup;
            const int32_t shown = superHard ? data->LastShowSuperHardLevelKitUIVer() : data->LastShowHardLevelKitUIVer();
            // A stored 0 gives 1 and any other value gives 0, so the looks alternate from one
            // start to the next. Each kit keeps its own version, so a hard start does not change
            // the super-hard look.
            const int32_t next = shown != 0 ? 0 : 1;
            if (superHard)
                data->SetLastShowSuperHardLevelKitUIVer(next);
            else
                data->SetLastShowHardLevelKitUIVer(next);
            look = HardLevelKitTypes::SkinFor(superHard, next);
            // Both times are read back from the record, so the logged length is that of the stored
            // window: half an hour logs as 1800 s.
            const platform::DateTime start = superHard ? data->SuperHardLevelKitStartTime() : data->HardLevelKitStartTime();
            const platform::DateTime end = superHard ? data->SuperHardLevelKitEndTime() : data->HardLevelKitEndTime();
            platform::Debug::Log(std::string(StartLogPrefix) +
                                 StartText(superHard, static_cast<int64_t>((end - start).TotalSeconds())));
            break;
        }
        case Reason::HomeAutoPopupHardKit:
        case Reason::HomeAutoPopupSuperHardKit: {
            if (!data) {
                known = false;
                break;
            }
            // Reopening leaves the start time, start level and look in the record as they are, so
            // showing the popup again does not lengthen the sale.
            const bool superHard = reason == Reason::HomeAutoPopupSuperHardKit;
            Metricove::Data().IAPPlacement = IAPPlacement::home_auto_popup;
            // The look the kit started with.
            look = HardLevelKitTypes::SkinFor(
                superHard, superHard ? data->LastShowSuperHardLevelKitUIVer() : data->LastShowHardLevelKitUIVer());
            break;
        }
        // An unexpected reason opens nothing but still falls through to the refresh and the
        // resume.
        default:
            known = false;
            break;
    }
    // Turns true only when the push callback receives a real popup, so a missing frame manager and
    // a failed push look the same below.
    bool pushed = false;
    if (known) {
        LevelKitPackPopups::RegisterTemplates();
        co_await PushAndWait(look, pushed);
    }
    // Runs whether or not a popup opened, so a kit started above gets its home button even if the
    // push failed.
    if (HomeFrame* home = platform::FindObjectOfType<HomeFrame>()) CheckShowHardLevelKitButtons(*home);
    // Without a popup nothing would resume the flow: it goes on at once.
    if (!pushed) {
        // Logged only for a known reason; with an unknown one no popup was attempted.
        if (known) platform::Debug::LogError("[HardLevelKit] the kit popup could not open");
        if (HomeFlowManager* flow = HomeFlowManager::Instance()) flow->ResumeFlow<HardLevelKitSO>(PauseReason);
    }
}
