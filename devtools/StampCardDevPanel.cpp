/*
 * Drives the stamp card event by hand from a developer page and shows its live state. Bind()
 * connects the buttons; most of them pass a small operation to Run(), which finds the manager,
 * runs it, logs it and reports the outcome. The manager's events and the actions lead to
 * Refresh(), which rewrites the status and decides which buttons can be pressed. Opening the popup
 * and presenting a claimed reward take time, so they run as coroutines that share _popupFlow and
 * exclude each other. Subscriptions and a running flow end when the page is disabled.
 */
#include "devtools/StampCardDevPanel.h"

#include <cstdio>
#include <optional>
#include <utility>

#include "devtools/ScenePageControls.h"
#include "events/cards/CardConfig.h"
#include "events/cards/stamp_card/StampCardManager.h"
#include "events/cards/stamp_card/StampCardTrackingService.h"
#include "events/cards/stamp_card/StampCardTypes.h"
#include "events/cards/stamp_card/ui/StampCardPopup.h"
#include "events/seasonal/TokenCollectionService.h"
#include "events/seasonal/ui/TokenCollectionPopup.h"
#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "events/streaks/season_pass/ui/MasterPassPopup.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/text/NumberFormat.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "shop/BigRewardType.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using scene_page::CaptionedButton;
using scene_page::kButtonSize;

constexpr const char* kBusy = "Close the current StampCard popup first.";
constexpr const char* kNoManager = "StampCardManager is not available.";

const platform::Color kOkColour{0.5f, 1.f, 0.55f, 1.f};
const platform::Color kFailColour{1.f, 0.42f, 0.35f, 1.f};
const platform::Color kNotFoundColour{1.f, 0.45f, 0.35f, 1.f};
const platform::Color kEnabledColour{0.55f, 1.f, 0.62f, 1.f};
const platform::Color kDisabledColour{1.f, 0.72f, 0.35f, 1.f};

// Instance() is called only when HasInstance() confirms there is one. A null result is normal in a
// scene without the manager, and the callers check for it.
StampCardManager* FindManager() {
    return StampCardManager::HasInstance() ? StampCardManager::Instance() : nullptr;
}

void SetInteractable(platform::Button* button, bool interactable) {
    if (button) button->SetInteractable(interactable);
}

}  // namespace

