/*
 * Composes a fixed pool of player-like names, draws a repeatable selection from it by a seed text,
 * and merges the drawn names with real leaderboard rows into a numbered board. The seed is hashed,
 * the hash starts a small generator, and the generator shuffles pool indexes. BuildOnlineBoard
 * filters its input and hands over to BuildGroupBoard, which fills the free seats; BuildBoard
 * takes rivals already drawn and leaves the order to Rank. The pool, built on first use and then
 * only read, is the only shared state.
 */
#include "events/nightmare/DizivUdedaruveBots.h"

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>
#include <unordered_set>

#include "events/nightmare/DizivUdedaruveService.h"
#include "platform/localization/TextUtil.h"
#include "platform/text/Utf8.h"

namespace {

using Entry = DizivUdedaruveLeaderboardEntry;

// The order matters as much as the names: the shuffle picks by pool index, so adding, removing or
// moving a name changes which rivals a given seed yields.
constexpr std::array<const char*, 100> kFirstNames = {
    "Emily",    "Jake",    "Sarah",  "Tyler",  "Madison", "Chris",  "Ashley", "Josh",   "Jessica", "Ryan",
    "Hannah",   "Matt",    "Olivia", "Ethan",  "Emma",    "Noah",   "Ava",    "Liam",   "Sophia",  "Mason",
    "Isabella", "Logan",   "Mia",    "Lucas",  "Abby",    "Jack",   "Ella",   "Aiden",  "Chloe",   "Owen",
    "Grace",    "Dylan",   "Lily",   "Caleb",  "Zoe",     "Nathan", "Megan",  "Austin", "Lauren",  "Kevin",
    "Rachel",   "Brandon", "Amber",  "Justin", "Kayla",   "Jordan", "Taylor", "Cody",   "Brooke",  "Kyle",
    "Haley",    "Eric",    "Alexis", "Sean",   "Paige",   "Adam",   "Morgan", "Luke",   "Natalie", "Evan",
    "Riley",    "Cole",    "Avery",  "Blake",  "Harper",  "Mike",   "Nora",   "Zach",   "Leah",    "Connor",
    "Sadie",    "Hunter",  "Ruby",   "Gavin",  "Maya",    "Wyatt",  "Claire", "Carter", "Stella",  "Jace",
    "Violet",   "Brody",   "Hazel",  "Chase",  "Aria",    "Levi",   "Layla",  "Max",    "Ellie",   "Ben",
    "Amy",      "Sam",     "Kate",   "Nick",   "Anna",    "Tom",    "Molly",  "Drew",   "Jenna",   "Troy",
};
constexpr std::string_view kLastInitials = "SJWBMDGRTHLCPKAF";
constexpr int32_t kStyleCount = 6;

// With first = Emily, initial = B and number = 21, styles 0 to 5 give EmilyB, emily_b21, Emily21,
// Emily.B, emily21 and "Emily B.".
std::string Candidate(int32_t style, std::string_view first, char initial, int32_t number) {
    const std::string digits = std::to_string(number);
    switch (style) {
        case 0:
            return std::string(first) + initial;
        case 1:
            return platform::ToLowerAscii(first) + "_" + platform::ToLowerAscii(initial) + digits;
        case 2:
            return std::string(first) + digits;
        case 3:
            return std::string(first) + "." + initial;
        case 4:
            return platform::ToLowerAscii(first) + digits;
        default:
            return std::string(first) + " " + initial + ".";
    }
}

std::vector<std::string> BuildPool() {
    std::vector<std::string> names;
    names.reserve(kFirstNames.size() * kStyleCount);
    std::unordered_set<std::string> seen;
    int32_t a = 0;
    int32_t b = 0;
    for (int32_t style = 0; style < kStyleCount; ++style) {
        const int32_t styleA = a;
        const int32_t styleB = b;
        for (const char* first : kFirstNames) {
            const char initial = kLastInitials[static_cast<size_t>(b % 16)];
            // The number is 10 to 99, so the longest first name here (Isabella, 8 letters) reaches
            // 8 + 1 + 1 + 2 = 12 characters in style 1, just within the limit.
            std::string name = Candidate(style, first, initial, a % 90 + 10);
            // The pool is ASCII, so bytes are the UTF-16 length the limit counts.
            if (name.size() <= static_cast<size_t>(DizivUdedaruveBots::MaxNameLength) &&
                seen.insert(name).second)
                names.push_back(std::move(name));
            // 37 shares no factor with 90, nor 7 with 16, so the numbers run through all 90 values
            // and the initials through all 16 before repeating.
            a += 37;
            b += 7;
        }
        // The next style starts at this one's start plus a small shift, so a first name meets
        // another initial and number: Emily gets S and 10 in style 0, B and 21 in style 1.
        a = styleA + 11;
        b = styleB + 3;
    }
    return names;
}

Entry RivalRow(const DizivUdedaruveBots::Bot& bot, int64_t scoreOrder) {
    Entry row;
    row.Name = bot.Name;
    row.Avatar = bot.Avatar;
    row.Frame = bot.Frame;
    row.Tokens = 0;
    row.ScoreOrder = scoreOrder;
    return row;
}

bool ByTokensThenOrder(const Entry& x, const Entry& y) {
    if (x.Tokens != y.Tokens) return x.Tokens > y.Tokens;
    return x.ScoreOrder < y.ScoreOrder;
}

}  // namespace

