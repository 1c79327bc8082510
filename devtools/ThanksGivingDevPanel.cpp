/*
 * Drives the Thanksgiving event into chosen states from a developer page and shows which of its
 * gates are open, and whether by right or by bypass. Handlers change the payload, the join record,
 * the cycle window or the bypass flags, give feedback and mostly redraw the status from the stored
 * state. The forced join and forced window are remembered in the device store, together with the
 * window that was replaced, so a later tap can undo them. A separate editor holds legacy values in
 * its inputs and flags until one of its two write buttons stores them as an earlier edition's
 * payload or window.
 */
#include "devtools/ThanksGivingDevPanel.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "devtools/ScenePageControls.h"
#include "events/EventCycleManager.h"
#include "events/EventIndexStorage.h"
#include "events/EventPayloadStorage.h"
#include "events/EventService.h"
#include "events/seasonal/ThanksGivingService.h"
#include "events/seasonal/ThanksGivingTrackingService.h"
#include "events/seasonal/ui/ThanksGivingPopup.h"
#include "framework/events/GameConst.h"
#include "framework/time/TrustTimeProvider.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/store/DeviceStore.h"
#include "platform/text/NumberFormat.h"
#include "platform/text/Unicode.h"
#include "platform/time/DateTime.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;

// One key for the join record, the cycle window and the payload, so the handlers below work on the
// same event.
const std::string kEventId = ThanksGivingService::EventId;

const char* OnOff(bool on) {
    return on ? "ON" : "OFF";
}
const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

// May be null. The helpers below then read 0 and drop writes, so callers need no check of their
// own.
platform::DeviceStore* Store() {
    return platform::Engine::CurrentStore();
}
int32_t StoreInt(const char* key) {
    const platform::DeviceStore* store = Store();
    return store ? store->GetInt(key, 0) : 0;
}
void SetStoreInt(const char* key, int32_t value) {
    if (platform::DeviceStore* store = Store()) store->SetInt(key, value);
}
void SetStoreString(const char* key, const std::string& value) {
    if (platform::DeviceStore* store = Store()) store->SetString(key, value);
}
// Called after a group of writes, so that flags which belong together are stored together.
void FlushStore() {
    if (platform::DeviceStore* store = Store()) store->Flush();
}

// The switch has no default, which lets a compiler warn about a mission type added without a name;
// a value outside the enum still yields a text.
const char* MissionTypeName(MissionType type) {
    switch (type) {
        case MissionType::TokenSteps:
            return "TokenSteps";
        case MissionType::UseBooster:
            return "UseBooster";
        case MissionType::WinHardLevels:
            return "WinHardLevels";
        case MissionType::CollectCoins:
            return "CollectCoins";
        case MissionType::WinLevelsFirstTry:
            return "WinLevelsFirstTry";
    }
    return "Unknown";
}

// Gives nothing when the config is not there. Callers also have to expect a stage with an empty
// mission list.
std::optional<ThanksGivingStage> StageOf(const ThanksGivingPayload& payload) {
    const ThanksGivingConfig* config = ThanksGivingService::Config();
    if (!config) return std::nullopt;
    return config->GetStage(&payload, payload.currentStage);
}

// The clock guard's verdict as this page sees it, bypass left out; writes no state.
bool PanelSeesCheating() {
    // Without the provider there is no second clock to compare with, so the page reports no
    // cheating.
    if (!TrustTimeProvider::Exists()) return false;
    TrustTimeProvider* trusted = TrustTimeProvider::Instance();
    ThanksGivingTimeCheatEvaluator::Input input;
    // Fixed to false so that the status can show the real verdict while the bypass is on.
    input.isBypassing = false;
    input.hasTrustedTime = trusted->IsTrusted();
    // Both clocks are handed over as UTC Unix seconds, so the device's time zone plays no part in
    // the comparison.
    input.deviceUtcUnix = DateTime::UtcNow().ToUnixTimeSeconds();
    input.trustTimeUtcUnix = trusted->Now().ToUnixTimeSeconds();
    return ThanksGivingTimeCheatEvaluator::IsCheating(input);
}

// An integer from the input; nothing for a missing input or a text that is not one.
bool ReadInt(const platform::InputField* input, int32_t& value) {
    // Surrounding blanks are trimmed first, so " 3 " reads as 3. Callers go by the result and do
    // not use the value after a failure.
    return input && platform::TryParseInt32(platform::Unicode::Trim(input->text()), value);
}

void SetInput(platform::InputField* input, const std::string& text) {
    if (input) input->SetText(text);
}

// Registers a panel and method pair rather than a lambda, because Unbind must name the same pair
// to remove it.
void BindClick(platform::Button* button, ThanksGivingDevPanel* panel,
               void (ThanksGivingDevPanel::*method)()) {
    if (button) button->onClick.AddListener(panel, method);
}
void Unbind(platform::Button* button, ThanksGivingDevPanel* panel, void (ThanksGivingDevPanel::*method)()) {
    if (button) button->onClick.RemoveListener(panel, method);
}

}  // namespace

// ---- page ----

