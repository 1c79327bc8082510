/*
 * Shows one registered event as three rich-text cards (state, time, score) and changes it through
 * debug cheats. The constructor gives the kit the Build and Refresh callbacks, and Awake, OnEnable
 * and OnDisable hand the page's lifecycle to that kit. Most cheat buttons go through Apply, which
 * passes a lambda to the event's DebugApply, reports the outcome and refreshes the cards. The card
 * builders only read the rules and the state. All of them work on the event picked by _eventIndex,
 * which NextEvent moves on.
 */
#include "devtools/SwampQuestDevPanel.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <regex>
#include <vector>

#include "events/swamp_quest/SwampQuestLevelExitInterceptor.h"
#include "events/swamp_quest/SwampQuestRules.h"
#include "events/swamp_quest/ui/SwampQuestPopupLauncher.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clipboard.h"
#include "platform/ui/Text.h"

using platform::DateTime;
using platform::TimeSpan;

namespace {

using Kit = DevPanelKit;

const char* ResultName(SwampQuestResult result) {
    switch (result) {
        case SwampQuestResult::Win: return "Win";
        case SwampQuestResult::Lose: return "Lose";
        default: return "None";
    }
}

// Anything other than S, A and B prints as C.
const char* TierName(SwampQuestTier tier) {
    switch (tier) {
        case SwampQuestTier::S: return "S";
        case SwampQuestTier::A: return "A";
        case SwampQuestTier::B: return "B";
        default: return "C";
    }
}

// The separator goes in front of every value but the first: 30, 45 and 60 give "30,45,60", and an
// empty list gives an empty text.
std::string Join(const std::vector<int32_t>& values) {
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) out += (i ? "," : "") + std::to_string(values[i]);
    return out;
}

DateTime FromUnix(int64_t seconds) { return SwampQuestTime::FromUnix(seconds); }

}  // namespace

// Without a default case, a compiler that checks enum switches can point out a status added later;
// a value outside the enum falls through to "Hidden".
const char* SwampQuestDevPanel::StatusName(SwampQuestStatus status) {
    switch (status) {
        case SwampQuestStatus::Hidden: return "Hidden";
        case SwampQuestStatus::Start: return "Start";
        case SwampQuestStatus::Running: return "Running";
        case SwampQuestStatus::WaitingRunEnd: return "WaitingRunEnd";
        case SwampQuestStatus::RewardPending: return "RewardPending";
        case SwampQuestStatus::LoseAnimPending: return "LoseAnimPending";
        case SwampQuestStatus::Finished: return "Finished";
        case SwampQuestStatus::Cooldown: return "Cooldown";
    }
    return "Hidden";
}

// The index is clamped, not rejected: with three events, 5 picks the last and -1 the first. The
// empty case has to return first, because clamp needs an upper bound that is not below 0. The
// registry keeps ownership of the event returned.
SwampQuestEvent* SwampQuestDevPanel::CurrentEvent(int32_t index) {
    const auto& all = SwampQuestRegistry::All();
    if (all.empty()) return nullptr;
    const int32_t last = static_cast<int32_t>(all.size()) - 1;
    return all[static_cast<size_t>(std::clamp(index, 0, last))].get();
}

// ---------------------------------------------------------------- small texts

std::string SwampQuestDevPanel::StripTags(std::string_view text) {
    // Static, so the pattern is compiled once. The match is non-greedy: "<b>Run</b>" becomes
    // "Run", where a greedy one would swallow the whole text. A lone ">" as in "unlock > 5"
    // survives, since no open "<" precedes it.
    static const std::regex tag("<.*?>");
    return std::regex_replace(std::string(text), tag, "");
}

std::string SwampQuestDevPanel::FormatUtc(DateTime utc) { return utc.ToString("ddd dd/MM HH:mm:ss"); }

