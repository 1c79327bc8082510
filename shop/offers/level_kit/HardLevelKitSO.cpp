/*
 * Decides whether the home flow should offer a level kit, then opens that kit's popup.
 * OnCanExecute derives one of four reasons from the mode of the level ahead, the kit's active
 * state and the dates in the player record; SetResultOk stores it and OnExecute reads it back
 * through GetReason. A start reason writes look, level and start time to the record before the
 * popup is pushed, while a reopen reason shows the look already recorded.
 */
#include "shop/offers/level_kit/HardLevelKitSO.h"

#include "analytics/Metricove.h"
#include "gameplay/LevelModeType.h"
#include "home/flow/HomeFlowManager.h"
#include "home/widgets/LevelHome.h"
#include "platform/time/DateTime.h"
#include "player_data/record/GameData.h"
#include "remote_config/CV_Data.h"
#include "shop/offers/level_kit/HardLevelKitType.h"
#include "shop/offers/level_kit/LevelKitPackPopup.h"

namespace {

// A kit window of either kind that started or ended today rules out a new one today.
bool AnyKitWindowTouchesToday(GameData& data, platform::DateTime today) {
    // End dates count as well as start dates: a window running from 23:50 yesterday to 00:20 today
    // still blocks a new kit for the rest of today.
    const platform::DateTime times[] = {data.HardLevelKitStartTime(), data.HardLevelKitEndTime(),
                                        data.SuperHardLevelKitStartTime(), data.SuperHardLevelKitEndTime()};
    // MinValue stands for a date that was not set, so it can never match today.
    for (const platform::DateTime& time : times)
        if (time != platform::DateTime::MinValue() && time.Date() == today) return true;
    return false;
}

}  // namespace

bool HardLevelKitSO::OnCanExecute() {
    GameData* data = GameData::Instance();
    if (!data || data->Level() < MinLevel || !CV_Data::GetBoolData(RemoteKey)) return false;
    const LevelModeType mode = LevelHome::ModeOfLevelAhead(data->Level(), 0);
    if (mode != LevelModeType::Hard && mode != LevelModeType::VeryHard) return false;
    const bool superHard = mode == LevelModeType::VeryHard;
    const bool active = superHard ? data->CheckSuperHardLevelKitActive() : data->CheckHardLevelKitActive();
    // A running kit is settled here and does not reach the start checks, so its window is not
    // started over. Begun at level 25, it reopens at 25 and gives false at 26.
    if (active) {
        const int32_t startLevel = superHard ? data->SuperHardLevelKitStartLevel() : data->HardLevelKitStartLevel();
        if (startLevel != data->Level()) return false;
        return SetResultOk(static_cast<int32_t>(superHard ? Reason::ReopenSuperHard : Reason::ReopenHard));
    }
    if (AnyKitWindowTouchesToday(*data, platform::DateTime::Now().Date())) return false;
    // 0 none, 1 the hard kit, 2 the super-hard kit: the kits take turns.
    const int32_t lastShown = data->LastShowLevelKitType();
    // With a super-hard level ahead, a last value of 2 refuses and 0 or 1 passes; with a hard
    // level ahead, 1 refuses and 0 or 2 passes.
    if (lastShown == (superHard ? 2 : 1)) return false;
    return SetResultOk(static_cast<int32_t>(superHard ? Reason::StartSuperHard : Reason::StartHard));
}

platform::Routine HardLevelKitSO::OnExecute() {
    GameData* data = GameData::Instance();
    if (!data) co_return;
    const auto reason = static_cast<Reason>(GetReason());
    const bool superHard = reason == Reason::StartSuperHard || reason == Reason::ReopenSuperHard;
    if (reason == Reason::StartHard || reason == Reason::StartSuperHard) {
        // The skin first: setting the start time saves the record with it.
        if (superHard) {
            // A stored 1 becomes 0 and any other value becomes 1, so successive starts alternate
            // between the two looks.
            data->SetLastShowSuperHardLevelKitUIVer(data->LastShowSuperHardLevelKitUIVer() == 1 ? 0 : 1);
            data->SetSuperHardLevelKitStartLevel(data->Level());
            data->SetSuperHardLevelKitStartTime(platform::DateTime::Now());
        } else {
            data->SetLastShowHardLevelKitUIVer(data->LastShowHardLevelKitUIVer() == 1 ? 0 : 1);
            data->SetHardLevelKitStartLevel(data->Level());
            data->SetHardLevelKitStartTime(platform::DateTime::Now());
        }
        Metricove::Data().IAPPlacement = IAPPlacement::home_auto_popup;
    }
    // After a start the getter already returns the switched version, so starting and reopening
    // share this lookup.
    const HardLevelKitType skin = HardLevelKitTypes::SkinFor(
        superHard, superHard ? data->LastShowSuperHardLevelKitUIVer() : data->LastShowHardLevelKitUIVer());
    HomeFlowManager* flow = HomeFlowManager::HasInstance() ? HomeFlowManager::Instance() : nullptr;
    // The pause comes before the push, so that a resume from the popup finds the flow already
    // held.
    if (flow) flow->PauseFlow<HardLevelKitSO>(PauseReason);
    LevelKitPackPopups::RegisterTemplates();
    // Without a popup nothing would resume the flow: let it go on at once.
    if (!HardLevelKitTypes::PushPopup(skin) && flow) flow->ResumeFlow<HardLevelKitSO>(PauseReason);
    co_return;
}
