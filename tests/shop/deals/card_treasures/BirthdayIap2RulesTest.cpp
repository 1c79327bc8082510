// The card-treasures offer's pure rules and its catalogue: the session state by the first matching
// rule, the built-in activation window's edges, the clock guard's tolerance with and without
// trusted time, the purchase and day keys, the tier resolver, and the default offers with the
// catalogue's list-order search.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui_kit/rewards/Reward.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"
#include "platform/time/TimeZoneInfo.h"
#include "remote_config/UserSegmentUtils.h"
#include "shop/deals/card_treasures/BirthdayIap2Config.h"
#include "shop/deals/card_treasures/BirthdayIap2DefaultOffers.h"
#include "shop/deals/card_treasures/BirthdayIap2SessionLogic.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::TimeSpan;
using State = BirthdayIap2SessionState;
using Set = BirthdayIap2OfferSet;
using Logic = BirthdayIap2SessionLogic;

// An ordinary start time for the state table. The rows need it only to differ from
// DateTime::MinValue(), which marks a session that has not started.
const DateTime Started(2026, 6, 20, 9, 30, 0, DateTimeKind::Local);

// The rules are tried in this order: finalized, purchased, invalid clock, no start, finished
// window, inactive cycle, no time left, and finally active. Changing the order changes results,
// because several rows satisfy more than one rule.
TEST(BirthdayIap2SessionRules, StateFollowsTheFirstMatchingRule) {
    const TimeSpan left = TimeSpan::FromHours(3);
    const TimeSpan none = TimeSpan::Zero();
    const DateTime unset = DateTime::MinValue();
    // Rows set up conflicts on purpose. The first is finalized, purchased and has an invalid
    // clock, and still gives Finalized. "No session started" has an active cycle and three hours
    // left, so the unset start alone decides it. "Window finished by time" also has three hours
    // left, yet the finished flag wins. A remaining time of zero or below counts as expired.
    const struct {
        const char* name;
        DateTime start;
        bool active, finished;
        TimeSpan remaining;
        bool purchased, finalized, validClock;
        State expected;
    } rows[] = {
        {"finalized outranks a rolled-back clock", Started, true, false, left, true, true, false, State::Finalized},
        {"purchased outranks a rolled-back clock", Started, true, false, left, true, false, false, State::Bought},
        {"purchased after the window", Started, false, true, none, true, false, true, State::Bought},
        {"rolled back before any session", unset, false, false, none, false, false, false,
         State::InvalidClockRollback},
        {"rolled back in a running session", Started, true, false, left, false, false, false,
         State::InvalidClockRollback},
        {"no session started", unset, true, false, left, false, false, true, State::NotStarted},
        {"window finished by time", Started, true, true, left, false, false, true, State::Expired},
        {"cycle not active yet", Started, false, false, left, false, false, true, State::NotStarted},
        {"active cycle with no time left", Started, true, false, none, false, false, true, State::Expired},
        {"active cycle, negative time left", Started, true, false, TimeSpan::FromSeconds(-1), false, false, true,
         State::Expired},
        {"running", Started, true, false, left, false, false, true, State::Active},
    };
    for (const auto& r : rows)
        EXPECT_EQ(Logic::GetCycleSessionState(r.start, r.active, r.finished, r.remaining, r.purchased, r.finalized,
                                              r.validClock),
                  r.expected)
            << r.name;
}

