// The home screen's collection progress: the token bar, the live-ops collection animations that
// hold the auto-popup gate, the pass and Halloween progress fills, and the two countdowns.
//
// For the feature buttons (HomeFrameButtons.cpp): RefreshDaily starts the daily countdown with
// StartDailyCountdown() (a no-op while one runs) and stops it with StopDailyCountdown(); both are
// safe at any time. CheckShowCoinOfferIconAndCountDown() decides the coin-offers button through
// CheckShowCoinOffersIcon() and keeps its countdown running while the button shows.
//
// Every service is reached through HomeLiveOps; the amounts a level earned wait in TempData and
// are consumed (set to 0) when shown, so a second show does not replay them. Each animation that
// starts adds 1 to _liveOpsProgressPending and takes its gate hold; its end releases both, so the
// last one to finish lifts the input block and lets the auto-popup gate fire.
#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "events/HalloweenPayload.h"
#include "events/MasterPassPayload.h"
#include "framework/events/CommonHook.h"
#include "framework/time/CalendarEnd.h"
#include "framework/util/TextFormatUtils.h"
#include "gameplay/TempData.h"
#include "home/flow/HomeFlowManager.h"
#include "home/screen/HomeEntries.h"
#include "home/screen/HomeFrame.h"
#include "home/screen/HomeLiveOps.h"
#include "home/screen/HomeSeasonPass.h"
#include "home/screen/HomeTokenCollection.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/localization/LocalizedText.h"
#include "platform/text/Format.h"
#include "platform/time/DateTime.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "remote_config/Configs.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/kit/tween/Tween.h"
#include "ui_kit/widgets/SplashItem.h"

namespace {

// Without a GameData instance the level counts as 1, which lies below TokenBarLockLevel, so the
// token bar stays hidden and no keys fly until the record can be read.
int32_t PlayerLevel() {
    const GameData* data = GameData::Instance();
    return data ? data->Level() : 1;
}

// The token bars: locked from this level, active or ended above the last locked one.
constexpr int32_t TokenBarLockLevel = 10;
// Both limits are inclusive: levels 10 to 14 show the locked bar, and level 15 is the first that
// can show the active or the ended one.
constexpr int32_t TokenBarLastLockedLevel = 14;
// Seconds between the last flying key's arrival and the flight's last callback.
constexpr float KeyFlightLastDelay = 0.3f;
// Ten bank tokens make one bank step; a bank step is worth 150 coins of the bank's cap.
constexpr int32_t BankTokensPerStep = 10;
// The cap divided by this gives the number of bank steps: a cap of 900 coins makes 6 steps, which
// are full at 60 bank tokens.
constexpr int32_t BankCoinPerStep = 150;
// The coin offers run for 300 s after they started.
constexpr int64_t CoinOffersSeconds = 300;
// An animator without the state (or without a controller) never reaches it: stop waiting then.
constexpr float MaxAnimatorStateWait = 1.f;

void PlayCandySound() {
    if (SettingManager* audio = SettingManager::Find()) audio->PlaySound(EnumAudio::candy_collect);
}

// Progress inside a stage; a stage that needs nothing counts as full.
float StageShare(int32_t inStage, int32_t required) {
    // The casts keep the fraction: 3 of 4 gives 0.75, where integer division would give 0. The
    // result is not limited to 0..1 here; the ValidateProgressFill functions clamp it.
    return required > 0 ? static_cast<float>(inStage) / static_cast<float>(required) : 1.f;
}

// Lets a caller pass on an optional component's object without testing it first; null stays null.
platform::GameObject* ObjectOf(platform::Component* component) {
    return component ? &component->gameObject() : nullptr;
}

// Waits, frame by frame and at most MaxAnimatorStateWait, until the animator plays the state;
// answers the state's info (its name does not match when it never came).
platform::Routine WaitForAnimatorState(platform::Ref<platform::Animator> animator, std::string state,
                                       platform::AnimatorStateInfo* info) {
    // The state is tested before the first wait, so one that already plays costs no frame. The
    // name is taken by value because the routine outlives the call; info points into the awaiting
    // routine, which stays suspended until this one ends.
    float waited = 0.f;
    while (animator && !animator->GetCurrentAnimatorStateInfo(0).IsName(state) && waited < MaxAnimatorStateWait) {
        co_await platform::WaitForNextFrame{};
        waited += platform::Time::deltaTime();
    }
    // If the animator went away during the wait, info keeps what the caller put there, so callers
    // compare the name again before they use the length.
    if (animator) *info = animator->GetCurrentAnimatorStateInfo(0);
}

}  // namespace

// ---------------------------------------------------------------- the token bar

void HomeFrame::BindTokenBar() {
    // The test on txtUnlockTokenCollectionLocalized keeps a repeated bind from making a second
    // localized text. The callback holds a Ref and not the raw pointer, because it may be called
    // after the label is gone.
    if (platform::Text* unlock = txtUnlockTokenCollection.Get(); unlock && !txtUnlockTokenCollectionLocalized) {
        platform::Ref<platform::Text> target(unlock);
        txtUnlockTokenCollectionLocalized = std::make_shared<platform::LocalizedText>([target](const std::string& text) {
            if (platform::Text* shown = target.Get()) shown->SetText(text);
        });
        txtUnlockTokenCollectionLocalized->SetTerm("UNLOCK");
    }
    if (platform::Button* active = tokenBarActive.Get())
        tokenStageProgressBar = active->gameObject().GetComponentInChildren<HomeTokenStageBar>(true);
    if (HomeTokenStageBar* bar = tokenStageProgressBar.Get()) {
        // These two actions carry the flow on after a key flight: each update keeps the input
        // blocked while the bar fills, and the end starts the live-ops collection that
        // HandleShowTokenBar left waiting.
        bar->OnUpdateAutoProgressAction.Add(this, &HomeFrame::OnTokenBarUpdateAutoProgress);
        bar->OnEndAutoProgressAction.Add(this, &HomeFrame::OnTokenBarEndAutoProgress);
    }
}

void HomeFrame::OnTokenBarUpdateAutoProgress() {
    BlockInput();
}