// Makes the whole page under root for use without a prepared layout. The fields have to be filled
// before Bind(), because that copies the button pointers and skips null ones.
void StampCardDevPanel::BuildPage(platform::GameObject& root) {
    auto* panel = root.AddComponent<StampCardDevPanel>();
    panel->statusText = UiTemplate::TextChild(root, "StatusText", {0, 420}, {640, 200}, "");
    panel->feedbackText = UiTemplate::TextChild(root, "FeedbackText", {0, 300}, {640, 40}, "");
    platform::GameObject* field = UiTemplate::Child(root, "StampInput", {-170, 240}, kButtonSize);
    panel->stampInput = field->AddComponent<platform::InputField>();
    panel->stampInput->SetTextComponent(UiTemplate::TextChild(*field, "TxtStampInput", {0, 0}, kButtonSize, ""));

    // The pointer to member lets one loop both create a button and store it in the right field of
    // the panel.
    struct Entry {
        platform::Button* StampCardDevPanel::*field;
        const char* name;
        const char* caption;
    };
    const Entry entries[] = {
        {&StampCardDevPanel::setStampsButton, "SetStampsButton", "Set stamps"},
        {&StampCardDevPanel::enableButton, "EnableButton", "Enable"},
        {&StampCardDevPanel::disableButton, "DisableButton", "Disable"},
        {&StampCardDevPanel::startTier1Button, "StartTier1Button", "Start Tier1"},
        {&StampCardDevPanel::startTier2Button, "StartTier2Button", "Start Tier2"},
        {&StampCardDevPanel::startTier3Button, "StartTier3Button", "Start Tier3"},
        {&StampCardDevPanel::removeStampButton, "RemoveStampButton", "-1 stamp"},
        {&StampCardDevPanel::addStampButton, "AddStampButton", "+1 stamp"},
        {&StampCardDevPanel::completeButton, "CompleteButton", "Complete card"},
        {&StampCardDevPanel::expireButton, "ExpireButton", "Expire cycle"},
        {&StampCardDevPanel::resetButton, "ResetButton", "Reset data"},
        {&StampCardDevPanel::amethystPackButton, "AmethystPackButton", "Amethyst pack"},
        {&StampCardDevPanel::rubyPackButton, "RubyPackButton", "Ruby pack"},
        {&StampCardDevPanel::bronzePackButton, "BronzePackButton", "Bronze pack"},
        {&StampCardDevPanel::queuePopupButton, "QueuePopupButton", "Queue popup"},
        {&StampCardDevPanel::openPopupButton, "OpenPopupButton", "Open popup"},
        {&StampCardDevPanel::claimCurrentButton, "ClaimCurrentButton", "Claim current"},
        {&StampCardDevPanel::claimExpiredButton, "ClaimExpiredButton", "Claim expired"},
        {&StampCardDevPanel::forceOpenSummerPassButton, "ForceOpenSummerPassButton", "Force Summer Pass"},
        {&StampCardDevPanel::forceOpenTokenCollectionButton, "ForceOpenTokenCollectionButton", "Force Token Collection"},
    };
    // The set button sits beside the input; the rest fill two columns below.
    int slot = 1;
    // The slot starts at 1 because the input takes the left cell of the first row. Slot 1 gives x
    // = -170 + 340 = 170 and y = 240, beside the input; slot 2 gives x = -170 and y = 150; the
    // last, slot 20, lands at x = -170 and y = -660. The order of the table is therefore the order
    // on screen.
    for (const Entry& entry : entries) {
        const float x = -170.f + 340.f * static_cast<float>(slot % 2);
        const float y = 240.f - 90.f * static_cast<float>(slot / 2);
        // The member access binds tighter than the ->* operator, so this assigns to the panel
        // field that entry.field points at.
        panel->*entry.field = CaptionedButton(root, entry.name, {x, y}, entry.caption);
        ++slot;
    }
    panel->Bind();
}

void StampCardDevPanel::Hook(platform::Button* button, std::function<void()> onClick) {
    // A layout may lack some buttons; those are skipped and the rest still work.
    if (!button) return;
    button->onClick.AddListener(std::move(onClick));
    // Remembered so that UnbindAll() can detach the listeners, whose lambdas capture the panel. A
    // weak reference is enough, as a button may be destroyed earlier.
    hooked_.emplace_back(button);
}

