/*
 * Keeps a card's two numbers in a single device text, so a setter reads the text, replaces one
 * number and writes both back. The number getters parse the stored text anew on each call; nothing
 * is cached in the object. Setter writes go through SetKeyUnitCardDataString, which also registers
 * the key with the album's save service, while ForceResetData bypasses it. Names and sprite names
 * depend on the season, and the sprite itself comes from the owning set.
 */
#include "events/cards/CardUnitData.h"

#include <charconv>

#include "events/cards/CardAlbumData.h"
#include "events/cards/CardAlbumSaveService.h"
#include "events/cards/CardConfig.h"
#include "platform/engine/Debug.h"
#include "player_data/record/GameData.h"

namespace {

// from_chars stops at the first character it cannot use, so the check on end is what rejects
// "12a". A number too large for int32_t comes back as an error; a minus sign is accepted.
bool ParseInt(std::string_view text, int32_t& value) {
    if (text.empty()) return false;
    const char* begin = text.data();
    if (*begin == '+') return false;
    const auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

// The outputs are written only once both halves have parsed, so a caller's defaults survive a
// failure. "1_3" gives 1 and 3; "13", "1_" and "1_2_3" fail.
bool CardUnitData::TryParseText(const std::string& text, int32_t& firstOpen, int32_t& quantity) {
    const auto split = text.find('_');
    if (split == std::string::npos || text.find('_', split + 1) != std::string::npos) return false;
    int32_t a = 0;
    int32_t b = 0;
    if (!ParseInt(std::string_view(text).substr(0, split), a) || !ParseInt(std::string_view(text).substr(split + 1), b))
        return false;
    firstOpen = a;
    quantity = b;
    return true;
}

std::string CardUnitData::KeyUnitCardDataString() const { return GameData::GetString(KeyUnitCardData(), DefaultText); }

void CardUnitData::SetKeyUnitCardDataString(const std::string& text) {
    GameData::SetString(KeyUnitCardData(), text);
    CardAlbumSaveService::SaveListKeyChange({GetDataSaveCloud()});
}

int32_t CardUnitData::Quantity() const {
    int32_t firstOpen = 1;
    int32_t quantity = 0;
    return TryParseText(KeyUnitCardDataString(), firstOpen, quantity) ? quantity : 0;
}

void CardUnitData::SetQuantity(int32_t value) {
    int32_t firstOpen = 1;
    int32_t quantity = 0;
    // An unreadable text stays as it is: rebuilding it would invent the other number.
    if (!TryParseText(KeyUnitCardDataString(), firstOpen, quantity)) return;
    SetKeyUnitCardDataString(std::to_string(firstOpen) + "_" + std::to_string(value));
}

bool CardUnitData::IsFirstOpen() const {
    int32_t firstOpen = 1;
    int32_t quantity = 0;
    return TryParseText(KeyUnitCardDataString(), firstOpen, quantity) ? firstOpen > 0 : true;
}

void CardUnitData::SetIsFirstOpen(bool value) {
    int32_t firstOpen = 1;
    int32_t quantity = 0;
    if (!TryParseText(KeyUnitCardDataString(), firstOpen, quantity)) return;
    SetKeyUnitCardDataString(std::string(value ? "1" : "0") + "_" + std::to_string(quantity));
}

// "1_1" is new; a second copy makes it "1_2", which is not, although firstOpen is still 1.
bool CardUnitData::IsNew() const {
    int32_t firstOpen = 1;
    int32_t quantity = 0;
    if (!TryParseText(KeyUnitCardDataString(), firstOpen, quantity)) return false;
    return firstOpen > 0 && quantity == 1;
}

const std::string& CardUnitData::KeyName(const CardConfigSO& /*config*/) const {
    return CardConfigSO::InforRewardInOldEvent() ? keyName : keyNameSeasonNew;
}

const std::string& CardUnitData::SpriteName(const CardConfigSO& /*config*/) const {
    return CardConfigSO::InforRewardInOldEvent() ? spriteResourceName : spriteResourceNameSeasonNew;
}

platform::Routine CardUnitData::GetSprite(const CardConfigSO& config, std::function<void(platform::Sprite*)> result) {
    if (!cardAlbumData) {
        platform::Debug::LogError("CardUnitData " + guid + ": not linked to a set, no sprite");
        // Called even without a set, so whoever waits for the sprite still gets an answer.
        if (result) result(nullptr);
        co_return;
    }
    co_await cardAlbumData->GetSprite(SpriteName(config), std::move(result));
}

// The second setter reads what the first one stored: "0_5" becomes "0_0", then "1_0".
void CardUnitData::ResetData() {
    SetQuantity(0);
    SetIsFirstOpen(true);
}

// Does not parse the old text, so it also replaces an unreadable one, which ResetData leaves
// alone.
void CardUnitData::ForceResetData() { GameData::SetString(KeyUnitCardData(), DefaultText); }
