#pragma once
// Where the Nightmare event stands on one clock, and what its home icon shows.
#include <cstdint>

enum class DizivUdedaruvePhase : int32_t {
    Invalid = 0,  // no usable event window
    NotStarted = 1,
    Active = 2,
    Ended = 3,
};

enum class DizivUdedaruveIconState : int32_t {
    Hidden = 0,
    Active = 1,
    Finished = 2,
};

inline const char* ToString(DizivUdedaruvePhase phase) {
    switch (phase) {
        case DizivUdedaruvePhase::NotStarted: return "NotStarted";
        case DizivUdedaruvePhase::Active: return "Active";
        case DizivUdedaruvePhase::Ended: return "Ended";
        case DizivUdedaruvePhase::Invalid: break;
    }
    return "Invalid";
}

// What to do with a provisional join now.
enum class DizivUdedaruveProvisionalJoinDecision : int32_t { None = 0, Discard = 1, Confirm = 2 };
