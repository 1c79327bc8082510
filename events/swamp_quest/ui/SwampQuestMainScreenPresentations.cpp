// The main screen's animated sequences: the level pop, the jumps from leaf to leaf, the half
// progress of a double milestone, the player's and the others' final jumps, the lose animation,
// and the designers' previews that replay a jump or a loss without touching the event.
//
// Every sequence lays the board out first and then animates it; the survivors of a jump are the
// first bots of the board's list, the eliminated the rest (the board reorders them), so sinking
// "from the number of survivors" sinks exactly the eliminated. Who sinks at a jump comes from the
// run's seeded roster (the same run always loses the same people); who sinks at a loss and where
// in the water anyone lands are drawn from the engine's global random source on purpose.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <numeric>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "events/swamp_quest/SwampQuestEvent.h"
#include "events/swamp_quest/SwampQuestTables.h"
#include "events/swamp_quest/SwampQuestTimer.h"
#include "events/swamp_quest/ui/SwampQuestLeafPath.h"
#include "events/swamp_quest/ui/SwampQuestMainScreen.h"
#include "events/swamp_quest/ui/SwampQuestMilestoneView.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/text/Unicode.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using platform::GameObject;
using platform::Ref;
using platform::Sequence;
using platform::Tweens;
using platform::Vector3;
using platform::WaitForSecondsRealtime;
using Counter = SwampQuestMainScreenTweens::Counter;

namespace {

// The pause before a preview animates, and after a lose preview before it tidies up.
constexpr float kPreviewLead = 0.3f;
constexpr float kPreviewLoseTail = 0.5f;
constexpr int32_t kLastLeaf = SwampQuestLeafPath::LeafCount;
// The last leaf a jump of the player can reach with simulated players sinking on the way.
constexpr int32_t kLastJumpLeaf = kLastLeaf - 1;

// Null without a board as well as without an avatar, so callers have one case to test.
GameObject* UserOf(const SwampQuestLeafPath* path) { return path ? path->UserAvatar() : nullptr; }

int32_t BotCountOf(const SwampQuestLeafPath* path) {
    return path ? static_cast<int32_t>(path->Bots().size()) : 0;
}

// Lays the board out and brings the screen's own view of it along: the player's leaf, the bubble
// (shown or hidden at once by its rule) and the texts.
void LayoutBoard(SwampQuestMainScreen& screen, int32_t& userStepField, int32_t botStep, int32_t botCount,
                 int32_t userStep, const std::set<int32_t>* sinkSlots) {
    // Works without a board too: the step is still recorded and the bubble and texts still follow.
    // The sink slots go in with the layout, so that the eliminated are planned before anything
    // moves; null means that no one is planned to sink.
    if (auto* path = screen.path.Get()) path->Layout(botStep, botCount, userStep, sinkSlots);
    // The field is the screen's private _userStep, handed in by reference because this free
    // function can't reach it. JumpUser moves it on later, when the player has landed.
    userStepField = userStep;
    screen.SetBubbleVisible(screen.BubbleAllowed(), /*animate=*/false);
    screen.RefreshTexts();
}

// A random choice of slots, the front rows first: the unseeded kind of planned sinkers.
std::set<int32_t> RandomSinkSlots(const SwampQuestLeafPath* path, int32_t botCount, int32_t count) {
    // Gives an empty set without a board. The slots come from a fresh draw, so two calls with the
    // same arguments can differ; a caller must keep one result for the whole layout.
    std::set<int32_t> slots;
    if (!path) return slots;
    for (int slot : path->PickSinkSlots(botCount, count)) slots.insert(slot);
    return slots;
}

// The number a counter text starts with ("12/100" holds 12); none when it holds no number there.
std::optional<int32_t> LeadingNumber(const std::string& text) {
    // Without a slash, find returns npos and substr takes the whole text, so "12" and "12/100"
    // both give 12.
    const std::string head = platform::Unicode::Trim(std::string_view(text).substr(0, text.find('/')));
    if (head.empty()) return std::nullopt;
    int32_t value = 0;
    const char* end = head.data() + head.size();
    const auto [at, error] = std::from_chars(head.data(), end, value);
    // The whole trimmed head must be digits. "1,200/5,000" stops at the comma and "12a" at the
    // letter, and a number too large for int32 sets the error, so all three give none.
    if (error != std::errc() || at != end) return std::nullopt;
    return value;
}

}  // namespace

// ---------------------------------------------------------------- the sequence of each mode