void HomeFrame::OnTokenBarEndAutoProgress() {
    // A bar stopped because the screen goes away ends its fill too: nothing is left to show then.
    if (!isActiveAndEnabled()) return;
    // This is the postponed half of HandleShowTokenBar: when CheckToGiveTokenCollectionReward
    // answered true, the live-ops collection was not run there and starts here instead.
    HandleLiveOpsCollectionRewardProgress();
}

// Sets at most one of the three flags, so the locked, active and ended bars exclude each other.
// With the collection off or the level below 10 all three stay false and the whole bar is hidden.
void HomeFrame::HandleShowTokenBar() {
    HomeLiveOps& ops = HomeLiveOps::Current();
    const int32_t level = PlayerLevel();
    bool showLock = false;
    bool showActive = false;
    bool showEnd = false;
    if (ops.IsTokenCollectionEnabled() && level >= TokenBarLockLevel) {
        if (level <= TokenBarLastLockedLevel) {
            showLock = true;
        } else {
            TokenCollectionCycleState state = TokenCollectionCycleState::Unavailable;
            // When the service gives no state, ended stays false and the active bar is chosen.
            const bool known = ops.TokenCollectionTryGetCyclePresentationState(state);
            const bool ended = known && (state == TokenCollectionCycleState::EndedIncomplete ||
                                         state == TokenCollectionCycleState::EndedComplete);
            // An ended cycle shows the end bar just for its grace display; once that is finished
            // the active bar takes the place back.
            showEnd = ended && !ops.TokenCollectionIsGraceDisplayFinished();
            showActive = !showEnd;
        }
    }
    if (platform::GameObject* bar = tokenBarLock.Get()) bar->SetActive(showLock);
    if (platform::Button* bar = tokenBarActive.Get()) bar->gameObject().SetActive(showActive);
    if (platform::Button* bar = tokenBarEnd.Get()) bar->gameObject().SetActive(showEnd);
    SetTokenBarVisible(showLock || showActive || showEnd);
    // With keys flying, the live-ops collection runs when the bar's fill ends (its end action).
    if (!showActive || !CheckToGiveTokenCollectionReward()) HandleLiveOpsCollectionRewardProgress();
}

void HomeFrame::SetTokenBarVisible(bool visible) {
    // The shift below is relative to the current position, so it may be applied just once per
    // change. Without this test a second show in a row would push the targets down by yOffset_2
    // again, and one hide would no longer bring them back.
    if (_isTokenBarVisible == visible) return;
    _isTokenBarVisible = visible;
    const float dy = visible ? -yOffset_2 : yOffset_2;
    // With yOffset_2 at 100, showing the bar lowers each target's y by 100 and hiding it adds the
    // 100 back, so a show followed by a hide ends at the starting position.
    for (auto& target : targetMoves) {
        if (!target) continue;
        platform::Vector2 position = target->anchoredPosition();
        position.y += dy;
        target->SetAnchoredPosition(position);
    }
}

// True means that a key flight or a catch-up fill has begun and the bar's end action will go on
// with the live-ops collection; on false HandleShowTokenBar runs that collection itself.
bool HomeFrame::CheckToGiveTokenCollectionReward() {
    HomeTokenStageBar* bar = tokenStageProgressBar.Get();
    // A running fill keeps its snapshot and its hold; starting another flight now would replace
    // both halfway.
    if (bar && bar->IsRunning()) return false;
    if (!HomeLiveOps::Current().IsTokenCollectionEnabled() || PlayerLevel() <= TokenBarLastLockedLevel)
        return false;
    return FlyTokenKeys(/*hold=*/true, {});
}

// The variant for callers that wait for the keys themselves: it takes no gate hold and calls
// onComplete at the flight's last callback, not at the end of the bar's fill. On false onComplete
// is not called, so the caller has to go on by itself.
bool HomeFrame::CheckGiveTokenCollection(std::function<void()> onComplete) {
    HomeTokenStageBar* bar = tokenStageProgressBar.Get();
    if (bar && bar->IsRunning()) return false;
    if (!HomeLiveOps::Current().IsTokenCollectionEnabled() || PlayerLevel() <= TokenBarLastLockedLevel)
        return false;
    return FlyTokenKeys(/*hold=*/false, std::move(onComplete));
}

// Shared by both checks above. The order matters: look for a pending delta, make sure there is a
// bar, take the hold, set the bar's starting snapshot, and then let the keys fly. Both failing
// exits come before the hold is taken.
bool HomeFrame::FlyTokenKeys(bool hold, std::function<void()> onComplete) {
    HomeLiveOps& ops = HomeLiveOps::Current();
    HomeTokenStageBar* bar = tokenStageProgressBar.Get();
    int32_t delta = 0;
    // Just the answer counts here, the delta itself is not used. With nothing pending the bar is
    // redrawn from its current data and no flight starts.
    if (!ops.TokenCollectionTryPeekHomeDelta(delta)) {
        if (bar) bar->Refresh();
        return false;
    }
    // Only the bar ends the fill and releases the hold: without it nothing may be held.
    if (!bar) {
        platform::Debug::LogError("Token keys to show but the active token bar has no progress bar");
        return false;
    }
    // Until the flight's first callback the frame owns this hold, which keeps the gate shut while
    // the keys are still in the air.
    if (hold) tokenFlowHold = HomeAutoPopupGate::Acquire("token_flow");
    bar->SetSnapshot(ops.TokenCollectionGetClaimedUIData());
    // The largest int32_t as the limit asks for the pending keys without a cap of our own.
    const int32_t keys = ops.TokenCollectionGetPendingFlyKeyCount(std::numeric_limits<int32_t>::max());

    // The flight's callbacks come later, when the screen or the bar may be gone, so they go
    // through Refs and do nothing once their target is missing.
    platform::Ref<HomeFrame> self(this);
    platform::Ref<HomeTokenStageBar> barRef(bar);
    auto onEach = [barRef] {
        if (HomeTokenStageBar* target = barRef.Get()) target->ShowVFX();
    };
    // Starts the bar's fill and moves the hold into it, so that the bar decides when the gate is
    // released. Without a hold the bar gets an empty handle, and tokenFlowHold is left alone.
    auto onFirst = [self, barRef, hold] {
        HomeFrame* frame = self.Get();
        HomeTokenStageBar* target = barRef.Get();
        if (!frame || !target) return;
        target->BeginAutoProgress(hold ? std::move(frame->tokenFlowHold) : HomeAutoPopupGate::GateHandle{});
    };
    // With a hold the last key ends nothing: the bar is still filling and owns the release. Only
    // the variant without a hold reports completion from here.
    auto onLast = [hold, onComplete = std::move(onComplete)] {
        if (hold) {
            platform::Debug::Log("Unblock when all key hit");
        } else if (onComplete) {
            onComplete();
        }
    };
    // A splash of no key flies nothing and calls nothing back. The bar still catches up (a stage
    // reached with no key left to show is paid there) and lets the hold go when it is done;
    // otherwise the hold taken above would keep the auto-popup gate shut for the rest of the visit.
    if (keys < 1) {
        // The same two callbacks in the order a flight would make them, but at once: the bar
        // begins to fill and a waiting onComplete runs before this method returns.
        onFirst();
        onLast();
        return true;
    }
    SplashItem::SplashKeyToken(keys, ObjectOf(keyAnchor.Get()), ObjectOf(bar->keyIcon.Get()), KeyFlightLastDelay,
                               onEach, onFirst, onLast);
    return true;
}

