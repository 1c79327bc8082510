/*
 * Loads the event's group board, keeps it in memory and turns it, with the player's record, into
 * what displays and the service need. A load goes through the joined check, a join confirmation
 * while the join is provisional, the cache, and last a request whose answer is handed to the
 * callbacks that gathered meanwhile. Boards are stored in one place, SetCache, which fills both
 * the cache that expires and the last board that offline display falls back on. The remaining
 * functions are small transformations that leave the load state alone.
 */
#include "events/nightmare/leaderboard/DizivUdedaruveLeaderboardView.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "events/nightmare/DizivUdedaruveBots.h"
#include "events/nightmare/DizivUdedaruveRewards.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "events/nightmare/DizivUdedaruveTrackingService.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLbApi.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/text/Unicode.h"
#include "platform/text/Utf8.h"
#include "player_data/record/GameData.h"

namespace {

using View = DizivUdedaruveLeaderboardView;
using Entries = View::Entries;

// A board request whose answer has not come this long is given up at the next load, so its
// waiters and every later load never hang on an answer that cannot come (its runner went away).
// The client answers within its own time-outs long before this.
constexpr double kAbandonAfterSeconds = 45.0;

// Two copies with different lives: InvalidateCache drops cachedEntries to force a new request,
// while lastLoadedEntries stays so that displays still have a board to show.
std::optional<Entries> cachedEntries;
std::optional<Entries> lastLoadedEntries;
double cachedAt = 0;
// Callbacks waiting for the request in flight. Empty ones, from Prefetch, are queued too and
// skipped by Answer.
std::vector<View::LoadCallback> loadCallbacks;
// The request in flight: its serial tells its answer from that of a request given up or reset,
// its flag whether the load that sent it may re-join.
uint64_t requestSerial = 0;
bool requestMayRejoin = false;
// Taken from RealNow, whereas cachedAt comes from UnscaledNow. Compare each stamp with its own
// clock only.
double requestSentAt = 0;

double UnscaledNow() { return platform::Time::unscaledTimeAsDouble(); }
double RealNow() { return platform::Time::realtimeSinceStartupAsDouble(); }

bool IsJoined(const DizivUdedaruvePayload* payload) { return payload && payload->joined; }
// Joined on the device but not yet confirmed. Load has such a join confirmed before it asks for a
// board.
bool IsProvisional(const DizivUdedaruvePayload* payload) {
    return payload && payload->joined && !payload->joinConfirmed;
}

// Catches what a callback throws so that one failing waiter does not keep the answer from those
// after it in the loop. Entries come by value, so a waiter may change or move its board without
// touching another's.
void Answer(const View::LoadCallback& onDone, bool loaded, std::optional<Entries> entries) {
    if (!onDone) return;
    try {
        onDone(loaded, std::move(entries));
    } catch (const std::exception& e) {
        platform::Debug::LogError(std::string("[DizivUdedaruve] leaderboard: load callback failed: ") + e.what());
    }
}

// The longest prefix of at most maxUnits UTF-16 code units that ends on a whole character: a
// character that would not fit whole (the two units of a surrogate pair) is left out, and the cut
// never falls inside a UTF-8 sequence.
std::string CutUtf16(std::string_view text, size_t maxUnits) {
    size_t units = 0, at = 0;
    while (at < text.size()) {
        size_t next = at;
        // Code points above 0xFFFF take two UTF-16 units. With maxUnits 3, "ab" followed by an
        // emoji stops at "ab": the emoji would bring the count from 2 to 4.
        const size_t width = platform::Utf8::Next(text, next) > 0xFFFF ? 2 : 1;
        if (units + width > maxUnits) break;
        units += width;
        at = next;
    }
    return std::string(text.substr(0, at));
}

std::string OrDefault(const std::string& value, const char* fallback) { return value.empty() ? fallback : value; }

}  // namespace

