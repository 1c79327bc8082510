#include "player_data/record/GameData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "framework/events/GameConst.h"
#include "framework/util/SaturatingMath.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/Random.h"
#include "platform/json/Json.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/TimeSpan.h"
#include "player_data/cloud/LocalSaveClock.h"
#include "player_data/record/RecordHooks.h"
#include "player_data/record/ResourceEvents.h"
#include "remote_config/PlayerFacts.h"

namespace {

std::unique_ptr<GameData>& LiveRecord() {
    static std::unique_ptr<GameData> record;
    return record;
}

// Remote values read the record through this reader: remote config lies below the record.
class RemoteFactsOfRecord final : public PlayerFacts::Record {
  public:
    int32_t Level() const override { return LiveRecord()->Level(); }
    int32_t TotalCoinMultRwUsed() const override { return LiveRecord()->TotalCoinMultRwUsed(); }
    int32_t CountUseReviveAdsCurrentDay() const override { return LiveRecord()->CountUseReviveAdsCurrentDay(); }
    bool IsNewSpecialDealLogic() const override { return LiveRecord()->IsNewSpecialDealLogic(); }
    platform::DateTime TimeUserStartGame() const override { return LiveRecord()->TimeUserStartGame(); }
    int64_t CoinsSpentOn(const std::string& date) const override {
        const auto& history = LiveRecord()->CoinSpend8dHistory();
        const auto found = std::find_if(history.begin(), history.end(),
                                        [&](const CoinSpendData& entry) { return entry.date == date; });
        return found != history.end() ? found->amount : 0;
    }
};

const PlayerFacts::Record* LiveRecordFacts() {
    static const RemoteFactsOfRecord facts;
    return LiveRecord() ? &facts : nullptr;
}

// Handed in as the library starts, so remote values see the record in every program that has one.
[[maybe_unused]] const PlayerFacts::RecordSource recordFactsBefore = PlayerFacts::SetRecordSource(&LiveRecordFacts);

platform::DeviceStore* Store() {
    return platform::Engine::CurrentStore();
}

enum class ReadOutcome { Read, Misfit, Unreadable };

// Reads the stored text into the record in one parse. The reader is lenient: where a value does not
// fit its field (a text for a number, a number for a flag), the field keeps the value it had, here
// its default, and the rest is read. Such a text is told apart (Misfit, with the first such place
// in why) so the loader keeps the original before anything saves over it. Unknown keys are
// ignored; a null or a number beyond a float field's range counts as fitting. A text that is no
// JSON object at all is Unreadable and reads nothing.
ReadOutcome TryRead(const std::string& text, GameData& record, std::string& why) {
    platform::RecordReadCheck check;
    try {
        check = platform::JsonUtility::FromJsonOverwriteChecked(text, record);
    } catch (const std::exception& e) {
        why = e.what();
        return ReadOutcome::Unreadable;
    }
    // A text holding what strict JSON refuses and the reader mends (invalid UTF-8 becomes U+FFFD)
    // has always been kept as read, unjudged: refusing it now would drop progress kept so far.
    if (!check.misfit.empty() && !check.forgiven) {
        why = "a value of the wrong type at " + check.misfit;
        return ReadOutcome::Misfit;
    }
    return ReadOutcome::Read;
}

// The counters whose loss costs the player progress or goods. The lenient read leaves a value it
// cannot take at the default (coins at 2^63-1 would read as 200, a level written "13" as level
// 1); these are read again from the text: a number beyond the field's range is clamped to it, a
// whole number written as text is taken.
struct Counter {
    const char* key;
    int32_t GameData::*field;
};
constexpr Counter kCounters[] = {
    {"level", &GameData::level},
    {"coin", &GameData::coin},
    {"_heart", &GameData::_heart},
    {"_infiHeartDuration", &GameData::_infiHeartDuration},
    {"star", &GameData::star},
    {"rvTicket", &GameData::rvTicket},
    {"vipPassGiftsRemaining", &GameData::vipPassGiftsRemaining},
};

// The level a read leaves when it did not take one: no stored level is this low.
constexpr int32_t kLevelNotRead = std::numeric_limits<int32_t>::min();

int32_t ClampToInt32(double value) {
    constexpr double low = std::numeric_limits<int32_t>::min();
    constexpr double high = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(std::trunc(value), low, high));
}