platform::Routine SwampQuestMainScreen::PlaySequence(SwampQuestState state) {
    // The report starts from zero because JumpBotsTo and SinkBots add to its counts instead of
    // setting them. The state is taken by value since this routine lives on across waits, when the
    // caller's own copy may be gone.
    _report = SwampQuestPresentationReport{};
    _report.mode = _mode;
    _report.winners = state.winners;
    const int32_t step = std::clamp(state.milestoneIndex, 0, kLastLeaf);
    SwampQuestLeafPath* board = path.Get();

    // The modes set their starting texts and layout first and wait on their animation after. The
    // None case leaves through co_return, so it skips the event raised at the end.
    switch (_mode) {
        case SwampQuestPresentation::None:
            LayoutStatic(state);
            _report.toStep = step;
            // Nothing animated: nothing to tell.
            co_return;

        case SwampQuestPresentation::Jump: {
            // The state already stands on the leaf to reach, so the screen is first put back one
            // step. For step 3 it shows level 2 and the players of index 2. CountPlayers later
            // reads its starting number from that text, so the old count must be written before
            // the jump.
            SetLevelText(step - 1);
            SetPlayersText(PlayersAt(step - 1));
            co_await WinLevelPop(state, step, /*botsJump=*/true);
            // The player takes one of the visible profiles, hence the minus one: 10 visible on the
            // leaf means 9 simulated players to keep.
            co_await JumpAll(step, VisibleAt(step) - 1, /*userJumps=*/true, PlayersValue(state));
            _report.toStep = step;
            break;
        }

        case SwampQuestPresentation::HalfProgress: {
            const int32_t required = RequiredAt(state, step);
            const int32_t done = state.subProgress;
            // Starts one level behind, since the state already holds the level just won. With 2
            // levels required and 1 done, the bubble goes from 0/2 to 1/2. The avatars stay on the
            // same leaf.
            SetBubbleText(done - 1, required);
            LayoutBoard(*this, _userStep, step, VisibleAt(step) - 1, step, nullptr);
            if (tweens) {
                Ref<SwampQuestMainScreen> self(this);
                Sequence pop = tweens->PopText(txtBubbleLevel ? &txtBubbleLevel->transform() : nullptr,
                                               Counter::Other, done - 1, done,
                                               [self, required](int v) {
                                                   if (auto* s = self.Get()) s->SetBubbleText(v, required);
                                               },
                                               tweens->textChangeDuration);
                co_await pop.WaitForCompletion();
            } else {
                // Without tweens the end value is written at once, so the text finishes the same
                // either way.
                SetBubbleText(done, required);
            }
            _report.toStep = step;
            break;
        }

        case SwampQuestPresentation::UserFinalJump: {
            // Only the player moves here: the simulated players stay on the leaf behind and
            // JumpAll, with its counter and sinking leaf, isn't run.
            SetPlayersText(PlayersAt(step - 1));
            co_await WinLevelPop(state, step, /*botsJump=*/false);
            co_await JumpUser(step);
            _report.toStep = step;
            break;
        }

        case SwampQuestPresentation::OthersFinalJump: {
            SetLevelText(LevelTotal);
            SetPlayersText(PlayersAt(kLastJumpLeaf));
            // The player is one of the winners, so at most winners - 1 simulated players may be
            // kept. With 3 winners and 6 profiles visible on the last leaf, min(5, 2) keeps 2. The
            // inner max guards the clamp's upper bound when there are no winners yet.
            const int32_t keep = std::clamp(VisibleAt(kLastLeaf) - 1, 0, std::max(0, state.winners - 1));
            const SwampQuestBotRoster* roster = board ? board->Roster() : nullptr;
            const std::set<int32_t> sinkSlots = roster ? roster->FinalSinkSlots(keep) : std::set<int32_t>{};
            // The player already stands on leaf 8 while the others wait on leaf 7. The sinkers
            // come from the seeded roster with the same keep value that is passed on to JumpAll
            // and FinalWinners; the three must agree, or the people who sink here would differ
            // from the winners remembered for the reward popup.
            LayoutBoard(*this, _userStep, kLastJumpLeaf, VisibleAt(kLastJumpLeaf) - 1, kLastLeaf, &sinkSlots);
            // The reward popup shows the same winners for this seed.
            SwampQuestBotRoster::LastFinalSeed = state.seed;
            // Without a roster the remembered winners are cleared, so that a list from an earlier
            // run isn't paired with the seed just stored.
            if (roster)
                SwampQuestBotRoster::LastFinalWinners = roster->FinalWinners(keep);
            else
                SwampQuestBotRoster::LastFinalWinners.reset();
            co_await JumpAll(kLastLeaf, keep, /*userJumps=*/false, PlayersValue(state));
            _report.toStep = kLastLeaf;
            break;
        }

        case SwampQuestPresentation::LoseAnim: {
            // The players counter already shows the players left after the milestone missed.
            ApplyTexts(state);
            // The lost leaf is the one the player stands on. The sinkers are planned from the
            // number laid out here, and LoseAnim asks for the count again with the number of bots
            // on the board.
            const int32_t bots = VisibleAt(step) - 1;
            const std::set<int32_t> sinkSlots =
                RandomSinkSlots(board, bots, board ? board->LoseSinkCount(bots) : 0);
            LayoutBoard(*this, _userStep, step, bots, step, &sinkSlots);
            co_await LoseAnim(step + 1);
            _report.toStep = step + 1;
            break;
        }
    }

    // Listeners get a copy, so a handler that starts another presentation, which resets _report,
    // doesn't change what the remaining handlers read. A sequence that is stopped midway doesn't
    // reach this point.
    const SwampQuestPresentationReport told = _report;
    OnPresentationPlayed.Invoke(told);
}

