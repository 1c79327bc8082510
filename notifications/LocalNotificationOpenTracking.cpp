/*
 * Writes the payload text of a planned notification and, when the game is opened with one, decides
 * whether that opening is reported. TrackIfOpened drives the rest: it cuts the payload, compares
 * it with the last one stored, stores it, then decodes it, looks it up in the history, builds the
 * parameters and sends the event. Because the text is remembered before it is judged, a rejected
 * payload is not examined again when it comes straight back. The lookup reads delivered records
 * only, so the history must be merged beforehand.
 */
#include "notifications/LocalNotificationOpenTracking.h"

#include <algorithm>
#include <vector>

#include "notifications/LocalNotificationHistory.h"
#include "notifications/NotificationCatalog.h"
#include "platform/engine/Debug.h"
#include "platform/text/Unicode.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "platform/text/NumberFormat.h"
#include "remote_config/SDKManager.h"

namespace {

// C0 controls, DEL, and the C1 controls U+0080-U+009F (UTF-8 0xC2 0x80-0x9F).
bool HasControlCharacter(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) return true;
        if (c == 0xC2 && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9F) return true;
        }
    }
    return false;
}

// Characters of a UTF-8 text: every byte that does not continue a sequence.
size_t CharacterCount(std::string_view text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The first `limit` characters of a UTF-8 text (all of it when it is shorter).
std::string_view CutAt(std::string_view text, size_t limit) {
    size_t characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;  // continues a character
        // The cut falls on the first byte of the character after the limit, so no character is
        // split: limit 2 on "aéb" (61 C3 A9 62) stops at index 3 and gives "aé".
        if (characters == limit) return text.substr(0, i);
        ++characters;
    }
    return text;
}

// All three fields must agree. A delivered record has no tracking name, so that one is not
// compared here; BuildParams checks it separately.
bool DeliveredHolds(const LocalNotificationHistory& history, const LocalNotificationOpenTracking::Decoded& open) {
    const int32_t tier = static_cast<int32_t>(open.tier);
    return std::any_of(history.delivered.begin(), history.delivered.end(), [&](const DeliveredRecord& r) {
        return r.fireTimeTicks == open.fireTimeTicks && r.tier == tier && r.id == open.id;
    });
}

}  // namespace

// Id "gift", tier 3 and tick 100 give "gift|3|100", and a tracking name "promo" adds "|promo".
// Nothing is escaped, so the id and the tracking name must not contain the separator if decoding
// is to return the same values.
std::string LocalNotificationOpenTracking::EncodePayload(const PlannedNotification& planned) {
    std::string payload = planned.id;
    payload += Separator;
    payload += platform::ToString(planned.tier);
    payload += Separator;
    payload += platform::ToString(planned.fireTimeTicks);
    if (!planned.trackingName.empty()) {
        payload += Separator;
        payload += planned.trackingName;
    }
    return payload;
}

std::optional<LocalNotificationOpenTracking::Decoded> LocalNotificationOpenTracking::TryDecodePayload(
    std::string_view payload) {
    if (payload.empty()) return std::nullopt;
    std::vector<std::string_view> fields;
    for (size_t start = 0;;) {
        const size_t bar = payload.find(Separator, start);
        if (bar == std::string_view::npos) {
            fields.push_back(payload.substr(start));
            break;
        }
        fields.push_back(payload.substr(start, bar - start));
        // Ends the split early for a text with many separators. Exactly five pieces get past this
        // point, since the last is added after the loop's final search, and fail the count check
        // below.
        if (fields.size() > 4) return std::nullopt;
        start = bar + 1;
    }
    if (fields.size() < 3 || fields.size() > 4 || fields[0].empty()) return std::nullopt;

    int32_t tier = 0;
    if (!platform::TryParseInt32(fields[1], tier) || !NotificationTiers::IsDefined(tier)) return std::nullopt;
    int64_t ticks = 0;
    if (!platform::TryParseInt64(fields[2], ticks) || ticks < 0 || ticks > platform::DateTime::MaxTicks) {
        return std::nullopt;
    }

    Decoded decoded;
    decoded.id = std::string(fields[0]);
    decoded.tier = static_cast<NotificationTier>(tier);
    decoded.fireTimeTicks = ticks;
    // An empty fourth piece, as in "gift|3|100|", counts as no tracking name, so BuildParams turns
    // to the catalogue.
    if (fields.size() == 4 && !fields[3].empty()) decoded.trackingName = std::string(fields[3]);
    return decoded;
}