void ThanksGivingDevPanel::BuildPage(platform::GameObject& root) {
    using scene_page::CaptionedButton;
    using scene_page::kButtonSize;
    // The control fields are filled one by one below. Handlers and helpers check controls for
    // null, so the panel also works with some of them missing.
    auto* panel = root.AddComponent<ThanksGivingDevPanel>();
    panel->statusText = UiTemplate::TextChild(root, "StatusText", {0, 620}, {900, 260}, "");
    panel->feedbackText = UiTemplate::TextChild(root, "FeedbackText", {0, 470}, {900, 40}, "");
    // Builds a field with its own text child, named after it: "StageInput" gets the child
    // "TxtStageInput".
    auto input = [&root](const std::string& name, platform::Vector2 position) {
        platform::GameObject* field = UiTemplate::Child(root, name, position, kButtonSize);
        auto* component = field->AddComponent<platform::InputField>();
        component->SetTextComponent(UiTemplate::TextChild(*field, "Txt" + name, {0, 0}, kButtonSize, ""));
        return component;
    };
    // Three columns, one row every 90 units.
    auto at = [](int column, int row) {
        // Column 1 is the centre and rows run downwards: at(0, 0) is (-320, 400), at(2, 1) is
        // (320, 310) and at(1, 11) is (0, -590).
        return platform::Vector2{-320.f + 320.f * static_cast<float>(column),
                                 400.f - 90.f * static_cast<float>(row)};
    };
    panel->stageInput = input("StageInput", at(0, 0));
    panel->setStageButton = CaptionedButton(root, "SetStageButton", at(1, 0), "SET STAGE");
    panel->joinButton = CaptionedButton(root, "JoinButton", at(2, 0), "JOIN");
    panel->amountInput = input("AmountInput", at(0, 1));
    panel->resetButton = CaptionedButton(root, "ResetButton", at(1, 1), "RESET");
    panel->fillStageButton = CaptionedButton(root, "FillStageButton", at(2, 1), "FILL STAGE");
    panel->addBoosterButton = CaptionedButton(root, "AddBoosterButton", at(0, 2), "+ BOOSTER");
    panel->addHardLevelButton = CaptionedButton(root, "AddHardLevelButton", at(1, 2), "+ HARD LV");
    panel->addCoinButton = CaptionedButton(root, "AddCoinButton", at(2, 2), "+ COIN");
    panel->addFirstTryButton = CaptionedButton(root, "AddFirstTryButton", at(0, 3), "+ FIRST TRY");
    panel->readyGrandPrizeButton = CaptionedButton(root, "ReadyGrandPrizeButton", at(1, 3), "GP READY");
    panel->pendingGrandPrizeButton = CaptionedButton(root, "PendingGrandPrizeButton", at(2, 3), "GP PENDING");
    panel->collectedGrandPrizeButton =
        CaptionedButton(root, "CollectedGrandPrizeButton", at(0, 4), "GP COLLECTED");
    panel->bypassRemoteConfigButton =
        CaptionedButton(root, "BypassRemoteConfigButton", at(1, 4), "REMOTE BYPASS");
    panel->bypassJoinButton = CaptionedButton(root, "BypassJoinButton", at(2, 4), "JOIN BYPASS");
    panel->bypassWindowButton = CaptionedButton(root, "BypassWindowButton", at(0, 5), "BYPASS WINDOW");
    panel->bypassTimeCheatButton = CaptionedButton(root, "BypassTimeCheatButton", at(1, 5), "TIME BYPASS");
    panel->bypassAllButton = CaptionedButton(root, "BypassAllButton", at(2, 5), "BYPASS ALL");
    panel->openPopupButton = CaptionedButton(root, "OpenPopupButton", at(0, 6), "OPEN POPUP");
    panel->writeLegacyPayloadButton =
        CaptionedButton(root, "WriteLegacyPayloadButton", at(1, 6), "WRITE OLD PAYLOAD");
    panel->writeLegacyWindowButton =
        CaptionedButton(root, "WriteLegacyWindowButton", at(2, 6), "WRITE OLD WINDOW");
    panel->legacyStageInput = input("LegacyStageInput", at(0, 7));
    panel->legacyTokenInput = input("LegacyTokenInput", at(1, 7));
    panel->legacyBoosterInput = input("LegacyBoosterInput", at(2, 7));
    panel->legacyHardLevelInput = input("LegacyHardLevelInput", at(0, 8));
    panel->legacyCoinInput = input("LegacyCoinInput", at(1, 8));
    // This button and the five after it, up to the tutorial one, get their caption from
    // RelabelLegacyButtons, which adds the current ON or OFF.
    panel->legacyClaimTokenButton = CaptionedButton(root, "LegacyClaimTokenButton", at(2, 8), "");
    panel->legacyClaimBoosterButton = CaptionedButton(root, "LegacyClaimBoosterButton", at(0, 9), "");
    panel->legacyClaimHardLevelButton = CaptionedButton(root, "LegacyClaimHardLevelButton", at(1, 9), "");
    panel->legacyClaimCoinButton = CaptionedButton(root, "LegacyClaimCoinButton", at(2, 9), "");
    panel->legacyFinalRewardButton = CaptionedButton(root, "LegacyFinalRewardButton", at(0, 10), "");
    panel->legacyTutorialButton = CaptionedButton(root, "LegacyTutorialButton", at(1, 10), "");
    panel->legacyWindowStartInput = input("LegacyWindowStartInput", at(0, 11));
    panel->legacyWindowEndInput = input("LegacyWindowEndInput", at(1, 11));
    // Has to come last: Bind skips buttons that are still null and does its work once, so a button
    // assigned later would stay dead.
    panel->Bind();
}