// ---------------------------------------------------------------- the live-ops collection

void HomeFrame::HandleLiveOpsCollectionRewardProgress() {
    // The input is blocked before anything is started, because a collection on a hidden screen may
    // finish inside its own call and lift the block through MarkDoneLiveOpsCollectionProgress.
    BlockInput();
    bool started = false;
    // The hooks have all been called by the time this loop runs; it just joins their answers into
    // one.
    for (bool answer : CommonHook::Home::InvokeOnHomeHandleLiveOpsUpdate()) started = started || answer;
    // Each collection runs whatever the others answered.
    started = HandleGiveHalloweenCollectionReward() || started;
    // The call stands to the left of the || on purpose: written the other way round, a collection
    // that had already started would short-circuit the expression and this one would be skipped.
    started = HandleGiveMasterPassCollectionReward() || started;
    started = HandleGiveWinterTrinketsCollectionReward() || started;
    // The features' collections (the anniversary's pickaxes).
    started = HomeEntries::StartCollectionRewards(*this) || started;
    // Nobody will report an end when nothing started, so the block taken above is lifted through
    // the same path the animations use.
    if (!started) MarkDoneLiveOpsCollectionProgress();
}

// Called once for each animation that ends, and once directly when none started. With two running,
// the first end lowers the count from 2 to 1 and returns; the second reaches 0 and goes on to the
// input block.
void HomeFrame::MarkDoneLiveOpsCollectionProgress() {
    --_liveOpsProgressPending;
    if (_liveOpsProgressPending > 0) return;
    // The direct call without an animation takes the count from 0 to -1. Setting it back to 0
    // matters, because the next animation's increment must give 1.
    _liveOpsProgressPending = 0;
    platform::Debug::Log("ALL TOKEN FLOW DONE — UNBLOCK");
    HomeFlowManager* manager = HomeFlowManager::Instance();
    // If the flow manager still has a step to run for the current trigger, the input stays blocked
    // here; otherwise, or without a manager, it is released.
    if (!manager || !manager->HasExecutableStep(CurrentTrigger())) UnblockInput();
}

// ---------------------------------------------------------------- fills

float HomeFrame::ValidateProgressFillMasterPass(float x) {
    // Maps a share of 0..1 onto the part of the image's fill range used for progress: 0 gives
    // 0.14, 0.5 gives 0.5025 and 1 gives 0.865. Shares outside the range end at the nearer limit.
    if (x < 0.f) return 0.14f;
    return 0.14f + 0.725f * std::clamp(x, 0.f, 1.f);
}

float HomeFrame::ValidateProgressFillHalloween(float x) {
    // The same mapping with this button's own limits: 0 gives 0.095, 0.5 gives 0.495 and 1 gives
    // 0.895.
    if (x < 0.f) return 0.095f;
    return 0.095f + 0.79999995f * std::clamp(x, 0.f, 1.f);
}

// Animates a fill from the stage before to the stage now. It takes one of three ways: nothing
// required, no new stage, or one or more stages crossed. The callers hang their gate hold and
// pending count on onFinished, so each way, and the missing image too, has to lead to finish.
void HomeFrame::AnimationUpdateProgressFill(const std::string& eventId, platform::Image* fill, float (*mapping)(float),
                                            std::function<void(int32_t)> onNewStage, int32_t current,
                                            int32_t previous, int32_t maximum, int32_t remaining, int32_t required,
                                            std::function<void()> onFinished) {
    auto finish = [onFinished = std::move(onFinished)] {
        if (onFinished) onFinished();
    };
    // Without an image nothing can be drawn; the caller's hold and count must still end.
    if (!fill) {
        platform::Debug::LogError(eventId + ": no progress fill to animate");
        finish();
        return;
    }
    platform::Ref<platform::Image> image(fill);
    // Must be tested before the division below. The fill runs up to full, drops back to empty and
    // finishes, without reporting a stage.
    if (required == 0) {
        platform::DOFillAmount(fill, mapping(1.f), 1.f).OnComplete([image, mapping, finish] {
            if (platform::Image* target = image.Get()) target->SetFillAmount(mapping(0.f));
            finish();
        });
        platform::Debug::Log(eventId + ": update tokens require = 0");
        return;
    }
    // At the last stage the fill ends full whatever remains; below it the share counts, so 4
    // remaining of 10 required gives 0.4.
    const float x = current == maximum ? 1.f : static_cast<float>(remaining) / static_cast<float>(required);
    const int32_t steps = current - previous;
    // No stage was crossed, so one tween from the present fill to the new share is enough. A
    // previous stage above the current one ends here as well.
    if (steps < 1) {
        platform::DOFillAmount(fill, mapping(x), 1.f).OnComplete(finish);
        platform::Debug::Log(platform::Format("{0}: update tokens sync progress={1}", eventId, x));
        return;
    }
    // Each stage crossed fills up, reports the stage reached and starts again from empty.
    auto reached = [image, mapping, onNewStage](int32_t stage) {
        // The stage is reported before the fill is emptied. The reset is needed because the next
        // tween starts from the image's present fill: left at full, a following stage would show
        // no movement.
        return [image, mapping, onNewStage, stage] {
            if (onNewStage) onNewStage(stage);
            if (platform::Image* target = image.Get()) target->SetFillAmount(mapping(0.f));
        };
    };
    platform::Sequence sequence = platform::Tweens::Sequence(fill);
    // From stage 2 to stage 4 there are two steps: 0.3 s up to full reports stage 3, one loop pass
    // of 0.6 s reports stage 4, and a last 0.3 s runs up to the share x. With a single step the
    // loop adds nothing.
    sequence.Append(platform::DOFillAmount(fill, mapping(1.f), 0.3f)).AppendCallback(reached(previous + 1));
    for (int32_t i = 0; i + 2 <= steps; ++i)
        sequence.Append(platform::DOFillAmount(fill, mapping(1.f), 0.6f)).AppendCallback(reached(previous + i + 2));
    sequence.Append(platform::DOFillAmount(fill, mapping(x), 0.3f)).AppendCallback(finish);
    platform::Debug::Log(platform::Format("{0}: update tokens sync progress={1}. loop: x{2}", eventId, x, steps));
}