// ---------------------------------------------------------------- building blocks

platform::Routine SwampQuestMainScreen::WinLevelPop(SwampQuestState state, int32_t step, bool botsJump) {
    // The milestone just won lies one behind the state, so its requirement is read at step - 1. A
    // double milestone pops from 1/2 to 2/2, a single one from 0/1 to 1/1.
    const int32_t required = RequiredAt(state, step - 1);
    SetLevelText(step - 1);
    SetBubbleText(required - 1, required);
    SwampQuestLeafPath* board = path.Get();
    // Seeded sinkers are planned just for jumps to leaves 1 to 7 in which the simulated players
    // take part. Otherwise the layout gets null, not an empty set.
    const bool planned = botsJump && step <= kLastJumpLeaf && board;
    const std::set<int32_t> sinkSlots = planned ? board->JumpSinkSlots(step) : std::set<int32_t>{};
    // Everyone is laid out on the leaf being left, with that leaf's own number of profiles; the
    // jump then starts from there.
    LayoutBoard(*this, _userStep, step - 1, VisibleAt(step - 1) - 1, step - 1, planned ? &sinkSlots : nullptr);
    if (!tweens) {
        SetLevelText(step);
        SetBubbleText(required, required);
        co_return;
    }
    Ref<SwampQuestMainScreen> self(this);
    // Both pops are inserted at time 0 and so run side by side; the wait ends with the longer one.
    // The callbacks hold a Ref instead of this, because the screen can be destroyed while a tween
    // still runs.
    Sequence both = Tweens::Sequence();
    both.SetUpdate(true);
    both.Insert(0.f, tweens->PopText(txtLevel ? &txtLevel->transform() : nullptr, Counter::Level, step - 1, step,
                                     [self](int v) {
                                         if (auto* s = self.Get()) s->SetLevelText(v);
                                     },
                                     tweens->textChangeDuration));
    both.Insert(0.f, tweens->PopText(txtBubbleLevel ? &txtBubbleLevel->transform() : nullptr, Counter::Other,
                                     required - 1, required,
                                     [self, required](int v) {
                                         if (auto* s = self.Get()) s->SetBubbleText(v, required);
                                     },
                                     tweens->textChangeDuration));
    co_await both.WaitForCompletion();
}