// Every button and its handler: bound once, unbound on destruction.
std::vector<std::pair<platform::Button*, void (ThanksGivingDevPanel::*)()>>
ThanksGivingDevPanel::ClickBindings() {
    // Built from the fields as they are at the call. Bind and OnDestroy both walk this table, so a
    // button field must not be reassigned between them, and a new button needs just one row here.
    // Null entries are allowed and skipped.
    return {
        {setStageButton, &ThanksGivingDevPanel::OnSetStage},
        {joinButton, &ThanksGivingDevPanel::OnJoin},
        {resetButton, &ThanksGivingDevPanel::OnReset},
        {addBoosterButton, &ThanksGivingDevPanel::OnAddBooster},
        {addHardLevelButton, &ThanksGivingDevPanel::OnAddHardLevel},
        {addCoinButton, &ThanksGivingDevPanel::OnAddCoin},
        {addFirstTryButton, &ThanksGivingDevPanel::OnAddFirstTry},
        {fillStageButton, &ThanksGivingDevPanel::OnFillStage},
        {readyGrandPrizeButton, &ThanksGivingDevPanel::OnReadyGrandPrize},
        {pendingGrandPrizeButton, &ThanksGivingDevPanel::OnPendingGrandPrize},
        {collectedGrandPrizeButton, &ThanksGivingDevPanel::OnCollectedGrandPrize},
        {bypassRemoteConfigButton, &ThanksGivingDevPanel::OnBypassRemoteConfig},
        {bypassJoinButton, &ThanksGivingDevPanel::OnBypassJoin},
        {bypassWindowButton, &ThanksGivingDevPanel::OnBypassWindow},
        {bypassTimeCheatButton, &ThanksGivingDevPanel::OnBypassTimeCheat},
        {bypassAllButton, &ThanksGivingDevPanel::OnBypassAll},
        {openPopupButton, &ThanksGivingDevPanel::OnOpenPopup},
        {writeLegacyPayloadButton, &ThanksGivingDevPanel::OnWriteLegacyPayload},
        {legacyClaimTokenButton, &ThanksGivingDevPanel::OnLegacyClaimToken},
        {legacyClaimBoosterButton, &ThanksGivingDevPanel::OnLegacyClaimBooster},
        {legacyClaimHardLevelButton, &ThanksGivingDevPanel::OnLegacyClaimHardLevel},
        {legacyClaimCoinButton, &ThanksGivingDevPanel::OnLegacyClaimCoin},
        {legacyFinalRewardButton, &ThanksGivingDevPanel::OnLegacyFinalReward},
        {legacyTutorialButton, &ThanksGivingDevPanel::OnLegacyTutorial},
        {writeLegacyWindowButton, &ThanksGivingDevPanel::OnWriteLegacyWindow},
    };
}

// Runs once per panel. With a second set of listeners one tap would run a toggle twice and leave
// it as it was.
void ThanksGivingDevPanel::Bind() {
    if (bound_) return;
    bound_ = true;
    // The stage and amount fields accept integers. The legacy number fields get no such limit and
    // are checked when they are written.
    if (stageInput) stageInput->SetContentType(platform::InputField::ContentType::IntegerNumber);
    if (amountInput) amountInput->SetContentType(platform::InputField::ContentType::IntegerNumber);
    for (const auto& [button, method] : ClickBindings()) BindClick(button, this, method);
}

void ThanksGivingDevPanel::OnDestroy() {
    // A panel that was not bound has no listeners to remove.
    if (!bound_) return;
    for (const auto& [button, method] : ClickBindings()) Unbind(button, this, method);
}

void ThanksGivingDevPanel::OnEnable() {
    // Reloads the editor from the stored state each time the page is shown, so edits that were not
    // written are replaced.
    LoadLegacyEditor();
    RefreshStatus();
}

// The message also goes to the log, which keeps it readable when the page has no feedback text or
// the next message replaces it.
void ThanksGivingDevPanel::Feedback(const std::string& message) {
    if (feedbackText) feedbackText->SetText(message);
    platform::Debug::Log("[ThanksGivingDevPanel] " + message);
}

// ---- status ----

bool ThanksGivingDevPanel::IsJoinForced() {
    // The flag counts only together with a join: one left over after the join record was removed
    // reads as not forced.
    return StoreInt(ForcedJoinPrefsKey) == 1 && EventService::HasJoined(kEventId);
}

bool ThanksGivingDevPanel::IsWindowForced() {
    // A flag stored by a development build has no effect in any other build.
    return platform::Application::isDevelopmentBuild() && StoreInt(WindowBypassPrefsKey) == 1;
}

// Three cases, in this order: closed, open through a bypass, open by itself. Label "joined" with
// effective true, real false and bypassed true gives "joined: BYPASS (that: False)". A closed gate
// prints the real value, which can be True while the effective one is not.
std::string ThanksGivingDevPanel::GateText(const std::string& label, bool effective, bool real,
                                           bool bypassed) {
    std::string text;
    const char* colour = nullptr;
    if (!effective) {
        text = label + ": " + TrueFalse(real);
        colour = ColorBlocked;
    } else if (bypassed) {
        text = label + ": BYPASS (that: " + TrueFalse(real) + ")";
        colour = ColorBypassed;
    } else {
        text = label + ": True";
        colour = ColorReal;
    }
    return std::string("<color=") + colour + ">" + text + "</color>";
}