void StampCardDevPanel::Bind() {
    // A second call would add each listener twice and one click would run its action twice. The
    // flag is not reset by UnbindAll(), so binding happens once in the panel's life.
    if (bound_) return;
    bound_ = true;
    if (stampInput) stampInput->SetContentType(platform::InputField::ContentType::IntegerNumber);
    Hook(enableButton, [this] {
        Run("Enable system", [](StampCardManager& m) { return m.DebugSetSystemEnabled(true); });
    });
    Hook(disableButton, [this] {
        Run("Disable system", [](StampCardManager& m) { return m.DebugSetSystemEnabled(false); });
    });
    const std::pair<platform::Button*, StampCardTier> tiers[] = {{startTier1Button, StampCardTier::Tier1},
                                                                 {startTier2Button, StampCardTier::Tier2},
                                                                 {startTier3Button, StampCardTier::Tier3}};
    // The init-captures here and in the loops below copy the value into the lambda. The click
    // comes long after Bind() has returned and its local array is gone, so a reference would
    // dangle.
    for (const auto& [button, tier] : tiers)
        Hook(button, [this, tier = tier] {
            Run(std::string("Start ") + StampCardTierName(tier),
                [tier](StampCardManager& m) { return m.DebugStartCycle(tier); });
        });
    Hook(setStampsButton, [this] { OnClickSetStamps(); });
    const std::pair<platform::Button*, int32_t> steps[] = {{removeStampButton, -1}, {addStampButton, 1}};
    for (const auto& [button, step] : steps)
        Hook(button, [this, step = step] {
            Run(step < 0 ? "Remove 1 stamp" : "Add 1 stamp", [step](StampCardManager& m) {
                // The count is read at the moment of the click, not at binding: with 4 stamps, "-1
                // stamp" asks for 3. Without a snapshot the operation returns false and the page
                // shows the action as failed. Limits at either end are left to DebugSetStamps().
                std::optional<StampCardSnapshot> snapshot = m.GetSnapshot();
                return snapshot && m.DebugSetStamps(snapshot->Stamps + step);
            });
        });
    Hook(completeButton, [this] {
        Run("Complete current card", [](StampCardManager& m) { return m.DebugCompleteCurrentCycle(); });
    });
    Hook(expireButton, [this] {
        Run("Expire current cycle", [](StampCardManager& m) { return m.DebugExpireCurrentCycle(); });
    });
    Hook(resetButton, [this] { Run("Reset StampCard data", [](StampCardManager& m) { return m.DebugResetData(); }); });
    const std::pair<platform::Button*, CardPackType> packs[] = {{amethystPackButton, CardPackType::Amethyst},
                                                                {rubyPackButton, CardPackType::Ruby},
                                                                {bronzePackButton, CardPackType::Bronze}};
    for (const auto& [button, pack] : packs)
        Hook(button, [this, pack = pack] {
            Run(std::string("Earn ") + CardPackTypeName(pack) + " pack",
                [pack](StampCardManager& m) { return m.DebugAddPack(pack, 1); });
        });
    Hook(queuePopupButton, [this] {
        Run("Queue HomeFlow popup", [](StampCardManager& m) { return m.DebugQueuePresentation(); });
    });
    Hook(openPopupButton, [this] { OnClickOpenPopup(); });
    Hook(claimCurrentButton, [this] { OnClickClaimCurrent(); });
    Hook(claimExpiredButton, [this] { OnClickClaimExpired(); });
    Hook(forceOpenSummerPassButton, [this] { OnClickForceSummerPass(); });
    Hook(forceOpenTokenCollectionButton, [this] { OnClickForceTokenCollection(); });
    // A page shown before its controls were bound shows its state now.
    Refresh();
}

void StampCardDevPanel::OnEnable() {
    // Comes before Refresh() so that no change of state falls between the first reading and the
    // events.
    Subscribe();
    Refresh();
}

void StampCardDevPanel::OnDisable() {
    // Taken out first: the stopped routine clears the handle on its way out.
    platform::RoutineHandle flow = std::move(_popupFlow);
    // A moved-from handle is not guaranteed to be empty, so the field is cleared explicitly.
    _popupFlow = {};
    if (flow) StopCoroutine(flow);
    Unsubscribe();
}

void StampCardDevPanel::OnDestroy() {
    Unsubscribe();
    UnbindAll();
}

void StampCardDevPanel::UnbindAll() {
    // Removes every listener of the button, including those added by other code.
    for (const platform::Ref<platform::Button>& button : hooked_)
        if (platform::Button* alive = button.Get()) alive->onClick.RemoveAllListeners();
    hooked_.clear();
}

// A handle whose routine has ended counts as idle, so the buttons do not depend on the field
// having been emptied.
bool StampCardDevPanel::IsPopupFlowRunning() const { return _popupFlow && _popupFlow.IsRunning(); }

void StampCardDevPanel::Subscribe() {
    StampCardManager* manager = FindManager();
    // Being subscribed to the same manager already is the common case, since GetManager() calls
    // this for each action. Without this test the handlers would be added again and again.
    if (!manager || manager == _subscribedManager.Get()) return;
    // A different manager has replaced the former one, whose handlers must go first so that the
    // page follows a single manager.
    Unsubscribe();
    _subscribedManager = manager;
    manager->StateChanged.Add(this, &StampCardDevPanel::Refresh);
    manager->TimerTick.Add(this, &StampCardDevPanel::Refresh);
}

void StampCardDevPanel::Unsubscribe() {
    // If the manager was destroyed there is nothing left to detach from and only the reference is
    // cleared.
    if (StampCardManager* manager = _subscribedManager.Get()) {
        manager->StateChanged.Remove(this, &StampCardDevPanel::Refresh);
        manager->TimerTick.Remove(this, &StampCardDevPanel::Refresh);
    }
    _subscribedManager = nullptr;
}

