/*
 * Gives entries a readable form for their type and key.
 */
#include "player_data/cloud/PrefEntry.h"

const char* PrefValueTypeName(PrefValueType type) {
    switch (type) {
        case PrefValueType::String:
            return "String";
        case PrefValueType::Int:
            return "Int";
        case PrefValueType::Float:
            return "Float";
    }
    // Reached only by a number cast into the enumeration, such as 7.
    return "Unknown";
}

std::string PrefEntry::ToString() const {
    return std::string(PrefValueTypeName(type_)) + " : " + key_;
}