// Reads the state anew on each call, so handlers call it after their last write.
void ThanksGivingDevPanel::RefreshStatus() {
    if (!statusText) return;
    const bool joined = EventService::HasJoined(kEventId);
    const bool joinForced = IsJoinForced();
    const bool active = ThanksGivingService::IsActiveNow();
    const bool windowForced = IsWindowForced();
    // Each gate passes its effective value, its real value and whether it is bypassed. For
    // "joined" and "active" the real value is worked out as effective and not forced, so a join
    // made by the bypass shows as really False. The time gate takes its real value from
    // PanelSeesCheating, which ignores the bypass.
    std::string block =
        GateText("enable", EventService::IsThanksGivingEnable(), EventService::IsThanksGivingRemoteEnable(),
                 EventService::ForceThanksGivingEnabledLocal()) +
        "  " + GateText("joined", joined, joined && !joinForced, joinForced) + "\n" +
        GateText("active", active, active && !windowForced, windowForced) + "  " +
        GateText("time", !ThanksGivingService::IsBlockedByTimeCheat(), !PanelSeesCheating(),
                 ThanksGivingTimeProvider::IsBypassingTimeCheat());
    // A missing payload is a normal state here: the gates are still shown, followed by a hint on
    // how to get a payload.
    const auto payload = EventService::FindPayload<ThanksGivingPayload>(kEventId);
    if (!payload) {
        statusText->SetText(block + "\npayload: chua co (bam JOIN hoac RESET)");
        return;
    }
    const int32_t count = ThanksGivingService::StageCount();
    block += "\nstage: " + std::to_string(payload->currentStage) + "/" + std::to_string(count) +
             " | grand prize: " +
             (payload->claimedFinalReward        ? "claimed"
              : payload->pendingFinalRewardPopup ? "pending"
                                                 : "chua") +
             " | bu cuoi event: " + (payload->endEventCompensationDone ? "da bu" : "chua");
    // Stages count from 0, so an index equal to the stage count means that all are done. With 5
    // stages, index 5 shows "5/5" and the finished line, and the config is not asked for a sixth
    // stage.
    const auto stage = payload->currentStage >= count ? std::nullopt : StageOf(*payload);
    if (!stage || stage->GameMission.empty()) {
        block += "\nda xong het stage";
    } else {
        for (const auto& mission : stage->GameMission) {
            // The config list may hold empty entries; they get no line.
            if (!mission) continue;
            block += std::string("\n") + MissionTypeName(mission->missionType) + ": " +
                     std::to_string(payload->GetMissionProgress(mission->missionType)) + "/" +
                     std::to_string(mission->targetAmount) +
                     (payload->IsMissionClaimedFlag(mission->missionType) ? " [claimed]" : "");
        }
    }
    statusText->SetText(block);
}

// ---- payload ----

void ThanksGivingDevPanel::OnJoin() {
    // Sets no forced-join flag, unlike OnBypassJoin, so a join made here counts as a real one in
    // the status.
    EventService::EnsureJoined(kEventId);
    Feedback("Joined ThanksGiving cycle.");
    RefreshStatus();
}

void ThanksGivingDevPanel::OnReset() {
    // The payload is reset first, because the tracking reset below takes its stage number from the
    // new payload.
    ThanksGivingService::InitPayload();
    ThanksGivingTrackingService::ResetStageTrackingForDev(ThanksGivingService::GetPayLoad()->currentStage);
    Feedback("Payload reset ve mac dinh.");
    RefreshStatus();
}

void ThanksGivingDevPanel::OnSetStage() {
    int32_t stage = 0;
    // Without a readable number nothing is changed; there is no default stage.
    if (!ReadInt(stageInput, stage)) {
        Feedback("Nhap so stage (0-based) truoc da.");
        return;
    }
    const int32_t count = ThanksGivingService::StageCount();
    // The upper bound is the count itself, not the last index, so that the state after the final
    // stage can be set too. With 5 stages, 9 becomes 5 and -2 becomes 0.
    stage = std::clamp(stage, 0, count);
    auto payload = ThanksGivingService::GetPayLoad();
    payload->currentStage = stage;
    // The stage index is set before ResetStage, and the five progress counters are then zeroed by
    // hand, so the chosen stage starts without progress from the one before.
    payload->ResetStage();
    payload->tokenStepCollected = payload->boosterUsed = payload->hardLevelsCompleted = 0;
    payload->coinsCollected = payload->winLevelFirstTryCount = 0;
    ThanksGivingService::SavePayLoad(payload);
    // Tracking gets the clamped stage, the same one that was just saved.
    ThanksGivingTrackingService::ResetStageTrackingForDev(stage);
    Feedback("currentStage = " + std::to_string(stage) + " (tong " + std::to_string(count) +
             " stage), progress reset.");
    RefreshStatus();
}