StampCardManager* StampCardDevPanel::GetManager() {
    StampCardManager* manager = FindManager();
    // Reports the failure itself, so callers just return on null. The refresh also disables the
    // buttons that need a manager.
    if (!manager) {
        Feedback(false, kNoManager);
        Refresh();
        return nullptr;
    }
    // Catches a manager that appeared after OnEnable(): from the first action on, the page follows
    // its events too.
    Subscribe();
    return manager;
}

void StampCardDevPanel::Feedback(bool success, const std::string& message) {
    if (!feedbackText) return;
    feedbackText->SetText((success ? "OK: " : "FAILED: ") + message);
    feedbackText->SetColor(success ? kOkColour : kFailColour);
}

// Common path of the simple actions. The operation's bool becomes both the log entry and the "OK"
// or "FAILED" line with the action's name, so it must return whether the change took effect.
void StampCardDevPanel::Run(const std::string& action, const std::function<bool(StampCardManager&)>& operation) {
    StampCardManager* manager = GetManager();
    if (!manager) return;
    const bool success = operation(*manager);
    platform::Debug::Log("[StampCardDev] action=" + action + " success=" + (success ? "True" : "False"));
    Feedback(success, action);
    // Needed even though the manager raises events, because a refused operation need not raise
    // one. Refresh() leaves the feedback line alone, so the message stays.
    Refresh();
}

void StampCardDevPanel::OnClickSetStamps() {
    int32_t stamps = 0;
    // Text that is not a 32-bit integer is refused here, before any manager is looked up. Whether
    // a parsed number suits the card is for DebugSetStamps() to decide.
    if (!stampInput || !platform::TryParseInt32(stampInput->text(), stamps)) {
        Feedback(false, "Stamp amount must be an integer.");
        return;
    }
    Run("Set stamps = " + std::to_string(stamps), [stamps](StampCardManager& m) { return m.DebugSetStamps(stamps); });
}

std::string StampCardDevPanel::FormatRemaining(platform::TimeSpan remaining) {
    char buffer[64];
    // The day part appears from one full day on: "1d 02:03:04", but "02:03:04" below that.
    if (remaining.Days() >= 1)
        std::snprintf(buffer, sizeof buffer, "%dd %02d:%02d:%02d", remaining.Days(), remaining.Hours(),
                      remaining.Minutes(), remaining.Seconds());
    else
        std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", remaining.Hours(), remaining.Minutes(),
                      remaining.Seconds());
    return buffer;
}

// Reads everything from the manager again and keeps nothing between calls, so it can run at any
// time, also before the controls exist. Both flags start false, which leaves the dependent buttons
// disabled when there is no manager.
void StampCardDevPanel::Refresh() {
    StampCardManager* manager = FindManager();
    bool canInteract = false;
    bool expiredWaiting = false;
    if (!manager) {
        if (statusText) {
            statusText->SetText("Manager: NOT FOUND\nOpen a scene containing VeylaManagers.");
            statusText->SetColor(kNotFoundColour);
        }
    } else {
        std::optional<StampCardSnapshot> snapshot = manager->GetSnapshot();
        const bool available = manager->IsCurrentCycleAvailable();
        canInteract = manager->CanInteractWithCurrentCycle();
        expiredWaiting = manager->HasPendingExpiredReward();
        platform::TimeSpan remaining;
        // A failed call may leave any value behind, so the time is put back to zero.
        if (!manager->TryGetTimeRemaining(remaining)) remaining = platform::TimeSpan();
        if (statusText) {
            std::string cycle = "None";
            if (snapshot) {
                char mask[16];
                // The claimed milestones are shown as hexadecimal bits: with bits 0 and 2 set the
                // mask is 5 and reads "0x5". A 32-bit value needs at most eight digits, so the
                // buffer is large enough.
                std::snprintf(mask, sizeof mask, "%X", static_cast<unsigned>(snapshot->ClaimedMilestoneMask));
                cycle = std::string(StampCardTierName(snapshot->Tier)) + " | " + std::to_string(snapshot->Stamps) +
                        "/" + std::to_string(snapshot->MaxStamps) + " stamps | claimed 0x" + mask;
            }
            const bool enabled = manager->enableSystem;
            // A cycle mismatch is tested first, so it is named as the cause instead of a plain
            // "INACTIVE".
            const char* access = manager->IsBlockedByCycleMismatch() ? "BLOCKED: CYCLE MISMATCH"
                                 : canInteract                       ? "ACTIVE"
                                                                     : "INACTIVE";
            statusText->SetText(std::string("System: ") + (enabled ? "ENABLED" : "DISABLED") + "\nAccess: " + access +
                                "\nCycle: " + cycle + "\nRemaining: " + (available ? FormatRemaining(remaining) : "--") +
                                " | Pending animation: " + std::to_string(snapshot ? snapshot->NewlyEarnedStampCount : 0) +
                                "\nExpired reward: " + (expiredWaiting ? "WAITING" : "none"));
            statusText->SetColor(enabled ? kEnabledColour : kDisabledColour);
        }
        // The player's typing wins over the once-a-second refresh.
        if (stampInput && !stampInput->isFocused())
            stampInput->SetTextWithoutNotify(snapshot ? std::to_string(snapshot->Stamps) : "0");
    }
    // These act on the current cycle and are disabled without one that can be used. The enable,
    // disable, tier and reset buttons are left out on purpose of the list's condition, because
    // they must work when no cycle is running.
    for (platform::Button* button : {setStampsButton, removeStampButton, addStampButton, completeButton, expireButton,
                                     amethystPackButton, rubyPackButton, bronzePackButton, queuePopupButton,
                                     openPopupButton, claimCurrentButton})
        SetInteractable(button, canInteract);
    // Has its own condition, since a reward from an expired cycle can wait while no current cycle
    // is usable.
    SetInteractable(claimExpiredButton, expiredWaiting);
}