// ---------------------------------------------------------------- master pass

platform::Image* HomeFrame::GetMasterPassProgressFill(const MasterPassPayload* payload) {
    // Picks the image by the pass's effective event id used as an index. An id outside the list,
    // or an empty slot, falls back to the first image; that one may be null too, so callers have
    // to test the result.
    if (masterPassProgressFills.empty()) {
        platform::Debug::LogError("Master Pass Fill is Empty!");
        return nullptr;
    }
    const int32_t index = HomeLiveOps::Current().MasterPassGetEffectiveEventId(payload);
    if (index >= 0 && index < static_cast<int32_t>(masterPassProgressFills.size())) {
        if (platform::Image* fill = masterPassProgressFills[static_cast<size_t>(index)].Get()) return fill;
    }
    return masterPassProgressFills.front().Get();
}

void HomeFrame::ResetMasterPassButtonProgress() {
    MasterPassPayload* payload = HomeLiveOps::Current().MasterPassFindPayload();
    if (!payload) return;
    // Sets the raw 0, which is lower than the 0.14 the mapping gives for an empty stage.
    if (platform::Image* fill = GetMasterPassProgressFill(payload)) fill->SetFillAmount(0.f);
}

// Drops the flag and both amounts together, so that a following
// HandleGiveMasterPassCollectionReward finds nothing to animate.
void HomeFrame::ClearPendingMasterPassCollectionReward() {
    TempData::UseUpdateMasterPassTokenCollectPopup = false;
    TempData::PreMasterPassTokenCollected = 0;
    TempData::PreMasterPassBankTokenCollected = 0;
}

void HomeFrame::RefreshMasterPassNotify() {
    if (HomeNoticeDot* notify = masterPassNotify.Get()) notify->Refresh();
}

// Draws at once, without a tween, where a token total lies inside its stage. If the stage starts
// at 20 and the next needs 10 more, 25 tokens give a share of 0.5 and a fill of 0.5025; from the
// last stage on the fill is the full 0.865.
void HomeFrame::DrawMasterPassStageFill(const MasterPassPayload& payload, platform::Image& fill, int32_t tokens) {
    HomeLiveOps& ops = HomeLiveOps::Current();
    const int32_t stage = ops.MasterPassConvertToStage(&payload, tokens);
    const int32_t threshold = ops.MasterPassThresholdAt(&payload, stage);
    const int32_t required = ops.MasterPassGetTokenRequired(&payload, stage + 1);
    const float x = stage < ops.MasterPassMaxStage(&payload) ? StageShare(tokens - threshold, required) : 1.f;
    fill.SetFillAmount(ValidateProgressFillMasterPass(x));
    platform::Debug::Log(platform::Format(
        "master_pass: pre update progress. amount={0}, prev_stage={1}, threshold={2}, required={3}", tokens, stage,
        threshold, required));
}

// Bank tokens are counted in steps of ten up to the coin cap. With 47 bank tokens, 4 steps are
// done and 7 of 10 remain: a cap of 900 coins allows 6 steps, so the share is 0.7, while a cap of
// 600 allows 4 and the fill is full.
void HomeFrame::DrawMasterPassBankFill(const MasterPassPayload& payload, platform::Image& fill, int32_t bankTokens) {
    const int32_t maxSteps = HomeLiveOps::Current().MasterPassMaxBankCoin(&payload) / BankCoinPerStep;
    const int32_t steps = bankTokens / BankTokensPerStep;
    const float x = steps < maxSteps
                        ? static_cast<float>(bankTokens % BankTokensPerStep) / static_cast<float>(BankTokensPerStep)
                        : 1.f;
    fill.SetFillAmount(ValidateProgressFillMasterPass(x));
    platform::Debug::Log(platform::Format(
        "master_pass: pre update bank progress. amount={0}, prev_stage={1}, threshold={2}, required={3}", bankTokens,
        steps, BankTokensPerStep, BankTokensPerStep));
}