// Shared path of the four "+" buttons: works out the amount, checks the gates, then calls the
// service hook with it.
void ThanksGivingDevPanel::ProgressStep(void (*hook)(int32_t), int32_t fallback, const char* label) {
    // A readable amount is raised to at least 1, an unreadable one gives the button's fallback:
    // "-4" adds 1, while "abc" or an empty field adds the fallback.
    int32_t amount = fallback;
    if (ReadInt(amountInput, amount))
        amount = std::max(amount, 1);
    else
        amount = fallback;
    // Both gates are checked before the hook is called, so the tester is told what blocks the
    // progress instead of reading that it was added.
    if (!ThanksGivingService::IsActiveNow()) {
        Feedback("Event chua active (remote config / lifecycle / chua join).");
        return;
    }
    if (ThanksGivingService::IsBlockedByTimeCheat()) {
        Feedback("Dang bi chan vi cheat gio - bam TIME BYPASS truoc.");
        return;
    }
    hook(amount);
    Feedback("+" + std::to_string(amount) + " " + label + " OK.");
    RefreshStatus();
}

// This and the next three differ in the hook, the fallback amount and the label. They go through
// the service, whereas OnFillStage writes the counters directly.
void ThanksGivingDevPanel::OnAddBooster() {
    ProgressStep(&ThanksGivingService::OnUseBooster, DefaultStep, "booster");
}
void ThanksGivingDevPanel::OnAddHardLevel() {
    ProgressStep(&ThanksGivingService::OnCompleteHardLevel, DefaultStep, "hard level");
}
// Coins have a fallback amount of their own, separate from the one the other three buttons share.
void ThanksGivingDevPanel::OnAddCoin() {
    ProgressStep(&ThanksGivingService::OnCollectCoins, DefaultCoinStep, "coin");
}
void ThanksGivingDevPanel::OnAddFirstTry() {
    ProgressStep(&ThanksGivingService::OnWinLevelFirstTry, DefaultStep, "first-try win");
}

void ThanksGivingDevPanel::OnFillStage() {
    auto payload = ThanksGivingService::GetPayLoad();
    // After the last stage there are no missions to fill, so the payload is left as it is.
    if (payload->currentStage >= ThanksGivingService::StageCount()) {
        Feedback("Khong co stage nao dang chay de fill.");
        return;
    }
    const auto stage = StageOf(*payload);
    if (!stage || stage->GameMission.empty()) {
        Feedback("Stage hien tai khong co mission trong config.");
        return;
    }
    for (const auto& mission : stage->GameMission) {
        if (!mission) continue;
        // The counter is set to the target, not raised by it: 3 of 10 becomes 10 of 10, and so
        // does 12 of 10. A mission type for which the payload gives no counter is skipped.
        if (int32_t* counter = payload->MissionCounter(mission->missionType)) *counter = mission->targetAmount;
    }
    ThanksGivingService::SavePayLoad(payload);
    // The counters were written past the service hooks, so the change is announced here, after the
    // save, when listeners can already read the new values.
    GameConst::InvokeChangeThanksGiving(ChangeThanksGivingArgs{});
    Feedback("Stage " + std::to_string(payload->currentStage) + " da du target, chua claim.");
    RefreshStatus();
}

// 0 ready, 1 pending, 2 collected.
void ThanksGivingDevPanel::SetGrandPrize(int kind) {
    auto payload = ThanksGivingService::GetPayLoad();
    payload->currentStage = ThanksGivingService::StageCount();
    // Ready also resets the stage state. Ready and pending clear the end-of-event compensation
    // mark, while collected leaves it as it was.
    if (kind == 0) {
        payload->ResetStage();
        payload->endEventCompensationDone = false;
    }
    payload->claimedFinalReward = kind == 2;
    payload->pendingFinalRewardPopup = kind == 1;
    if (kind == 1) payload->endEventCompensationDone = false;
    ThanksGivingService::SavePayLoad(payload);
}

// The three handlers share SetGrandPrize and differ in the kind and in the hint on what to look at
// next.
void ThanksGivingDevPanel::OnReadyGrandPrize() {
    SetGrandPrize(0);
    Feedback("San sang grand prize - mo popup de xem luong auto.");
    RefreshStatus();
}
void ThanksGivingDevPanel::OnPendingGrandPrize() {
    SetGrandPrize(1);
    Feedback("pendingFinalRewardPopup = true - vao lai Home se tu nhan.");
    RefreshStatus();
}
void ThanksGivingDevPanel::OnCollectedGrandPrize() {
    SetGrandPrize(2);
    Feedback("claimedFinalReward = true - bam con ga de xem tooltip.");
    RefreshStatus();
}

void ThanksGivingDevPanel::OnOpenPopup() {
    // The manager may not exist yet; the tester is then told so and nothing is pushed.
    FrameManager* manager = FrameManager::Instance();
    if (!manager) {
        Feedback("FrameManager chua san sang.");
        return;
    }
    // Pushed without a look at the gates, so the popup can be requested while the event is closed.
    manager->Push<ThanksGivingPopup>(ThanksGivingPopup::TemplateName);
    Feedback("Da mo popup ThanksGiving.");
}

// ---- gates ----

void ThanksGivingDevPanel::OnBypassRemoteConfig() {
    // Reads the stored setting at each tap rather than keeping a copy, so the toggle stays right
    // when OnBypassAll has changed it.
    const bool target = !EventService::ForceThanksGivingEnabledLocal();
    EventService::SetForceThanksGivingEnabledLocal(target);
    Feedback(std::string("Bypass remote config: ") + OnOff(target));
    RefreshStatus();
}