platform::Routine SwampQuestMainScreen::JumpAll(int32_t toStep, int32_t keepCount, bool userJumps,
                                                std::optional<int32_t> playersTo) {
    SwampQuestLeafPath* board = path.Get();
    const int32_t n = BotCountOf(board);
    // Keeps the count within the bots present. For 10 bots of which JumpSinkCount says 3 sink,
    // keep becomes 7: bots 0 to 6 jump and bots 7 to 9 sink.
    int32_t keep = std::clamp(keepCount, 0, n);
    // A jump of the player costs exactly jumpSinkCount simulated players (all, when fewer),
    // whatever the table shows on the leaf ahead.
    if (board) keep = std::clamp(n - board->JumpSinkCount(n, toStep, keepCount, userJumps), 0, n);
    const int32_t sinking = n - keep;
    // Must come before the jumps: it puts the eliminated at the end of the board's list, and both
    // JumpBotsTo and SinkBots rely on that order when they split the list at keep.
    if (board) board->PickEliminated(sinking);

    // The player goes first and the survivors follow. The leaf left behind goes down after them,
    // so that nobody who survives is still on it.
    if (userJumps && UserOf(board)) co_await JumpUser(toStep);
    if (keep > 0) co_await JumpBotsTo(toStep, keep);
    if (playersTo) {
        // The counter is waited for when someone is about to sink, so the new number is on screen
        // before they go. With nobody sinking it runs on beside the next steps. None means there
        // is nothing to wait for.
        const std::optional<platform::Tween> count = CountPlayers(*playersTo);
        if (count && sinking > 0) co_await count->WaitForCompletion();
    }

    // Started as its own routine so that the leaf and the eliminated go down together. The wait on
    // its handle at the end holds the sequence open until the slower of the two is done.
    const platform::RoutineHandle shrink = StartCoroutine(ShrinkLeaf(toStep - 1));
    co_await SinkBots(keep, toStep - 1, /*withUser=*/false);

    if (userJumps) {
        // The bubble, hidden by JumpUser, comes back with the progress of the next milestone, read
        // from the event's present state and not from the state the sequence began with. A new
        // double milestone reads 0/2. A preview doesn't ask the event and shows 0/1, as does a
        // screen without an event.
        int32_t done = 0, required = 1;
        if (!_previewing) {
            if (SwampQuestEvent* swampEvent = Event()) {
                platform::DateTime now;
                if (const auto observed = swampEvent->Observe(now)) {
                    done = observed->subProgress;
                    required = RequiredAt(*observed, observed->milestoneIndex);
                }
            }
        }
        SetBubbleText(done, required);
        SetBubbleVisible(BubbleAllowed(), /*animate=*/true);
    }
    co_await shrink;
}

platform::Routine SwampQuestMainScreen::JumpUser(int32_t toStep) {
    SwampQuestLeafPath* board = path.Get();
    GameObject* user = UserOf(board);
    if (!user) co_return;
    // The bubble has to be gone before the avatar leaves its leaf. An empty tween means there is
    // nothing to wait for.
    const platform::Tween hide = SetBubbleVisible(false, /*animate=*/true);
    if (hide) co_await hide.WaitForCompletion();

    Ref<GameObject> jumper(user);
    board = path.Get();
    if (jumper && board && tweens) {
        // Index -1 with a count of 0 asks for the player's own place; JumpBotsTo asks with a bot's
        // index and the size of the group.
        const Vector3 target = board->PointPosition(toStep, -1, 0);
        const std::unordered_map<GameObject*, Vector3> targets{{jumper.Get(), target}};
        board->SortProfiles(&targets);
        tweens->PlayJumpFeedback();
        Sequence jump = tweens->JumpTween(jumper.Get(), target, /*land=*/true, board->GetLeaf(toStep), toStep);
        co_await jump.WaitForCompletion();
    }
    // Written after the landing, so UserStep still gives the leaf being left while the jump runs.
    _userStep = toStep;
    // The countdown shows the deadline of the milestone now being played.
    if (SwampQuestTimer* countdown = timer.Get()) countdown->SetOverrideEnd(std::nullopt);
}

platform::Routine SwampQuestMainScreen::JumpBotsTo(int32_t toStep, int32_t count) {
    SwampQuestLeafPath* board = path.Get();
    if (!board || !tweens) co_return;
    const auto& bots = board->Bots();
    // The first bots of the list are the survivors, so a count larger than the list is cut to its
    // size and a negative one to 0, which ends the routine without a sound.
    count = std::clamp(count, 0, static_cast<int32_t>(bots.size()));
    if (count == 0) co_return;

    // All landing spots are worked out before any tween starts, because the sort needs the full
    // set of targets. A bot that is gone keeps its place in the list, so the others' indices and
    // spots don't shift, but it gets no target.
    std::vector<std::pair<GameObject*, Vector3>> jumps;
    std::unordered_map<GameObject*, Vector3> targets;
    for (int32_t i = 0; i < count; ++i) {
        GameObject* bot = bots[static_cast<size_t>(i)].Get();
        const Vector3 spot = board->PointPosition(toStep, i, count);
        jumps.emplace_back(bot, spot);
        if (bot) targets.emplace(bot, spot);
    }
    board->SortProfiles(&targets);

    Ref<SwampQuestMilestoneView> leaf(board->GetLeaf(toStep));
    // The time from the start of a bot's own jump to its touchdown. It is added to that bot's
    // start time to place the leaf's landing effect.
    const float landing = tweens->jumpPrepareDuration + tweens->jumpDuration;
    Sequence group = Tweens::Sequence();
    group.SetUpdate(true);
    for (int32_t i = 0; i < count; ++i) {
        const auto& [bot, spot] = jumps[static_cast<size_t>(i)];
        if (!bot) continue;
        // With the default stagger of 0.05 the bots start at 0, 0.05, 0.10 seconds and so on. A
        // missing bot leaves a gap in that rhythm.
        const float at = static_cast<float>(i) * botJumpStagger;
        group.Insert(at, tweens->JumpTween(bot, spot, /*land=*/true, nullptr, toStep));
        if (leaf)
            group.InsertCallback(at + landing, [leaf] {
                if (auto* l = leaf.Get()) l->PlayLanding();
            });
    }
    // Counts the bots that really have a target, so missing ones aren't reported as jumped.
    _report.jumped += static_cast<int32_t>(targets.size());
    tweens->PlayJumpFeedback();
    co_await group.WaitForCompletion();
}

