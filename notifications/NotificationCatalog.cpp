/*
 * Builds the catalogue of notification texts from constant tables and answers lookups in it. On
 * first use Build turns each text row into a heap entry, indexes it by id, then adds the analytics
 * category and CSV id, either from a table or by counting positions. The order of the rows is
 * therefore part of the data. After that the tables are constant, and the pointers and references
 * handed out stay valid until the program's static objects are destroyed. PickFillerId draws a
 * morning or random text from the same lists.
 */
#include "notifications/NotificationCatalog.h"

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>

#include "notifications/NotificationIds.h"

// The tables below hold every text the game sends by itself. Lines marked "own wording" carry
// texts written for this table in the manner of the others; every other text is the agreed one,
// kept byte for byte (its leading and trailing spaces and its mix of ' and ’ included).

namespace {

// Row format for the feature, morning and random tables. The strings are literals, so the pointers
// never expire.
struct EntryText {
    const char* id;
    const char* title;
    const char* body;
    // Rows that leave this field out are offered on iOS; a text is kept off that platform by
    // writing false.
    bool ios = true;
};

// Row format for the texts sent after a time away. The flag decides both the analytics category
// and which of the two counters numbers the row.
struct ChurnText {
    const char* id;
    // Must agree with the id, which names the same span: "lapse_7d" has 7 * 24 = 168, while the
    // "newbie" ids give the hours directly.
    int32_t hours;
    bool isNewPlayer;
    const char* title;
    const char* body;
};

// The analytics names of the feature entries.
struct EntryMeta {
    // Has to be the id of a feature entry already added, because Build looks it up with at(),
    // which throws for an unknown id.
    const char* id;
    const char* category;
    // Unique only within its category: "1" occurs under Puffer Bubble, Vampire Bubble, Key
    // Collection, Card Album and Piggy Bank.
    const char* csvId;
};

// Each id here, and in the deal and level tables below, has its partner row in kMeta; a new row
// needs one too, or its category and CSV id are never filled in by Build. The day-two, day-three
// and card step texts are the ones LiveOpsCandidateSource chooses between.
const EntryText kLiveOps[] = {
    {NotificationIds::TrinketsStart, "One Trinket Box Is Still Wrapped 🎁",
     "Unwrap special winter trinkets today and earn exclusive rewards!"},
    {NotificationIds::TrinketsLast, "Winter Trinkets Are Leaving! ❄️",  // own wording
     "Last day to unwrap your trinkets and claim the rewards!"},
    {NotificationIds::PumpkinStart, "Pumpkin Smash Has Begun! 🎃",  // own wording
     "Smash pumpkins by winning levels and grab spooky rewards!"},
    {NotificationIds::PumpkinLast, "Last Pumpkins Standing! 🎃⏰",  // own wording
     "Pumpkin Smash ends soon. Come smash the last ones!"},
    {NotificationIds::PufferStart, "Puffer Bubble Is Here! 🐡",  // own wording
     "Win levels to help the Puffer swim up to great rewards!"},
    {NotificationIds::PufferLast, "The Puffer Is Swimming Away! 🐡⏰",  // own wording
     "Last chance to help the Puffer and claim your rewards!"},
    {NotificationIds::PufferDay2NotReached, "Help the Puffer Swim Up! 🐡",
     "Win more levels and help the Puffer reach the next milestone!"},
    {NotificationIds::PufferDay2Reached, "Almost There! 🐡🔥",
     "Just a few more wins to unlock an exclusive reward! 🐡✨"},
    {NotificationIds::VampireStart, "Vampire Bubble Has Risen! 🧛",  // own wording
     "Win levels to lift the Vampire to spooky rewards!"},
    {NotificationIds::VampireLast, "The Night Is Almost Over! 🧛⏰",  // own wording
     "Vampire Bubble ends soon. Claim your rewards before dawn!"},
    {NotificationIds::VampireDay2NotReached, "The Vampire Needs You! 🧛",  // own wording
     "Win more levels and lift the Vampire to the next milestone!"},
    {NotificationIds::VampireDay2Reached, "Almost at the Top! 🧛🔥",  // own wording
     "Just a few more wins to unlock an exclusive reward! 🦇✨"},
    {NotificationIds::KeyStart, "Key Collection Has Started! 🔑",  // own wording
     "Collect keys by winning levels and open the treasure chests!"},
    {NotificationIds::KeyLast, "Last Keys to Collect! 🔑⏰",  // own wording
     "Key Collection ends soon. Open your chests before it’s over!"},
    {NotificationIds::KeyDay3NotReached, "Your Keys Are Waiting! 🔑",  // own wording
     "Win a few more levels to collect the next keys!"},
    {NotificationIds::KeyDay3Reached, "So Many Keys! 🔑✨",  // own wording
     "You’re close to the big chest. Keep winning to open it!"},
    {NotificationIds::CardStart, "A New Card Album Is Here! 🃏",  // own wording
     "Start collecting cards and complete the album for big rewards!"},
    {NotificationIds::CardLast, "Last Chance to Complete Your Album! 🃏⏰",  // own wording
     "The Card Album ends soon. Collect the cards you’re missing!"},
    {NotificationIds::Card20, "Your Collection Is Growing! 🃏✨", "Keep going to discover more!"},
    {NotificationIds::Card50, "Halfway There! 🃏🔥", "Keep collecting to unlock more rewards!"},
    {NotificationIds::Card70, "So Close! 🃏🎉", "Keep going and complete your collection!"},
    {NotificationIds::CardStartSs3, "Autumn Collection Is Here! 🍂",
     "🍂 The leaves are changing... The Autumn Collection has arrived! 🌟"},
    {NotificationIds::CardLastSs3, "The Autumn Collection Is Ending! 🍂⏰",  // own wording
     "Last chance to complete the Autumn Collection! 🍁"},
    {NotificationIds::HalloweenPassStart, "The Halloween Pass Is Here! 🎃",  // own wording
     "Play levels to unlock spooky treats and rewards! 👻"},
    {NotificationIds::HalloweenPassMid, "Halfway Through Halloween! 👻",  // own wording
     "Plenty of treats are still waiting on your Halloween Pass!"},
    {NotificationIds::HalloweenPassLast, "Last Chance to Play! 🎃",
     " 🔔 LAST CALL FOR TREATS! 🎃 Halloween Pass ends this week!"},
    {NotificationIds::SwampStartStage1, "🐸 Your Lily Pad Is Sinking!",
     "Complete the challenge to earn up to 2,000 Coins! 💰💰"},
    {NotificationIds::SwampStartStage2, "🐸 Your Lily Pad Is Sinking!",
     "Complete the challenge to earn up to 4,000 Coins! 💰💰"},
    {NotificationIds::SwampPrize, "💰 Your Swamp Prize Awaits!",
     "You made it across the swamp! 🐸 Come claim your share of the Grand Prize! 🎁"},
};

// IapDealCandidateSource picks the two task texts, at 1 and at 6 finished stages. The number in
// the id is that stage count, not the CSV id, which is "1" and "2" in kMeta.
const EntryText kIapDeal[] = {
    {NotificationIds::PiggyStart, "Your Piggy Bank Is Open! 🐷",  // own wording
     "Win levels to fill your Piggy Bank with coins!"},
    {NotificationIds::PiggyLast, "Your Piggy Bank Is Closing! 🐷⏰",  // own wording
     "Break it open before the coins are gone!"},
    {NotificationIds::PiggyTasks1, "Your Piggy Bank Is Growing! 🐷💰", "Keep going to fill your Piggy Bank!"},
    {NotificationIds::PiggyTasks6, "Your Piggy Bank Is Getting Fuller! 🐷",
     "Complete more tasks to collect even more coins!"},
    {NotificationIds::Deal11Start, "Buy 1, Get 1 FREE! 🔥",
     "Get double the value with our special 1+1 offer!"},
    {NotificationIds::Deal11Last, "Last Chance: Buy 1, Get 1 FREE! ⏰",  // own wording
     "The 1+1 offer ends soon. Don’t miss the double value!"},
    {NotificationIds::OneOrAllLast, "Last Chance for 45% Off! ⏰",
     "⏰ LAST CHANCE! Save 45% on the best value bundle!"},
    {NotificationIds::ChainOfferLast, "Your Chain Offer Ends Soon! ⏰",  // own wording
     "Last chance to claim the rewards of your Chain Offer! 🎁"},
};

// The "900+" in the text is fixed, while the source that offers it tests Rules::LevelsMilestone,
// so a change to one has to be matched in the other.
const EntryText kNewLevel[] = {
    {NotificationIds::Levels900, "900+ Levels Are Waiting! 🎉", "Keep playing and see how far you can go!"},
    {NotificationIds::LevelsNew, "New Levels Just Landed! 🧶",
     "New levels are now available! Jump in and test your skills today."},
};

// Not sent on iOS: "morning_4" and "morning_5" promise a daily reward.
const EntryText kMorning[] = {
    {"morning_1", "Who Said Mornings Are Boring?", "Let's add some fun! 😁", true},
    {"morning_2", "Good Morning! 🌞", "🧩A new puzzle is waiting for you. Ready to play?", true},
    {"morning_3", "Ready for a Fresh Challenge?", "⛅Start your day with a quick puzzle!", true},
    {"morning_4", "Good Morning! Here’s a Gift 🎁", "Come back and collect your daily reward!", false},
    {"morning_5", "Your Daily Reward Is Ready! 🎁", "Log in now to claim your gift!", false},
    {"morning_6", "A New Day, a New Thread! 🧶", "Your next cozy challenge is waiting!", true},
};

// The position in the table becomes the CSV id: "random_3" is third and gets "3". Add new rows at
// the end, since a row put in the middle would renumber those after it.
const EntryText kRandom[] = {
    {"random_1", "Can You Beat Your Next Level? 👀", "Jump in now and show off your skills!"},
    {"random_2", "Relax and Untangle the Ruvi! 🧶", "Relax and Untangle the Ruvi! 🧶"},
    {"random_3", "Push Back Alzheimer! 🧠", "15 minutes a day to keep your brain sharp!"},
    {"random_4", "Only 10% Can Pass This Level! 😜😲😁", "Think you're one of them?🤔Let's give a try!"},
    {"random_5", "Need a Little Break? 🌿", "Sit back and untangle some ruvi!"},
    {"random_6", "This One Looks Easy... 👀", "But can you actually solve it?"},
    {"random_7", "Ready for a Quick Challenge? 🔥", "Let’s see what you’ve got!"},
};

// In the order the analytics CSV ids count them; "lapse_130d" stands before "lapse_126d" on
// purpose (their CSV ids are 29 and 30), so users needing time order sort by hours themselves.
const ChurnText kChurn[] = {
    {"newbie_4h", 4, true, "Your Ruvi Journey Awaits",
     "You’ve got more puzzles to discover! Pick up where you left off and see what you can untangle next."},
    {"newbie_24h", 24, true, "🧵 Let’s Get Tangled!",
     "There’s still plenty of ruvi to sort and puzzles to solve. Jump back in and keep your adventure "
     "going!"},
    {"newbie_48h", 48, true, "Ready for More? 🧶",
     "Your ruvi adventure has only just begun! Come back and untangle a few more satisfying puzzles."},
    {"lapse_2d", 48, false, "🧦🧣☕ Back to the Cozy Side",
     "Your ruvi is still waiting patiently. Come solve a few puzzles!"},
    {"lapse_3d", 72, false, "Your Ruvi Misses You 🧶",  // own wording
     "A fresh puzzle is ready whenever you are. Come untangle it!"},
    {"lapse_4d", 96, false, "Knots Are Piling Up! 🧵",  // own wording
     "A few tangles need your clever hands. Come sort them out!"},
    {"lapse_5d", 120, false, "Time for a Cozy Break ☕",  // own wording
     "Put your feet up and untangle a relaxing puzzle or two."},
    {"lapse_6d", 144, false, "Your Puzzles Are Waiting 🧩",  // own wording
     "Pick up where you left off and see what’s next!"},
    {"lapse_7d", 168, false, "One More Puzzle? 🐑 🦙🧶",
     "You were on a roll! Come back and see what’s waiting for you."},
    {"lapse_9d", 216, false, "We Saved Your Spot 🧶",  // own wording
     "Your next level is right where you left it. Jump back in!"},
    {"lapse_12d", 288, false, "A Little Tangle for You 🧵",  // own wording
     "Come back for a quick puzzle and a cozy moment."},
    {"lapse_15d", 360, false, "Two Weeks of Knots! 🧶🧶",  // own wording
     "Your ruvi has been piling up. Come untangle it today!"},
    {"lapse_18d", 432, false, "Ready to Untangle Again? 🐑",  // own wording
     "New challenges are waiting for your sharp mind."},
    {"lapse_21d", 504, false, "Three Weeks Without You 🧣",  // own wording
     "Your cozy puzzles miss you. Come back and play a level!"},
    {"lapse_24d", 576, false, "Still Got the Touch? 👀🧶",  // own wording
     "Come prove it with a quick puzzle today!"},
    {"lapse_27d", 648, false, "A Cozy Puzzle Awaits ☕🧶",  // own wording
     "Take a moment for yourself and untangle something nice."},
    {"lapse_30d", 720, false, "It’s Been a Month! 🗓️",  // own wording
     "Your ruvi adventure is still here. Come see what’s new!"},
    {"lapse_36d", 864, false, "The Yarn Basket Is Full 🧺",  // own wording
     "Plenty of ruvi to sort and puzzles to solve. Come back!"},
    {"lapse_42d", 1008, false, "Six Weeks of Tangles 🧶",  // own wording
     "Your next puzzle is waiting patiently for you."},
    {"lapse_48d", 1152, false, "Miss the Cozy Vibes? 🧸",  // own wording
     "Come back for a relaxing puzzle whenever you like."},
    {"lapse_54d", 1296, false, "Your Needles Are Getting Dusty 🪡",  // own wording
     "Pick them up again and untangle a fresh puzzle!"},
    {"lapse_60d", 1440, false, "Two Months Already? 🐑🧶",  // own wording
     "Your ruvi is still here, waiting for a clever untangler."},
    {"lapse_66d", 1584, false, "A Puzzle a Day Keeps Boredom Away 🧩",  // own wording
     "Come back and solve one today!"},
    {"lapse_72d", 1728, false, "Tanglory Is Calling 🧤🧤",
     "Your cozy puzzles have been waiting. Come see what you can untangle!"},
    {"lapse_78d", 1872, false, "Your Cozy Corner Is Ready 🛋️",  // own wording
     "Grab a drink and untangle a few puzzles with us."},
    {"lapse_84d", 2016, false, "Twelve Weeks of Knots! 🧵",  // own wording
     "Come back and show them who’s in charge!"},
    {"lapse_90d", 2160, false, "Three Months, Still Tangled 🧶",  // own wording
     "Your puzzles have been waiting. Come untangle them!"},
    {"lapse_96d", 2304, false, "Fancy a Quick Puzzle? 🐑",  // own wording
     "A cozy challenge is just one tap away."},
    {"lapse_112d", 2688, false, "☕🧣🧺🧸 We Haven’t Forgotten You ",
     "Your ruvi is still here, waiting for its next big untangling."},
    {"lapse_118d", 2832, false, "Still Thinking of You 🧣",  // own wording
     "Your ruvi adventure is ready whenever you are."},
    {"lapse_124d", 2976, false, "The Knots Haven’t Gone Anywhere 🧶",  // own wording
     "Come back and untangle them one by one."},
    {"lapse_130d", 3120, false, "Four Months, Plenty of Knots",
     "🐑 🦙🧶 Your next ruvi puzzle adventure is waiting whenever you’re ready. "},
    {"lapse_126d", 3024, false, "Your Yarn Is Calling 🧵",  // own wording
     "A fresh set of puzzles is waiting for you."},
    {"lapse_132d", 3168, false, "Remember Tanglory? ☕🧣🧺🧸",
     "That cozy little puzzle game you enjoyed? It’s still here waiting for you."},
    {"lapse_138d", 3312, false, "A Warm Welcome Back Awaits ☕",  // own wording
     "Your cozy puzzles are right where you left them."},
    {"lapse_144d", 3456, false, "Time to Untangle Again? 🧶",  // own wording
     "Come back for a relaxing puzzle today."},
    {"lapse_150d", 3600, false, "Five Months of Tangles! 🐑🦙",  // own wording
     "Your ruvi still needs your clever hands."},
    {"lapse_156d", 3744, false, "Your Puzzle Chair Is Empty 🪑",  // own wording
     "Come sit back and untangle a few levels."},
    {"lapse_162d", 3888, false, "Still Cozy Here 🧸🧺",  // own wording
     "Your Tanglory adventure is waiting for you."},
    {"lapse_168d", 4032, false, "One Last Knot for You? 🧶",  // own wording
     "Come back and see how far you can go."},
    {"lapse_174d", 4176, false, "The Threads Are Still Connected 🧺",
     "Your Tanglory adventure is waiting exactly where you left it."},
    {"lapse_180d", 4320, false, "180 Days Later…🪦🧟",
     "Half a year has passed. Maybe it’s time to pick up the ruvi again?"},
};

// Joined to the entries by id, so the order of these rows has no effect. Each pair of category and
// CSV id occurs once, which lets TryGetByCsv find exactly one feature entry. Morning, random and
// churn texts have no row here because Build numbers them itself.
const EntryMeta kMeta[] = {
    {NotificationIds::TrinketsStart, "Winter Trinkets", "Event starts"},
    {NotificationIds::TrinketsLast, "Winter Trinkets", "Event end"},
    {NotificationIds::PumpkinStart, "Pumpkin Smash", "Event starts"},
    {NotificationIds::PumpkinLast, "Pumpkin Smash", "Event end"},
    {NotificationIds::PufferStart, "Puffer Bubble", "Event starts"},
    {NotificationIds::PufferLast, "Puffer Bubble", "Event end"},
    {NotificationIds::PufferDay2NotReached, "Puffer Bubble", "1"},
    {NotificationIds::PufferDay2Reached, "Puffer Bubble", "2"},
    {NotificationIds::VampireStart, "Vampire Bubble", "Event starts"},
    {NotificationIds::VampireLast, "Vampire Bubble", "Event end"},
    {NotificationIds::VampireDay2NotReached, "Vampire Bubble", "1"},
    {NotificationIds::VampireDay2Reached, "Vampire Bubble", "2"},
    {NotificationIds::KeyStart, "Key Collection", "Event starts"},
    {NotificationIds::KeyLast, "Key Collection", "Event end"},
    {NotificationIds::KeyDay3NotReached, "Key Collection", "1"},
    {NotificationIds::KeyDay3Reached, "Key Collection", "2"},
    {NotificationIds::CardStart, "Card Album", "Event starts"},
    {NotificationIds::CardLast, "Card Album", "Event end"},
    {NotificationIds::Card20, "Card Album", "1"},
    {NotificationIds::Card50, "Card Album", "2"},
    {NotificationIds::Card70, "Card Album", "3"},
    {NotificationIds::CardStartSs3, "Card Album", "Event starts ss3"},
    {NotificationIds::CardLastSs3, "Card Album", "Event end ss3"},
    {NotificationIds::HalloweenPassStart, "Halloween Pass", "Event starts"},
    {NotificationIds::HalloweenPassMid, "Halloween Pass", "Mid-season"},
    {NotificationIds::HalloweenPassLast, "Halloween Pass", "Event end"},
    {NotificationIds::SwampStartStage1, "Swamp Quest", "Event starts"},
    {NotificationIds::SwampStartStage2, "Swamp Quest", "Event starts stage 2"},
    {NotificationIds::SwampPrize, "Swamp Quest", "Event end"},
    {NotificationIds::PiggyStart, "Piggy Bank", "Event starts"},
    {NotificationIds::PiggyLast, "Piggy Bank", "Event end"},
    {NotificationIds::PiggyTasks1, "Piggy Bank", "1"},
    {NotificationIds::PiggyTasks6, "Piggy Bank", "2"},
    {NotificationIds::Deal11Start, "1 + 1 Deal", "Event starts"},
    {NotificationIds::Deal11Last, "1 + 1 Deal", "Event end"},
    {NotificationIds::OneOrAllLast, "1 or All Last Chance", "Event end"},
    {NotificationIds::ChainOfferLast, "Chain Offer Last Chance", "Event end"},
    {NotificationIds::Levels900, "New Level Content Release", "First 100 level"},
    {NotificationIds::LevelsNew, "New Level Content Release", "New level"},
};

// Categories for the texts that Build numbers by position. They differ from the categories in
// kMeta, so the counted ids "1", "2" and so on cannot collide with the numbers used there.
constexpr const char* kMorningCategory = "Morning Notification";
constexpr const char* kRandomCategory = "Random Notification";
constexpr const char* kNewPlayerCategory = "New Player Lapse";
constexpr const char* kLapsedCategory = "Lapsed Player";

// One owner and several views: storage owns the entries, and the lists and the index hold plain
// pointers to them. The owning pointers make the struct movable but not copyable, so no copy can
// end up pointing into another table's entries.
struct Tables {
    // Each entry has its own heap block, so growth of this vector moves only the owning pointers
    // and the addresses kept elsewhere stay good.
    std::vector<std::unique_ptr<NotificationEntry>> storage;
    // These lists point to const entries, so that callers who receive them cannot change a text.
    std::vector<const NotificationEntry*> liveOps, iapDeal, newLevel, morning, randomList, all;
    std::vector<ChurnRow> churnRows;
    // Points to non-const entries, because Build fills in category and CSV id through this index.
    // The transparent comparison lets a string_view be looked up without making a std::string
    // first.
    std::map<std::string, NotificationEntry*, std::less<>> byId;
};

// Works in a fixed order: the text rows must be added before kMeta and the numbering run, as both
// reach the entries through byId.
Tables Build() {
    Tables t;
    // Creates one entry and registers it in all, in byId and, if one is given, in the list of its
    // group. Returns it still writable, which the churn loop uses to set the analytics fields.
    auto add = [&t](std::vector<const NotificationEntry*>* list, const char* id, const char* title,
                    const char* body, bool ios) -> NotificationEntry* {
        t.storage.push_back(std::make_unique<NotificationEntry>(id, title, body, true, ios));
        NotificationEntry* entry = t.storage.back().get();
        if (list) list->push_back(entry);
        t.all.push_back(entry);
        // emplace keeps the first entry for an id. With a duplicate id the second would still
        // stand in all, but lookups by id would give the first, so ids must be unique across all
        // tables.
        t.byId.emplace(entry->Id, entry);
        return entry;
    };
    // The order of these loops, with churn last, is the order of All(), and so also the order in
    // which TryGetByCsv searches.
    for (const EntryText& e : kLiveOps) add(&t.liveOps, e.id, e.title, e.body, e.ios);
    for (const EntryText& e : kIapDeal) add(&t.iapDeal, e.id, e.title, e.body, e.ios);
    for (const EntryText& e : kNewLevel) add(&t.newLevel, e.id, e.title, e.body, e.ios);
    for (const EntryText& e : kMorning) add(&t.morning, e.id, e.title, e.body, e.ios);
    for (const EntryText& e : kRandom) add(&t.randomList, e.id, e.title, e.body, e.ios);

    for (const EntryMeta& m : kMeta) {
        // An id without an entry throws out_of_range here. That leaves the static in Instance()
        // uninitialised, so the next use runs Build again and meets the same error.
        NotificationEntry* entry = t.byId.at(m.id);
        entry->Category = m.category;
        entry->CsvId = m.csvId;
    }
    // Gives a whole list one category and the CSV ids from "1" upwards. It goes back through byId
    // since the list itself gives only const access.
    auto numberList = [&t](const std::vector<const NotificationEntry*>& list, const char* category) {
        for (size_t i = 0; i < list.size(); ++i) {
            NotificationEntry* entry = t.byId.at(list[i]->Id);
            entry->Category = category;
            // Counts rows not offered on iOS as well: "morning_4" takes "4", so "morning_6" is "6"
            // on either platform.
            entry->CsvId = std::to_string(i + 1);
        }
    };
    numberList(t.morning, kMorningCategory);
    numberList(t.randomList, kRandomCategory);

    // Two counters, because new and lapsed players are numbered apart: "newbie_4h" and "lapse_2d"
    // are both "1", each in its own category.
    int newPlayerCount = 0;
    int lapsedCount = 0;
    for (const ChurnText& c : kChurn) {
        // No group list is passed: churn entries are reached through All(), by id or by CSV id,
        // and their timing through ChurnRows().
        NotificationEntry* entry = add(nullptr, c.id, c.title, c.body, true);
        entry->Category = c.isNewPlayer ? kNewPlayerCategory : kLapsedCategory;
        entry->CsvId = std::to_string(c.isNewPlayer ? ++newPlayerCount : ++lapsedCount);
        // Rows keep the table's order, so the 130-day row comes before the 126-day one here too.
        t.churnRows.push_back(ChurnRow{c.id, c.hours, c.isNewPlayer});
    }
    // Whether the result is moved or built in place, the entries stay where they are on the heap,
    // so the pointers collected above remain correct.
    return t;
}

// A function-local static: the tables are built on the first call, exactly once even if threads
// meet here, and do not depend on the order in which other files' globals are initialised.
const Tables& Instance() {
    static const Tables tables = Build();
    return tables;
}

}  // namespace