// The callback may run before this returns, as on a cache hit or when the player is not joined, so
// callers must be ready for it at once.
void DizivUdedaruveLeaderboardView::LoadEntries(LoadCallback onDone) {
    // The steps of a load. A local class shares the view's access to its own state.
    struct Loader {
        static void Load(LoadCallback onDone, bool rejoinAllowed) {
            const auto payload = DizivUdedaruveService::FindPayload();
            // Without a joined payload no request is sent. The loaded flag falls, but the stored
            // boards are kept.
            if (!IsJoined(payload.get())) {
                hasLoadedBoard_ = false;
                Answer(onDone, false, std::nullopt);
                return;
            }
            // Confirm first, then start over. The payload is read again because it may have
            // changed while the confirmation was out, and going on only when it is no longer
            // provisional keeps Load from coming back to this branch in a circle. The restarted
            // load passes false, as the join has just been settled.
            if (IsProvisional(payload.get())) {
                DizivUdedaruveService::RequestConfirmJoin([onDone = std::move(onDone)](bool confirmed) mutable {
                    if (confirmed && !IsProvisional(DizivUdedaruveService::FindPayload().get())) {
                        Load(std::move(onDone), false);
                        return;
                    }
                    hasLoadedBoard_ = false;
                    Answer(onDone, false, std::nullopt);
                });
                return;
            }
            if (cachedEntries) {
                // A board stamped at 100 s is served at 129 s (age 29) and asked for anew at 130
                // s, since age 30 is no longer below the limit.
                const double age = UnscaledNow() - cachedAt;
                // A clock behind the stamp (a new engine) proves nothing about the age: ask again.
                if (age >= 0 && age < CacheSeconds) {
                    hasLoadedBoard_ = true;
                    Answer(onDone, true, *cachedEntries);
                    return;
                }
            }
            // The flag, the serial and the list are settled before a waiter is called, because a
            // waiter may itself start a load. The raised serial makes the old request's late
            // answer fall through in OnAnswer.
            if (loadInFlight_ && RealNow() - requestSentAt >= kAbandonAfterSeconds) {
                platform::Debug::LogWarning("[DizivUdedaruve] leaderboard: the board request got no answer – asking again.");
                loadInFlight_ = false;
                ++requestSerial;
                std::vector<LoadCallback> abandoned;
                abandoned.swap(loadCallbacks);
                for (const auto& waiter : abandoned) Answer(waiter, false, std::nullopt);
            }
            // Queued before the request goes out, so that an answer given inside GetBoard already
            // finds this callback.
            loadCallbacks.push_back(std::move(onDone));
            // Joins the request in flight, which may also be one that an abandoned waiter started
            // just above. The re-join right stays that of the load that sent it.
            if (loadInFlight_) return;
            loadInFlight_ = true;
            requestMayRejoin = rejoinAllowed;
            requestSentAt = RealNow();
            // Flag, time and serial are all set before the call, since OnAnswer checks them and
            // may run inside GetBoard.
            const uint64_t serial = ++requestSerial;
            try {
                DizivUdedaruveLbApi::Current().GetBoard(
                    [serial](const DizivUdedaruveLbResult& result) { OnAnswer(serial, result); });
            } catch (const std::exception& e) {
                platform::Debug::LogError(std::string("[DizivUdedaruve] leaderboard: board request failed: ") + e.what());
                // A throw is treated as an offline answer, so the waiters are released instead of
                // waiting for the time limit. Had the request already been answered, the check in
                // OnAnswer drops this second one.
                OnAnswer(serial, DizivUdedaruveLbResult::Fail(DizivUdedaruveLbError::Offline));
            }
        }

        static void OnAnswer(uint64_t serial, const DizivUdedaruveLbResult& result) {
            if (!loadInFlight_ || serial != requestSerial) return;
            loadInFlight_ = false;
            // Swapped out before the callbacks run: a waiter that loads again adds to the fresh
            // list, not to the one being walked.
            std::vector<LoadCallback> taken;
            taken.swap(loadCallbacks);
            // The service does not know the player as joined. The payload is marked so and the
            // load runs once more, with all waiters folded into one callback. Passing false means
            // the request this sends cannot start another re-join, which would otherwise repeat as
            // long as the service gave the same answer.
            if (requestMayRejoin && result.Error == DizivUdedaruveLbError::NotJoined) {
                DizivUdedaruveService::MarkNotJoined();
                Load(
                    [taken = std::move(taken)](bool loaded, std::optional<Entries> entries) {
                        for (const auto& waiter : taken)
                            Answer(waiter, loaded, loaded ? entries : std::nullopt);
                    },
                    false);
                return;
            }
            // The payload is checked again because the player may have ceased to be joined while
            // the request was out. An empty board counts as not loaded.
            const bool loaded = result.IsOk() && IsJoined(DizivUdedaruveService::FindPayload().get()) &&
                                result.Entries && !result.Entries->empty();
            hasLoadedBoard_ = loaded;
            // The board is stored before the waiters are called, so one that reads the last loaded
            // board finds the new one.
            if (loaded) {
                SetCache(*result.Entries);
                DizivUdedaruveService::ApplyBoardTotal(result.TotalTokens);
                DizivUdedaruveTrackingService::TrackRank(&*result.Entries);
            }
            for (const auto& waiter : taken)
                Answer(waiter, loaded, loaded ? std::optional<Entries>(*result.Entries) : std::nullopt);
        }
    };
    Loader::Load(std::move(onDone), true);
}