// A whole number, optionally signed, and nothing else; beyond int32 it is clamped.
std::optional<int32_t> WholeNumberText(const std::string& text) {
    const bool negative = !text.empty() && text[0] == '-';
    const std::size_t digits = negative ? 1 : 0;
    if (text.size() == digits || text.find_first_not_of("0123456789", digits) != std::string::npos) return std::nullopt;
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range)
        return negative ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return ClampToInt32(static_cast<double>(value));
}

std::optional<int32_t> CounterValue(const platform::JsonDocument& value) {
    if (value.is_number_unsigned()) {
        const uint64_t number = value.get<uint64_t>();
        return number > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()) ? std::numeric_limits<int32_t>::max()
                                                                                   : static_cast<int32_t>(number);
    }
    if (value.is_number_integer()) {
        const int64_t number = value.get<int64_t>();
        return static_cast<int32_t>(std::clamp<int64_t>(number, std::numeric_limits<int32_t>::min(),
                                                        std::numeric_limits<int32_t>::max()));
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (std::isnan(number)) return std::nullopt;
        return ClampToInt32(number);
    }
    if (value.is_string()) return WholeNumberText(value.get<std::string>());
    return std::nullopt;
}

// Reads the counters again from the text; answers whether the text holds a level at all.
bool SalvageCounters(const std::string& text, GameData& record) {
    const std::optional<platform::JsonDocument> doc = platform::TryParseJson(text);
    if (!doc || !doc->is_object()) return true;
    for (const Counter& counter : kCounters) {
        const auto found = doc->find(counter.key);
        if (found == doc->end()) continue;
        const std::optional<int32_t> value = CounterValue(*found);
        int32_t& field = record.*counter.field;
        if (!value || *value == field) continue;
        platform::Debug::LogWarning("GameData: \"" + std::string(counter.key) + "\" was " + platform::CompactText(*found) +
                                    ", read as " + std::to_string(*value));
        field = *value;
    }
    const auto level = doc->find("level");
    return level != doc->end() && !level->is_null();
}

}  // namespace

GameData* GameData::Instance() {
    return LiveRecord().get();
}

std::unique_ptr<GameData> GameData::CreateGameData() {
    auto data = std::make_unique<GameData>();
    data->isNewUser = true;
    return data;
}

void GameData::Install(std::unique_ptr<GameData> data) {
    LiveRecord() = std::move(data);
}

void GameData::Load() {
    auto reportKept = [](const std::string& why, const std::string& kept) {
        platform::Debug::LogError("[GameData] The stored record \"" + std::string(Key) +
                                  "\" cannot be read (" + why + "); kept it under \"" + kept +
                                  "\" and started a new record.");
    };
    std::unique_ptr<GameData> loaded;
    auto* store = Store();
    std::string why;
    // A row that is no text at all goes aside before anything can save over it.
    if (store) {
        const std::string kept = store->KeepAsideIfNotText(Key, GameData::CorruptKeyPrefix, &why);
        if (!kept.empty()) reportKept(why, kept);
    }
    if (store && store->HasKey(Key)) {
        std::string text = store->GetString(Key);
        loaded = std::make_unique<GameData>();
        loaded->level = kLevelNotRead;
        const ReadOutcome outcome = TryRead(text, *loaded, why);
        if (outcome == ReadOutcome::Unreadable) {
            reportKept(why, store->KeepAside(GameData::CorruptKeyPrefix, text));
            loaded = CreateGameData();
        } else {
            // One value of the wrong kind costs that value only, not the whole progress: the
            // rest is loaded, the original text is kept aside for recovery, and the mended record
            // is saved at once so the same text is not kept aside again at every start.
            bool mended = false;
            bool hasLevel = true;
            if (outcome == ReadOutcome::Misfit || loaded->level == kLevelNotRead)
                hasLevel = SalvageCounters(text, *loaded);
            if (loaded->level == kLevelNotRead) loaded->level = GameData().level;
            if (outcome == ReadOutcome::Misfit) {
                const std::string kept = store->KeepAside(GameData::CorruptKeyPrefix, text);
                platform::Debug::LogError("[GameData] The stored record \"" + std::string(Key) + "\" holds " +
                                          why + "; kept the text under \"" + kept +
                                          "\", loaded the rest and left the values it could not read at their "
                                          "defaults.");
                mended = true;
            } else if (!hasLevel) {
                // A player's record always holds the level: without it the progress is lost, so the
                // text is kept for recovery as a misfit's is.
                const std::string kept = store->KeepAside(GameData::CorruptKeyPrefix, text);
                platform::Debug::LogError("[GameData] The stored record \"" + std::string(Key) +
                                          "\" holds no level; kept the text under \"" + kept +
                                          "\", loaded the rest and started at level " +
                                          std::to_string(loaded->level) + ".");
                mended = true;
            }
            if (loaded->BringIntoDomains()) mended = true;
            // A repair is no progress: the local save clock stays, so a sound cloud copy that is
            // newer still wins over this one.
            if (mended) Save(loaded.get(), false);
        }
    } else {
        loaded = CreateGameData();
    }
    loaded->STT = 0;
    loaded->Amount = 1;
    LiveRecord() = std::move(loaded);
    if (RecordHooks::OnRecordLoaded) RecordHooks::OnRecordLoaded();
}

