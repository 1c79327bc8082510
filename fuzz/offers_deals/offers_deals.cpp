// The texts the offers and deals read: their saved sessions (the event payloads), their
// configuration assets, the pick-your-poison slots, the guaranteed packs' lifecycle and the card
// treasures' deferred-expiry marker. Input: one byte that picks the reader (see kReaders), then
// the text.
//
// Saved sessions: a text is read or refused as a whole. A refused one leaves a session being
// read into as it was, is left untouched by a look-up, and is kept aside byte for byte by a load,
// which starts a fresh session; a read one writes a text that reads back to itself and is what a
// save leaves in the store. Assets: a reader throws nothing but the errors the asset loader
// catches, and the piggy bank's, which keeps the asset on a refusal, keeps it as it was.
// Pick-your-poison: a refused text leaves the slots in force as they were; an accepted
// one has six sound slots and, written back, reads as the same slots. Lifecycle: every cycle day
// built lies in the season and reads the same a second time. Marker: loading keeps a valid marker
// as it is and removes anything else.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "events/EventPayloadStorage.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/TypeName.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/json/Json.h"
#include "platform/json/Record.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "shop/deals/anniversary/Anniversary1Plus2Configs.h"
#include "shop/deals/anniversary/Anniversary1Plus2Payload.h"
#include "shop/deals/card_treasures/BirthdayIap2Config.h"
#include "shop/deals/card_treasures/BirthdayIap2DeferredExpiry.h"
#include "shop/deals/card_treasures/BirthdayIap2Payload.h"
#include "shop/deals/pick_your_poison/NightmareIapConfig.h"
#include "shop/deals/pick_your_poison/NightmareIapPayload.h"
#include "shop/deals/purchase_bonus/PurchaseBonusConfigs.h"
#include "shop/deals/purchase_bonus/PurchaseBonusPayload.h"
#include "shop/offers/card_packs/CardGuaranteedPackConfig.h"
#include "shop/offers/card_packs/CardGuaranteedPackPayload.h"
#include "shop/offers/card_packs/CardGuaranteedPackSchedule.h"
#include "shop/offers/chain_offer/ChainOfferConfig.h"
#include "shop/offers/chain_offer/ChainOfferPayload.h"
#include "shop/offers/chain_offer/EndlessOfferConfig.h"
#include "shop/offers/christmas/ChristmasIapBonusConfig.h"
#include "shop/offers/christmas/ChristmasIapBonusPayload.h"
#include "shop/offers/christmas/ChristmasIapEndlessConfig.h"
#include "shop/offers/christmas/ChristmasIapEndlessPayload.h"
#include "shop/offers/christmas/ChristmasIapWishlistConfig.h"
#include "shop/offers/christmas/WinterTrinketsPayload.h"
#include "shop/offers/dazzling_drop/DazzlingDropConfig.h"
#include "shop/offers/dazzling_drop/DazzlingDropPayload.h"
#include "shop/offers/halloween/HalloweenIapPayload.h"
#include "shop/offers/out_of_coins/SOOCManager.h"
#include "shop/offers/piggy_bank/PiggyBankConfig.h"
#include "shop/offers/piggy_bank/PiggyBankPayload.h"
#include "shop/offers/recurring/Recurring1Plus1Config.h"
#include "shop/offers/recurring/Recurring1Plus1Payload.h"
#include "shop/offers/recurring/RecurringOneOrAllConfig.h"
#include "shop/offers/recurring/RecurringOneOrAllPayload.h"
#include "shop/offers/rotation/RotationIAPRandomConfig.h"
#include "shop/offers/rotation/RotationRandomBoostPackPayload.h"
#include "shop/offers/seasonal/SpringDayIapConfig.h"
#include "shop/offers/seasonal/SpringDayIapPayload.h"
#include "shop/offers/seasonal/SummerOffer1Config.h"
#include "shop/offers/seasonal/SummerOffer1Payload.h"
#include "shop/offers/seasonal/SummerOffer2Config.h"
#include "shop/offers/seasonal/SummerOffer2Payload.h"
#include "shop/offers/seasonal/ValentineIapConfig.h"
#include "shop/offers/seasonal/ValentineIapPayload.h"
#include "shop/offers/secret_deal/SecretDealConfig.h"
#include "shop/offers/secret_deal/SecretDealPayload.h"
#include "shop/offers/starter_pack/StarterPackIapConfig.h"
#include "shop/offers/starter_pack/StarterPackIapPayload.h"
#include "shop/offers/womens_day/WomenDayConfig.h"
#include "shop/offers/womens_day/WomenDayPayload.h"
#include "support/FuzzCheck.h"
#include "support/Files.h"