platform::Routine SwampQuestMainScreen::LoseAnim(int32_t toStep) {
    // The clock shake comes first, while everyone still stands on the leaf.
    co_await ShakeClockAndHideBubble();
    SwampQuestLeafPath* board = path.Get();
    const int32_t n = BotCountOf(board);
    const int32_t count = board ? board->LoseSinkCount(n) : 0;
    // Splits the list as JumpAll does: with 9 bots and 4 to sink, the first 5 jump on and the rest
    // go down. Here the player sinks as well, so the player's leaf and _userStep don't advance.
    // Without a board both numbers are 0.
    const int32_t keep = n - count;
    if (board) board->PickEliminated(count);
    if (keep >= 1) co_await JumpBotsTo(toStep, keep);
    const platform::RoutineHandle shrink = StartCoroutine(ShrinkLeaf(toStep - 1));
    co_await SinkBots(keep, toStep - 1, /*withUser=*/true);
    co_await shrink;
}

platform::Routine SwampQuestMainScreen::ShakeClockAndHideBubble() {
    // A missing or inactive bubble ends the routine at once, with no shake and no delay.
    if (!timerBubble || !timerBubble->gameObject().activeInHierarchy()) co_return;
    if (platform::Transform* clock = clockIcon.Get()) {
        // A shake still running on the clock is stopped first, so that two tweens don't turn the
        // same transform.
        Tweens::Kill(clock);
        const platform::Quaternion rest = clock->localRotation();
        platform::Tweener shake = platform::DOPunchRotation(clock, Vector3(0, 0, clockShakeAngle), clockShakeDuration,
                                                            clockShakeVibrato, 0.5f);
        shake.SetUpdate(true);
        co_await shake.WaitForCompletion();
        // The clock is looked up again because it may have been destroyed during the wait. Writing
        // the stored rotation back keeps repeated shakes from adding up to a tilt.
        if (platform::Transform* still = clockIcon.Get()) still->SetLocalRotation(rest);
        if (clockShakeDelayAfter > 0.f) co_await WaitForSecondsRealtime{clockShakeDelayAfter};
    }
    const platform::Tween hide = SetBubbleVisible(false, /*animate=*/true);
    if (hide) co_await hide.WaitForCompletion();
}