// The window runs from 00:00:00 UTC on 20 June 2026 to 23:59:59 UTC on 21 June, both ends
// included. The end is that exact second, so a time half a second later is already after it.
TEST(BirthdayIap2SessionRules, GlobalWindowIncludesBothEndsAndConvertsLocalTimes) {
    // Pins the local zone to UTC+7, so the Local rows give the same answer on any machine.
    platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(7)));
    // Before the window both flags are false, which is how "not yet" differs from "over". For the
    // later local rows, 06:59:59 on 22 June is 23:59:59 UTC on 21 June and still inside, while one
    // second more is midnight UTC on 22 June and after.
    const struct {
        const char* name;
        DateTime time;
        bool inside, after;
    } rows[] = {
        {"the day before", DateTime(2026, 6, 19, 23, 59, 59, DateTimeKind::Utc), false, false},
        {"the first second", DateTime(2026, 6, 20, 0, 0, 0, DateTimeKind::Utc), true, false},
        {"the last second", DateTime(2026, 6, 21, 23, 59, 59, DateTimeKind::Utc), true, false},
        {"half a second later", DateTime(2026, 6, 21, 23, 59, 59, 500, DateTimeKind::Utc), false, true},
        {"the next day", DateTime(2026, 6, 22, 0, 0, 0, DateTimeKind::Utc), false, true},
        // At UTC+7, 06:59:59 local is 23:59:59 UTC of the day before.
        {"local time converted first", DateTime(2026, 6, 20, 6, 59, 59, DateTimeKind::Local), false, false},
        {"local time inside", DateTime(2026, 6, 22, 6, 59, 59, DateTimeKind::Local), true, false},
        {"local time after", DateTime(2026, 6, 22, 7, 0, 0, DateTimeKind::Local), false, true},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(Logic::IsInsideGlobalActivationWindow(r.time), r.inside) << r.name;
        EXPECT_EQ(Logic::IsAfterGlobalActivationWindow(r.time), r.after) << r.name;
    }
    // The local zone is a process-wide setting, so the override must be removed before other tests
    // run. The loop uses EXPECT, which does not leave the test on failure, so this line is still
    // reached.
    platform::TimeZoneInfo::SetLocal(nullptr);
}

// IsValid judges the reading and ResolveNextLastSeenUnixTime gives the value to keep for the next
// check. They take the same arguments and must agree on the tolerance, so each row checks both.
TEST(BirthdayIap2SessionRules, ClockGuardToleranceWithAndWithoutTrustedTime) {
    using Guard = BirthdayIap2ClockRollbackLogic;
    // Unix time in seconds, the same unit as the tolerance.
    const int64_t stored = 1'780'000'000;
    // The tolerance is inclusive: 300 seconds back passes and 301 fails. An untrusted reading
    // inside the tolerance is accepted but the stored value stays, so small steps back cannot add
    // up; two steps of 299 seconds are still measured from the same point and the second fails. A
    // trusted reading is followed in both directions. A tolerance of -50 acts as zero, so one
    // second back fails. With nothing stored the reading is adopted, and with a reading of 0 the
    // stored value is kept.
    const struct {
        const char* name;
        int64_t last, now;
        bool trusted;
        int64_t tolerance;
        bool valid;
        int64_t next;
    } rows[] = {
        {"299 s back, untrusted", stored, stored - 299, false, 300, true, stored},
        {"300 s back, untrusted", stored, stored - 300, false, 300, true, stored},
        {"301 s back, untrusted", stored, stored - 301, false, 300, false, stored},
        {"301 s back, trusted: followed back", stored, stored - 301, true, 300, true, stored - 301},
        {"1 h back, trusted: followed back", stored, stored - 3600, true, 300, true, stored - 3600},
        {"forward, untrusted", stored, stored + 10, false, 300, true, stored + 10},
        {"forward, trusted", stored, stored + 10, true, 300, true, stored + 10},
        {"nothing stored", 0, stored - 5000, false, 300, true, stored - 5000},
        {"negative tolerance counts as none", stored, stored - 1, false, -50, false, stored},
        {"no clock reading", stored, 0, true, 300, true, stored},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(Guard::IsValid(r.last, r.now, r.trusted, r.tolerance), r.valid) << r.name;
        EXPECT_EQ(Guard::ResolveNextLastSeenUnixTime(r.last, r.now, r.trusted, r.tolerance), r.next) << r.name;
    }
}

// The key joins the set name, product id and session start with colons. The start is written with
// seven fractional digits and a Z for UTC, so different sessions of the same product stay apart.
TEST(BirthdayIap2SessionRules, PurchaseKeyBindsSetProductAndSessionStart) {
    const DateTime start(2026, 6, 20, 9, 30, 0, DateTimeKind::Utc);
    EXPECT_EQ(Logic::BuildPurchaseKey(Set::C_D_F, "p.cdf_1", start), "C_D_F:p.cdf_1:2026-06-20T09:30:00.0000000Z");
    EXPECT_EQ(Logic::BuildPurchaseKey(Set::SPlus, "p", start), "SPlus:p:2026-06-20T09:30:00.0000000Z");
    // One second between the starts is enough to change the key.
    EXPECT_NE(Logic::BuildPurchaseKey(Set::C_D_F, "p.cdf_1", start + TimeSpan::FromSeconds(1)),
              Logic::BuildPurchaseKey(Set::C_D_F, "p.cdf_1", start))
        << "a later session gets a new key";
    // A missing product or an unset start gives no key at all, rather than a partial one that
    // unrelated purchases could share.
    EXPECT_EQ(Logic::BuildPurchaseKey(Set::C_D_F, "", start), "");
    EXPECT_EQ(Logic::BuildPurchaseKey(Set::C_D_F, "p.cdf_1", DateTime::MinValue()), "");
}