std::string SwampQuestDevPanel::Remain(TimeSpan span) {
    // Zero counts as passed too, so the formats below only ever see positive spans.
    if (span.Ticks() <= 0) return "<color=#F87171>passed</color>";
    if (span.Days() < 1) return SwampQuestTime::FormatTimer(span);
    char buffer[64];
    // Reached from one full day up: 93784 seconds print as "1d 02:03:04".
    std::snprintf(buffer, sizeof buffer, "%dd %02d:%02d:%02d", span.Days(), span.Hours(), span.Minutes(),
                  span.Seconds());
    return buffer;
}

// ---------------------------------------------------------------- cards

std::string SwampQuestDevPanel::BuildStateText(SwampQuestEvent& ev, const SwampQuestState& s,
                                               SwampQuestStatus status) {
    const SwampQuestRules& rules = ev.Rules();
    const int32_t unlock = rules.Config().unlockLevel;
    const int32_t level = ev.DebugCurrentLevel();
    std::string t = "<b><color=#4FE0CC>STATE</color></b>  (" + Kit::Escape(ev.EventId()) + ")\n";
    t += "Status: <b>" + std::string(StatusName(status)) + "</b>   Icon: " +
         (ev.IsIconVisible() ? "visible" : "hidden") + "\n";
    // The comparison is strict: with an unlock level of 20, level 20 is still locked and 21 is the
    // first that passes. BuildTimeText applies the same test.
    t += "RC on: " + Kit::Bool(ev.IsRcEnabled()) + "   Level " + std::to_string(level) + " / unlock > " +
         std::to_string(unlock) + ": " + Kit::Bool(unlock < level) + "\n";
    // A start time below 1 means that no run is recorded, so the stage, step and result are left
    // out.
    if (s.runStartUtc < 1) {
        t += "<color=#8294AE>No run yet</color>\n";
    } else {
        // A win always shows as step 8, whatever milestoneIndex holds; otherwise the index itself
        // is the number of the step.
        const int32_t step = s.result == SwampQuestResult::Win ? 8 : s.milestoneIndex;
        t += "Stage: <b>" + std::to_string(s.stage) + "</b>   Step: <b>" + std::to_string(step) + "</b>/8";
        // Milestone indexes end at 7, so the index is capped before the lookup: a run whose index
        // has reached 8 asks for the last milestone.
        t += "   Sub: " + std::to_string(s.subProgress) + "/" +
             std::to_string(rules.LevelsRequired(s.stage, std::min(s.milestoneIndex, 7))) + "\n";
        t += "Result: <b>" + std::string(ResultName(s.result)) + "</b>   Claimed: " + Kit::Bool(s.rewardClaimed) +
             "   LoseAnimPending: " + Kit::Bool(s.loseAnimPending) + "\n";
        // An entry time below 1 means that the player is not inside a level.
        t += "In level: " + (s.enteredLevelUtc < 1 ? std::string("no") : FormatUtc(FromUnix(s.enteredLevelUtc))) +
             "   Seed: " + std::to_string(s.seed) + "\n";
    }
    t += "Tutorial: firstRunDone " + Kit::Bool(s.firstRunDone) + ", stage2 " + Kit::Bool(s.stage2TutorialShown);
    return t;
}