// Includes the churn entries and the texts not offered on iOS; a caller that sends from this list
// has to check the platform flags itself.
const std::vector<const NotificationEntry*>& NotificationCatalog::All() {
    return Instance().all;
}

const std::vector<ChurnRow>& NotificationCatalog::ChurnRows() {
    return Instance().churnRows;
}

// The full list, whatever the platform. PickFillerId does the filtering.
const std::vector<const NotificationEntry*>& NotificationCatalog::Morning() {
    return Instance().morning;
}

const std::vector<const NotificationEntry*>& NotificationCatalog::RandomList() {
    return Instance().randomList;
}

// For ids that are expected to exist: an unknown or empty id throws out_of_range with the id in
// the message. Where a missing id is a normal case, TryGet returns null instead.
const NotificationEntry& NotificationCatalog::Get(std::string_view id) {
    if (const NotificationEntry* entry = TryGet(id)) return *entry;
    throw std::out_of_range("notification id not in the catalogue: " + std::string(id));
}

const NotificationEntry* NotificationCatalog::TryGet(std::string_view id) {
    // An empty id is answered without touching, or building, the tables.
    if (id.empty()) return nullptr;
    const auto& byId = Instance().byId;
    const auto it = byId.find(id);
    return it == byId.end() ? nullptr : it->second;
}