TEST(BirthdayIap2SessionRules, DayKeyAndTierResolution) {
    // One minute before local midnight, so a day key taken from a shifted time could land on
    // another date.
    const DateTime evening(2026, 6, 20, 23, 59, 0, DateTimeKind::Local);
    EXPECT_EQ(Logic::BuildLocalDateKey(evening), "20260620");
    // The popup is held back when the saved key equals today's, so it can open again once the
    // local date changes. With 20260620 saved it stays closed all that day, and with 20260619 it
    // may open.
    EXPECT_FALSE(Logic::ShouldAutoPopupOnLocalDate("20260620", evening));
    EXPECT_TRUE(Logic::ShouldAutoPopupOnLocalDate("20260619", evening));
    EXPECT_TRUE(Logic::ShouldAutoPopupOnLocalDate("", evening));

    using Tier = UserSegmentTier;
    // C, D and F share one set. The value 42 is no named tier and falls back to that same set, so
    // an unexpected tier still gets an offer.
    const std::pair<Tier, Set> tiers[] = {
        {Tier::SS, Set::SPlus}, {Tier::S, Set::S},      {Tier::A, Set::A},
        {Tier::B, Set::B},      {Tier::C, Set::C_D_F},  {Tier::D, Set::C_D_F},
        {Tier::F, Set::C_D_F},  {static_cast<Tier>(42), Set::C_D_F},
    };
    for (const auto& [tier, set] : tiers)
        EXPECT_EQ(BirthdayIap2OfferSetResolver::Resolve(tier), set) << static_cast<int>(tier);

    // Tutorial and feature are both needed, and then either the free season start or a running session.
    using E = BirthdayIap2EligibilityLogic;
    // The two middle arguments are the required pair and the outer two are the alternatives. The
    // first call passes on the last argument alone and the second on the first alone. The third
    // has neither, and the final two each lack one of the required pair although both alternatives
    // hold.
    EXPECT_TRUE(E::IsCardAlbumUnlockedForBirthday(false, true, true, true));
    EXPECT_TRUE(E::IsCardAlbumUnlockedForBirthday(true, true, true, false));
    EXPECT_FALSE(E::IsCardAlbumUnlockedForBirthday(false, true, true, false));
    EXPECT_FALSE(E::IsCardAlbumUnlockedForBirthday(true, false, true, true));
    EXPECT_FALSE(E::IsCardAlbumUnlockedForBirthday(true, true, false, true));
}

// Turns a reward list into one line of text, in list order, so a single string comparison covers
// amounts, types, event ids and order, and a failure prints both lists. Types appear as their
// numeric enum values.
std::string RewardsText(const std::vector<Reward>& rewards) {
    std::string text;
    for (const Reward& r : rewards) {
        if (!text.empty()) text += ", ";
        text += std::to_string(r.amount) + "x" + std::to_string(static_cast<int>(r.type));
        // Added only when there is an id, so a reward that unexpectedly carries one no longer
        // matches the expected text.
        if (!r.eventId.empty()) text += "(" + r.eventId + ")";
    }
    return text;
}