// The empty callback is skipped when the answer comes; the result shows in the cache and the
// loaded flag.
void DizivUdedaruveLeaderboardView::Prefetch() { LoadEntries(nullptr); }

// The loaded flag and the time stamp stay; an empty cache is enough to make Load ask again.
void DizivUdedaruveLeaderboardView::InvalidateCache() { cachedEntries.reset(); }

void DizivUdedaruveLeaderboardView::SetCache(const Entries& entries) {
    if (entries.empty()) return;
    cachedEntries = entries;
    lastLoadedEntries = entries;
    cachedAt = UnscaledNow();
    hasLoadedBoard_ = true;
}

// The argument is overwritten even when the result is false.
bool DizivUdedaruveLeaderboardView::TryGetLastLoadedEntries(std::optional<Entries>& entries) {
    entries = lastLoadedEntries;
    return entries && !entries->empty();
}

DizivUdedaruveLeaderboardView::Entries DizivUdedaruveLeaderboardView::GetOfflineBoard() {
    if (lastLoadedEntries) return *lastLoadedEntries;
    const Entries player{GetPlayerInfo()};
    return DizivUdedaruveBots::BuildGroupBoard(DizivUdedaruveService::CurrentLbEventId(), &player);
}

DizivUdedaruveLeaderboardEntry DizivUdedaruveLeaderboardView::GetPlayerInfo() {
    DizivUdedaruveLeaderboardEntry entry;
    entry.IsPlayer = true;
    // Without a game record or payload the fields keep their defaults: empty strings and 0 tokens.
    if (const GameData* record = GameData::Instance()) {
        entry.Name = record->playerName;
        entry.Avatar = record->currentAvatar;
        entry.Frame = record->currentFrame;
    }
    if (const auto payload = DizivUdedaruveService::FindPayload()) entry.Tokens = payload->confirmedTokens;
    return entry;
}

DizivUdedaruveLbPlayer DizivUdedaruveLeaderboardView::GetLbPlayer() {
    const GameData* record = GameData::Instance();
    const std::string name = record ? platform::Unicode::Trim(record->playerName) : std::string();
    DizivUdedaruveLbPlayer player;
    // A name of nothing but white space is empty after trimming and so becomes the fallback. The
    // cut comes after trimming, so leading blanks use up none of the 32 units.
    player.Name = CutUtf16(name.empty() ? FallbackProfileName : name, MaxProfileNameLength);
    player.Avatar = CutUtf16(OrDefault(record ? record->currentAvatar : std::string(), DizivUdedaruveBots::DefaultAvatar),
                             MaxProfileAssetIdLength);
    player.Frame = CutUtf16(OrDefault(record ? record->currentFrame : std::string(), DizivUdedaruveBots::DefaultFrame),
                            MaxProfileAssetIdLength);
    return player;
}

