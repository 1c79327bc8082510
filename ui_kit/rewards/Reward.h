#pragma once
// One reward handed to the player: a kind, an amount in the kind's unit and, for event
// currencies, the id of the event that owns it. Shared by every feature that grants rewards
// (packs, offers, live-ops stages, passes, gift codes, the daily reward ...).
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/json/Record.h"

struct Reward {
    // Stored and sent by number: the values never change.
    enum class Type : int32_t {
        Coins = 0,
        HeartTime = 1,
        AddSlot = 2,
        Clean = 3,
        MagicBox = 4,
        NoAd = 5,
        Event = 6,
        HeartBonus = 7,
        Avatar = 8,
        AddBoxTime = 9,
        DoubleToken = 10,
        Star = 11,
        Badge = 12,
        CASilver = 13,
        CAAmethyst = 14,
        CARainbow = 15,
        CABronze = 16,
        CAEmerald = 17,
        CARuby = 18,
        CAGold = 19,
        Unknown = 20,
        Frame = 21,
        NoAdTime = 22,
        RvTicket = 23,
        NightmareDoubleToken = 24,
    };

    Type type = Type::Coins;
    // A count for coins, boosters, hearts, tickets, event currency and card packs; minutes for the
    // timed kinds; the numeric value of an AvatarType or FrameType for those two.
    int32_t amount = 0;
    // For Event rewards the event whose currency is granted; empty for the other kinds.
    std::string eventId;

    Reward() = default;
    Reward(Type t, int32_t a, std::string id = {}) : type(t), amount(a), eventId(std::move(id)) {}
    Reward Clone() const { return *this; }
    bool operator==(const Reward&) const = default;
};
PLATFORM_RECORD(Reward, type, amount, eventId)

// The text keys configuration parsers use for the five base rewards ("coin", "heart",
// "hammer", "broom", "scissors"), compared ignoring case (ASCII, ordinal).
class RewardTypeKeys {
  public:
    struct IgnoreCaseLess {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    using Map = std::map<std::string, Reward::Type, IgnoreCaseLess>;

    static const Map& BaseTypeByKey();
    // type is set to Coins first, then to the mapped type when the key is known. A null key
    // answers false.
    static bool TryGetBase(const char* key, Reward::Type& type);
    static bool TryGetBase(std::string_view key, Reward::Type& type);
};

class RewardTypeCardExtension {
  public:
    // The seven card-pack kinds are the contiguous range CASilver..CAGold.
    static constexpr bool IsCardPackRewardType(Reward::Type type) {
        return static_cast<int32_t>(type) >= static_cast<int32_t>(Reward::Type::CASilver) &&
               static_cast<int32_t>(type) <= static_cast<int32_t>(Reward::Type::CAGold);
    }
};