// Toggles the join itself: a joined event is left, whether the join was forced or real, and one
// not joined is joined and marked as forced.
void ThanksGivingDevPanel::OnBypassJoin() {
    if (EventService::HasJoined(kEventId)) {
        EventIndexStorage::Remove(kEventId);
        EventIndexStorage::SaveNow();
        // The forced window goes with the join record. Its flag is cleared as well, or the next
        // join would be shown as having a forced window.
        SetStoreInt(WindowBypassPrefsKey, 0);
        SetStoreInt(ForcedJoinPrefsKey, 0);
        FlushStore();
        Feedback("Da bo join ThanksGiving.");
    } else {
        EventService::EnsureJoined(kEventId);
        // Marks the join as made by the bypass, which is what separates it from a real one in the
        // status.
        SetStoreInt(ForcedJoinPrefsKey, 1);
        FlushStore();
        Feedback("Da join ThanksGiving.");
    }
    RefreshStatus();
}

void ThanksGivingDevPanel::OnBypassWindow() {
    // Checked before the toggle, because IsWindowForced reads false outside development builds and
    // could not tell which way to switch.
    if (!platform::Application::isDevelopmentBuild()) {
        Feedback("Window bypass needs a development build.");
        return;
    }
    // A window is forced onto a joined cycle, so the join has to come first.
    if (!EventService::HasJoined(kEventId)) {
        Feedback("Phai join truoc khi ep cua so cycle.");
        return;
    }
    if (IsWindowForced()) {
        RestoreWindow();
        Feedback("Da tra lai cua so cycle goc.");
    } else {
        ForceWindow();
        Feedback("Da ep cua so cycle bao thoi diem hien tai.");
    }
    RefreshStatus();
}

// To be called only while the window is not forced. A second call would save the forced window
// over the original one, and RestoreWindow could no longer bring that back; both callers check
// this.
void ThanksGivingDevPanel::ForceWindow() {
    DateTime start, end;
    int32_t version = 0;
    std::string saved;
    // Keeps start ticks, end ticks and version in one text, in the order RestoreWindow reads them.
    // If there is no window, the text stays without fields and RestoreWindow takes its fallback.
    if (EventService::TryGetCycleWindow(kEventId, start, end, version))
        saved = std::to_string(start.Ticks()) + WindowFieldSeparator + std::to_string(end.Ticks()) +
                WindowFieldSeparator + std::to_string(version);
    SetStoreString(SavedWindowPrefsKey, saved);
    SetStoreInt(WindowBypassPrefsKey, 1);
    // The original window and the flag are flushed before the window is replaced, so an
    // interruption in between does not lose the original.
    FlushStore();
    const DateTime now = ThanksGivingTimeProvider::Now();
    // Covers the present moment with room on both sides: from one day ago to seven days ahead,
    // eight days in all.
    EventService::SetCycleWindow(kEventId, now.AddDays(-1), now.AddDays(7), 1);
}