bool LocalNotificationOpenTracking::ShouldTrack(std::string_view payload, std::string_view lastTracked) {
    return !payload.empty() && payload != lastTracked;
}

std::string LocalNotificationOpenTracking::NotiName(std::string_view category, std::string_view id) {
    // Trimming comes before joining, so outer spaces vanish instead of becoming underscores: "
    // Daily Gift " and "Day 1" give "daily_gift_day_1".
    std::string name(platform::Unicode::Trim(category));
    name += '_';
    name += platform::Unicode::Trim(id);
    // Invariant lower case of the ASCII letters; other letters are kept as they are.
    for (char& c : name) {
        // Changing single bytes cannot damage other letters, because every byte of a multi-byte
        // UTF-8 character is 0x80 or above.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c == ' ') c = '_';
    }
    return name;
}

bool LocalNotificationOpenTracking::IsSendableTrackingName(std::string_view name) {
    return CharacterCount(name) <= MaxTrackingNameLength && !HasControlCharacter(name);
}

std::optional<std::map<std::string, std::string>> LocalNotificationOpenTracking::BuildParams(
    std::string_view id, const std::optional<std::string>& trackingName) {
    std::string name;
    if (trackingName && !trackingName->empty()) {
        // A tracking name may come from a payload any app can craft: nothing unbounded or
        // unprintable goes to analytics.
        if (!IsSendableTrackingName(*trackingName)) return std::nullopt;
        name = *trackingName;
    } else {
        const NotificationEntry* entry = NotificationCatalog::TryGet(id);
        if (!entry) return std::nullopt;
        // Both parts come from the catalogue entry; the id passed in serves only to find it.
        name = NotiName(entry->Category, entry->CsvId);
    }
    return std::map<std::string, std::string>{{NotiNameParam, std::move(name)}};
}

void LocalNotificationOpenTracking::TrackIfOpened(std::string_view payload, platform::DateTime,
                                                  const LocalNotificationHistory& delivered) {
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    // Nothing longer than the cap is stored; a longer payload is kept cut, so the same crafted
    // text is recognised as handled next time, and never decoded.
    const bool tooLong = CharacterCount(payload) > MaxPayloadLength;
    const std::string_view kept = CutAt(payload, MaxPayloadLength);
    const std::string last = store ? store->GetString(PrefLastTrackedPayload, "") : std::string();
    // The cut text is compared because the cut text is what was stored: a payload of 600
    // characters would never equal its stored 512.
    if (!ShouldTrack(kept, last)) return;
    if (store) {
        // Stored before anything is sent: if the run ends in between, the event is lost rather
        // than sent twice.
        store->SetString(PrefLastTrackedPayload, kept);
        store->Flush();
    }
    if (tooLong) {
        platform::Debug::LogWarning("[LocalNotification] opened payload over " + std::to_string(MaxPayloadLength) +
                                    " characters ignored");
        return;
    }

    const std::optional<Decoded> open = TryDecodePayload(payload);
    if (!open) return;
    // A notification still in the planned list is not found, which is why the merge must come
    // before this call.
    if (!DeliveredHolds(delivered, *open)) {
        platform::Debug::LogWarning("[LocalNotification] opened payload matches no delivered notification");
        return;
    }
    const auto params = BuildParams(open->id, open->trackingName);
    if (!params) return;
    // BuildParams puts this key in every map it returns, so at() finds it; the reference lives as
    // long as params.
    const std::string& notiName = params->at(NotiNameParam);

    platform::Debug::Log(std::string("[LocalNotification] ") + EventName + " id=" + open->id +
                         " tier=" + ToString(open->tier) + " noti_name=" + notiName);
    TrackingParameters parameters;
    for (const auto& [key, value] : *params) parameters.emplace_back(key, value);
    SDKManager::AddTrackingEvent(EventName, parameters);
}