// Has to run before HandleGiveMasterPassCollectionReward, which sets the pending amounts to 0.
// Here they are just read, to draw the starting point of that animation, except after a clock
// cheat, when they are dropped.
void HomeFrame::UpdatePreMasterPassProgress() {
    HomeLiveOps& ops = HomeLiveOps::Current();
    MasterPassPayload* payload = ops.MasterPassFindPayload();
    if (!payload || payload->endedSession) return;
    // Tested before the enabled check, so the pending amounts are dropped even while the pass is
    // switched off.
    if (ops.MasterPassIsTimeSkipper()) {
        ClearPendingMasterPassCollectionReward();
        return;
    }
    if (!ops.IsMasterPassEnabled()) return;
    platform::Image* fill = GetMasterPassProgressFill(payload);
    if (!fill) {
        platform::Debug::LogError("Cannot Update Pre Master Pass Progress because progress fill is null!");
        return;
    }
    // The state before the level, so that the collection animates what the level added.
    const int32_t tokens = payload->tokens;
    // Pass tokens come before bank tokens when both are pending. With 25 tokens of which 7 are
    // new, the fill and the claim marker are drawn for 18, and the animation then climbs to 25.
    if (TempData::PreMasterPassTokenCollected >= 1) {
        const int32_t before = tokens - TempData::PreMasterPassTokenCollected;
        DrawMasterPassStageFill(*payload, *fill, before);
        UpdateMasterPassStageCanClaim(before);
    } else if (TempData::PreMasterPassBankTokenCollected >= 1) {
        DrawMasterPassBankFill(*payload, *fill, payload->bankTokens - TempData::PreMasterPassBankTokenCollected);
        // Bank tokens do not change the pass stage, so the claim marker can already use the full
        // token count.
        UpdateMasterPassStageCanClaim(tokens);
    } else {
        if (ops.MasterPassConvertToStage(payload, tokens) < ops.MasterPassMaxStage(payload)) {
            DrawMasterPassStageFill(*payload, *fill, tokens);
        } else {
            DrawMasterPassBankFill(*payload, *fill, payload->bankTokens);
        }
        UpdateMasterPassStageCanClaim(tokens);
        // A finished pass fills the whole image with the raw 1, beyond the 0.865 the mapping ends
        // at.
        if (ops.MasterPassIsMasterPassFinished()) fill->SetFillAmount(1.f);
    }
}

// Answers true just when it has raised the pending count, and then the end of its fill must lower
// it again. The path runs from the button's animation through next to the fill and on to the
// closing callback.
bool HomeFrame::HandleGiveMasterPassCollectionReward() {
    HomeLiveOps& ops = HomeLiveOps::Current();
    // A clock cheat discards what the level added instead of showing it.
    if (ops.MasterPassIsTimeSkipper()) {
        ClearPendingMasterPassCollectionReward();
        return false;
    }
    const int32_t a = TempData::PreMasterPassTokenCollected;
    const int32_t b = TempData::PreMasterPassBankTokenCollected;
    // One positive amount is enough to start. The larger one also picks the button's animation in
    // AnimGetKeyMasterpass.
    const int32_t tokenCollected = std::max(a, b);
    platform::Debug::Log(platform::Format("master_pass: give collect={0}", tokenCollected));
    if (tokenCollected < 1) {
        RefreshMasterPassNotify();
        UpdateMasterPassStageCanClaim();
        return false;
    }
    MasterPassPayload* payload = ops.MasterPassFindPayload();
    platform::Image* fill = payload ? GetMasterPassProgressFill(payload) : nullptr;
    // This exit has to stay above the increment and the hold: nothing would end them afterwards.
    if (!payload || !fill) {
        platform::Debug::LogError("Cannot Handle Give Master Pass because progress fill is null or payload is null!");
        return false;
    }

    ++_liveOpsProgressPending;
    PlayCandySound();
    masterPassFlowHold = HomeAutoPopupGate::Acquire("master_pass");

    const int32_t tokens = payload->tokens;
    const int32_t stage = ops.MasterPassConvertToStage(payload, tokens);
    const int32_t maxStage = ops.MasterPassMaxStage(payload);
    // The bank is animated only if the level brought no pass tokens and the last stage is reached.
    // Tokens that have just reached the last stage still play the stage animation, which ends full
    // because current equals maximum.
    const bool bankAnimation = a < 1 && stage >= maxStage;
    int32_t current = 0, previous = 0, remaining = 0, required = 0, maximum = 0, total = 0;
    if (bankAnimation) {
        // With 34 bank tokens of which 16 are new, current is 3, previous is 18 / 10 = 1 and
        // remaining is 4, so the fill crosses two steps and stops at 0.4.
        const int32_t bankTokens = payload->bankTokens;
        current = bankTokens / BankTokensPerStep;
        previous = (bankTokens - b) / BankTokensPerStep;
        remaining = bankTokens % BankTokensPerStep;
        required = BankTokensPerStep;
        maximum = ops.MasterPassMaxBankCoin(payload) / BankCoinPerStep;
        total = bankTokens;
    } else {
        current = stage;
        previous = ops.MasterPassConvertToStage(payload, tokens - a);
        remaining = tokens - ops.MasterPassThresholdAt(payload, stage);
        required = ops.MasterPassGetTokenRequired(payload, stage + 1);
        maximum = maxStage;
        total = tokens;
    }
    platform::Debug::Log(platform::Format("master_pass: cur_stage={0}, cur_stage_require={1}, ", current, required) +
                         platform::Format("total={0}, remain={1}, next_require={2}, ", total, remaining, required) +
                         platform::Format("amount={0}", tokenCollected));
    // The amounts now live on in the locals, and the lambda below works with those copies, so
    // clearing them here does not disturb the animation.
    TempData::PreMasterPassTokenCollected = 0;
    TempData::PreMasterPassBankTokenCollected = 0;

    // The pass button's column may have changed size with this entry's buttons.
    if (platform::Button* button = btnMasterPassActive.Get()) {
        if (platform::Transform* column = button->transform().parent())
            platform::LayoutRebuilder::ForceRebuildLayoutImmediate(dynamic_cast<platform::RectTransform*>(column));
    }

    platform::Ref<HomeFrame> self(this);
    platform::Ref<platform::Image> fillRef(fill);
    auto next = [self, fillRef, bankAnimation, current, previous, maximum, remaining, required] {
        HomeFrame* frame = self.Get();
        if (!frame) return;
        if (HomePassIcons* icon = frame->masterPassIconManager.Get()) icon->SetIcon();
        std::function<void(int32_t)> onNewStage;
        if (!bankAnimation) {
            // Raises the claim marker stage by stage while the fill runs. The bank leaves this
            // callback empty, as its steps add no pass stage to claim.
            onNewStage = [self](int32_t reachedStage) {
                HomeFrame* owner = self.Get();
                if (!owner) return;
                HomeLiveOps& liveOps = HomeLiveOps::Current();
                // The marker's method takes a token total, so the reached stage is handed over as
                // its threshold and converted back to a stage there.
                owner->UpdateMasterPassStageCanClaim(
                    liveOps.MasterPassThresholdAt(liveOps.MasterPassFindPayload(), reachedStage));
            };
        }
        frame->AnimationUpdateProgressFill(
            "master_pass", fillRef.Get(), &HomeFrame::ValidateProgressFillMasterPass, std::move(onNewStage), current,
            previous, maximum, remaining, required, [self, fillRef] {
                HomeFrame* owner = self.Get();
                if (!owner) return;
                if (HomeLiveOps::Current().MasterPassIsMasterPassFinished()) {
                    if (platform::Image* image = fillRef.Get()) image->SetFillAmount(1.f);
                }
                owner->RefreshMasterPassNotify();
                // The gate hold goes first and the count after it, so that the hold is already
                // released when the last animation lifts the input block.
                owner->masterPassFlowHold.Dispose();
                owner->MarkDoneLiveOpsCollectionProgress();
            });
    };
    // A hidden screen runs no routines: the fill follows at once, so its hold and count still end.
    if (isActiveAndEnabled()) {
        StartCoroutine(AnimGetKeyMasterpass(tokenCollected, std::move(next)));
    } else {
        next();
    }
    return true;
}

