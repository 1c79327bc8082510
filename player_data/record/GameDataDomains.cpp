// The load-time check of the stored values against their domains. A record edited by hand, by a
// cheat tool or by an older build can hold values no operation of the record would ever write; each
// one is brought back into its domain with one warning that names its key.
#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "platform/engine/Debug.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"
#include "player_data/record/GameData.h"
#include "remote_config/Configs.h"

namespace {

// A moment stored a little ahead of the clock is taken as it is: device clocks drift and are
// corrected by a few minutes. Further ahead, the moment cannot have been written by this device.
constexpr double FutureToleranceMinutes = 5;

class Repairs {
  public:
    template <class T>
    void Clamp(const std::string& key, T& value, T low, T high) {
        const T clamped = std::clamp(value, low, high);
        if (clamped == value) return;
        Warn(key, std::to_string(value), std::to_string(clamped));
        value = clamped;
    }

    // An "o" text that does not read as a date goes back to its default, the empty text (which the
    // getters read as their default moment).
    void Date(const std::string& key, std::string& field) {
        platform::DateTime parsed;
        if (field.empty() || platform::DateTime::TryParse(field, parsed)) return;
        Replace(key, field, "");
    }

    // A start moment that cannot be read goes back to its default; one in the future beyond the
    // tolerance becomes now, so a countdown from it neither waits for years nor runs past the
    // largest date.
    void PastMoment(const std::string& key, std::string& field, platform::DateTime now) {
        platform::DateTime parsed;
        if (field.empty()) return;
        if (!platform::DateTime::TryParse(field, parsed)) {
            Replace(key, field, "");
        } else if (parsed > now + platform::TimeSpan::FromMinutes(FutureToleranceMinutes)) {
            Replace(key, field, now.ToString("o"));
        }
    }

    bool Changed() const { return changed_; }

  private:
    void Replace(const std::string& key, std::string& field, std::string value) {
        Warn(key, "\"" + field + "\"", "\"" + value + "\"");
        field = std::move(value);
    }
    void Warn(const std::string& key, const std::string& was, const std::string& now) {
        platform::Debug::LogWarning("GameData: \"" + key + "\" was " + was + ", now " + now);
        changed_ = true;
    }

    bool changed_ = false;
};

}  // namespace

bool GameData::BringIntoDomains() {
    Repairs repairs;
    repairs.Clamp<int32_t>("level", level, 1, std::numeric_limits<int32_t>::max());
    repairs.Clamp<int32_t>("coin", coin, 0, std::numeric_limits<int32_t>::max());
    // The largest cap any rule gives (the season pass's max-lives benefit): whether that benefit
    // holds is not known yet at load, and its own reconciliation brings the count down to the
    // base cap when it has lapsed.
    repairs.Clamp<int32_t>("_heart", _heart, 0, std::max(Configs::BaseMaxHeart, Configs::SeasonPassMaxHeart));
    // The bank holds only what the benefit's cap allowed above the base cap.
    repairs.Clamp<int32_t>("_heartTimeCheatBank", _heartTimeCheatBank, 0,
                           std::max(Configs::SeasonPassMaxHeart - Configs::BaseMaxHeart, 0));
    repairs.Clamp<int32_t>("_infiHeartDuration", _infiHeartDuration, 0, std::numeric_limits<int32_t>::max());
    repairs.Clamp<int32_t>("rvTicket", rvTicket, 0, std::numeric_limits<int32_t>::max());
    for (size_t i = 0; i < boosters.size(); ++i)
        repairs.Clamp<int32_t>("boosters[" + std::to_string(i) + "].count", boosters[i].count, 0,
                               std::numeric_limits<int32_t>::max());

    const platform::DateTime now = platform::DateTime::Now();
    repairs.PastMoment("_heartTimeStart", _heartTimeStart, now);
    repairs.PastMoment("_infiHeartTimeStart", _infiHeartTimeStart, now);
    const std::pair<const char*, std::string*> dates[] = {
        {"showChainOfferPopupDate", &showChainOfferPopupDate},
        {"startCoinOffersTime", &startCoinOffersTime},
        {"showThanksGivingPopupDate", &showThanksGivingPopupDate},
        {"showUmbrellaPopupDate", &showUmbrellaPopupDate},
        {"hardLevelKitStartTime", &hardLevelKitStartTime},
        {"hardLevelKitEndTime", &hardLevelKitEndTime},
        {"superHardLevelKitStartTime", &superHardLevelKitStartTime},
        {"superHardLevelKitEndTime", &superHardLevelKitEndTime},
        {"lastBuyHardLevelKitDate", &lastBuyHardLevelKitDate},
        {"lastBuySuperHardLevelKitDate", &lastBuySuperHardLevelKitDate},
        {"timeStartPlayCardAlbumEvent", &timeStartPlayCardAlbumEvent},
        {"timeUserStartGame", &timeUserStartGame},
    };
    for (const auto& [key, field] : dates) repairs.Date(key, *field);
    return repairs.Changed();
}