TEST(BirthdayIap2Catalogue, DefaultOffersAreExactlyTheFifteenPackages) {
    using T = Reward::Type;
    // Expected texts are built with the same function as the actual ones, so the table does not
    // depend on the numeric values of the reward types.
    auto rw = [](std::initializer_list<Reward> list) { return RewardsText(std::vector<Reward>(list)); };
    // Rows follow the catalogue's own order, three per set, because they are matched to the
    // packages by position.
    const struct {
        Set set;
        const char* id;
        const char* price;
        const char* pack;
        float discount;
        std::string rewards;
    } rows[] = {
        {Set::SPlus, "ss_1", "$21.99", "ca2_cardtreasures_13", 14, rw({{T::Coins, 7000}, {T::CARuby, 1}})},
        {Set::SPlus, "ss_2", "$25.99", "ca2_cardtreasures_14", 25,
         rw({{T::Coins, 9000}, {T::CARuby, 1}, {T::CAGold, 1}})},
        {Set::SPlus, "ss_3", "$29.99", "ca2_cardtreasures_15", 33,
         rw({{T::Coins, 10000}, {T::CARuby, 2}, {T::CAGold, 1}, {T::CARainbow, 1}})},
        {Set::S, "s_1", "$15.99", "ca2_cardtreasures_10", 12, rw({{T::Coins, 5000}, {T::CAAmethyst, 1}})},
        {Set::S, "s_2", "$19.99", "ca2_cardtreasures_11", 26,
         rw({{T::Coins, 7000}, {T::CAAmethyst, 1}, {T::CARuby, 1}})},
        {Set::S, "s_3", "$25.99", "ca2_cardtreasures_12", 32,
         rw({{T::Coins, 9000}, {T::CAAmethyst, 2}, {T::CARuby, 1}, {T::CAGold, 1}})},
        {Set::A, "a_1", "$11.99", "ca2_cardtreasures_7", 10, rw({{T::Coins, 3500}, {T::CAAmethyst, 1}})},
        {Set::A, "a_2", "$14.99", "ca2_cardtreasures_8", 20,
         rw({{T::Coins, 4500}, {T::CAAmethyst, 1}, {T::CARuby, 1}})},
        {Set::A, "a_3", "$16.99", "ca2_cardtreasures_9", 39,
         rw({{T::Coins, 6000}, {T::CAAmethyst, 2}, {T::CARuby, 1}, {T::CAGold, 1}})},
        {Set::B, "b_1", "$5.99", "ca2_cardtreasures_4", 15, rw({{T::Coins, 1800}, {T::CASilver, 1}})},
        {Set::B, "b_2", "$8.99", "ca2_cardtreasures_5", 18,
         rw({{T::Coins, 2500}, {T::CASilver, 1}, {T::CAAmethyst, 1}})},
        {Set::B, "b_3", "$11.99", "ca2_cardtreasures_6", 39,
         rw({{T::Coins, 3600}, {T::CASilver, 2}, {T::CAAmethyst, 2}, {T::CARuby, 1}})},
        {Set::C_D_F, "cdf_1", "$1.99", "ca2_cardtreasures_1", 25, rw({{T::Coins, 600}, {T::CAEmerald, 1}})},
        {Set::C_D_F, "cdf_2", "$3.99", "ca2_cardtreasures_2", 38,
         rw({{T::Coins, 1200}, {T::CAEmerald, 2}, {T::CASilver, 1}})},
        {Set::C_D_F, "cdf_3", "$5.99", "ca2_cardtreasures_3", 40,
         rw({{T::Coins, 1800}, {T::CAEmerald, 2}, {T::CASilver, 1}, {T::CAAmethyst, 1}})},
    };
    // Must outlive the flat list below, which holds pointers to the packages inside these sets.
    const std::vector<BirthdayIap2OfferSetConfig> sets = BirthdayIap2DefaultOffers::Create();
    std::vector<const BirthdayIap2Package*> flat;
    std::vector<Set> order;
    for (const auto& set : sets) {
        order.push_back(set.offerSet);
        for (const auto& package : set.packages) flat.push_back(&package);
    }
    EXPECT_EQ(order, (std::vector<Set>{Set::SPlus, Set::S, Set::A, Set::B, Set::C_D_F}));
    // An ASSERT, because the loop indexes rows by the flat position and would read past the table
    // if the catalogue had more packages.
    ASSERT_EQ(flat.size(), std::size(rows));
    for (size_t i = 0; i < flat.size(); ++i) {
        const auto& row = rows[i];
        const BirthdayIap2Package& p = *flat[i];
        // Three packages per set turn a flat index into a set index: i = 7 gives 7 / 3 = 2, the
        // third set, A, and row 7 is a_2. A set with more or fewer packages would shift the later
        // rows and fail here.
        EXPECT_EQ(sets[i / 3].offerSet, row.set) << i;
        EXPECT_EQ(p.ProductId(), std::string("puzzle.tanglory.mirthwind.ca_cardtreasures_") + row.id) << i;
        EXPECT_EQ(p.PriceDisplay(), row.price) << i;
        EXPECT_EQ(p.PackName(), row.pack) << i;
        // Exact float comparison works because the discounts are whole numbers, which a float
        // holds exactly at this size.
        EXPECT_EQ(p.DiscountPercent(), row.discount) << i;
        EXPECT_EQ(RewardsText(p.Rewards()), row.rewards) << i;
        EXPECT_TRUE(p.IsPurchasable()) << i;
    }

    // Checks that the default runtime config exposes the same offers through the lookup: a_2 has
    // to lead to set A and pack 8. The config is kept in a local because the results are pointers
    // that are used after the search.
    const auto config = BirthdayIap2Config::CreateDefaultRuntimeConfig();
    const BirthdayIap2OfferSetConfig* set = nullptr;
    const BirthdayIap2Package* package = nullptr;
    ASSERT_TRUE(config->TryFindPackage("puzzle.tanglory.mirthwind.ca_cardtreasures_a_2", set, package));
    EXPECT_EQ(set->offerSet, Set::A);
    EXPECT_EQ(package->PackName(), "ca2_cardtreasures_8");
}