std::string SwampQuestDevPanel::BuildTimeText(SwampQuestEvent& ev, const SwampQuestState& s, SwampQuestStatus status,
                                              DateTime now) {
    const SwampQuestRules& rules = ev.Rules();
    const SwampQuestConfig& c = rules.Config();
    std::string t = "<b><color=#F1A43C>TIME (UTC)</color></b>\n";
    t += "Now: " + FormatUtc(now) + "\n";
    std::string days;
    // Day names are cut to three letters, so a Monday and Friday schedule reads "Mon,Fri". The
    // start offset that follows is in minutes and the duration in days.
    for (size_t i = 0; i < c.scheduleDays.size(); ++i)
        days += (i ? "," : "") + std::string(platform::DayOfWeekName(c.scheduleDays[i])).substr(0, 3);
    t += "Schedule: " + days + " +" + std::to_string(c.scheduleStartMinutes) + "m, " +
         std::to_string(c.realDurationDays) + "d, from " + FormatUtc(FromUnix(c.realStartTimeUtc)) + "\n";
    // Empty when now lies in no window. The end is worked out here, and a duration of 0 or less
    // counts as one day, so an open window never shows an end equal to its start.
    if (auto start = rules.GetCurrentWindowStart(now)) {
        const DateTime end = *start + TimeSpan::FromDays(std::max(1, c.realDurationDays));
        t += "Window: <color=#4ADE80>open</color> " + FormatUtc(*start) + " -> " + FormatUtc(end) + " (left " +
             Remain(end - now) + ")\n";
    } else {
        t += "Window: <color=#F87171>closed</color>\n";
    }
    if (auto next = rules.GetNextWindowStart(now))
        t += "Next window: " + FormatUtc(*next) + " (in " + Remain(*next - now) + ")\n";
    else
        t += "Next window: none\n";
    // In these three statuses a run is still to be finished or claimed, so no date is given for
    // the next one.
    if (status == SwampQuestStatus::Running || status == SwampQuestStatus::WaitingRunEnd ||
        status == SwampQuestStatus::RewardPending) {
        t += "Next start: after this run\n";
    } else if (status == SwampQuestStatus::Start) {
        t += "Next start: <color=#4ADE80>now</color>\n";
    } else {
        const DateTime next = ev.NextStartTime();
        t += "Next start: <b>" + FormatUtc(next) + "</b>";
        // A start that is due or already past reads "(now)"; Remain would call it "passed".
        t += next > now ? " (in " + Remain(next - now) + ")" : std::string(" (now)");
        // The date alone does not allow a start, so a blocking condition is added to it. Only one
        // is named: with the remote switch off, the level lock is not mentioned even if it applies
        // as well.
        if (!ev.IsRcEnabled())
            t += " <color=#F87171>but RC off</color>";
        else if (!(ev.DebugCurrentLevel() > c.unlockLevel))
            t += " <color=#F87171>but locked, need level > " + std::to_string(c.unlockLevel) + "</color>";
        t += "\n";
    }
    if (s.runStartUtc >= 1) {
        const DateTime end = rules.GetRunEnd(s);
        t += "Run: " + FormatUtc(FromUnix(s.runStartUtc)) + " -> " + FormatUtc(end) + " (left " + Remain(end - now) +
             ")\n";
        // A deadline exists only while the run is undecided and a milestone is left. The index
        // counts from 0, so index 2 prints as "Milestone 3".
        if (s.result == SwampQuestResult::None && s.milestoneIndex <= 7) {
            const DateTime deadline = rules.GetMilestoneDeadline(s);
            t += "Milestone " + std::to_string(s.milestoneIndex + 1) + " (" +
                 std::to_string(rules.MilestoneMinutes(s.stage, s.milestoneIndex)) + "m) deadline: " +
                 FormatUtc(deadline) + " (left " + Remain(deadline - now) + ")\n";
        }
        // The cooldown is shown only once the run has a win or a loss.
        if (s.result != SwampQuestResult::None) {
            const DateTime cooldown = rules.GetCooldownEnd(s);
            t += "Cooldown end: " + FormatUtc(cooldown) + " (left " + Remain(cooldown - now) + ")\n";
        }
    }
    // Without a run the stored stage says nothing, so the list falls back to stage 1.
    const int32_t stage = s.runStartUtc >= 1 ? s.stage : 1;
    t += "Milestones S" + std::to_string(stage) + ": " + Join(rules.GetMilestones(stage)) + " min";
    return t;
}