void GameData::Save(bool needTouchLocalTime) {
    Save(Instance(), needTouchLocalTime);
}

void GameData::Save(GameData* data, bool needTouchLocalTime) {
    if (!data || data->IsRewardTransactionOpen()) return;
    auto* store = Store();
    if (!store) {
        platform::Debug::LogError("[GameData] No device store: the player record was not saved.");
        return;
    }
    store->SetString(Key, data->ToJson());
    if (needTouchLocalTime) LocalSaveClock::TouchUtcNow();
    store->Flush();
}

std::string GameData::ToJson() const {
    // The record is written after almost every change, most of it unchanged: the cache keeps the
    // text of each field as last written. A field's text depends on its value only, so one cache
    // serves every record of the thread.
    thread_local platform::RecordTextCache cache;
    return platform::JsonUtility::ToJson(*this, cache);
}

int32_t GameData::GetInt(const std::string& key, int32_t defaultValue) {
    auto* store = Store();
    return store ? store->GetInt(key, defaultValue) : defaultValue;
}

void GameData::SetInt(const std::string& key, int32_t value) {
    if (auto* store = Store()) store->SetInt(key, value);
}

std::string GameData::GetString(const std::string& key, const std::string& defaultValue) {
    auto* store = Store();
    return store ? store->GetString(key, defaultValue) : defaultValue;
}

void GameData::SetString(const std::string& key, const std::string& value) {
    if (auto* store = Store()) store->SetString(key, value);
}

// ---- reward transaction ----

void GameData::CommitRewardMutation(const std::function<void()>& mutation) {
    if (IsRewardTransactionOpen()) throw platform::InvalidOperationException("Nested reward transaction.");
    const std::string snapshot = ToJson();
    // The other writers' flushes wait for this one's save: what a mutation writes outside the
    // record (a feature's own record, a counter) reaches the file in the same transaction as the
    // record, so a kill in between cannot keep half of it.
    platform::DeviceStore* store = Store();
    if (store) store->HoldFlushes();
    bool held = store != nullptr;
    const auto release = [&] {
        if (held) store->ReleaseFlushes(false);
        held = false;
    };
    pendingEffects_ = std::make_unique<std::vector<std::function<void()>>>();
    std::vector<std::function<void()>> effects;
    try {
        if (mutation) mutation();
        effects = std::move(*pendingEffects_);
        pendingEffects_.reset();
        release();
        Save(this, true);
    } catch (...) {
        // What other writers changed stays pending, as after any failed save; the record's own
        // fields go back to the snapshot.
        release();
        pendingEffects_.reset();
        // Stored fields only: the in-memory history and streak keep their current values.
        platform::JsonUtility::FromJsonOverwrite(snapshot, *this);
        throw;
    }
    for (auto& effect : effects) {
        try {
            effect();
        } catch (const std::exception& e) {
            platform::Debug::LogException(e);
        } catch (...) {
            platform::Debug::LogException(std::current_exception());
        }
    }
}

void GameData::DispatchRewardEffect(std::function<void()> effect) {
    if (!effect) return;
    if (pendingEffects_) {
        pendingEffects_->push_back(std::move(effect));
        return;
    }
    effect();
}

// ---- coins ----
// Each mutator saves before it raises its hub event: a listener that throws stops the raise, and
// the change must already be on disk when it does. The order among the events is kept.