platform::Routine SwampQuestMainScreen::SinkBots(int32_t fromIndex, int32_t step, bool withUser) {
    SwampQuestLeafPath* board = path.Get();
    if (!board || !tweens) co_return;
    const auto& bots = board->Bots();
    const int32_t n = static_cast<int32_t>(bots.size());
    // The sinkers: the bots from fromIndex on, then (first of all) the player when it sinks too.
    // They stay listed on the board until their sinking destroys them, and read as gone then.
    std::vector<GameObject*> sinkers;
    GameObject* user = withUser ? UserOf(board) : nullptr;
    if (user) sinkers.push_back(user);
    // A start beyond the list is clamped to its end, so when everyone survives no bot is added.
    // With no player sinking either, the routine then ends without sound or wait.
    for (int32_t i = std::clamp(fromIndex, 0, n); i < n; ++i)
        if (GameObject* bot = bots[static_cast<size_t>(i)].Get()) sinkers.push_back(bot);
    if (sinkers.empty()) co_return;

    // One shuffled order is shared by all sinkers, and each one's index k picks its place in it.
    // Shuffling again per sinker could give two of them the same place.
    const std::vector<int> order = board->ShuffledWaterOrder(step);
    std::vector<Vector3> water;
    water.reserve(sinkers.size());
    for (size_t k = 0; k < sinkers.size(); ++k)
        water.push_back(board->WaterPosition(sinkers[k], step, static_cast<int>(k), order));

    // Lower sinkers are drawn over higher ones.
    board->SortProfiles();
    // Sorts indices and not the sinkers themselves, so that water[k] still belongs to sinkers[k].
    // Higher spots come first; moving each to last sibling in turn leaves the lowest one drawn on
    // top.
    std::vector<size_t> byHeight(sinkers.size());
    std::iota(byHeight.begin(), byHeight.end(), size_t{0});
    std::stable_sort(byHeight.begin(), byHeight.end(), [&](size_t a, size_t b) { return water[a].y > water[b].y; });
    for (size_t k : byHeight) sinkers[k]->transform().SetAsLastSibling();

    Sequence group = Tweens::Sequence();
    group.SetUpdate(true);
    // The player sinks at time 0. When the player is among the sinkers the first bot waits one
    // stagger, otherwise it starts at 0 too. With the default stagger and the player sinking, bots
    // go at 0.05, 0.10, 0.15 seconds, highest spot first.
    int32_t b = user ? 1 : 0;
    int32_t simulated = 0;
    for (size_t k : byHeight) {
        GameObject* sinker = sinkers[k];
        if (sinker == user) {
            // The player's avatar outlives its sinking, unlike the simulated ones, and isn't
            // counted in the report's sunk figure.
            group.Insert(0.f, tweens->SinkTween(sinker, water[k], /*destroyWhenDone=*/false));
        } else {
            group.Insert(static_cast<float>(b) * botJumpStagger, tweens->SinkTween(sinker, water[k], true));
            ++b;
            ++simulated;
        }
    }
    _report.sunk += simulated;
    SwampQuestMainScreenTweens::PlaySfx(EnumAudio::swamp_jump);
    co_await group.WaitForCompletion();
}

platform::Routine SwampQuestMainScreen::ShrinkLeaf(int32_t step) {
    SwampQuestLeafPath* board = path.Get();
    // Step 0 is the start area, which doesn't sink, so the first jump shrinks nothing. The size
    // check covers a board with fewer points than leaves.
    if (!board || step < 1 || step > kLastLeaf || step >= static_cast<int32_t>(board->milestonePoints.size()))
        co_return;
    platform::RectTransform* point = board->milestonePoints[static_cast<size_t>(step)];
    if (!point) co_return;
    // Marked before the animation starts, so the board knows the leaf is gone even if this routine
    // is stopped partway.
    board->MarkSunk(step);
    SwampQuestMainScreenTweens::PlaySfx(EnumAudio::swamp_milestone_sink);
    SwampQuestMainScreenTweens::Vibrate(51, 80);
    SwampQuestMilestoneView* leaf = board->GetLeaf(step);
    // A negative value stands for no sink animation, either because the point has no leaf view or
    // because PlaySink reports none. The point is then scaled to zero instead.
    const float animated = leaf ? leaf->PlaySink() : -1.f;
    if (animated >= 0.f) {
        co_await WaitForSecondsRealtime{animated};
        co_return;
    }
    platform::Tweener shrink = platform::DOScale(point, 0.f, leafShrinkDuration);
    shrink.SetEase(platform::Ease::InBack).SetUpdate(true);
    co_await shrink.WaitForCompletion();
}

std::optional<platform::Tween> SwampQuestMainScreen::CountPlayers(int32_t to) {
    platform::Text* text = txtPlayer.Get();
    if (!text || !PlayerCounts()) return std::nullopt;
    // The count starts from what the player sees. A text without a readable number takes the
    // target as its start, which makes the two equal and leads to a plain write.
    const int32_t from = LeadingNumber(text->text()).value_or(to);
    if (from == to || !tweens) {
        SetPlayersText(to);
        return std::nullopt;
    }
    Ref<SwampQuestMainScreen> self(this);
    platform::Tween pop = tweens->PopText(&text->transform(), Counter::Players, from, to,
                                          [self](int v) {
                                              if (auto* s = self.Get()) s->SetPlayersText(v);
                                          },
                                          tweens->playerChangeDuration);
    return pop;
}