std::string SwampQuestDevPanel::BuildScoreText(SwampQuestEvent& ev, const SwampQuestState& s) {
    const SwampQuestRules& rules = ev.Rules();
    std::string t = "<b><color=#4D92F1>SCORE / TIER</color></b>\n";
    t += "Coin spent: <b>" + std::to_string(s.coinSpent) + "</b> -> coin_score <b>" +
         std::to_string(rules.Tables().CoinScore(s.coinSpent)) + "</b>\n";
    t += "Ad watched: <b>" + std::to_string(s.rvCount) + "</b> -> ad_score <b>" +
         std::to_string(rules.Tables().AdScore(s.rvCount)) + "</b>\n";
    const auto tier = ev.Tier();
    // The projected tier is worked out from the current score state at each refresh, while the
    // user tier is what the event itself reports, or "-" if it has none. The two can differ.
    t += "Projected tier: <b>" + std::string(TierName(SwampQuestDebugCheats::ProjectedTier(rules, s))) + "</b>   ";
    t += "User tier: <b>" + std::string(tier ? TierName(*tier) : "-") + "</b>";
    if (s.runStartUtc > 0) {
        // Fewer than one winner prints as "-", and the share per winner below is then left out.
        t += "\nN1: " + std::to_string(s.n1) + "   Winners: " + (s.winners < 1 ? "-" : std::to_string(s.winners));
        t += "\nPlayers: " + Join(ev.PlayerCounts());
        t += "\nReward: total " + std::to_string(ev.TotalReward());
        if (s.winners >= 1) t += ", per winner " + std::to_string(ev.RewardPerWinner());
    }
    return t;
}

// ---------------------------------------------------------------- actions

void SwampQuestDevPanel::Apply(const SwampQuestEvent::DebugChange& change, const std::string& success,
                               const std::string& failure) {
    SwampQuestEvent* ev = Event();
    if (!ev) {
        kit_.SetFeedback(NotReady, true);
        return;
    }
    // False covers both a change that declined and an event that refused to run it, so the failure
    // text appears in either case. The second argument of SetFeedback marks an error.
    if (ev->DebugApply(change))
        kit_.SetFeedback(success, false);
    else
        kit_.SetFeedback(failure, true);
    // Runs after a refusal too, so the cards show the current state next to the message.
    RefreshStatus();
}

void SwampQuestDevPanel::ForceStart(int32_t stage) {
    SwampQuestEvent* ev = Event();
    if (!ev) {
        kit_.SetFeedback(NotReady, true);
        return;
    }
    // Keeps the low 32 bits of the clock, so starts at different moments normally get different
    // seeds. The result may be negative.
    const auto seed = static_cast<int32_t>(static_cast<uint32_t>(DateTime::UtcNow().Ticks()));
    // Used for the message only: anything but 2 is reported as stage 1, while the cheat receives
    // the stage as given.
    const int32_t shown = stage == 2 ? 2 : 1;
    // The lambda returns true in every case, so a false result can only come from the event
    // itself.
    const bool applied = ev->DebugApply([stage, seed](const SwampQuestRules& rules, SwampQuestState& state, DateTime now) {
        SwampQuestDebugCheats::ForceStart(rules, state, now, stage, seed);
        return true;
    });
    // Outside a development build the event refuses every change: say so rather than claim a start.
    if (!applied) {
        kit_.SetFeedback(DevOnly, true);
        return;
    }
    kit_.SetFeedback("Started Stage " + std::to_string(shown), false);
}

// Steps 0 to 7 move the run to that milestone and 8 wins it; only the message is chosen here, and
// the cheat decides whether the run allows the jump.
void SwampQuestDevPanel::JumpTo(int32_t step) {
    const std::string success = step >= 8 ? "Won last milestone" : "Jumped to step " + std::to_string(step);
    Apply([step](const SwampQuestRules& r, SwampQuestState& s, DateTime now) {
        return SwampQuestDebugCheats::JumpTo(r, s, now, step);
    }, success, "Not running (Start a run first)");
}

// As in EndRunNow and SkipCooldown, the condition is left to the cheat, whose bool picks between
// the two messages.
void SwampQuestDevPanel::Lose() {
    Apply([](const SwampQuestRules& r, SwampQuestState& s, DateTime now) { return SwampQuestDebugCheats::Lose(r, s, now); },
          "Eliminated now", "Not running");
}

void SwampQuestDevPanel::EndRunNow() {
    Apply([](const SwampQuestRules& r, SwampQuestState& s, DateTime now) {
        return SwampQuestDebugCheats::EndRunNow(r, s, now);
    }, "Run ended now", "No run / already ended");
}

void SwampQuestDevPanel::SkipCooldown() {
    Apply([](const SwampQuestRules& r, SwampQuestState& s, DateTime now) {
        return SwampQuestDebugCheats::SkipCooldown(r, s, now);
    }, "Cooldown skipped", "No cooldown");
}