// Plays the button's animation for one, two, or three and more tokens, and then calls next. A
// missing animator or state just shortens the way there: next has to run, since the fill, the hold
// and the count all end through it.
platform::Routine HomeFrame::AnimGetKeyMasterpass(int32_t tokenCollected, std::function<void()> next) {
    co_await platform::WaitForEndOfFrame{};
    const std::string state = tokenCollected == 1   ? "Btn_Masterpass_Get1"
                              : tokenCollected == 2 ? "Btn_Masterpass_Get2"
                                                    : "Btn_Masterpass_Get3";
    platform::Ref<platform::Animator> animator(btnMasterPassAnimator.Get());
    if (animator) {
        animator->Rebind();
        if (platform::Text* text = txtMasterPassToken.Get()) text->SetText("");
        // Asking first saves the wait of up to a second for a state the controller does not have.
        if (animator->HasState(0, platform::Animator::StringToHash(state))) {
            animator->Play(state);
            platform::AnimatorStateInfo info;
            co_await WaitForAnimatorState(animator, state, &info);
            if (info.IsName(state)) {
                // The length is divided by the speed to get real seconds, and a speed of 0 or less
                // counts as 1 to keep the division valid. A state of 1.2 s at speed 2 lasts 0.6 s,
                // so the fill starts after 0.3 s and overlaps the last 0.3 s.
                const float speed = info.speed > 0.f ? info.speed : 1.f;
                const float wait = info.length / speed - 0.3f;
                if (wait > 0.f) co_await platform::WaitForSeconds{wait};
            }
        }
    }
    platform::Debug::Log("action");
    if (next) next();
}

namespace {

// Stages 0..lastStage whose free reward, or (with the premium pass bought) premium reward, is
// in neither claimed list.
int32_t CountClaimableStages(const MasterPassPayload& payload, int32_t lastStage) {
    // A stage with both rewards open counts once. For stages 0 to 3 with the free rewards of 0 and
    // 1 claimed, the result is 2 without the premium pass and 4 with it, if no premium reward was
    // claimed. A negative lastStage gives 0.
    int32_t count = 0;
    for (int32_t stage = 0; stage <= lastStage; ++stage) {
        const bool freeOpen = !payload.IsStageClaimed(stage, false);
        const bool premiumOpen = payload.purchasePremiumPass && !payload.IsStageClaimed(stage, true);
        if (freeOpen || premiumOpen) ++count;
    }
    return count;
}

}  // namespace

void HomeFrame::UpdateMasterPassStageCanClaim() {
    // Without a token total the marker follows the service's current stage.
    ShowMasterPassStageCanClaim(std::nullopt);
}

void HomeFrame::UpdateMasterPassStageCanClaim(int32_t tokens) {
    // The total may be older than the payload's, which lets the marker show the state before the
    // level or in the middle of the fill.
    ShowMasterPassStageCanClaim(tokens);
}

void HomeFrame::ShowMasterPassStageCanClaim(std::optional<int32_t> tokens) {
    HomeLiveOps& ops = HomeLiveOps::Current();
    MasterPassPayload* payload = ops.MasterPassFindPayload();
    platform::GameObject* marker = masterPassStageClaimObject.Get();
    // Outside a running session the marker is hidden and its number is left as it was.
    if (!payload || !payload->startedSession || payload->endedSession) {
        if (marker) marker->SetActive(false);
        return;
    }
    const int32_t lastStage = tokens ? ops.MasterPassConvertToStage(payload, *tokens) : ops.MasterPassCurrentStage();
    const int32_t count = CountClaimableStages(*payload, lastStage);
    if (platform::Text* text = txtMasterPassStageCanClaim.Get()) text->SetText(std::to_string(count));
    if (marker) marker->SetActive(count > 0);
}

// ---------------------------------------------------------------- Halloween

void HomeFrame::RefreshHalloweenNotify() {
    if (HomeNoticeDot* notify = halloweenNotify.Get()) notify->Refresh();
}

void HomeFrame::UpdatePreHalloweenProgress() {
    HomeLiveOps& ops = HomeLiveOps::Current();
    HalloweenPayload* payload = ops.HalloweenFindPayload();
    if (!payload) return;
    // Both flags are needed to start from the total before the level; otherwise the fill shows the
    // candies the payload has now.
    const bool fromLevel = TempData::FromGamePlay && TempData::UseUpdateHalloweenTokenCollectHomeScene;
    const int32_t candies = fromLevel ? TempData::PreHalloweenToken : payload->candies;
    const int32_t stage = ops.HalloweenConvertToStage(candies);
    const float x = stage < ops.HalloweenGetMaxStage()
                        ? StageShare(candies - ops.HalloweenThresholdAt(stage), ops.HalloweenGetTokenRequiredAt(stage + 1))
                        : 1.f;
    if (platform::Image* fill = halloweenProgressFill.Get()) fill->SetFillAmount(ValidateProgressFillHalloween(x));
    // The flag serves once, so a later refresh draws the present total. PreHalloweenToken itself
    // stays, because UpdateHalloweenProgress still needs it for the stage the fill starts from.
    TempData::UseUpdateHalloweenTokenCollectHomeScene = false;
    platform::Debug::Log(platform::Format("hallo_ween: pre update progress. amount={0}, temp={1}, use_candy={2}",
                                          payload->candies, TempData::PreHalloweenToken, candies));
}