const std::vector<std::string>& DizivUdedaruveBotPool::Names() {
    static const std::vector<std::string> names = BuildPool();
    return names;
}

// The state moves on before the range check, so even a call with maxExclusive below 1 uses up one
// step. A nonzero state never becomes 0, which is why the constructor replaces a zero seed. From
// state 1 the next state is 270369, and NextInt(600) returns 369.
int32_t DizivUdedaruveBots::XorShift32::NextInt(int32_t maxExclusive) {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    if (maxExclusive < 1) return 0;
    return static_cast<int32_t>(state_ % static_cast<uint32_t>(maxExclusive));
}

std::string DizivUdedaruveBots::BotSeed() {
    return DizivUdedaruveService::CurrentLbEventId();
}

uint32_t DizivUdedaruveBots::Fnv1a(std::string_view utf8) {
    // Hashed as UTF-16 code units (a character above U+FFFF as its two surrogates), the units the
    // game counts text in, so one seed text gives one seed whatever its script.
    uint32_t hash = 2166136261u;
    const auto mix = [&hash](uint32_t unit) {
        hash ^= unit;
        hash *= 16777619u;
    };
    size_t pos = 0;
    while (pos < utf8.size()) {
        const char32_t cp = platform::Utf8::Next(utf8, pos);
        if (cp > 0xFFFF) {
            // U+1F600 gives v = 0xF600 and is mixed as 0xD83D, then 0xDE00.
            const uint32_t v = static_cast<uint32_t>(cp) - 0x10000;
            mix(0xD800 + (v >> 10));
            mix(0xDC00 + (v & 0x3FF));
        } else {
            mix(static_cast<uint32_t>(cp));
        }
    }
    return hash;
}

std::vector<DizivUdedaruveBots::Bot> DizivUdedaruveBots::Generate(
    std::string_view groupId, int32_t count, const std::vector<std::string>* realUserNames) {
    std::vector<Bot> bots;
    const std::vector<std::string>& pool = DizivUdedaruveBotPool::Names();
    if (count <= 0 || pool.empty()) return bots;
    const int32_t n = static_cast<int32_t>(pool.size());
    bots.reserve(static_cast<size_t>(std::min(count, n)));

    XorShift32 random(Fnv1a(groupId));
    std::vector<int32_t> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    // A partial Fisher-Yates shuffle: position i takes a random index from the part not used yet,
    // so no name is drawn twice. A skipped name still uses its draw, and the loop goes on until
    // count rivals are found or the pool ends.
    for (int32_t i = 0; i < n && static_cast<int32_t>(bots.size()) < count; ++i) {
        const int32_t j = i + random.NextInt(n - i);
        std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(j)]);
        const std::string& name = pool[static_cast<size_t>(order[static_cast<size_t>(i)])];
        // A rival may not wear a real member's name; it is skipped, not replaced, so the rivals
        // after it stay the same on every device of the group.
        if (ContainsIgnoreCase(realUserNames, name)) continue;
        bots.push_back(Bot{name, DefaultAvatar, DefaultFrame});
    }
    return bots;
}