TEST(BirthdayIap2Catalogue, SearchesInListOrderAndNeverFindsABlankId) {
    // The same product in two sets: the earlier set answers.
    BirthdayIap2Config config;
    // The sets are deliberately not in the default catalogue's order, so the result shows that
    // list position decides, not the kind of set.
    config.offerSets.resize(3);
    config.offerSets[0].offerSet = Set::B;
    config.offerSets[0].packages = {BirthdayIap2Package("x.1", "$1", "", 0, {})};
    config.offerSets[1].offerSet = Set::A;
    // The package with the blank id comes first in its set, so a search that accepted blank ids
    // would find it. The two packages sharing an id test the order within a set, and the third
    // copy in the next set tests the order between sets.
    config.offerSets[1].packages = {BirthdayIap2Package("", "$0", "blank", 0, {}),
                                    BirthdayIap2Package("x.shared", "$2", "first", 0, {}),
                                    BirthdayIap2Package("x.shared", "$3", "second", 0, {})};
    config.offerSets[2].offerSet = Set::C_D_F;
    config.offerSets[2].packages = {BirthdayIap2Package("x.shared", "$4", "later set", 0, {})};

    const BirthdayIap2OfferSetConfig* set = nullptr;
    const BirthdayIap2Package* package = nullptr;
    ASSERT_TRUE(config.TryFindPackage("x.shared", set, package));
    EXPECT_EQ(set->offerSet, Set::A);
    EXPECT_EQ(package->PackName(), "first");
    // Differs from the stored id only in case.
    EXPECT_FALSE(config.TryFindPackage("X.SHARED", set, package)) << "ordinal comparison";
    for (const char* blank : {"", "   "}) {
        // Both pointers are given real targets before each search, so the null checks prove that a
        // failed search clears them and leaves no stale match for the caller.
        set = &config.offerSets[0];
        package = &config.offerSets[0].packages[0];
        EXPECT_FALSE(config.TryFindPackage(blank, set, package)) << "'" << blank << "'";
        EXPECT_EQ(set, nullptr);
        EXPECT_EQ(package, nullptr);
    }
    // A package without a product id cannot be bought, even though it has a price and a pack name.
    EXPECT_FALSE(config.offerSets[1].packages[0].IsPurchasable());
    EXPECT_EQ(config.offerSets[0].packages[0].PackName(), "x.1") << "an empty pack name falls back to the id";

    ASSERT_TRUE(config.TryGetOfferSet(Set::C_D_F, set));
    // Compares addresses: the lookup returns a pointer to the config's own element, not a copy.
    // Resizing offerSets could therefore leave such a pointer dangling.
    EXPECT_EQ(set, &config.offerSets[2]);
    EXPECT_FALSE(config.TryGetOfferSet(Set::SPlus, set));
    // The pointer held the C_D_F set from the lookup before, so null shows that a miss resets it
    // here too.
    EXPECT_EQ(set, nullptr);

    // A package copies the rewards it is built from.
    std::vector<Reward> rewards{Reward(Reward::Type::Coins, 5)};
    const BirthdayIap2Package built("id", "$1", "n", 0, rewards);
    // Changes the source vector after the package is built. The package must still report 5, so a
    // caller may reuse or alter its list without changing the offer.
    rewards[0].amount = 99;
    EXPECT_EQ(built.Rewards()[0].amount, 5);
}

}  // namespace