void SwampQuestMainScreen::LayoutStatic(const SwampQuestState& state) {
    const int32_t step = std::clamp(state.milestoneIndex, 0, kLastLeaf);
    // The simulated players stop at leaf 7 in a static layout; for a milestone index of 8 they
    // stand there while the player is on leaf 8.
    const int32_t botStep = std::min(step, kLastJumpLeaf);
    const int32_t userStep = state.result == SwampQuestResult::Win ? kLastLeaf : step;
    ApplyTexts(state);
    LayoutBoard(*this, _userStep, botStep, VisibleAt(botStep) - 1, userStep, nullptr);
}

// ---------------------------------------------------------------- developer previews

namespace {

// Previews are designers' tools: they need a running game, and they stay out of release builds.
bool PreviewAllowed(const char* playModeWarning, const char* name) {
    if (!platform::Application::isPlaying()) {
        platform::Debug::LogWarning(playModeWarning);
        return false;
    }
    if (!platform::Application::isDevelopmentBuild()) {
        platform::Debug::LogWarning(std::string("[SwampQuest] Preview ") + name +
                                    " is a developer tool: not in a release build");
        return false;
    }
    return true;
}

}  // namespace

int32_t SwampQuestMainScreen::PreviewSeed() const {
    if (SwampQuestEvent* swampEvent = Event()) {
        platform::DateTime now;
        // The run's own seed makes a preview lose the same people as the real run. A seed of 0
        // counts as not set, and the random draw starts at 1 so it can't return it.
        if (const auto state = swampEvent->Observe(now); state && state->seed != 0) return state->seed;
    }
    return platform::Random::Range(1, INT32_MAX);
}

std::vector<int32_t> SwampQuestMainScreen::PreviewPlayerCounts() const {
    if (SwampQuestEvent* swampEvent = Event()) {
        std::vector<int32_t> counts = swampEvent->PlayerCounts();
        // The event's counts are used just when index 1 holds a positive number; an empty or
        // zeroed list falls through to invented ones.
        if (counts.size() > 1 && counts[1] > 0) return counts;
    }
    const SwampQuestTables tables;
    const SwampQuestTableConfig& config = tables.Config();
    // The two limits may stand in either order in the config. The + 1 lets the upper limit itself
    // be drawn, and is skipped at INT32_MAX, where it would overflow.
    const int32_t low = std::min(config.n1Min, config.n1Max);
    const int32_t high = std::max(config.n1Min, config.n1Max);
    const int32_t n1 = high < INT32_MAX ? platform::Random::Range(low, high + 1) : high;
    const int32_t winners = config.winnersA.empty() ? 1 : config.winnersA.front();
    return tables.PlayerCounts(n1, winners);
}

std::function<int32_t(int32_t)> SwampQuestMainScreen::PreviewVisibleProfiles() const {
    // A copy of the tables: the preview keeps its counts even when the event goes meanwhile.
    if (SwampQuestEvent* swampEvent = Event()) {
        SwampQuestTables tables = swampEvent->Rules().Tables();
        const std::optional<SwampQuestTier> tier = swampEvent->Tier();
        return [tables, tier](int32_t step) { return tables.VisibleProfiles(step, tier); };
    }
    return [tables = SwampQuestTables()](int32_t step) { return tables.VisibleProfiles(step); };
}

bool SwampQuestMainScreen::BeginPreview(const char* playModeWarning, const char* name, bool lose) {
    // The check comes before any change, so a refused preview leaves the screen and whatever it is
    // playing untouched.
    if (!PreviewAllowed(playModeWarning, name)) return false;
    // The object must be active before the caller starts its routine, since an inactive object
    // can't run one.
    gameObject().SetActive(true);
    StopRoutines();
    // A new presentation: the watchdog counts from now, not from a preview this one cuts short.
    _animatingSince = -1.0;
    // Set before the roster is built, because the roster takes its number of simulated players per
    // step from this function, less one for the player.
    _previewVisible = PreviewVisibleProfiles();
    if (auto* board = path.Get()) {
        auto visible = _previewVisible;
        board->BuildRoster(PreviewSeed(), [visible](int32_t step) { return visible(step) - 1; });
    }
    _previewing = true;
    _previewLose = lose;
    _previewCounts = PreviewPlayerCounts();
    return true;
}

