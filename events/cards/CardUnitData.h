#pragma once
// One card of the album. What the player owns of it is one device text under
// guid + "_CardUnitData": "{firstOpen}_{quantity}" ("1_0" when absent). firstOpen stays 1 until
// the card has been looked at since it was first received; quantity counts the copies owned.
#include <cstdint>
#include <functional>
#include <string>

#include "events/cards/CardRarity.h"
#include "platform/engine/Routine.h"
#include "platform/json/Record.h"
#include "player_data/cloud/PrefEntry.h"

namespace platform {
class Sprite;
}
class CardAlbumData;
class CardConfigSO;

class CardUnitData {
  public:
    static constexpr const char* KeySuffix = "_CardUnitData";
    static constexpr const char* DefaultText = "1_0";

    // A card text reads only as exactly two whole numbers joined by "_"; anything else is
    // unreadable (and then reads as firstOpen 1, quantity 0).
    static bool TryParseText(const std::string& text, int32_t& firstOpen, int32_t& quantity);

    // Fixed for the life of the game: save keys are built from it.
    std::string guid;
    CardRarity rarity = CardRarity::Common;
    // Sprite names inside the set's atlas, old and new season.
    std::string spriteResourceName;
    std::string spriteResourceNameSeasonNew;
    // Name terms, old and new season.
    std::string keyName;
    std::string keyNameSeasonNew;
    // The set it belongs to; set when the configuration links its parts.
    CardAlbumData* cardAlbumData = nullptr;

    const std::string& Guid() const { return guid; }
    CardRarity Rarity() const { return rarity; }
    std::string KeyUnitCardData() const { return guid + KeySuffix; }
    std::string KeyUnitCardDataString() const;
    void SetKeyUnitCardDataString(const std::string& text);

    // Setters write the device store, then register the key with the album's cloud record. On an
    // unreadable stored text they change nothing.
    int32_t Quantity() const;
    void SetQuantity(int32_t value);
    bool IsFirstOpen() const;
    void SetIsFirstOpen(bool value);
    // Owned: quantity above 0. New: firstOpen set and exactly one copy.
    bool IsOwned() const { return Quantity() > 0; }
    bool IsNew() const;

    // The name term of the season the player plays.
    const std::string& KeyName(const CardConfigSO& config) const;
    // The sprite name of the season the player plays.
    const std::string& SpriteName(const CardConfigSO& config) const;
    // The card's sprite from its set's atlas, handed to result (nullptr when there is none). Run
    // on a host behaviour; it may wait a few frames for the atlas to load.
    platform::Routine GetSprite(const CardConfigSO& config, std::function<void(platform::Sprite*)> result);

    // Quantity 0, then firstOpen on, both registered.
    void ResetData();
    // Stores "1_0" directly (not registered).
    void ForceResetData();
    PrefEntry GetDataSaveCloud() const { return PrefEntry(KeyUnitCardData(), PrefValueType::String); }
};
PLATFORM_RECORD(CardUnitData, guid, rarity, spriteResourceName, spriteResourceNameSeasonNew, keyName,
                keyNameSeasonNew)