void GameData::AddCoin(int32_t value, const std::string& reason, const std::string& placement) {
    const int32_t before = coin;
    coin = SaturatingAdd(coin, std::max(value, 0));
    // Near the largest count a reward adds less than asked: what was added is reported. One that
    // added nothing at all is not reported, saved or announced.
    const int32_t delta = SaturatingSub(coin, before);
    if (value > 0 && delta == 0) {
        platform::Debug::LogWarning("GameData: the coins are at the largest count; a reward of " +
                                    std::to_string(value) + " added nothing");
        return;
    }
    const int32_t reported = value > 0 ? delta : value;
    const int32_t current = coin;
    Save(true);
    DispatchRewardEffect([=] {
        ResourceEvents::PushEventResourceEarn(ResourceType::currency, "coin", reported, reason, placement);
    });
    DispatchRewardEffect([=] { GameConst::InvokeChangeCoin(ChangeCoinArgs(true, current, delta)); });
    if (value > 0)
        DispatchRewardEffect([=] {
            if (RecordHooks::OnCoinsCollected) RecordHooks::OnCoinsCollected(delta);
        });
}

bool GameData::ConsumeCoin(int32_t value, const std::string& reason, const std::string& placement) {
    const int32_t delta = std::max(value, 0);
    // A spend the balance cannot cover is refused whole: nothing is reported, counted, stored or
    // announced, so no screen shows coins spent that were never there.
    if (delta > coin) {
        platform::Debug::LogWarning("GameData: a spend of " + std::to_string(delta) + " coins (" + reason +
                                    ", " + placement + ") was refused, the balance is " +
                                    std::to_string(coin));
        return false;
    }
    ResourceEvents::PushEventResourceSpend(ResourceType::currency, "coin", value, reason, placement);
    if (GameData* live = Instance()) live->AddCoinSpendToday(value);
    coin -= delta;  // 0 <= delta <= coin: stays at or above 0
    Save(true);
    GameConst::InvokeChangeCoin(ChangeCoinArgs(false, coin, delta));
    return true;
}

#if defined(TANGLORY_DEVTOOLS)
void GameData::DevConsumeCoin(int32_t value, const std::string& reason, const std::string& placement) {
    // A balance below 0 is for testers only: a release build keeps the checked spend.
    if (!platform::Application::isDevelopmentBuild()) {
        platform::Debug::LogWarning("GameData: DevConsumeCoin refused: not a development build");
        return;
    }
    const int32_t delta = std::max(value, 0);
    ResourceEvents::PushEventResourceSpend(ResourceType::currency, "coin", value, reason, placement);
    if (GameData* live = Instance()) live->AddCoinSpendToday(value);
    coin = SaturatingSub(coin, delta);
    Save(true);
    GameConst::InvokeChangeCoin(ChangeCoinArgs(false, coin, delta));
}
#endif

std::string GameData::TodayString() {
    return platform::DateTime::Now().ToString("yyyy-MM-dd");
}

void GameData::AddCoinSpendTodayNoSave(int32_t amount) {
    const std::string today = TodayString();
    for (auto* list : {&_coinSpend8dHistory, &_coinSpendHistory}) {
        bool found = false;
        for (auto& entry : *list) {
            if (entry.date == today) {
                entry.amount = SaturatingAdd(entry.amount, amount);
                found = true;
                break;
            }
        }
        if (!found) list->push_back({today, amount});
    }
    const platform::DateTime todayDate = platform::DateTime::Today();
    std::erase_if(_coinSpendHistory, [&](const CoinSpendData& entry) {
        platform::DateTime day;
        if (!platform::DateTime::TryParseExact(entry.date, "yyyy-MM-dd", platform::DateTimeStyles::None, day))
            return false;  // an unreadable date is kept rather than lost
        return (todayDate.Date() - day.Date()).Days() >= 30;
    });
}

void GameData::AddCoinSpendToday(int32_t amount) {
    AddCoinSpendTodayNoSave(amount);
    Save(true);
}

// ---- plain accessors ----

const std::string& GameData::Uid() {
    if (uid.empty()) {
        uid = platform::Guid::NewGuid().ToString();
        Save(true);
    }
    return uid;
}

void GameData::IncreaseTokenKeyTypeCount() {
    tokenKeyTypeCount = SaturatingAdd(tokenKeyTypeCount, 1);
    Save(true);
}

platform::DateTime GameData::TimeUserStartGame() const {
    if (timeUserStartGame.empty()) return platform::DateTime::MaxValue();
    return platform::DateTime::Parse(timeUserStartGame);
}

platform::DateTime GameData::ReadIsoDate(std::string& field) {
    if (field.empty()) {
        field = platform::DateTime::MinValue().ToString("o");
        return platform::DateTime::MinValue();
    }
    return platform::DateTime::Parse(field);
}