bool HomeFrame::HandleGiveHalloweenCollectionReward() {
    HomeLiveOps& ops = HomeLiveOps::Current();
    // After a clock cheat the amount becomes 0 and the method goes on as if the level had brought
    // no candy.
    if (ops.HalloweenIsTimeSkipper()) TempData::PreHalloweenTokenCollected = 0;
    const int32_t amount = TempData::PreHalloweenTokenCollected;
    platform::Debug::Log(platform::Format("hallo_ween: give collect ={0}", amount));
    if (amount < 1) {
        RefreshHalloweenNotify();
        return false;
    }
    ++_liveOpsProgressPending;
    PlayCandySound();
    halloweenFlowHold = HomeAutoPopupGate::Acquire("halloween_flow");
    // UpdateHalloweenProgress is also reached from the overload below, which takes no hold and no
    // count. This flag tells it which of the two started the animation.
    isHalloweenFlowHolding = true;
    TempData::PreHalloweenTokenCollected = 0;
    StartCandyAnimation(amount, [self = platform::Ref<HomeFrame>(this)] {
        if (HomeFrame* frame = self.Get()) frame->UpdateHalloweenProgress();
    });
    return true;
}

// The overload for a caller that does its own blocking: it neither raises the pending count nor
// takes a gate hold. With nothing to show, neither callback runs, so a block in onStart and its
// release in onFinished stay paired.
void HomeFrame::HandleGiveHalloweenCollectionReward(std::function<void()> onStart, std::function<void()> onFinished) {
    HomeLiveOps& ops = HomeLiveOps::Current();
    if (ops.HalloweenIsTimeSkipper()) TempData::PreHalloweenTokenCollected = 0;
    const int32_t amount = TempData::PreHalloweenTokenCollected;
    platform::Debug::Log(platform::Format("hallo_ween: give collect ={0}", amount));
    if (amount < 1) {
        RefreshHalloweenNotify();
        return;
    }
    if (onStart) onStart();
    TempData::PreHalloweenTokenCollected = 0;
    StartCandyAnimation(amount, [self = platform::Ref<HomeFrame>(this), onFinished = std::move(onFinished)] {
        // This starts the fill and returns, so onFinished follows after the candy animation and
        // does not wait for the fill tween. It runs even when the frame is gone.
        if (HomeFrame* frame = self.Get()) frame->UpdateHalloweenProgress();
        if (onFinished) onFinished();
    });
}

void HomeFrame::StartCandyAnimation(int32_t amount, std::function<void()> onFinished) {
    // A hidden screen runs no routines: the progress follows at once, so its hold and count end.
    if (isActiveAndEnabled()) {
        StartCoroutine(PlayHalloweenCandyAnimation(amount, std::move(onFinished)));
    } else if (onFinished) {
        onFinished();
    }
}

void HomeFrame::HandleGiveHalloweenCollectionRewardWithBlockInput() {
    platform::Ref<HomeFrame> self(this);
    // The block and its release are handed over as a pair; without new candy the input is not
    // touched at all.
    HandleGiveHalloweenCollectionReward(
        [self] {
            if (HomeFrame* frame = self.Get()) frame->BlockInput();
        },
        [self] {
            if (HomeFrame* frame = self.Get()) frame->UnblockInput();
        });
}

platform::Routine HomeFrame::PlayHalloweenCandyAnimation(int32_t amount, std::function<void()> onFinished) {
    static const std::string state = "Btn_Halloween_Getcoin";
    if (platform::Text* text = txtHalloweenCandy.Get()) text->SetText("+" + std::to_string(amount));
    platform::Ref<platform::Animator> animator(halloweenAnimator.Get());
    if (animator && animator->HasState(0, platform::Animator::StringToHash(state))) {
        animator->Play(state);
        platform::AnimatorStateInfo info;
        co_await WaitForAnimatorState(animator, state, &info);
        // The state's length on the kit's timer; its callback holds the frame by reference only,
        // so a screen gone meanwhile is not touched.
        if (info.IsName(state) && info.length > 0.f) {
            // The callback has been moved into the timer, so the routine must return here: going
            // on would reach the direct call at the end with a function that was given away.
            kit::Tween::Wait(info.length, std::move(onFinished));
            co_return;
        }
    }
    // Reached when the animator or the state is missing, never came up or has no length; the
    // progress then follows without a pause.
    if (onFinished) onFinished();
}

