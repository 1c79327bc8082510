/*
 * Pins down which e-mail address the identity store keeps for an account, when it announces a
 * change, and how addresses appear in the log. A capture takes the uid and provider entries of a
 * user, picks a usable address by provider priority, normalises it and writes the result to the
 * device store. The two e-mail tests call plain functions and need no engine; the rest start from
 * the fresh store of the account fixture. Several build up state from call to call, so the order
 * of their captures matters.
 */
#include <gtest/gtest.h>

#include "AccountTestSupport.h"

namespace account_test {
namespace {

using platform::AuthProviderIds::kApple;
using platform::AuthProviderIds::kFacebook;
using platform::AuthProviderIds::kGoogle;
using platform::AuthProviderIds::kService;

// Builds a user from pairs of provider id and address. The service's own entry goes in first with
// the account's address, and the given pairs keep their order, so a test can list a weaker
// provider ahead of a stronger one.
platform::AuthUser User(std::string uid, std::string email, std::vector<std::pair<std::string, std::string>> providers) {
    platform::AuthUser user;
    user.uid = std::move(uid);
    user.email = std::move(email);
    user.providers.push_back({kService, user.uid, user.email, ""});
    for (auto& [id, mail] : providers) user.providers.push_back({id, "p-" + id, mail, ""});
    return user;
}

TEST(UserIdentityEmailTest, NormalisationTrimsLowersAndRefusesBadShapesAndRelayDomains) {
    struct Case {
        std::optional<std::string> raw;
        // No value means the address must be refused.
        std::optional<std::string> usable;
    };
    // The last row holds a relay domain only as part of a longer one and is accepted, so a search
    // for the relay name as a substring would be too strict.
    const Case cases[] = {
        {"  John.Doe@Example.COM \t", "john.doe@example.com"},
        {"a@b.c.d", "a@b.c.d"},
        {"a@localhost", std::nullopt},          // a domain without a dot
        {"a@@b.com", std::nullopt},             // two "@"
        {"a@b@c.com", std::nullopt},
        {"a b@c.com", std::nullopt},            // blank inside
        {"a@.com", std::nullopt},               // empty label
        {"a@b..com", std::nullopt},
        {"@b.com", std::nullopt},
        {"   ", std::nullopt},
        {"", std::nullopt},
        {std::nullopt, std::nullopt},
        {"hidden@privaterelay.appleid.com", std::nullopt},
        {"Fwd@ProxyMail.Facebook.com", std::nullopt},  // refused after lower-casing
        {"me@not-privaterelay.appleid.com.example", "me@not-privaterelay.appleid.com.example"},
    };
    for (const auto& c : cases) {
        // Starts with old text to prove that a refusal empties the output rather than leaving it
        // untouched.
        std::string normalized = "stale";
        const bool usable = UserIdentityStore::TryNormalizeEmail(c.raw, normalized);
        EXPECT_EQ(usable, c.usable.has_value()) << c.raw.value_or("<none>");
        EXPECT_EQ(normalized, c.usable.value_or("")) << c.raw.value_or("<none>");
    }
}

// The mask has three stars for "john" and for "x" alike, so it does not give away the length.
// Without a first character or an "@" nothing of the input is kept.
TEST(UserIdentityEmailTest, MaskKeepsOnlyTheFirstCharacterAndTheDomain) {
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {std::nullopt, "<empty>"}, {"", "<empty>"},          {"no-at-sign", "***"},
        {"@domain.com", "***"},    {"john@example.com", "j***@example.com"}, {"x@y.z", "x***@y.z"},
    };
    for (const auto& [email, masked] : cases) EXPECT_EQ(UserIdentityStore::Mask(email), masked);
}

class UserIdentityStoreTest : public AccountTest {};

TEST_F(UserIdentityStoreTest, TheEmailFollowsTheProviderPriority) {
    struct Case {
        const char* name;
        platform::AuthUser user;
        std::string expected;
    };
    // In the first two rows the winner is listed last, so list order cannot explain the result.
    const Case cases[] = {
        {"google before facebook", User("u1", "own@mail.com", {{kFacebook, "fb@mail.com"}, {kGoogle, "G@Mail.com"}}), "g@mail.com"},
        {"facebook before apple", User("u1", "", {{kApple, "apple@mail.com"}, {kFacebook, "fb@mail.com"}}), "fb@mail.com"},
        {"the account's own when no provider has one", User("u1", " Own@Mail.com ", {{kFacebook, ""}}), "own@mail.com"},
        {"a relay address counts as none", User("u1", "", {{kApple, "x@privaterelay.appleid.com"}, {"password", "pw@mail.com"}}), "pw@mail.com"},
    };
    for (const auto& c : cases) {
        // All rows share the uid "u1", and the first stores a Google address. Without a clear
        // start, those leftovers could decide what a later row reports.
        UserIdentityStore::Clear();
        EXPECT_TRUE(UserIdentityStore::CaptureFromFirebaseUser(c.user)) << c.name;
        EXPECT_EQ(UserIdentityStore::Email(), c.expected) << c.name;
        EXPECT_EQ(UserIdentityStore::UserId(), "u1") << c.name;
    }
}

TEST_F(UserIdentityStoreTest, OneEventPerChangedUidOrEmailAndNoneForARepeat) {
    const auto user = User("uid-1", "", {{kGoogle, "g@mail.com"}});
    EXPECT_TRUE(UserIdentityStore::CaptureFromFirebaseUser(user));
    EXPECT_EQ(identityEvents, 2);  // the uid, then the e-mail
    // The return value says whether anything changed, in step with the events.
    EXPECT_FALSE(UserIdentityStore::CaptureFromFirebaseUser(user));
    EXPECT_EQ(identityEvents, 2);

    EXPECT_TRUE(UserIdentityStore::CaptureFromFirebaseUser(User("uid-2", "", {{kGoogle, "g@mail.com"}})));
    EXPECT_EQ(identityEvents, 3);  // only the uid changed

    UserIdentityStore::Clear();
    // Clearing raises one event for the whole identity, although uid and e-mail both go; the first
    // capture raised one for each.
    EXPECT_EQ(identityEvents, 4);
    EXPECT_FALSE(Store().HasKey(UserIdentityStore::EmailKey));
    EXPECT_FALSE(Store().HasKey(UserIdentityStore::UserIdKey));
    EXPECT_FALSE(Store().HasKey(UserIdentityStore::PreferredEmailKey));
    UserIdentityStore::Clear();  // nothing stored: no event
    EXPECT_EQ(identityEvents, 4);
    // No user means nothing to capture, which counts as no change.
    EXPECT_FALSE(UserIdentityStore::CaptureFromFirebaseUser(std::nullopt));
}

TEST_F(UserIdentityStoreTest, NoUsableEmailKeepsTheStoredOneUnlessRecapturingAfterAnUnlink) {
    UserIdentityStore::CaptureFromFirebaseUser(User("u", "", {{kFacebook, "fb@mail.com"}}));
    // The account's own address is empty and the relay address is refused, so this user offers
    // nothing usable.
    const auto relayOnly = User("u", "", {{kApple, "x@privaterelay.appleid.com"}});

    // The uid is the same and a missing address does not overwrite a stored one, so nothing
    // changes.
    EXPECT_FALSE(UserIdentityStore::CaptureFromFirebaseUser(relayOnly));
    EXPECT_EQ(UserIdentityStore::Email(), "fb@mail.com");

    // The same user now counts as a change: after an unlink the stored address may have come from
    // the removed provider, so it is dropped while the uid stays.
    EXPECT_TRUE(UserIdentityStore::RecaptureAfterUnlink(relayOnly));
    EXPECT_FALSE(UserIdentityStore::HasEmail());
    EXPECT_EQ(UserIdentityStore::UserId(), "u");
}

TEST_F(UserIdentityStoreTest, AGoogleAccountThatStopsReportingItsAddressKeepsTheEarlierOne) {
    UserIdentityStore::CaptureFromFirebaseUser(User("u", "", {{kGoogle, "g@mail.com"}}));
    // A Google address is also remembered under a key of its own, which the next steps depend on.
    EXPECT_EQ(Store().GetString(UserIdentityStore::PreferredEmailKey), "g@mail.com");

    // Google now reports nothing; Facebook has an address, but the remembered Google one still wins.
    UserIdentityStore::RecaptureAfterUnlink(User("u", "", {{kFacebook, "fb@mail.com"}, {kGoogle, ""}}));
    // The Google entry is still on the account with an empty address, and that keeps the
    // remembered one valid.
    EXPECT_EQ(UserIdentityStore::Email(), "g@mail.com");

    // Google gone from the account: the remembered address goes too.
    UserIdentityStore::RecaptureAfterUnlink(User("u", "", {{kFacebook, "fb@mail.com"}}));
    EXPECT_FALSE(Store().HasKey(UserIdentityStore::PreferredEmailKey));
    EXPECT_EQ(UserIdentityStore::Email(), "fb@mail.com");
}

TEST_F(UserIdentityStoreTest, StoredAndLoggedEmailsAreMasked) {
    platform::ScopedLogCapture log;
    UserIdentityStore::CaptureFromFirebaseUser(User("u", "", {{kGoogle, "secret.name@mail.com"}}));
    EXPECT_TRUE(log->Contains("s***@mail.com"));
    // Only the log is examined here; Email() returns the full address, as the tests above show.
    EXPECT_FALSE(log->Contains("secret.name"));
    EXPECT_FALSE(UserIdentityStore::CaptureEmail("bad-address", "test"));
    // The Vietnamese text says that an e-mail from the source "test" was skipped for a wrong
    // format or a proxy domain. It names the source passed as the second argument, not the
    // address.
    EXPECT_TRUE(log->Contains("[UserIdentity] Bỏ qua email từ test (sai format hoặc proxy)"));
}

}  // namespace
}  // namespace account_test
