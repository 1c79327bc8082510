/*
 * Shows the popup that announces a new pass cycle and starts that cycle when Play is pressed.
 * Showing it records the card season state in the pass record; Play saves the started session,
 * reports it to analytics, hides the popup and opens the board. The home flow is then paused on
 * the start step and resumed by the board's hide action.
 */
#include "events/streaks/season_pass/MasterPassUnlockPopup.h"

#include <utility>

#include "ads/RuzIRE.h"
#include "analytics/Metricove.h"
#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "events/streaks/season_pass/ui/MasterPassPopup.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "events/streaks/season_pass/MasterPassStartStepSO.h"
#include "home/flow/HomeFlowManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "player_data/record/GameData.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"

void MasterPassUnlockPopup::RegisterTemplate() {
    UiTemplate::RegisterOnce(TemplateName, [](platform::GameObject& root) {
        auto* popup = root.AddComponent<MasterPassUnlockPopup>();
        platform::GameObject* panel = UiTemplate::Child(root, "Panel", {0, 0}, {640, 700});
        UiTemplate::TextChild(*panel, "TxtDesc", {0, 200}, {600, 160}, "A new pass season has begun");
        popup->btnStartPlay = UiTemplate::KitButtonChild(*panel, "BtnStartPlay", {0, -240}, {340, 110}, "Play");
    });
}

void MasterPassUnlockPopup::Awake() { hookPlay_.Bind(btnStartPlay.Get(), this, &MasterPassUnlockPopup::OnClickPlay); }

void MasterPassUnlockPopup::OnDestroy() { hookPlay_.Unbind(); }

void MasterPassUnlockPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    // Each showing accepts one press again, since OnClickPlay leaves the flag set.
    isClicked = false;
    if (MasterPassPayload* payload = MasterPassService::FindPayload()) {
        const GameData* record = GameData::Instance();
        payload->isChangeByCardSeason = record && record->IsClaimFreeStartSeason();
        MasterPassService::SavePayload(payload);
    }
    FrameBase::OnShow(std::move(onCompleted), instant);
}

void MasterPassUnlockPopup::OnClickPlay() {
    // A second press would repeat the start events and push another board.
    if (isClicked) return;
    isClicked = true;
    MasterPassPayload* payload = MasterPassService::FindPayload();
    if (payload) {
        // The start is saved before the board is pushed; from here on the start step no longer
        // sees a cycle waiting for Play.
        payload->startedSession = true;
        MasterPassService::SavePayload(payload);
        RuzIRE::AddTrackingEventFirebase("master_pass_start");
        const FeatureType feature = MasterPassService::GetMetricoveFeatureType(payload);
        if (FeatureData* data = Metricove::Data().GetFeatureData(feature)) {
            data->SetFirstAction(FeatureAction::proceed);
            data->SetOpenType(FeatureData::OpenTypeEnum::Auto);
            Metricove::PushFeatureFirstShow(feature);
            // The stage is reset before the stage push, which follows the first-show push.
            data->Stage = 0;
            Metricove::PushFeatureStage(feature, std::nullopt);
        }
    }
    Hide();
    // The board keeps the flow at the start step until it closes. Without one (no template for
    // the skin) the flow goes on, rather than waiting for a board that never shows.
    MasterPassPopup* board = payload ? MasterPassConfigManagement::PushMasterPassPopup(payload) : nullptr;
    // Returning before the pause matters, as only the board's hide action below resumes the flow.
    if (!board) return;
    if (HomeFlowManager* flow = HomeFlowManager::Instance()) flow->PauseFlow<MasterPassStartStepSO>("");
    // The manager is looked up again when the board hides, so no pointer to it is kept while the
    // board is open.
    board->SetActionHide([](FrameBase*) {
        if (HomeFlowManager* flow = HomeFlowManager::Instance()) flow->ResumeFlow<MasterPassStartStepSO>("");
    });
}