void HomeFrame::UpdateHalloweenProgress() {
    HomeLiveOps& ops = HomeLiveOps::Current();
    // The candy animation's hold and count end here whatever the state found, or the gate and
    // the input block would wait for an animation that never comes.
    auto endHold = [this] {
        // The flag is read and cleared before anything else, so a second call cannot lower the
        // count twice, and a run started without a hold leaves the count alone.
        const bool wasHolding = isHalloweenFlowHolding;
        isHalloweenFlowHolding = false;
        halloweenFlowHold.Dispose();
        if (wasHolding) MarkDoneLiveOpsCollectionProgress();
    };
    HalloweenPayload* payload = ops.HalloweenFindPayload();
    if (!payload) {
        // Without a payload there is no event to enter, so both of its buttons are hidden before
        // the hold ends.
        if (btnHalloween) btnHalloween->gameObject().SetActive(false);
        if (btnHalloweenIAP) btnHalloweenIAP->gameObject().SetActive(false);
        endHold();
        return;
    }
    if (!ops.HalloweenIsUnlockFeature()) {
        endHold();
        RefreshHalloweenNotify();
        return;
    }
    const int32_t candies = payload->candies;
    // The starting stage comes from the total before the level and the end stage from the service;
    // their difference is the number of times the fill runs up to full.
    const int32_t previous = ops.HalloweenConvertToStage(TempData::PreHalloweenToken);
    const int32_t current = ops.HalloweenCurrentStage();
    const int32_t remaining = candies - ops.HalloweenThresholdAt(current);
    const int32_t required = ops.HalloweenGetTokenRequiredAt(current + 1);
    platform::Debug::Log(platform::Format("hallo_ween: cur_stage={0}, cur_stage_require={1}, ", current, required) +
                         platform::Format("total={0}, remain={1}, next_require={2}, ", candies, remaining, required) +
                         platform::Format("amount={0}", candies - TempData::PreHalloweenToken));
    platform::Debug::Log("1 halloween");
    AnimationUpdateProgressFill("hallo_ween", halloweenProgressFill.Get(), &HomeFrame::ValidateProgressFillHalloween,
                                nullptr, current, previous, ops.HalloweenGetMaxStage(), remaining, required,
                                [self = platform::Ref<HomeFrame>(this), endHold] {
                                    // endHold carries the raw this pointer, so the Ref has to be
                                    // tested before it is called: the fill can end after the
                                    // screen is gone.
                                    HomeFrame* frame = self.Get();
                                    if (!frame) return;
                                    frame->RefreshHalloweenNotify();
                                    endHold();
                                });
}

// ---------------------------------------------------------------- winter trinkets

bool HomeFrame::HandleGiveWinterTrinketsCollectionReward() {
    // Only a level played with the Christmas mini-game on fills the pickaxes, and it is off.
    platform::Debug::Log(platform::Format("winter_trikets: give collect ={0}", 0));
    // The false answer keeps this collection out of the started animations, so nobody waits for an
    // end from it.
    return false;
}

// ---------------------------------------------------------------- the daily countdown

platform::TimeSpan HomeFrame::GetTimeUntilNextReset() {
    // The time is read once for both the date and the subtraction; two readings could fall on
    // either side of midnight. At 22:30 the next reset is midnight and the result is 1 h 30 min.
    const platform::DateTime now = platform::DateTime::Now();
    // On the calendar's last day the countdown runs to the calendar's end.
    return CalendarEnd::Add(now.Date(), platform::TimeSpan(1, 0, 0, 0),
                            [] { return std::string("[Home] the daily reward's next reset"); }) -
           now;
}

void HomeFrame::UpdateDailyCountdownText() {
    if (platform::Text* text = textDaily.Get()) text->SetText(TextFormatUtils::FormatTimerDefault(GetTimeUntilNextReset()));
}

platform::Routine HomeFrame::CountdownDaily() {
    // The first text comes a second after the start, and StartDailyCountdown draws none itself.
    // The loop has no end of its own and runs until the routine is stopped.
    co_await platform::WaitForSeconds{1.f};
    for (;;) {
        UpdateDailyCountdownText();
        co_await platform::WaitForSeconds{1.f};
    }
}

void HomeFrame::StartDailyCountdown() {
    if (countdownRoutine.IsRunning()) return;
    // A hidden screen runs no routines; the next show's refresh starts it.
    if (!isActiveAndEnabled()) return;
    countdownRoutine = StartCoroutine(CountdownDaily());
}

void HomeFrame::StopDailyCountdown() {
    if (countdownRoutine) StopCoroutine(countdownRoutine);
    // The empty handle makes IsDailyCountdownRunning answer false and lets a second stop pass
    // without doing anything.
    countdownRoutine = {};
}

bool HomeFrame::IsDailyCountdownRunning() const {
    return countdownRoutine.IsRunning();
}

bool HomeFrame::IsDailyIconActive() const {
    // activeSelf reads the icon's own switch, so an icon under a hidden parent still counts as
    // active here.
    return Configs::ENABLE_DAILY_REWARD() && dailyNotiIcon && dailyNotiIcon->activeSelf();
}

// ---------------------------------------------------------------- the coin-offers countdown

void HomeFrame::UpdateCoinOfferCountdownText() {
    GameData* data = GameData::Instance();
    if (!data) return;
    // Reading the time ends the offers once they are past their window (the button then hides).
    const platform::TimeSpan elapsed = data->CoinOffersTimeSpan();
    const platform::TimeSpan window = platform::TimeSpan::FromSeconds(static_cast<double>(CoinOffersSeconds));
    // 240 s after the start 60 s are shown; at exactly 300 s the window is over and the text
    // becomes "Finished".
    std::string text = elapsed < window ? TextFormatUtils::FormatTimerDefault(window - elapsed) : "Finished";
    if (platform::Text* shown = textCoinOffers.Get()) shown->SetText(std::move(text));
}

platform::Routine HomeFrame::CountdownCoinOffers() {
    for (;;) {
        // The button is looked up again on each pass, since it may be hidden or gone after the
        // wait. The countdown ends itself that way and needs no stop method.
        platform::Button* button = btnCoinOffers.Get();
        if (!button || !button->gameObject().activeSelf()) co_return;
        UpdateCoinOfferCountdownText();
        co_await platform::WaitForSeconds{1.f};
    }
}

void HomeFrame::CheckShowCoinOfferIconAndCountDown() {
    platform::Button* button = btnCoinOffers.Get();
    if (!button) return;
    // The entry's button checks may already have shown it: its countdown must run all the same.
    if (!button->gameObject().activeSelf()) CheckShowCoinOffersIcon();
    // The state is read again because CheckShowCoinOffersIcon may have just shown the button. A
    // countdown that already runs is left alone, so no second loop writes the same text.
    if (!button->gameObject().activeSelf() || coinOffersCountdownRoutine.IsRunning()) return;
    // The button may stay shown without a countdown while the screen is inactive; a later call on
    // an active screen starts it.
    if (!isActiveAndEnabled()) return;
    coinOffersCountdownRoutine = StartCoroutine(CountdownCoinOffers());
}

bool HomeFrame::IsCoinOffersCountdownRunning() const {
    return coinOffersCountdownRoutine.IsRunning();
}
