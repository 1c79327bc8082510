/*
 * Checks one offer record in two ways: its JSON text, compared character for character and then
 * read back, and its two time questions, asked over a table of times near the event's end.
 * EndSessionByTime works from the times stored in the payload alone, while IsClockBehindLastLogin
 * is handed the present time by its caller.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/json/Record.h"
#include "shop/offers/christmas/WinterTrinketsPayload.h"

namespace {

TEST(WinterTrinketsPayloadTest, FieldsAreWrittenInTheirOrderAndReadBack) {
    WinterTrinketsPayload payload;
    payload.isInitialized = true;
    payload.startedSession = true;
    payload.lastLoginUnixTime = 1'700'000'000;
    payload.endEventUnixTime = 1'700'086'400;
    payload.isNewFirstStage = true;
    const std::string json = platform::JsonUtility::ToJson(payload);
    EXPECT_EQ(json,
              R"({"isInitialized":true,"startedSession":true,"endedSession":false,"startedMinigame":false,)"
              R"("lastLoginUnixTime":1700000000,"endEventUnixTime":1700086400,"finishSession":false,)"
              R"("isNewFirstStage":true})");
    // Writing the record out again compares all its fields at once, with no equality operator
    // needed.
    const WinterTrinketsPayload back = platform::JsonUtility::FromJson<WinterTrinketsPayload>(json);
    EXPECT_EQ(platform::JsonUtility::ToJson(back), json);
    EXPECT_EQ(platform::JsonUtility::ToJson(WinterTrinketsPayload{}),
              R"({"isInitialized":false,"startedSession":false,"endedSession":false,"startedMinigame":false,)"
              R"("lastLoginUnixTime":0,"endEventUnixTime":0,"finishSession":false,"isNewFirstStage":false})");
}

TEST(WinterTrinketsPayloadTest, TimeTests) {
    constexpr int64_t end = 1'700'086'400;
    struct Case {
        int64_t lastLogin, now;
        bool endByTime, clockBehind;
    };
    // The end is set against lastLoginUnixTime, not the present: 4 seconds left is still open, 3
    // already counts as ended. An equal login and present time is not a clock set back.
    const Case cases[] = {
        {end - 4, end - 4, false, false},
        {end - 3, end - 3, true, false},  // the 3-second margin
        {end + 10, end + 10, true, false},
        {end - 100, end - 100 - 3600, false, true},  // the clock set back an hour
        {end - 100, end - 99, false, false},         // the clock moved on
    };
    for (const Case& c : cases) {
        WinterTrinketsPayload payload;
        payload.endEventUnixTime = end;
        payload.lastLoginUnixTime = c.lastLogin;
        EXPECT_EQ(payload.EndSessionByTime(), c.endByTime) << c.lastLogin - end;
        EXPECT_EQ(payload.IsClockBehindLastLogin(c.now), c.clockBehind) << c.now - c.lastLogin;
    }
}

}  // namespace