namespace {

// One engine with a store in a temporary directory for the whole run. Taken down at exit.
struct Harness {
    fuzz::ScratchDir scratch{"offers_deals"};
    std::filesystem::path dir = scratch.path();
    std::unique_ptr<platform::Engine> engine;
    // Every line logged, printed nowhere: a reader that refuses a text says so in an error.
    std::shared_ptr<platform::CaptureLogSink> log = std::make_shared<platform::CaptureLogSink>();

    Harness() {
        platform::Debug::ClearSinks();
        platform::Debug::AddSink(log);
        // The engine's shutdown event and the payload cache it clears must outlive this harness.
        platform::Engine::destroyed();
        EventPayloadStorage::ForgetAll();
        platform::EngineOptions options;
        options.dataDir = dir;
        engine = std::make_unique<platform::Engine>(options);
    }
    ~Harness() {
        engine.reset();
        platform::Debug::RemoveSink(log);
    }
};

Harness& TheHarness() {
    static Harness harness;
    return harness;
}

platform::DeviceStore& Store() {
    return *TheHarness().engine->Store();
}

// ---------------------------------------------------------------------------------------------
// Saved sessions.

constexpr const char* kEventId = "fuzz_offer";

std::vector<std::string> KeysOtherThan(const std::string& key) {
    std::vector<std::string> keys;
    for (const std::string& found : Store().Keys())
        if (found != key) keys.push_back(found);
    return keys;
}

template <class T>
void CheckPayload(const std::string& text) {
    using platform::JsonUtility;
    const std::string key = EventPayloadStorage::Key(kEventId);
    const std::string fresh = JsonUtility::ToJson(T{});

    // A session read into: a refused text leaves it as it was.
    T session;
    bool reads = true;
    try {
        JsonUtility::FromJsonOverwrite(text, session);
    } catch (const std::exception&) {
        reads = false;
        FUZZ_CHECK_MSG(JsonUtility::ToJson(session) == fresh, "a refused text changed the session read into");
    }

    Store().SetString(key, text);
    const std::shared_ptr<T> found = EventPayloadStorage::Find<T>(kEventId);
    FUZZ_CHECK(static_cast<bool>(found) == reads);
    FUZZ_CHECK_MSG(Store().GetString(key) == text, "a look-up changed the stored session");
    FUZZ_CHECK(KeysOtherThan(key).empty());
    if (!reads) {
        EventPayloadStorage::ForgetAll();
        const std::shared_ptr<T> loaded = EventPayloadStorage::Load<T>(kEventId);
        FUZZ_CHECK(loaded && JsonUtility::ToJson(*loaded) == fresh);
        const std::vector<std::string> kept = KeysOtherThan(key);
        FUZZ_CHECK_MSG(kept.size() == 1 && Store().GetString(kept.front()) == text,
                       "a refused session is not kept aside as it was (%zu keys)", kept.size());
        FUZZ_CHECK(!Store().HasKey(key));
        return;
    }
    FUZZ_CHECK(JsonUtility::ToJson(*found) == JsonUtility::ToJson(session));
    const std::string written = JsonUtility::ToJson(*found);
    FUZZ_CHECK_MSG(JsonUtility::ToJson(JsonUtility::FromJson<T>(written)) == written,
                   "a written session reads back as another: %s", written.c_str());
    EventPayloadStorage::SaveNow<T>(kEventId, found);
    FUZZ_CHECK(Store().GetString(key) == written);
    EventPayloadStorage::ForgetAll();
    const std::shared_ptr<T> again = EventPayloadStorage::Find<T>(kEventId);
    FUZZ_CHECK(again && JsonUtility::ToJson(*again) == written);
}

// ---------------------------------------------------------------------------------------------
// Assets.

// Whether the reader refused the text: it threw (the loader logs it and gives no asset) or it
// logged an error itself and kept the asset.
template <class T>
bool ReadAsset(const std::string& text, platform::Object& asset) {
    const platform::TypeRegistry::Entry* entry = platform::TypeRegistry::Find(platform::TypeName<T>());
    FUZZ_CHECK(entry && entry->factory && entry->reader);
    TheHarness().log->Clear();
    try {
        entry->reader(text, asset);
    } catch (const std::exception&) {
        return true;
    }
    return TheHarness().log->Count(platform::LogType::Error) > 0;
}

template <class T>
void CheckAsset(const std::string& text) {
    T::EnsureRegistered();
    std::unique_ptr<platform::Object> asset = platform::TypeRegistry::Find(platform::TypeName<T>())->factory();
    ReadAsset<T>(text, *asset);
}

// The piggy bank's reader keeps the asset it reads into when it refuses a text: from a known
// asset, a refused text leaves the same stages and segments.
std::string Describe(const std::vector<PiggyBankStage>& stages) {
    std::string text;
    for (const PiggyBankStage& stage : stages)
        text += stage.name + "|" + std::to_string(stage.stage) + "|" + std::to_string(stage.requiredLevelWin) + "|" +
                stage.reward.ToJson() + ";";
    return text;
}

std::string Describe(const PiggyBankConfig& config) {
    std::string text = Describe(config.stages);
    for (const SegmentPiggyBank& segment : config.segments) text += "\n" + segment.name + ":" + Describe(segment.stages);
    return text;
}

void CheckPiggyBankAsset(const std::string& text) {
    static const std::string knownText =
        R"({"stages":[{"name":"first","stage":1,"requiredLevelWin":3,"reward":{"chestType":0,"rewards":[{"type":0,"amount":300}]}}],)"
        R"("segments":[{"name":"low","stages":[{"name":"low1","stage":1,"requiredLevelWin":2,"reward":{"chestType":0,"rewards":[]}}]}]})";
    PiggyBankConfig::EnsureRegistered();
    auto make = [] { return platform::TypeRegistry::Find(platform::TypeName<PiggyBankConfig>())->factory(); };
    std::unique_ptr<platform::Object> known = make();
    FUZZ_CHECK(!ReadAsset<PiggyBankConfig>(knownText, *known));
    std::unique_ptr<platform::Object> asset = make();
    FUZZ_CHECK(!ReadAsset<PiggyBankConfig>(knownText, *asset));
    if (!ReadAsset<PiggyBankConfig>(text, *asset)) return;
    const std::string before = Describe(static_cast<const PiggyBankConfig&>(*known));
    const std::string after = Describe(static_cast<const PiggyBankConfig&>(*asset));
    FUZZ_CHECK_MSG(after == before, "a refused text changed the asset read into:\n%s\nnot\n%s", after.c_str(),
                   before.c_str());
}

// ---------------------------------------------------------------------------------------------
// Pick-your-poison slots.

std::string TypeKeyOf(const Reward& reward) {
    for (const char* key : {NightmareIapConfig::PackRainbowKey, NightmareIapConfig::DoubleNightmareTokenKey, "coin",
                            "heart", "hammer", "broom", "scissors"}) {
        Reward::Type type = Reward::Type::Coins;
        if (NightmareIapConfig::TryMapType(key, type) && type == reward.type) return key;
    }
    return {};
}

void CheckNightmareSlots(const std::string& text) {
    static const NightmareIapConfig known = NightmareIapConfig::Parse(NightmareIapConfig::DefaultJson);
    NightmareIapConfig config = known;
    if (!NightmareIapConfig::TryParse(text, config)) {
        FUZZ_CHECK_MSG(config.Slots() == known.Slots(), "a refused text changed the slots in force");
        FUZZ_CHECK(NightmareIapConfig::Parse(text).Slots() == known.Slots());
        return;
    }
    FUZZ_CHECK(config.Slots().size() == static_cast<size_t>(NightmareIapConfig::SlotCount));
    platform::OrderedJson written = platform::OrderedJson::array();
    for (const auto& slot : config.Slots()) {
        FUZZ_CHECK(!slot.empty());
        platform::OrderedJson items = platform::OrderedJson::array();
        for (const Reward& reward : slot) {
            FUZZ_CHECK(reward.amount >= 1);
            const std::string key = TypeKeyOf(reward);
            if (key.empty()) return;  // a type only a key outside the list above names
            items.push_back({{"type", key}, {"amount", reward.amount}});
        }
        written.push_back({{"item", std::move(items)}});
    }
    NightmareIapConfig again;
    FUZZ_CHECK(NightmareIapConfig::TryParse(platform::CompactText(written), again));
    FUZZ_CHECK_MSG(again.Slots() == config.Slots(), "the slots written back read as other slots");
}

// ---------------------------------------------------------------------------------------------
// The guaranteed packs' lifecycle.

void CheckLifecycle(const std::string& text) {
    const platform::DateTime start(2026, 3, 10, 0, 0, 0, platform::DateTimeKind::Utc);
    const platform::DateTime end(2026, 5, 20, 23, 59, 59, platform::DateTimeKind::Utc);
    const std::vector<CardGuaranteedPackCycleDay> days =
        CardGuaranteedPackSchedule::BuildCycleDays(text, "", start, end);
    for (const CardGuaranteedPackCycleDay& day : days) {
        FUZZ_CHECK(day.ActivationStart <= day.ActivationEnd);
        FUZZ_CHECK(day.ActivationStart >= start && day.ActivationEnd <= end);
        FUZZ_CHECK(day.Duration > platform::TimeSpan());
        CardGuaranteedPackCycleDay at;
        FUZZ_CHECK(CardGuaranteedPackSchedule::TryGetCycleDayAt(text, "", start, end, day.ActivationStart, at));
        FUZZ_CHECK(at.ActivationStart <= day.ActivationStart && day.ActivationStart <= at.ActivationEnd);
    }
    // The parse cache answers the same days.
    const auto again = CardGuaranteedPackSchedule::BuildCycleDays(text, "", start, end);
    FUZZ_CHECK(again.size() == days.size());
    for (size_t i = 0; i < days.size(); ++i) FUZZ_CHECK(again[i].Key() == days[i].Key());
    CardGuaranteedPackSchedule::ClearCache();
}

// ---------------------------------------------------------------------------------------------
// The deferred-expiry marker.

void CheckMarker(const std::string& text) {
    Store().SetString(BirthdayIap2DeferredExpiryStore::Key, text);
    std::optional<BirthdayIap2DeferredExpiryMarker> marker;
    const bool loaded = BirthdayIap2DeferredExpiryStore::TryLoad(marker);
    FUZZ_CHECK(loaded == marker.has_value());
    if (!loaded) {
        FUZZ_CHECK_MSG(!Store().HasKey(BirthdayIap2DeferredExpiryStore::Key), "an unusable marker stays stored");
        return;
    }
    FUZZ_CHECK(marker->IsValid());
    FUZZ_CHECK_MSG(Store().GetString(BirthdayIap2DeferredExpiryStore::Key) == text, "loading changed a valid marker");
    FUZZ_CHECK(BirthdayIap2DeferredExpiryStore::Save(*marker));
    std::optional<BirthdayIap2DeferredExpiryMarker> again;
    FUZZ_CHECK(BirthdayIap2DeferredExpiryStore::TryLoad(again));
    FUZZ_CHECK(platform::JsonUtility::ToJson(*again) == platform::JsonUtility::ToJson(*marker));
}

using Reader = void (*)(const std::string&);

// The reader of each first byte (modulo the count). New readers go at the end, so that the seed
// inputs keep their reader.
const Reader kReaders[] = {
    CheckPayload<PiggyBankPayload>,
    CheckPayload<ChainOfferPayload>,
    CheckPayload<ChristmasIapBonusPayload>,
    CheckPayload<ChristmasIapEndlessPayload>,
    CheckPayload<WinterTrinketsPayload>,
    CheckPayload<DazzlingDropPayload>,
    CheckPayload<HalloweenIapPayload>,
    CheckPayload<SuperOutOfCoinPayload>,
    CheckPayload<Recurring1Plus1Payload>,
    CheckPayload<RecurringOneOrAllPayload>,
    CheckPayload<RotationRandomBoostPackPayload>,
    CheckPayload<SpringDayIapPayload>,
    CheckPayload<SummerOffer1Payload>,
    CheckPayload<SummerOffer2Payload>,
    CheckPayload<ValentineIapPayload>,
    CheckPayload<SecretDealPayload>,
    CheckPayload<StarterPackIapPayload>,
    CheckPayload<WomenDayPayload>,
    CheckPayload<CardGuaranteedPackPayload>,
    CheckPayload<Anniversary1Plus2Payload>,
    CheckPayload<BirthdayIap2Payload>,
    CheckPayload<NightmareIapPayload>,
    CheckPayload<PurchaseBonusPayload>,
    CheckPiggyBankAsset,
    CheckAsset<ChainOfferConfig>,
    CheckAsset<EndlessOfferConfig>,
    CheckAsset<ChristmasIapBonusConfig>,
    CheckAsset<ChristmasIapEndlessConfig>,
    CheckAsset<ChristmasIapWishlistConfig>,
    CheckAsset<DazzlingDropConfig>,
    CheckAsset<Recurring1Plus1Config>,
    CheckAsset<RecurringOneOrAllConfig>,
    CheckAsset<RotationIAPRandomServiceConfig>,
    CheckAsset<SpringDayIapConfig>,
    CheckAsset<SummerOffer1Config>,
    CheckAsset<SummerOffer2Config>,
    CheckAsset<ValentineIapConfig>,
    CheckAsset<SecretDealConfig>,
    CheckAsset<StarterPackIapConfig>,
    CheckAsset<WomenDayConfig>,
    CheckAsset<CardGuaranteedPackServiceConfig>,
    CheckAsset<Anniversary1Plus2Configs>,
    CheckAsset<BirthdayIap2Config>,
    CheckAsset<PurchaseBonusConfigs>,
    CheckNightmareSlots,
    CheckLifecycle,
    CheckMarker,
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    TheHarness();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 64 * 1024) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    Store().DeleteAll();
    EventPayloadStorage::ForgetAll();
    TheHarness().log->Clear();
    kReaders[data[0] % std::size(kReaders)](text);
    return 0;
}