// Puts the saved window back or, when that is not possible, has a new one assigned through a fresh
// join. Both ways end with the flag and the saved text cleared.
void ThanksGivingDevPanel::RestoreWindow() {
    const platform::DeviceStore* store = Store();
    const std::string saved = store ? store->GetString(SavedWindowPrefsKey, "") : "";
    std::vector<std::string> parts;
    size_t from = 0;
    // Splits at each separator and keeps empty fields: two separators give three parts, none gives
    // a single part, which the check below turns down.
    while (true) {
        const size_t bar = saved.find(WindowFieldSeparator, from);
        parts.push_back(saved.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
        if (bar == std::string::npos) break;
        from = bar + 1;
    }
    int64_t startTicks = 0, endTicks = 0;
    int32_t version = 0;
    bool restored = false;
    // Exactly three fields, each of them a number, are accepted; anything else falls through to
    // the fresh join.
    if (parts.size() == 3 && platform::TryParseInt64(parts[0], startTicks) &&
        platform::TryParseInt64(parts[1], endTicks) && platform::TryParseInt32(parts[2], version)) {
        // Numbers that parse can still lie outside the range a DateTime accepts. The exception is
        // caught so that a damaged text ends in the fallback and not in a failed tap.
        try {
            // Ticks do not carry a kind, so the times are marked as local again here.
            EventService::SetCycleWindow(kEventId, DateTime(startTicks, DateTimeKind::Local),
                                         DateTime(endTicks, DateTimeKind::Local), version);
            restored = true;
        } catch (const std::exception&) {
            platform::Debug::LogError("[ThanksGivingDevPanel] saved window out of range: " + saved);
        }
    }
    if (!restored) {
        // Nothing saved, or a damaged text: the cycle manager gives the window again.
        EventIndexStorage::Remove(kEventId);
        EventIndexStorage::SaveNow();
        EventService::EnsureJoined(kEventId);
    }
    // Cleared after the window has been dealt with on either path, so the flag does not claim the
    // original is back before it is.
    SetStoreInt(WindowBypassPrefsKey, 0);
    SetStoreString(SavedWindowPrefsKey, "");
    FlushStore();
}

void ThanksGivingDevPanel::OnBypassTimeCheat() {
    // Affects the effective time gate; the real verdict in the status leaves the bypass out and
    // stays comparable.
    const bool target = !ThanksGivingTimeProvider::IsBypassingTimeCheat();
    ThanksGivingTimeProvider::SetBypassTimeCheat(target);
    Feedback(std::string("Bypass time cheat: ") + OnOff(target));
    RefreshStatus();
}

void ThanksGivingDevPanel::OnBypassAll() {
    // Counts as bypassed only when all four conditions hold. From a mixed state the first tap
    // therefore turns the rest on, and a tap after that turns them off.
    const bool allBypassed = EventService::ForceThanksGivingEnabledLocal() &&
                             EventService::HasJoined(kEventId) && IsWindowForced() &&
                             ThanksGivingTimeProvider::IsBypassingTimeCheat();
    const bool target = !allBypassed;
    EventService::SetForceThanksGivingEnabledLocal(target);
    ThanksGivingTimeProvider::SetBypassTimeCheat(target);
    const bool development = platform::Application::isDevelopmentBuild();
    if (target) {
        // The flag is set only when this tap made the join, so a player who had joined already is
        // not shown as forced.
        if (!EventService::HasJoined(kEventId)) {
            EventService::EnsureJoined(kEventId);
            SetStoreInt(ForcedJoinPrefsKey, 1);
            FlushStore();
        }
        // The check protects the saved original: forcing a window that is already forced would
        // overwrite it.
        if (development && !IsWindowForced()) ForceWindow();
    } else if (IsWindowForced()) {
        // Switching off restores the window but leaves the join in place; leaving the event is up
        // to OnBypassJoin.
        RestoreWindow();
    }
    Feedback(std::string("Bypass tat ca gate: ") + OnOff(target));
    RefreshStatus();
}

// ---- legacy edition ----

void ThanksGivingDevPanel::LoadLegacyEditor() {
    const auto payload = EventService::FindPayload<ThanksGivingPayload>(kEventId);
    // Works on a copy, so loading the editor changes nothing in the stored payload. Without a
    // payload the numbers show 0 and the claim flags are off.
    const ThanksGivingPayload shown = payload ? *payload : ThanksGivingPayload{};
    SetInput(legacyStageInput, std::to_string(payload ? shown.currentStage : 0));
    SetInput(legacyTokenInput, std::to_string(payload ? shown.tokenStepCollected : 0));
    SetInput(legacyBoosterInput, std::to_string(payload ? shown.boosterUsed : 0));
    SetInput(legacyHardLevelInput, std::to_string(payload ? shown.hardLevelsCompleted : 0));
    SetInput(legacyCoinInput, std::to_string(payload ? shown.coinsCollected : 0));
    _legacyClaimToken = payload && shown.claimedTokenMission;
    _legacyClaimBooster = payload && shown.claimedBoosterMission;
    _legacyClaimHardLevel = payload && shown.claimedHardLevelMission;
    _legacyClaimCoin = payload && shown.claimedCoinMission;
    _legacyFinalReward = payload && shown.claimedFinalReward;
    GameData* data = GameData::Instance();
    // Without a player record the tutorial counts as seen.
    _legacyTutorialSeen = data ? data->IsShowedThanksGivingTutorial() : true;

    // Default window of the editor: the fixed bounds are UTC Unix seconds and are converted to
    // local time, the form in which the fields are shown and parsed.
    DateTime start = DateTime::FromUnixTimeSeconds(Legacy2025StartUnix).ToLocalTime();
    DateTime end = DateTime::FromUnixTimeSeconds(Legacy2025EndUnix).ToLocalTime();
    DateTime storedStart, storedEnd;
    int32_t version = 0;
    // A stored window replaces the defaults only if it has already ended, since the editor
    // describes a past cycle. A forced window is left out because it is not the event's own.
    if (!IsWindowForced() && EventService::TryGetCycleWindow(kEventId, storedStart, storedEnd, version) &&
        storedEnd <= ThanksGivingTimeProvider::Now()) {
        start = storedStart;
        end = storedEnd;
    }
    SetInput(legacyWindowStartInput, start.ToString(LegacyWindowFormat));
    SetInput(legacyWindowEndInput, end.ToString(LegacyWindowFormat));
    // Comes after the flags are loaded, since the captions and colours are drawn from them.
    RelabelLegacyButtons();
}

// Changes the editor's flag and its button only; nothing is stored until a legacy write button is
// tapped.
void ThanksGivingDevPanel::FlipLegacy(bool& flag) {
    flag = !flag;
    RelabelLegacyButtons();
}

// Redraws all six flag buttons from the flags, so it can be called after any change without
// knowing which flag moved.
void ThanksGivingDevPanel::RelabelLegacyButtons() {
    struct Row {
        platform::Button* button;
        const char* name;
        bool on;
    };
    const Row rows[] = {
        {legacyClaimTokenButton, "TOKEN", _legacyClaimToken},
        {legacyClaimBoosterButton, "BOOSTER", _legacyClaimBooster},
        {legacyClaimHardLevelButton, "HARD LV", _legacyClaimHardLevel},
        {legacyClaimCoinButton, "COIN", _legacyClaimCoin},
        {legacyFinalRewardButton, "GP CLAIMED", _legacyFinalReward},
        {legacyTutorialButton, "TUTORIAL SEEN", _legacyTutorialSeen},
    };
    for (const Row& row : rows) {
        if (!row.button) continue;
        // Label and colour are set independently, so a button that lacks one of them still shows
        // the state through the other.
        if (auto* label = row.button->gameObject().GetComponentInChildren<platform::Text>(true))
            label->SetText(std::string(row.name) + ": " + OnOff(row.on));
        if (platform::Graphic* graphic = row.button->targetGraphic())
            graphic->SetColor(row.on ? platform::Color(0.12f, 0.56f, 0.27f, 1.f)
                                     : platform::Color(0.35f, 0.35f, 0.38f, 1.f));
    }
}

void ThanksGivingDevPanel::OnWriteLegacyPayload() {
    // A missing input, a text that is not an integer or a negative number reads as 0.
    auto number = [](const platform::InputField* input) {
        int32_t value = 0;
        // "12" gives 12, while "-3" and "abc" both give 0, so no counter is written as negative.
        return ReadInt(input, value) && value > 0 ? value : 0;
    };
    LegacyPayload2025 legacy;
    // The stage is also capped at the stage count, which stands for a finished event; with 5
    // stages, 8 is written as 5.
    legacy.currentStage = std::clamp(number(legacyStageInput), 0, ThanksGivingService::StageCount());
    legacy.claimedTokenMission = _legacyClaimToken;
    legacy.tokenStepCollected = number(legacyTokenInput);
    legacy.claimedBoosterMission = _legacyClaimBooster;
    legacy.boosterUsed = number(legacyBoosterInput);
    legacy.claimedHardLevelMission = _legacyClaimHardLevel;
    legacy.hardLevelsCompleted = number(legacyHardLevelInput);
    legacy.claimedCoinMission = _legacyClaimCoin;
    legacy.coinsCollected = number(legacyCoinInput);
    legacy.claimedFinalReward = _legacyFinalReward;
    // Stores the legacy type under the same event key, in place of the current payload. The shared
    // pointer gets its own copy, so the local one is still there for the feedback text.
    EventService::SavePayload(kEventId, std::make_shared<LegacyPayload2025>(legacy));
    // The next read parses the stored text as the current payload.
    EventPayloadStorage::ResetCache(kEventId);
    Feedback("Da ghi payload dot cu: " + platform::JsonUtility::ToJson(legacy));
    RefreshStatus();
}

void ThanksGivingDevPanel::OnWriteLegacyWindow() {
    // A later RestoreWindow would put the saved window back over the one written here, so the
    // bypass has to be off first.
    if (IsWindowForced()) {
        Feedback("Tat BYPASS WINDOW truoc: bypass se tra lai cua so cu va ghi de cua so 2025.");
        return;
    }
    // Accepts a date with or without a time; without one it means midnight. The text is read as
    // local time and the kind is then set to Local explicitly. The result is false for a missing
    // field or another format.
    auto parse = [](const platform::InputField* input, DateTime& value) {
        if (!input) return false;
        if (!DateTime::TryParseExact(platform::Unicode::Trim(input->text()),
                                     {"yyyy-MM-dd HH:mm", "yyyy-MM-dd"},
                                     platform::DateTimeStyles::AssumeLocal, value))
            return false;
        value = DateTime::SpecifyKind(value, DateTimeKind::Local);
        return true;
    };
    DateTime start, end;
    if (!parse(legacyWindowStartInput, start) || !parse(legacyWindowEndInput, end)) {
        Feedback("Sai dinh dang thoi gian, dung yyyy-MM-dd HH:mm (gio may).");
        return;
    }
    // An end equal to the start is refused too, as the window would have no length.
    if (end <= start) {
        Feedback("End phai sau start.");
        return;
    }
    // Everything is validated by now, so a refused input leaves the stored state untouched. The
    // join record is made sure of before the window is set for it.
    EventIndexStorage::EnsureJoined(kEventId);
    EventService::SetCycleWindow(kEventId, start, end, Legacy2025ScheduleVersion);
    // Asks whether the manager exists before fetching it; without one the window is still written
    // and the two manager steps are skipped.
    EventCycleManager* cycles = EventCycleManager::HasInstance() ? EventCycleManager::Instance() : nullptr;
    // Takes back the just-started mark, so that the cycle written here is not handled as one that
    // has just begun.
    if (cycles) cycles->ConsumeJustStartedFlag(kEventId);
    if (GameData* data = GameData::Instance()) {
        // Date and flag are kept in agreement: a seen tutorial is dated one day before the end,
        // inside any window longer than a day, and an unseen one gets the minimum date.
        data->SetLastShowThanksGivingDate(_legacyTutorialSeen ? end.AddDays(-1) : DateTime::MinValue());
        data->SetIsShowedThanksGivingTutorial(_legacyTutorialSeen);
    }
    // Done after the window is in place, so the deadlines are worked out from the new bounds.
    if (cycles) cycles->RebuildAllDeadlines();
    // An end still to come does not stop the write; the feedback just warns that this is not yet a
    // past cycle.
    const bool notEnded = end > ThanksGivingTimeProvider::Now();
    Feedback("Da ghi cua so dot cu " + start.ToString(LegacyWindowFormat) + " -> " +
             end.ToString(LegacyWindowFormat) + " v" + std::to_string(Legacy2025ScheduleVersion) +
             ", tutorial " + OnOff(_legacyTutorialSeen) +
             (notEnded ? " (CANH BAO: end chua qua, chua phai dot cu)" : "") + ". Ve Home de chay cycle.");
    RefreshStatus();
}