void SwampQuestMainScreen::PreviewJump() {
    if (!BeginPreview("[SwampQuest] Preview Jump chỉ chạy trong Play mode", "Jump", /*lose=*/false)) return;
    // Limits the start to leaves 0 to 7, so that from + 1 is at most the last leaf: a setting of 9
    // previews the jump from 7 to 8.
    const int32_t from = std::clamp(previewFromStep, 0, kLastJumpLeaf);
    StartCoroutine(PreviewRoutine(from, from + 1));
}

void SwampQuestMainScreen::PreviewLose() {
    if (!BeginPreview("[SwampQuest] Preview Lose chỉ chạy trong Play mode", "Lose", /*lose=*/true)) return;
    StartCoroutine(PreviewLoseRoutine(std::clamp(previewFromStep, 0, kLastJumpLeaf)));
}

platform::Routine SwampQuestMainScreen::PreviewRoutine(int32_t from, int32_t to) {
    _animating = true;
    _report = SwampQuestPresentationReport{};
    SetLevelText(from);
    SetBubbleText(0, 1);
    SetPlayersText(PlayersAt(from));
    SwampQuestLeafPath* board = path.Get();
    const int32_t bots = VisibleAt(from) - 1;
    std::set<int32_t> sinkSlots;
    if (board) {
        // Seeded slots exist for jumps up to leaf 7. For the jump to leaf 8 the sinkers are drawn
        // at random, with the count asked for in the same way as JumpAll does.
        sinkSlots = to > kLastJumpLeaf
                        ? RandomSinkSlots(board, bots, board->JumpSinkCount(bots, to, VisibleAt(to) - 1, true))
                        : board->JumpSinkSlots(to);
    }
    LayoutBoard(*this, _userStep, from, bots, from, &sinkSlots);
    co_await WaitForSecondsRealtime{kPreviewLead};

    if (tweens) {
        Ref<SwampQuestMainScreen> self(this);
        Sequence both = Tweens::Sequence();
        both.SetUpdate(true);
        both.Insert(0.f, tweens->PopText(txtLevel ? &txtLevel->transform() : nullptr, Counter::Level, from, to,
                                         [self](int v) {
                                             if (auto* s = self.Get()) s->SetLevelText(v);
                                         },
                                         tweens->textChangeDuration));
        both.Insert(0.f, tweens->PopText(txtBubbleLevel ? &txtBubbleLevel->transform() : nullptr, Counter::Other, 0,
                                         1,
                                         [self](int v) {
                                             if (auto* s = self.Get()) s->SetBubbleText(v, 1);
                                         },
                                         tweens->textChangeDuration));
        co_await both.WaitForCompletion();
    }
    co_await JumpAll(to, VisibleAt(to) - 1, /*userJumps=*/true, PlayersAt(to));

    _animating = false;
    // Dropped before the texts are refreshed, so that PlayerCounts falls back to the event's
    // numbers and the screen stops showing the preview's.
    _previewCounts.reset();
    RefreshTexts();
}

platform::Routine SwampQuestMainScreen::PreviewLoseRoutine(int32_t from) {
    _animating = true;
    _report = SwampQuestPresentationReport{};
    ShowFailedHeader();
    SetLevelText(from);
    SetBubbleText(0, 1);
    // As in a real loss, the counter already shows the players left after the missed milestone, so
    // nothing counts down during the animation.
    SetPlayersText(PlayersAt(from + 1));
    if (platform::Text* countdown = txtTimer.Get()) countdown->SetColor(timerLoseColor);
    SwampQuestLeafPath* board = path.Get();
    const int32_t bots = VisibleAt(from) - 1;
    const std::set<int32_t> sinkSlots = RandomSinkSlots(board, bots, board ? board->LoseSinkCount(bots) : 0);
    LayoutBoard(*this, _userStep, from, bots, from, &sinkSlots);
    co_await WaitForSecondsRealtime{kPreviewLead};
    co_await LoseAnim(from + 1);
    co_await WaitForSecondsRealtime{kPreviewLoseTail};

    _animating = false;
    _previewLose = false;
    _previewCounts.reset();
    // Puts back the colour captured when the screen was created, not the one found at the start of
    // the preview, which could itself have been left by a loss.
    if (platform::Text* countdown = txtTimer.Get()) countdown->SetColor(_timerColor);
    if (SwampQuestEvent* swampEvent = Event()) {
        platform::DateTime now;
        // The failed header was forced on, so the header that fits the event's real state is
        // chosen again. Without a state it stays as it is.
        if (const auto state = swampEvent->Observe(now)) RefreshHeader(*state);
    }
    RefreshTexts();
}