// Walks all entries and returns the first whose two names both match exactly, including case.
// "Card Album" with "2" gives the Card50 entry; no match gives null. The category is needed
// because the numbers repeat between groups.
const NotificationEntry* NotificationCatalog::TryGetByCsv(std::string_view category, std::string_view csvId) {
    for (const NotificationEntry* entry : Instance().all)
        if (entry->Category == category && entry->CsvId == csvId) return entry;
    return nullptr;
}

// True from 8:00 up to 9:59; 10:00 is already outside. The hour is taken from the value as it
// stands, with no change of time zone, so the caller passes the clock it means.
bool NotificationCatalog::IsMorning(platform::DateTime t) {
    return t.Hour() == 8 || t.Hour() == 9;
}

// Filters the tier's list by platform, drops the id to avoid, then draws one of the rest. Any tier
// other than Morning draws from the random list. An empty string comes back when the platform has
// no text in that list.
std::string NotificationCatalog::PickFillerId(NotificationTier tier, bool isIos, NotificationRandom& rng,
                                              std::optional<std::string_view> avoidId) {
    const auto& list = tier == NotificationTier::Morning ? Morning() : RandomList();
    // Views into the ids of the catalogue entries, which outlive this call; only the chosen one is
    // copied.
    std::vector<std::string_view> ids;
    ids.reserve(list.size());
    // On iOS the morning list shrinks from six texts to four: "morning_1", "morning_2",
    // "morning_3" and "morning_6".
    for (const NotificationEntry* entry : list)
        if (isIos ? entry->Ios : entry->Android) ids.push_back(entry->Id);
    // A one-id list keeps its id even when it is the one to avoid: a slot always gets a filler.
    if (ids.size() > 1 && avoidId) {
        // Removed before the draw, so one draw is enough and no repeat is needed. An id that is
        // not in the filtered list, such as one from the other tier, changes nothing.
        const auto it = std::find(ids.begin(), ids.end(), *avoidId);
        if (it != ids.end()) ids.erase(it);
    }
    // Must come before the draw, which needs at least one id to choose from.
    if (ids.empty()) return {};
    // The drawn number is used directly as an index, so it has to lie between 0 and size minus 1.
    // For iOS mornings avoiding "morning_2", three ids remain and a draw of 1 gives "morning_3".
    return std::string(ids[static_cast<size_t>(rng.Next(static_cast<int32_t>(ids.size())))]);
}