// The message names the coins whenever there are any, so pass one kind at a time as the buttons
// do: (100, 0) reads "+100 coin spent" and (0, 5) reads "+5 RV".
void SwampQuestDevPanel::AddScore(int32_t coin, int32_t rv) {
    const std::string success = coin >= 1 ? "+" + std::to_string(coin) + " coin spent" : "+" + std::to_string(rv) + " RV";
    Apply([coin, rv](const SwampQuestRules& r, SwampQuestState& s, DateTime) {
        if (!SwampQuestRules::IsCollectingScore(s)) return false;
        SwampQuestDebugCheats::AddScore(r, s, coin, rv);
        return true;
    }, success, "Not collecting score");
}

// The reset itself cannot decline, so the failure text speaks of the build and not of the run.
void SwampQuestDevPanel::ResetScore() {
    Apply([](const SwampQuestRules&, SwampQuestState& s, DateTime) {
        SwampQuestDebugCheats::ResetScore(s);
        return true;
    }, "Score reset", DevOnly);
}

void SwampQuestDevPanel::ResetAll() {
    SwampQuestEvent* ev = Event();
    if (!ev) {
        kit_.SetFeedback(NotReady, true);
        return;
    }
    // DebugReset is called without looking at a result, so the build is checked beforehand;
    // otherwise the message would claim a reset in a build that does not allow one.
    if (!platform::Application::isDevelopmentBuild()) {
        kit_.SetFeedback(DevOnly, true);
        return;
    }
    ev->DebugReset();
    kit_.SetFeedback("State cleared (tutorial flags too)", false);
}

void SwampQuestDevPanel::OpenAsIconTap() {
    SwampQuestEvent* ev = Event();
    if (!ev) {
        kit_.SetFeedback(NotReady, true);
        return;
    }
    SwampQuestPopupLauncher(ev).OpenForIconTap();
    // The status is read after the launcher has run, so a change made by opening shows in the
    // message.
    kit_.SetFeedback("Opened for status " + std::string(StatusName(ev->Status())), false);
}

void SwampQuestDevPanel::NextEvent() {
    const auto count = static_cast<int32_t>(SwampQuestRegistry::All().size());
    // Besides choosing the message, this keeps the modulo from dividing by zero. With three
    // events, index 2 wraps to 0.
    if (count > 1) {
        _eventIndex = (_eventIndex + 1) % count;
        RefreshStatus();
        return;
    }
    kit_.SetFeedback("Only 1 event", false);
}

void SwampQuestDevPanel::Copy() {
    auto text = [](const platform::Ref<platform::Text>& label) {
        const platform::Text* t = label.Get();
        return t ? t->text() : std::string();
    };
    // Copies what the labels show, not a fresh reading, so the text is as old as the last refresh.
    // A missing label leaves an empty part.
    platform::Clipboard::SetText(StripTags(text(_stateText) + "\n" + text(_timeText) + "\n" + text(_scoreText)));
    kit_.SetFeedback("Copied to clipboard", false);
}

// ---------------------------------------------------------------- the page

SwampQuestDevPanel::SwampQuestDevPanel() : kit_(*this, DevPanelKind::SwampQuest, Title) {
    // Both callbacks have to be registered before Awake calls BuildUI.
    kit_.SetBuilder([this] { Build(); });
    kit_.SetRefresher([this] { Refresh(); });
}

void SwampQuestDevPanel::Awake() { kit_.BuildUI(); }
void SwampQuestDevPanel::OnEnable() { kit_.OnShow(); }
void SwampQuestDevPanel::OnDisable() { kit_.OnHide(); }