std::vector<DizivUdedaruveLeaderboardEntry> DizivUdedaruveBots::BuildGroupBoard(
    std::string_view groupId, const std::vector<DizivUdedaruveLeaderboardEntry>* realUsers) {
    std::vector<Entry> real;
    std::vector<std::string> realNames;
    if (realUsers != nullptr) {
        const size_t take = std::min(realUsers->size(), static_cast<size_t>(GroupSize));
        real.assign(realUsers->begin(), realUsers->begin() + static_cast<std::ptrdiff_t>(take));
        realNames.reserve(take);
        for (size_t i = 0; i < real.size(); ++i) {
            // Rows without an order get one from their incoming position (index 3 gets 53), so
            // ties among them keep the order received.
            if (real[i].ScoreOrder <= 0) real[i].ScoreOrder = static_cast<int64_t>(i) + GroupSize;
            realNames.push_back(real[i].Name);
        }
    }

    // The given ranks are used only when each row has one; a single rank of 0 or less makes the
    // whole list sort by tokens. An empty list counts as ranked, and sorting it does nothing.
    const bool allRanked = std::all_of(real.begin(), real.end(), [](const Entry& e) { return e.Rank > 0; });
    if (allRanked) {
        std::stable_sort(real.begin(), real.end(),
                         [](const Entry& x, const Entry& y) { return x.Rank < y.Rank; });
    } else {
        std::stable_sort(real.begin(), real.end(), ByTokensThenOrder);
    }

    // Members without tokens hold seats too. With three real rows of 30, 10 and 0 tokens, 47
    // rivals are drawn: the scorers take ranks 1 and 2, the rivals 3 to 49 and the last member 50.
    // A null realUsers gives 50 rivals.
    const std::vector<Bot> bots =
        Generate(groupId, GroupSize - static_cast<int32_t>(real.size()), &realNames);

    std::vector<Entry> board;
    board.reserve(real.size() + bots.size());
    for (const Entry& e : real)
        if (e.Tokens > 0) board.push_back(e);
    for (size_t i = 0; i < bots.size(); ++i) board.push_back(RivalRow(bots[i], static_cast<int64_t>(i)));
    for (const Entry& e : real)
        if (e.Tokens <= 0) board.push_back(e);
    for (size_t i = 0; i < board.size(); ++i) board[i].Rank = static_cast<int32_t>(i) + 1;
    return board;
}

std::vector<DizivUdedaruveLeaderboardEntry> DizivUdedaruveBots::BuildOnlineBoard(
    const std::vector<DizivUdedaruveLeaderboardEntry>& serverEntries) {
    std::vector<Entry> real;
    real.reserve(serverEntries.size());
    for (const Entry& e : serverEntries)
        if (!e.IsBot) real.push_back(e);
    // A group the service fills with its own bots only is shown as it is: empty, not as a board of
    // local rivals that no other member would see.
    if (real.empty()) return {};
    // The seed is the event id, so groups of one event draw from the same shuffle and differ only
    // in the names skipped and the seats to fill.
    return BuildGroupBoard(BotSeed(), &real);
}

// Rivals have 0 tokens and orders 0, 1, 2 and so on, so a single token lifts the player to rank 1,
// while a player with neither tokens nor order ends at rank 50 behind 49 rivals.
std::vector<DizivUdedaruveLeaderboardEntry> DizivUdedaruveBots::BuildBoard(
    DizivUdedaruveLeaderboardEntry player, const std::vector<Bot>& bots) {
    std::vector<Entry> board;
    board.reserve(bots.size() + 1);
    for (size_t i = 0; i < bots.size(); ++i) board.push_back(RivalRow(bots[i], static_cast<int64_t>(i)));
    player.IsPlayer = true;
    // Without an order of its own the player loses every tie.
    if (player.ScoreOrder <= 0) player.ScoreOrder = std::numeric_limits<int64_t>::max();
    board.push_back(std::move(player));
    return Rank(std::move(board));
}

std::vector<DizivUdedaruveLeaderboardEntry> DizivUdedaruveBots::Rank(
    std::vector<DizivUdedaruveLeaderboardEntry> entries) {
    std::stable_sort(entries.begin(), entries.end(), ByTokensThenOrder);
    for (size_t i = 0; i < entries.size(); ++i) entries[i].Rank = static_cast<int32_t>(i) + 1;
    return entries;
}

bool DizivUdedaruveBots::ContainsIgnoreCase(const std::vector<std::string>* names, std::string_view name) {
    if (names == nullptr) return false;
    return std::any_of(names->begin(), names->end(),
                       [name](const std::string& n) { return platform::EqualsIgnoreCase(n, name); });
}