void StampCardDevPanel::OnClickOpenPopup() {
    // One flow at a time: a second one would overwrite the handle, and OnDisable() could then stop
    // only the newer.
    if (IsPopupFlowRunning()) {
        Feedback(false, kBusy);
        return;
    }
    _popupFlow = StartCoroutine(OpenPopupFlow());
}

platform::Routine StampCardDevPanel::OpenPopupFlow() {
    // Clears the handle on every way out, the early ones included (a stop destroys the frame too).
    struct Clear {
        // Held as a reference that can turn null, because the frame may be destroyed after the
        // panel is gone.
        platform::Ref<StampCardDevPanel> panel;
        ~Clear() {
            if (StampCardDevPanel* alive = panel.Get()) alive->_popupFlow = {};
        }
    } clear{platform::Ref<StampCardDevPanel>(this)};
    StampCardManager* manager = GetManager();
    if (!manager) co_return;
    StampCardSnapshot snapshot;
    StampCardPresentationReason reason = StampCardPresentationReason::None;
    // A queued presentation is used up first and brings its own reason. Only when none is queued
    // is a snapshot built by hand and marked as Manual; if that fails too, there is no cycle to
    // show.
    if (!manager->TryConsumeCurrentPresentation(snapshot, reason)) {
        reason = StampCardPresentationReason::Manual;
        if (!manager->TryBuildManualSnapshot(snapshot)) {
            Feedback(false, "No active cycle to display.");
            co_return;
        }
    }
    FrameManager* frames = FrameManager::Instance();
    platform::Ref<StampCardPopup> popup = frames ? frames->GetFrame<StampCardPopup>(StampCardPopup::TemplateName) : nullptr;
    if (!popup) {
        Feedback(false, "StampCardPopup is not registered in FrameManager.");
        co_return;
    }
    // The popup gets its data before it is pushed, so it does not open with the content of an
    // earlier showing.
    popup->Initialize(snapshot, reason);
    Feedback(true, "Opened the real StampCard popup.");
    platform::Routine shown = frames->PushAndWait<StampCardPopup>(StampCardPopup::TemplateName);
    co_await std::move(shown);
    // Checked again because the popup may have been destroyed while the routine waited for it to
    // close. The reward is shown after the card has closed, not on top of it.
    if (popup) {
        platform::Routine reward = popup->ShowClaimedRewardPopup();
        co_await std::move(reward);
    }
    _popupFlow = {};
    Refresh();
}

void StampCardDevPanel::OnClickClaimCurrent() { Claim(false); }
void StampCardDevPanel::OnClickClaimExpired() { Claim(true); }