DizivUdedaruveLeaderboardView::Entries DizivUdedaruveLeaderboardView::MovePlayerTo(const Entries& entries,
                                                                                  int32_t rank) {
    Entries moved = entries;
    const auto player = std::find_if(moved.begin(), moved.end(), [](const auto& e) { return e.IsPlayer; });
    // Without a player row the copy goes back with its ranks as they were.
    if (player == moved.end()) return moved;
    DizivUdedaruveLeaderboardEntry row = std::move(*player);
    moved.erase(player);
    // The row is already out, so moved.size() is the last valid place. In a board of 5, rank 2
    // gives index 1, rank 0 gives -1 and is raised to 0, and rank 99 is lowered to 4, the end. The
    // subtraction is in 64 bits because the smallest int32_t minus 1 would overflow.
    const int64_t index = std::clamp<int64_t>(static_cast<int64_t>(rank) - 1, 0, static_cast<int64_t>(moved.size()));
    moved.insert(moved.begin() + index, std::move(row));
    for (size_t i = 0; i < moved.size(); ++i) moved[i].Rank = static_cast<int32_t>(i + 1);
    return moved;
}

std::string DizivUdedaruveLeaderboardView::FormatDisplayName(const std::string& name) {
    if (name.empty()) return {};
    const std::string trimmed = platform::Unicode::Trim(name);
    // The length is counted in UTF-16 units, not bytes, the same measure CutUtf16 uses. A
    // surrogate pair lying across the limit is left out whole, giving 11 units before the dots.
    if (platform::Unicode::Utf16Length(trimmed) <= static_cast<size_t>(MaxDisplayNameLength)) return trimmed;
    return CutUtf16(trimmed, MaxDisplayNameLength) + NameEllipsis;
}

std::string DizivUdedaruveLeaderboardView::GetRankText(int32_t rank) {
    return rank < 1 ? std::string("--") : std::to_string(rank);
}

DizivUdedaruveMilestoneProgress DizivUdedaruveLeaderboardView::GetMilestoneProgress(int32_t tokens) {
    return GetMilestoneProgress(tokens, DizivUdedaruveRewards::MilestoneThresholds());
}

DizivUdedaruveMilestoneProgress DizivUdedaruveLeaderboardView::GetMilestoneProgress(
    int32_t tokens, const std::vector<int32_t>& thresholds) {
    // Thresholds must ascend, as the first one above tokens ends the search. With {10, 30} and 15
    // tokens, 10 is passed and becomes previous, then fill is (15 - 10) / (30 - 10) = 0.25.
    // Exactly 30 tokens passes both and reaches the last return.
    int32_t previous = 0;
    for (const int32_t threshold : thresholds) {
        if (tokens < threshold) {
            // In 64 bits: the differences of extreme totals do not fit 32.
            double fill = threshold > previous ? static_cast<double>(static_cast<int64_t>(tokens) - previous) /
                                                     static_cast<double>(static_cast<int64_t>(threshold) - previous)
                                               : 0.0;
            // Negative totals would give a fill below 0.
            if (fill < 0) fill = 0;
            return {previous, threshold, static_cast<float>(fill)};
        }
        previous = threshold;
    }
    // All thresholds are passed, or there are none: NextThreshold 0 means nothing lies ahead and
    // the bar is full.
    return {previous, 0, 1.0f};
}

void DizivUdedaruveLeaderboardView::ResetForTests() {
    cachedEntries.reset();
    lastLoadedEntries.reset();
    cachedAt = 0;
    loadCallbacks.clear();
    // Raised rather than set to 0, so an answer still on its way from before the reset cannot
    // match a later request.
    ++requestSerial;
    requestMayRejoin = false;
    requestSentAt = 0;
    hasLoadedBoard_ = false;
    loadInFlight_ = false;
}