void SwampQuestDevPanel::Refresh() {
    platform::Text* state = _stateText.Get();
    platform::Text* time = _timeText.Get();
    platform::Text* score = _scoreText.Get();
    // One missing label stops the whole refresh; Build creates the three together or not at all.
    if (!state || !time || !score) return;
    SwampQuestEvent* ev = Event();
    if (!ev) {
        state->SetText("<color=#F87171>SwampQuestRegistry empty</color>");
        time->SetText("");
        score->SetText("");
        return;
    }
    try {
        const SwampQuestStatus status = ev->Status();
        const auto s = ev->State();
        // Read once, so every remaining time in the card is measured from the same moment.
        const DateTime now = ev->Now();
        // All three texts are built before the first is shown. If a builder throws, the error
        // replaces the state card and the other two keep their previous text.
        std::string a = BuildStateText(*ev, *s, status);
        std::string b = BuildTimeText(*ev, *s, status, now);
        std::string c = BuildScoreText(*ev, *s);
        state->SetText(a);
        time->SetText(b);
        score->SetText(c);
    } catch (const std::exception& error) {
        state->SetText("<color=#F87171>" + Kit::Escape(error.what()) + "</color>");
    }
}

void SwampQuestDevPanel::Build() {
    const DevPanelPalette& p = kit_.palette();
    const platform::Color neutral = *p.neutralButton;
    const platform::Color accent = *p.accentButton;
    const platform::Color stepC = *p.stepButton;
    const platform::Color danger = *p.dangerButton;
    kit_.CreateButton("BtnNextEvent", "Event >", {360, 960}, {160, 64}, [this] { NextEvent(); }, neutral);
    platform::RectTransform* content = kit_.CreateScrollArea("ContentScroll", {0, 500}, {880, 840});
    // Without a scroll area the card references stay empty and Refresh returns early, but the
    // buttons below are still built.
    if (content) {
        _stateText = kit_.CreateCard(*content, "StateCard", 26);
        _timeText = kit_.CreateCard(*content, "TimeCard", 26);
        _scoreText = kit_.CreateCard(*content, "ScoreCard", 26);
    }
    platform::Text* feedback = kit_.CreateText("Feedback", "", {0, 45}, {840, 50}, 28);
    feedback->SetAlignment(platform::TextAlignment::Center);
    _feedbackText = feedback;
    kit_.SetFeedbackLabel(feedback);

    using B = DevPanelKit::RowButton;
    // Rows are 95 units apart, from -30 down to -600; a new row should keep that step.
    kit_.Row(-30, {B{"Start S1", [this] { ForceStart(1); }, accent}, B{"Start S2", [this] { ForceStart(2); }, accent},
                   B{"Reset all", [this] { ResetAll(); }, danger}});
    std::vector<B> steps1, steps2;
    // One pass fills both rows: i = 2 makes "Step 2" in the first and "Step 6" in the second. The
    // lambdas copy i, so each button keeps its own step.
    for (int32_t i = 0; i < 4; ++i) {
        steps1.push_back(B{"Step " + std::to_string(i), [this, i] { JumpTo(i); }, stepC});
        steps2.push_back(B{"Step " + std::to_string(i + 4), [this, i] { JumpTo(i + 4); }, stepC});
    }
    kit_.Row(-125, steps1);
    kit_.Row(-220, steps2);
    // Winning is the same jump as the step buttons with step 8, so it also needs a run that
    // accepts it.
    kit_.Row(-315, {B{"Win (Step 8)", [this] { JumpTo(8); }, stepC}, B{"Lose now", [this] { Lose(); }, danger},
                    B{"End run now", [this] { EndRunNow(); }, neutral}});
    kit_.Row(-410, {B{"+100 coin", [this] { AddScore(100, 0); }, neutral},
                    B{"+500 coin", [this] { AddScore(500, 0); }, neutral}, B{"+1 RV", [this] { AddScore(0, 1); }, neutral},
                    B{"+5 RV", [this] { AddScore(0, 5); }, neutral}});
    kit_.Row(-505, {B{"Reset score", [this] { ResetScore(); }, neutral},
                    B{"Skip cooldown", [this] { SkipCooldown(); }, neutral},
                    B{"Open (icon)", [this] { OpenAsIconTap(); }, accent}});
    kit_.Row(-600, {B{"Refresh", [this] { RefreshStatus(); }, neutral}, B{"Copy info", [this] { Copy(); }, neutral}});
}