void StampCardDevPanel::Claim(bool expired) {
    // Has to come before the claim: the manager grants at once, and a grant made while another
    // flow runs could not be presented.
    if (IsPopupFlowRunning()) {
        Feedback(false, kBusy);
        return;
    }
    StampCardManager* manager = GetManager();
    if (!manager) return;  // GetManager reported and refreshed
    StampCardRewardGrant grant;
    // Expired rewards are taken one per click, the next in line, while the current cycle's go
    // through a single call. Either returns false when there is nothing to claim, and the grant is
    // then not used.
    const bool claimed = expired ? manager->TryClaimNextExpiredReward(grant) : manager->TryClaimCurrentRewards(grant);
    if (!claimed) {
        Feedback(false, expired ? "No expired reward is waiting." : "No reached, unclaimed current reward.");
        Refresh();
        return;
    }
    Feedback(true, expired ? "Claimed expired reward." : "Claimed current reward.");
    FrameManager* frames = FrameManager::Instance();
    // Tested before the routine starts, so that a missing popup is reported. This message replaces
    // the success line written just above.
    if (!frames || !frames->GetFrame<PurchaseSuccessPopup>()) {
        // The manager has granted already: the reward stays, only its presentation is missing.
        Feedback(false, "Reward granted, but PurchaseSuccessPopup is unavailable.");
        Refresh();
        return;
    }
    // The grant is moved into the routine's own parameter, because this function's local ends
    // before the popup has closed. The success path does not refresh here; RewardFlow() does so
    // when it is done.
    _popupFlow = StartCoroutine(RewardFlow(std::move(grant)));
}

platform::Routine StampCardDevPanel::RewardFlow(StampCardRewardGrant grant) {
    struct Clear {
        platform::Ref<StampCardDevPanel> panel;
        ~Clear() {
            if (StampCardDevPanel* alive = panel.Get()) alive->_popupFlow = {};
        }
    } clear{platform::Ref<StampCardDevPanel>(this)};
    // Looked up again instead of being handed over. Without a frame manager the routine goes
    // straight to the final refresh.
    if (FrameManager* frames = FrameManager::Instance()) {
        platform::Routine shown = StampCardPopup::PresentGrant(*frames, std::move(grant));
        co_await std::move(shown);
    }
    _popupFlow = {};
    Refresh();
}

// Neither this nor the token collection button uses the stamp card manager, so both work in a
// scene without it and Refresh() never disables them.
void StampCardDevPanel::OnClickForceSummerPass() {
    FrameManager* frames = FrameManager::Instance();
    if (!frames) {
        Feedback(false, "FrameManager is not available.");
        return;
    }
    // Any skin of the pass board counts as open (the Summer one is a subclass of the board).
    MasterPassPopup* open = nullptr;
    if (frames->TryFindActiveFrameOfType(open)) {
        Feedback(false, "Close the active Pass popup first.");
        return;
    }
    const MasterPassPayload* payload = MasterPassService::FindPayload();
    // The service call needs a payload, so null is tested first. A pass that is active with
    // another theme is refused as well.
    if (!payload || !MasterPassService::IsSummerPassEvent(payload)) {
        Feedback(false, "Summer Pass needs an active Summer cycle/payload.");
        return;
    }
    MasterPassPopup* pushed = MasterPassConfigManagement::Instance()
                                  ? MasterPassConfigManagement::PushMasterPassPopup(payload)
                                  : nullptr;
    // The push returns the general board type. A null result and a board of another skin both fail
    // the cast and are reported as unavailable.
    if (dynamic_cast<SummerPassPopup*>(pushed))
        Feedback(true, "Forced Summer Pass popup.");
    else
        Feedback(false, "Summer Pass popup is unavailable.");
}

void StampCardDevPanel::OnClickForceTokenCollection() {
    FrameManager* frames = FrameManager::Instance();
    if (!frames) {
        Feedback(false, "FrameManager is not available.");
        return;
    }
    TokenCollectionPopup* open = nullptr;
    // Prevents a second copy from being stacked on an open one.
    if (frames->FindActiveFrame(open)) {
        Feedback(false, "Token Collection popup is already open.");
        return;
    }
    TokenCollectionService::GetPayload();
    if (frames->Push<TokenCollectionPopup>())
        Feedback(true, "Forced Token Collection popup.");
    else
        Feedback(false, "Token Collection popup is unavailable.");
}
