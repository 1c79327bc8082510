#pragma once
// The records the leaderboard service's answers are read into: the player's public profile, one
// board row and the event's state at the service. Only the records: the client that fills them
// (its requests, authentication and results) comes with the leaderboard web client.
#include <cstdint>
#include <string>

#include "platform/json/Record.h"

// The player's public profile as the service shows it.
struct DizivUdedaruveLbPlayer {
    std::string Name;
    std::string Avatar;
    std::string Frame;
};
PLATFORM_RECORD(DizivUdedaruveLbPlayer, Name, Avatar, Frame)

// One row of a group board.
struct DizivUdedaruveLeaderboardEntry {
    int32_t Rank = 0;  // 1 is first; 0 when the service gave none
    std::string Name;
    int32_t Tokens = 0;
    bool IsPlayer = false;  // the local player's row
    bool IsBot = false;     // a member the service simulates
    std::string Avatar;
    std::string Frame;
    std::string UserId;       // empty for simulated members
    int64_t ScoreOrder = 0;   // tie-break among equal totals on a board built here; 0 from the service
};
PLATFORM_RECORD(DizivUdedaruveLeaderboardEntry, Rank, Name, Tokens, IsPlayer, IsBot, Avatar, Frame, UserId, ScoreOrder)

// The event's state at the service.
struct DizivUdedaruveLbState {
    std::string Status;
    int64_t StartAtMs = 0;    // window start, Unix ms
    int64_t EndAtMs = 0;      // window end (excluded), Unix ms
    int64_t ServerNowMs = 0;  // the service's clock when it answered, Unix ms
    bool Joined = false;
    std::string GroupId;
    int32_t Total = -1;  // -1: the answer carried no total
    int32_t Rank = 0;
};
PLATFORM_RECORD(DizivUdedaruveLbState, Status, StartAtMs, EndAtMs, ServerNowMs, Joined, GroupId, Total, Rank)
