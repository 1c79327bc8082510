/*
 * Answers a leaderboard HTTP API inside the process, from a JSON state held in memory and, when a
 * data directory is set, written to a file. Impl::Handle works under one mutex: it splits the URL,
 * names the route, applies a scripted rule or calls Serve, then logs the exchange. A client
 * exchanges an installation for tokens, joins, starts an attempt and completes it, in that order.
 * Boards are not stored but computed per request from the players' totals and from bots derived
 * from seed and time. AnswerLater adds scripted delay or loss after the request was handled.
 */
#include "platform/services/leaderboard/LeaderboardServer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <variant>

#include "platform/crypto/Base64.h"
#include "platform/crypto/Crypto.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Exceptions.h"
#include "platform/json/Json.h"
#include "platform/net/InProcessHttp.h"
#include "platform/services/detail/ServiceSupport.h"
#include "platform/time/DeviceClock.h"

namespace platform {

namespace {

constexpr const char* kTag = "[LeaderboardServer] ";
// Bounds the request log alone. The per-route counts are not trimmed, so after 1200 requests the
// log holds 1000 entries while the counts add up to 1200.
constexpr size_t kKeptLogEntries = 1000;
// Load accepts a file with exactly this version. Raising the number makes it set existing state
// files aside and start empty.
constexpr int kStateVersion = 1;

std::string PathOf(std::string_view url) {
    size_t start = url.find("://");
    start = start == std::string_view::npos ? 0 : start + 3;
    const size_t slash = url.find_first_of("/?#", start);
    if (slash == std::string_view::npos || url[slash] != '/') return "/";
    std::string_view path = url.substr(slash);
    return std::string(path.substr(0, path.find_first_of("?#")));
}

// Runs of slashes and a trailing slash leave no empty segments, so "/v1//auth/token/" gives the
// same three segments as "/v1/auth/token". Segments stay percent-encoded, so an encoded slash
// inside one does not split it.
std::vector<std::string> Segments(std::string_view path) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < path.size()) {
        if (path[i] == '/') {
            ++i;
            continue;
        }
        const size_t end = path.find('/', i);
        out.emplace_back(path.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i));
        if (end == std::string_view::npos) break;
        i = end;
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Turns "%2F" into "/" and copies a '%' that two hex digits do not follow as it stands, so
// malformed input passes through and is not refused. A '+' stays a plus.
std::string PercentDecode(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int hi = HexDigit(text[i + 1]);
            const int lo = HexDigit(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

// The digest a token or key is known by; the value itself is never kept.
std::string Digest(std::string_view secret) {
    return Sha256Hex(secret);
}

// What the log shows in place of a secret: enough to tell two apart, nothing to use.
std::string MaskedSecret(std::string_view value) {
    if (value.empty()) return "";
    return "<masked " + Digest(value).substr(0, 8) + ">";
}

// 24 random bytes become 32 base64 characters without padding, so a token is its prefix plus 32
// characters that need no escaping in a URL.
std::string NewToken(const char* prefix) {
    return std::string(prefix) + Base64UrlEncode(SecureRandomBytes(24));
}

// A SplitMix64-style mixer. Unsigned arithmetic wraps on purpose, and since each step can be
// undone, two different inputs never give the same output. Bot names and totals depend on these
// exact constants, so changing one alters boards already in play.
uint64_t Mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

// Folds the text in byte by byte, then the two numbers, so the same arguments give the same value
// in any run. Reading bytes as unsigned char keeps those above 127 from being sign-extended, which
// would make the result depend on the platform's char type.
uint64_t HashOf(uint64_t seed, std::string_view text, uint64_t a = 0, uint64_t b = 0) {
    uint64_t h = Mix(seed);
    for (unsigned char c : text) h = Mix(h ^ c);
    return Mix(Mix(h ^ a) ^ b);
}

// Counts code points by skipping continuation bytes, which have the bit form 10xxxxxx. A two-byte
// "é" counts as one, so the profile limits do not punish non-Latin names.
size_t Utf8Length(std::string_view text) {
    size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

bool IsLevelId(std::string_view id) {
    // Accepts "nm_07" and refuses "nm_7" or "nm_007". The size test comes first, which makes the
    // indexing of id[3] and id[4] valid.
    return id.size() == 5 && id.substr(0, 3) == "nm_" && std::isdigit(static_cast<unsigned char>(id[3])) &&
           std::isdigit(static_cast<unsigned char>(id[4]));
}

// A null body means an answer with no content and no content type, which scripted answers without
// a code use. An empty object is still sent as "{}".
HttpResponse JsonAnswer(int32_t status, const OrderedJson& body) {
    std::string text = body.is_null() ? std::string() : CompactText(body);
    const std::string_view type = text.empty() ? std::string_view() : "application/json; charset=utf-8";
    return InProcessHttp::Answer(status, std::move(text), type);
}

// The one shape for refusals, {"error":{"code","message"}}. Handle reads the code back out of this
// shape for the log, so the nesting must stay the same.
HttpResponse ErrorAnswer(int32_t status, std::string_view code, std::string_view message) {
    OrderedJson error = OrderedJson::object();
    error["code"] = code;
    error["message"] = message;
    OrderedJson body = OrderedJson::object();
    body["error"] = std::move(error);
    return JsonAnswer(status, body);
}

// Bots pick from these tables by hash modulo table size, so adding or removing an entry can rename
// or redress bots that players have already seen.
const char* const kBotNames[] = {"Mira",  "Tobi",  "Lune", "Kato",  "Rhea",  "Beno", "Sasha", "Ivo",
                                 "Nell",  "Oren",  "Pia",  "Juno",  "Fenn",  "Lio",  "Tesa",  "Vadim",
                                 "Aiko",  "Bram",  "Cleo", "Dario", "Elin",  "Gus",  "Hana",  "Ilse"};
const char* const kBotAvatars[] = {"Bear", "Beaver", "Dog", "RubberDuck", "Owl", "Pufferfish", "Rabbit"};
const char* const kBotFrames[] = {"Default", "Blue", "Celadon", "Fuchsia", "BrightRed", "Yellow"};

// One line of a board, filled from a stored user or from Bot. Its place in the sorted vector is
// its rank, so the rank itself is not kept here.
struct Row {
    bool bot = false;
    std::string userId;  // players only
    std::string name, avatar, frame;
    int64_t total = 0;
    int64_t reachedAt = 0;  // when the total was reached: earlier wins a tie
    std::string order;      // last tie-break
};

}  // namespace

struct LeaderboardServer::Impl {
    LeaderboardServerConfig config;
    // Guards the state, scripts, log, counts and origin below. The public methods and Handle take
    // it; the other Impl methods expect it to be held already and must not lock it again, since it
    // is not recursive.
    mutable std::mutex mutex;
    JsonDocument state;  // see Load() for its shape
    // Rules waiting per route name, used from the front. Script keeps counted rules ahead of
    // lasting ones.
    std::map<std::string, std::deque<LeaderboardRouteRule>, std::less<>> scripts;
    std::deque<LoggedRequest> log;
    std::map<std::string, int, std::less<>> counts;
    // The origin registered by StartInProcess, empty when nothing is registered. Stop reads it to
    // know what to unregister.
    std::string origin;

    // An empty path stands for "no file": Load and Save then return at once and the state lives in
    // memory alone.
    std::filesystem::path StatePath() const {
        return config.dataDirectory.empty() ? std::filesystem::path() : config.dataDirectory / kStateFileName;
    }

    // Milliseconds since the Unix epoch, the unit of the event bounds and the token lifetimes. A
    // configured clock replaces the device's. Handle reads it once per request, so every step of a
    // request sees the same instant.
    int64_t Now() const { return config.clock ? config.clock() : DeviceClock::UtcNow().ToUnixTimeMilliseconds(); }

    // Load also takes missing members from here, so a new top-level member has to be added here
    // for older files to gain it.
    static JsonDocument EmptyState() {
        JsonDocument s = JsonDocument::object();
        s["version"] = kStateVersion;
        s["next_user"] = 1;
        s["next_request"] = 1;
        s["installations"] = JsonDocument::object();  // id -> {"user_id","revoked"}
        s["access"] = JsonDocument::object();         // digest -> {"user_id","expires_at"}
        s["refresh"] = JsonDocument::object();        // digest -> {"user_id","used"}
        s["replays"] = JsonDocument::object();        // route|key -> {"request","status","body"}
        s["users"] = JsonDocument::object();
        s["groups"] = JsonDocument::array();          // [{"id","members":[user ids]}]
        return s;
    }

    void Load() {
        // Starts from the empty state, so that the early returns for no path, no readable file and
        // a rejected file all leave a usable one.
        state = EmptyState();
        const auto path = StatePath();
        if (path.empty()) return;
        std::string error;
        auto text = detail::ReadTextFile(path, &error);
        if (!text) return;
        auto parsed = TryParseJson(*text, &error);
        if (!parsed || !parsed->is_object() || TryGetInt64(*parsed, "version") != kStateVersion) {
            Debug::LogError(std::string(kTag) + path.string() + " is unreadable (" +
                            (error.empty() ? std::string("not a state of this server") : error) +
                            "); kept aside, starting empty");
            // Moved away because the next Save writes to this same path and would otherwise
            // replace the old content.
            detail::MoveFileAside(path);
            return;
        }
        // A member missing or of the wrong kind starts empty rather than failing every request later.
        const JsonDocument defaults = EmptyState();
        for (const auto& [key, value] : defaults.items())
            if (!parsed->contains(key) || (*parsed)[key].type() != value.type()) (*parsed)[key] = value;
        state = std::move(*parsed);
    }

    // Writes the whole state at once. A failure is logged and not passed on, so the request still
    // gets its answer and the change stands in memory, to be written by the next successful Save.
    void Save() {
        const auto path = StatePath();
        if (path.empty()) return;
        std::string error;
        if (!detail::WritePrivateFile(path, state.dump(), &error)) Debug::LogError(std::string(kTag) + error);
    }

    // The first matching entry wins if a level is listed twice; an unlisted level gets the
    // default.
    int TokenCeiling(std::string_view levelId) const {
        for (const auto& [level, ceiling] : config.tokenCeilings)
            if (level == levelId) return ceiling;
        return config.defaultTokenCeiling;
    }

    // The start belongs to the event and the end does not. With start 1000 and end 2000, 999 is
    // "upcoming", 1000 and 1999 are "active", 2000 is "ended". If start equals end, the event is
    // never active.
    std::string EventStatus(int64_t now) const {
        if (now < config.eventStartMs) return "upcoming";
        if (now < config.eventEndMs) return "active";
        return "ended";
    }

    // ---- simulated members

    // A bot's total at `now`: runs at a steady pace of its own from the event's start (plus a
    // late start), each bringing a number of tokens drawn from the seed.
    Row Bot(const std::string& groupId, int index, int64_t now) const {
        // One hash supplies the bot's whole identity, different bits feeding different traits.
        // Nothing about a bot is stored; the same seed, group, index and time give the same row,
        // which is why the rank is stable between requests.
        const uint64_t h = HashOf(config.seed, groupId, static_cast<uint64_t>(index));
        Row row;
        row.bot = true;
        row.name = std::string(kBotNames[h % std::size(kBotNames)]) + std::to_string(10 + (h >> 8) % 90);
        row.avatar = kBotAvatars[(h >> 16) % std::size(kBotAvatars)];
        row.frame = kBotFrames[(h >> 24) % std::size(kBotFrames)];
        // The pace lies between 20 and 239 minutes, and the late start below between 0 and 359
        // minutes, both turned into milliseconds.
        const int64_t interval = (20 + static_cast<int64_t>((h >> 32) % 220)) * 60 * 1000;
        const int64_t lateStart = static_cast<int64_t>((h >> 40) % 360) * 60 * 1000;
        // Stops the clock for bots at the event's end, so a board requested a week later shows the
        // totals they ended with.
        const int64_t until = std::min(now, config.eventEndMs);
        int64_t at = config.eventStartMs + lateStart + interval;
        // With a pace of 60 minutes and a late start of 30, the runs land 90, 150 and 210 minutes
        // after the event starts; at minute 200 two have counted. The run limit bounds the work
        // for a very long event.
        for (int run = 0; at <= until && run < 20000; ++run, at += interval) {
            // Each run brings 3 to 30 tokens. Run numbers are hashed from 1 up, because 0 is the
            // default that the identity hash above was made with.
            row.total += 3 + static_cast<int64_t>(HashOf(config.seed, groupId, static_cast<uint64_t>(index),
                                                         static_cast<uint64_t>(run) + 1) %
                                                  28);
            row.reachedAt = at;
        }
        // Counting from 1000 gives the indexes the same width, so comparing these as text follows
        // the index. The "b" also sorts before the "p" of players, so a bot goes first in a
        // complete tie.
        row.order = "b" + std::to_string(1000 + index);
        return row;
    }

    // Points into the state, so use it while the mutex is held. Null for an unknown id; the route
    // methods dereference it unchecked because Authenticate has already refused ids without a
    // user.
    JsonDocument* User(const std::string& userId) {
        auto& users = state["users"];
        auto it = users.find(userId);
        return it == users.end() ? nullptr : &*it;
    }

    // A linear search over all groups. The pointer is into an array and goes stale as soon as a
    // group is appended.
    JsonDocument* Group(const std::string& groupId) {
        for (auto& group : state["groups"])
            if (group.value("id", "") == groupId) return &group;
        return nullptr;
    }

    // The group's rows, best first.
    std::vector<Row> Board(const std::string& groupId, int64_t now) {
        std::vector<Row> rows;
        JsonDocument* group = Group(groupId);
        if (!group) return rows;
        for (const auto& member : (*group)["members"]) {
            const std::string id = member.get<std::string>();
            JsonDocument* user = User(id);
            // A member without a user record is left out, and a bot takes the place, since the
            // bots are counted from the rows made.
            if (!user) continue;
            Row row;
            row.userId = id;
            row.name = user->value("name", "");
            row.avatar = user->value("avatar", "");
            row.frame = user->value("frame", "");
            row.total = user->value("total", int64_t{0});
            row.reachedAt = user->value("reached_at", int64_t{0});
            row.order = "p" + id;
            rows.push_back(std::move(row));
        }
        // Bots fill the seats that players leave free. In a group of 5 with 2 players, bots 0, 1
        // and 2 appear; when a third player joins, bot 2 vanishes and the others keep name and
        // total. Zero or fewer seats add no bots.
        const int bots = config.groupSize - static_cast<int>(rows.size());
        for (int i = 0; i < bots; ++i) rows.push_back(Bot(groupId, i, now));
        // Higher total first, then the one who reached it earlier, then the order text. The last
        // step settles the remaining ties the same way on each request, so ranks do not flicker.
        std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
            if (a.total != b.total) return a.total > b.total;
            if (a.reachedAt != b.reachedAt) return a.reachedAt < b.reachedAt;
            return a.order < b.order;
        });
        return rows;
    }

    // Ranks start at 1; 0 means the user is not on the board. Bots are skipped explicitly, as
    // their user id is empty.
    static int RankIn(const std::vector<Row>& rows, const std::string& userId) {
        for (size_t i = 0; i < rows.size(); ++i)
            if (!rows[i].bot && rows[i].userId == userId) return static_cast<int>(i) + 1;
        return 0;
    }

    static OrderedJson Entries(const std::vector<Row>& rows) {
        OrderedJson entries = OrderedJson::array();
        for (size_t i = 0; i < rows.size(); ++i) {
            const Row& r = rows[i];
            OrderedJson e = OrderedJson::object();
            e["rank"] = static_cast<int>(i) + 1;
            // Bots have no account, so their id goes out as JSON null and not as an empty text.
            e["user_id"] = r.bot ? OrderedJson() : OrderedJson(r.userId);
            e["name"] = r.name;
            e["avatar"] = r.avatar;
            e["frame"] = r.frame;
            e["total"] = r.total;
            e["is_bot"] = r.bot;
            entries.push_back(std::move(e));
        }
        return entries;
    }

    OrderedJson BoardObject(const std::string& userId, const std::string& groupId, int64_t now) {
        // Rank and entries come from the same rows, so the caller's rank agrees with the list sent
        // beside it.
        const auto rows = Board(groupId, now);
        OrderedJson board = OrderedJson::object();
        board["group_id"] = groupId;
        OrderedJson me = OrderedJson::object();
        me["rank"] = RankIn(rows, userId);
        me["total"] = User(userId)->value("total", int64_t{0});
        board["me"] = std::move(me);
        board["entries"] = Entries(rows);
        return board;
    }

    // ---- token routes

    struct Tokens {
        std::string access, refresh;
        int64_t expiresAt = 0;
    };

    // A fresh token; drawn from the replay seed when the service has one.
    std::string IssueToken(const char* prefix) {
        // Without a seed the token is random. With one, the same sequence of requests yields the
        // same tokens, which makes a run repeatable.
        if (!config.tokenSeed) return NewToken(prefix);
        const uint64_t issued = state["refresh"].size() + state["access"].size();
        // Issue draws both tokens before storing either, so the stored count is the same for the
        // two; the draw counter is what makes them differ.
        uint64_t x = Mix(*config.tokenSeed ^ Mix(issued) ^ Mix(++tokenDraws));
        Bytes bytes(24);
        for (size_t i = 0; i < bytes.size(); ++i) {
            // One 64-bit value yields eight bytes, so x is mixed again at bytes 0, 8 and 16 to
            // fill all 24.
            if (i % 8 == 0) x = Mix(x);
            bytes[i] = static_cast<uint8_t>(x >> (8 * (i % 8)));
        }
        return std::string(prefix) + Base64UrlEncode(ByteView(bytes.data(), bytes.size()));
    }
    uint64_t tokenDraws = 0;

    Tokens Issue(const std::string& userId, int64_t now) {
        // An expired access token is kept for one more lifetime, so a late caller still hears
        // ACCESS_TOKEN_EXPIRED; then it goes, so the state does not grow with every refresh.
        auto& access = state["access"];
        // With a lifetime of 3,600,000 ms, a token issued at 0 expires at 3,600,000 and is dropped
        // by the first Issue after 7,200,000. Erasing returns the next position, so the loop steps
        // forward only when it keeps an entry.
        for (auto it = access.begin(); it != access.end();) {
            if (it->value("expires_at", int64_t{0}) + config.accessTtlMs < now)
                it = access.erase(it);
            else
                ++it;
        }
        // A braced list is evaluated from left to right, so the access token takes the earlier
        // draw. With a seeded service, swapping the order would change the tokens.
        Tokens t{IssueToken("at_"), IssueToken("rt_"), now + config.accessTtlMs};
        state["access"][Digest(t.access)] = {{"user_id", userId}, {"expires_at", t.expiresAt}};
        state["refresh"][Digest(t.refresh)] = {{"user_id", userId}, {"used", false}};
        return t;
    }

    // A stored first answer of a token route, repeated to a re-send with the same key and body.
    std::optional<HttpResponse> Replay(const std::string& route, const std::optional<std::string>& key,
                                       const std::string& body) {
        // Without a key nothing is replayed or remembered, and the request is handled as new.
        if (!key || key->empty()) return std::nullopt;
        auto& replays = state["replays"];
        // The route is part of the stored name, so the same key on the exchange and refresh routes
        // does not clash.
        auto it = replays.find(route + "|" + *key);
        if (it == replays.end()) return std::nullopt;
        // The body is compared by digest, byte for byte. The same JSON with other spacing counts
        // as another request.
        if (it->value("request", "") != Digest(body))
            return ErrorAnswer(422, "IDEMPOTENCY_KEY_REUSED", "the key was used with another request");
        auto answer = TryParseOrderedJson(it->value("body", ""));
        return JsonAnswer(it->value("status", 200), answer ? *answer : OrderedJson::object());
    }

    void Remember(const std::string& route, const std::optional<std::string>& key, const std::string& body,
                  int status, const OrderedJson& answer) {
        // Called for successful answers only, so a refused request can be corrected and sent again
        // under the same key.
        if (!key || key->empty()) return;
        state["replays"][route + "|" + *key] = {
            {"request", Digest(body)}, {"status", status}, {"body", CompactText(answer)}};
    }

    HttpResponse Exchange(const HttpRequest& request, const JsonDocument& body, int64_t now) {
        const auto apiKey = request.GetHeader("X-Api-Key");
        // A service configured without an API key refuses every exchange; an empty setting does
        // not open the route.
        if (!apiKey || config.apiKey.empty() || *apiKey != config.apiKey)
            return ErrorAnswer(401, "INVALID_API_KEY", "the API key is not valid");
        const auto key = request.GetHeader("Idempotency-Key");
        // Has to come before the check for a registered installation: a client that lost its first
        // answer would otherwise hear 409 and be left without tokens.
        if (auto replay = Replay(kTokenRoute, key, request.body)) return *replay;
        const auto installation = TryGetString(body, "installation_id");
        const auto platformName = TryGetString(body, "platform");
        const auto version = TryGetString(body, "app_version");
        // The limits count bytes: an installation id of 1 to 128 and a version of up to 32. The
        // platform text only has to be present.
        if (!installation || installation->empty() || installation->size() > 128 || !platformName ||
            !version || version->size() > 32)
            return ErrorAnswer(400, "INVALID_REQUEST", "installation_id, platform and app_version are required");
        auto& installations = state["installations"];
        if (installations.contains(*installation))
            return ErrorAnswer(409, "INSTALLATION_ALREADY_REGISTERED", "the installation has exchanged already");
        const std::string userId = "u" + std::to_string(state["next_user"].get<int64_t>());
        state["next_user"] = state["next_user"].get<int64_t>() + 1;
        // Ties the installation to the user. Revoked looks it up from the user's side through
        // installation_id, so both records must be written together.
        installations[*installation] = {{"user_id", userId}, {"revoked", false}};
        // The shape the other routes rely on. A null group means not joined, the attempts are
        // keyed by sequence number as text, and attempt_keys maps an Idempotency-Key to that
        // number.
        state["users"][userId] = {{"installation_id", *installation},
                                  {"name", ""},
                                  {"avatar", ""},
                                  {"frame", ""},
                                  {"level", 0},
                                  {"group", nullptr},
                                  {"total", 0},
                                  {"reached_at", 0},
                                  {"last_seq", 0},
                                  {"attempts", JsonDocument::object()},
                                  {"attempt_keys", JsonDocument::object()}};
        const Tokens t = Issue(userId, now);
        OrderedJson answer = OrderedJson::object();
        answer["access_token"] = t.access;
        answer["refresh_token"] = t.refresh;
        answer["user_id"] = userId;
        answer["access_expires_at"] = t.expiresAt;
        Remember(kTokenRoute, key, request.body, 200, answer);
        Save();
        return JsonAnswer(200, answer);
    }

    // Fails closed: a missing user or a missing installation record counts as revoked.
    bool Revoked(const std::string& userId) {
        JsonDocument* user = User(userId);
        if (!user) return true;
        const auto& installations = state["installations"];
        auto it = installations.find(user->value("installation_id", ""));
        return it == installations.end() || it->value("revoked", false);
    }

    HttpResponse Refresh(const HttpRequest& request, const JsonDocument& body, int64_t now) {
        const auto key = request.GetHeader("Idempotency-Key");
        // Runs before the token is looked at, because the first request has marked it used. A
        // client re-sending after a lost answer gets the same new pair and not
        // REFRESH_TOKEN_REUSED.
        if (auto replay = Replay(kRefreshRoute, key, request.body)) return *replay;
        const auto token = TryGetString(body, "refresh_token");
        if (!token || token->empty()) return ErrorAnswer(400, "INVALID_REQUEST", "refresh_token is required");
        auto& refresh = state["refresh"];
        auto it = refresh.find(Digest(*token));
        if (it == refresh.end()) return ErrorAnswer(401, "INVALID_REFRESH_TOKEN", "the refresh token is not known");
        const std::string userId = it->value("user_id", "");
        // Checked ahead of the used flag, so a revoked installation hears about the revocation
        // even with a token it has spent.
        if (Revoked(userId)) return ErrorAnswer(401, "INSTALLATION_REVOKED", "the installation was revoked");
        if (it->value("used", false))
            return ErrorAnswer(401, "REFRESH_TOKEN_REUSED", "the refresh token was used already");
        (*it)["used"] = true;
        const Tokens t = Issue(userId, now);
        OrderedJson answer = OrderedJson::object();
        answer["access_token"] = t.access;
        answer["refresh_token"] = t.refresh;
        answer["access_expires_at"] = t.expiresAt;
        Remember(kRefreshRoute, key, request.body, 200, answer);
        Save();
        return JsonAnswer(200, answer);
    }

    // The user a bearer token stands for, or the 401 to answer.
    std::variant<std::string, HttpResponse> Authenticate(const HttpRequest& request, int64_t now) {
        const auto header = request.GetHeader("Authorization");
        constexpr std::string_view kBearer = "Bearer ";
        // The prefix must match exactly, including case and the single space, and at least one
        // character must follow it.
        if (!header || header->size() <= kBearer.size() || header->compare(0, kBearer.size(), kBearer) != 0)
            return ErrorAnswer(401, "MISSING_ACCESS_TOKEN", "no access token");
        const auto& access = state["access"];
        auto it = access.find(Digest(std::string_view(*header).substr(kBearer.size())));
        if (it == access.end()) return ErrorAnswer(401, "INVALID_ACCESS_TOKEN", "the access token is not known");
        const std::string userId = it->value("user_id", "");
        // Tested before expiry, so a revoked installation is not told ACCESS_TOKEN_EXPIRED, the
        // answer that points to a refresh.
        if (Revoked(userId)) return ErrorAnswer(401, "INVALID_ACCESS_TOKEN", "the installation was revoked");
        // The expiry instant itself is too late: a token with expires_at 5000 works at 4999 and
        // not at 5000.
        if (now >= it->value("expires_at", int64_t{0}))
            return ErrorAnswer(401, "ACCESS_TOKEN_EXPIRED", "the access token has expired");
        return userId;
    }

    // ---- event routes

    OrderedJson StateAnswer(const std::string& userId, int64_t now) {
        // Answers at any time, before, during or after the event, and for players who have not
        // joined; they get a null group with total and rank 0.
        JsonDocument& user = *User(userId);
        OrderedJson answer = OrderedJson::object();
        answer["status"] = EventStatus(now);
        answer["start_at"] = config.eventStartMs;
        answer["end_at"] = config.eventEndMs;
        answer["server_now"] = now;
        const bool joined = user["group"].is_string();
        answer["joined"] = joined;
        if (joined) {
            const std::string groupId = user["group"].get<std::string>();
            answer["group_id"] = groupId;
            answer["total"] = user.value("total", int64_t{0});
            answer["rank"] = RankIn(Board(groupId, now), userId);
        } else {
            answer["group_id"] = nullptr;
            answer["total"] = 0;
            answer["rank"] = 0;
        }
        return answer;
    }

    std::optional<HttpResponse> ProfileError(const JsonDocument& profile, JsonDocument& into) {
        // The limits are in code points, as counted by Utf8Length. Empty texts are allowed.
        static const std::pair<const char*, size_t> kFields[] = {{"name", 32}, {"avatar", 64}, {"frame", 64}};
        for (const auto& [field, limit] : kFields) {
            const auto value = TryGetString(profile, field);
            if (!value) return ErrorAnswer(400, "INVALID_PROFILE", std::string(field) + " must be a text");
            if (Utf8Length(*value) > limit)
                return ErrorAnswer(400, "INVALID_PROFILE", std::string(field) + " is too long");
        }
        // Copies only after all three fields have passed, so a refused profile leaves the target
        // untouched. Profile depends on this, as it hands in the live user record.
        for (const auto& [field, limit] : kFields) into[field] = profile[field];
        return std::nullopt;
    }

    HttpResponse Join(const std::string& userId, const JsonDocument& body, int64_t now) {
        // Applies to a repeated join as well, so a member can change the profile through this
        // route only while the event runs.
        if (EventStatus(now) != "active") return ErrorAnswer(409, "EVENT_NOT_ACTIVE", "the event is not running");
        const auto level = TryGetInt64(body, "level");
        if (!level || *level < 0 || *level > 100000 || !body.contains("profile") || !body["profile"].is_object())
            return ErrorAnswer(400, "INVALID_REQUEST", "level and profile are required");
        JsonDocument& user = *User(userId);
        JsonDocument profile = user;
        if (auto error = ProfileError(body["profile"], profile)) return *error;
        user["name"] = profile["name"];
        user["avatar"] = profile["avatar"];
        user["frame"] = profile["frame"];
        user["level"] = *level;
        // Joining again updates profile and level but keeps the group, so a re-send does not take
        // a second seat.
        if (!user["group"].is_string()) {
            auto& groups = state["groups"];
            JsonDocument* open = nullptr;
            // Looking at the last group is enough, because a new one is opened only when the last
            // is full. With a group size of 3, users one to three share g1 and the fourth opens
            // g2.
            if (!groups.empty() && static_cast<int>(groups.back()["members"].size()) < config.groupSize)
                open = &groups.back();
            if (!open) {
                groups.push_back({{"id", "g" + std::to_string(groups.size() + 1)}, {"members", JsonDocument::array()}});
                // Taken after the append, since growing the array may move its elements and leave
                // an earlier pointer dangling.
                open = &groups.back();
            }
            (*open)["members"].push_back(userId);
            user["group"] = (*open)["id"];
        }
        const std::string groupId = user["group"].get<std::string>();
        Save();
        OrderedJson answer = OrderedJson::object();
        answer["group_id"] = groupId;
        answer["leaderboard"] = BoardObject(userId, groupId, now);
        return JsonAnswer(200, answer);
    }

    HttpResponse StartAttempt(const HttpRequest& request, const std::string& userId, const JsonDocument& body,
                              int64_t now) {
        JsonDocument& user = *User(userId);
        if (!user["group"].is_string()) return ErrorAnswer(404, "NOT_JOINED", "join the event first");
        // The key is required here, unlike on the token routes: without it a re-send could not be
        // told from a second start.
        const auto key = request.GetHeader("Idempotency-Key");
        if (!key || key->empty() || key->size() > 64)
            return ErrorAnswer(400, "MISSING_IDEMPOTENCY_KEY", "an Idempotency-Key is required");
        const auto levelId = TryGetString(body, "level_id");
        if (!levelId || !IsLevelId(*levelId)) return ErrorAnswer(400, "INVALID_LEVEL", "level_id is not a level");
        auto& keys = user["attempt_keys"];
        // A known key returns its number before the event is checked, so a client that lost the
        // answer can still fetch it after the end. The same key with another level is refused.
        if (auto known = keys.find(*key); known != keys.end()) {
            const std::string seq = std::to_string(known->get<int64_t>());
            if (user["attempts"][seq].value("level_id", "") != *levelId)
                return ErrorAnswer(422, "IDEMPOTENCY_KEY_REUSED", "the key was used for another level");
            OrderedJson answer = OrderedJson::object();
            answer["seq"] = known->get<int64_t>();
            return JsonAnswer(200, answer);
        }
        if (EventStatus(now) != "active") return ErrorAnswer(409, "EVENT_NOT_ACTIVE", "the event is not running");
        // Numbers run per user from 1. With last_seq 4, the new attempt is 5: it is stored as
        // attempts["5"], the key maps to 5, and one Save writes all three changes.
        const int64_t seq = user.value("last_seq", int64_t{0}) + 1;
        user["last_seq"] = seq;
        keys[*key] = seq;
        user["attempts"][std::to_string(seq)] = {{"level_id", *levelId}, {"started_at", now}, {"answer", nullptr}};
        Save();
        OrderedJson answer = OrderedJson::object();
        answer["seq"] = seq;
        return JsonAnswer(200, answer);
    }

    HttpResponse Complete(const std::string& userId, const std::string& seqText, const JsonDocument& body,
                          int64_t now) {
        JsonDocument& user = *User(userId);
        if (!user["group"].is_string()) return ErrorAnswer(404, "NOT_JOINED", "join the event first");
        auto& attempts = user["attempts"];
        auto it = attempts.find(seqText);
        if (it == attempts.end()) return ErrorAnswer(404, "ATTEMPT_NOT_FOUND", "no such attempt");
        JsonDocument& attempt = *it;
        // The answer is null until completion, so a text marks the attempt as done. Checking this
        // before the body and the event prevents tokens from being awarded twice and lets a late
        // re-send through.
        if (attempt["answer"].is_string()) {
            // Completed before: the re-send of a lost answer gets that answer again.
            auto answer = TryParseOrderedJson(attempt["answer"].get<std::string>());
            return JsonAnswer(200, answer ? *answer : OrderedJson::object());
        }
        const auto result = TryGetString(body, "result");
        const auto levelId = TryGetString(body, "level_id");
        const auto tokens = TryGetInt64(body, "tokens");
        const auto duration = TryGetInt64(body, "duration_ms");
        if (!result || (*result != "win" && *result != "lose") || !levelId || !tokens || *tokens < 0 || !duration ||
            *duration < 0)
            return ErrorAnswer(400, "INVALID_REQUEST", "result, level_id, tokens and duration_ms are required");
        if (*levelId != attempt.value("level_id", ""))
            return ErrorAnswer(400, "LEVEL_MISMATCH", "the attempt was started for another level");
        // An attempt started in time must also be completed in time; one still open when the event
        // ends brings nothing.
        if (EventStatus(now) != "active") return ErrorAnswer(409, "EVENT_NOT_ACTIVE", "the event is not running");
        const bool win = *result == "win";
        // The ceiling itself is allowed: with 30, a win with 30 passes and 31 is refused. A lost
        // attempt is not checked, as it awards 0 whatever it reports.
        if (win && *tokens > TokenCeiling(*levelId))
            return ErrorAnswer(400, "INVALID_TOKENS", "more tokens than the level can give");
        const std::string groupId = user["group"].get<std::string>();
        // Must be read before the total changes. Both ranks use the same now, so the bots stand
        // still between them and the difference comes from this attempt.
        const int prevRank = RankIn(Board(groupId, now), userId);
        const int64_t awarded = win ? *tokens : 0;
        // An award of 0 leaves reached_at alone. Updating it would push the player behind others
        // with the same total for a run that gained nothing.
        if (awarded > 0) {
            user["total"] = user.value("total", int64_t{0}) + awarded;
            user["reached_at"] = now;
        }
        OrderedJson answer = OrderedJson::object();
        answer["tokens"] = awarded;
        answer["total"] = user.value("total", int64_t{0});
        answer["prev_rank"] = prevRank;
        answer["rank"] = RankIn(Board(groupId, now), userId);
        // Keeps the finished answer as text, so a re-send gets the ranks as they were at
        // completion, not as they would be now.
        attempt["answer"] = CompactText(answer);
        attempt["completed_at"] = now;
        Save();
        return JsonAnswer(200, answer);
    }

    HttpResponse Result(const std::string& userId, int64_t now) {
        JsonDocument& user = *User(userId);
        if (!user["group"].is_string()) return ErrorAnswer(404, "NOT_JOINED", "the player did not join the event");
        if (now < config.eventEndMs) return ErrorAnswer(409, "EVENT_NOT_ENDED", "the event has not ended");
        const std::string groupId = user["group"].get<std::string>();
        // After the end, bots stop at eventEndMs and Join and Complete refuse, so totals and order
        // no longer change. Names, avatars and frames still can, through Profile.
        const auto rows = Board(groupId, now);
        const int rank = RankIn(rows, userId);
        OrderedJson answer = OrderedJson::object();
        answer["final_rank"] = rank;
        answer["total"] = user.value("total", int64_t{0});
        const std::string tier = RankTier(rank);
        // A rank below 50th has no tier and goes out as null.
        answer["rank_tier"] = tier.empty() ? OrderedJson() : OrderedJson(tier);
        answer["entries"] = Entries(rows);
        return JsonAnswer(200, answer);
    }

    HttpResponse Profile(const std::string& userId, const JsonDocument& body) {
        JsonDocument& user = *User(userId);
        // Needs neither a joined group nor a running event. Boards read the profile from the user
        // record, so the change shows in the next one.
        if (auto error = ProfileError(body, user)) return *error;
        Save();
        OrderedJson answer = OrderedJson::object();
        answer["name"] = user["name"];
        answer["avatar"] = user["avatar"];
        answer["frame"] = user["frame"];
        return JsonAnswer(200, answer);
    }

    // ---- dispatch

    static std::string RouteOf(const std::vector<std::string>& s) {
        if (s.size() == 3 && s[0] == "v1" && s[1] == "auth" && s[2] == "token") return kTokenRoute;
        if (s.size() == 3 && s[0] == "v1" && s[1] == "auth" && s[2] == "refresh") return kRefreshRoute;
        if (s.size() == 2 && s[0] == "v1" && s[1] == "profile") return kProfileRoute;
        if (s.size() >= 5 && s[0] == "v1" && s[1] == "events" && s[3] == "nightmare") {
            if (s.size() == 5 && s[4] == "state") return kStateRoute;
            if (s.size() == 5 && s[4] == "join") return kJoinRoute;
            if (s.size() == 5 && s[4] == "leaderboard") return kBoardRoute;
            if (s.size() == 5 && s[4] == "attempts") return kStartRoute;
            if (s.size() == 7 && s[4] == "attempts" && s[6] == "complete") return kCompleteRoute;
            if (s.size() == 5 && s[4] == "result") return kResultRoute;
        }
        return kOtherRoute;
    }

    // Names the one method each route accepts. Unknown routes would get POST here, but Serve
    // refuses them before asking.
    static const char* MethodOf(std::string_view route) {
        if (route == kStateRoute || route == kBoardRoute || route == kResultRoute) return "GET";
        if (route == kProfileRoute) return "PATCH";
        return "POST";
    }

    HttpResponse Serve(const HttpRequest& request, const std::string& route, const std::vector<std::string>& segs,
                       int64_t now) {
        // The order of checks decides which refusal a client hears: path, method, body, then
        // token. A malformed body is answered with 400 even if the token is bad as well.
        if (route == kOtherRoute) return ErrorAnswer(404, "NOT_FOUND", "no such endpoint");
        if (request.method != MethodOf(route)) return ErrorAnswer(405, "METHOD_NOT_ALLOWED", "method not allowed");
        // GET requests carry on with an empty object, and whatever body they came with is ignored.
        JsonDocument body = JsonDocument::object();
        if (request.method != "GET") {
            auto parsed = TryParseJson(request.body);
            if (!parsed || !parsed->is_object()) return ErrorAnswer(400, "INVALID_REQUEST", "the body is not a JSON object");
            body = std::move(*parsed);
        }
        // The two token routes come before Authenticate, since their callers may not hold a valid
        // access token yet.
        if (route == kTokenRoute) return Exchange(request, body, now);
        if (route == kRefreshRoute) return Refresh(request, body, now);
        auto who = Authenticate(request, now);
        if (auto* refusal = std::get_if<HttpResponse>(&who)) return *refusal;
        const std::string userId = std::get<std::string>(who);
        // Has to stay above the event check: a profile path has two segments, so reading segs[2]
        // for it would run past the end of the vector.
        if (route == kProfileRoute) return Profile(userId, body);
        // Decoded here, after the split, so an event id may itself contain an encoded slash.
        if (PercentDecode(segs[2]) != config.eventId) return ErrorAnswer(404, "EVENT_NOT_FOUND", "no such event");
        if (route == kStateRoute) return JsonAnswer(200, StateAnswer(userId, now));
        if (route == kJoinRoute) return Join(userId, body, now);
        if (route == kBoardRoute) {
            JsonDocument& user = *User(userId);
            if (!user["group"].is_string()) return ErrorAnswer(404, "NOT_JOINED", "join the event first");
            // The board stays readable after the end; only the time before the start is refused.
            if (now < config.eventStartMs) return ErrorAnswer(409, "EVENT_NOT_ACTIVE", "the event has not started");
            return JsonAnswer(200, BoardObject(userId, user["group"].get<std::string>(), now));
        }
        if (route == kStartRoute) return StartAttempt(request, userId, body, now);
        if (route == kCompleteRoute) {
            const std::string& seq = segs[5];
            // Limited to the form StartAttempt writes, because the text is used directly as the
            // key into the attempts. "7" can match; "07", "+7" and "0" cannot.
            const bool digits = !seq.empty() && seq.size() <= 9 &&
                                std::all_of(seq.begin(), seq.end(), [](char c) { return c >= '0' && c <= '9'; });
            if (!digits || seq[0] == '0') return ErrorAnswer(404, "ATTEMPT_NOT_FOUND", "no such attempt");
            return Complete(userId, seq, body, now);
        }
        return Result(userId, now);
    }

    // Uses up one turn of the front rule. With count 2, the first request lowers it to 1 and the
    // second to 0, which removes it, so the third meets the next rule. A count of 0 or less is not
    // lowered and lasts until ClearScripts.
    std::optional<LeaderboardRouteRule> NextRule(const std::string& route) {
        auto it = scripts.find(route);
        if (it == scripts.end() || it->second.empty()) return std::nullopt;
        // Copied before the removal below, which would destroy the original.
        LeaderboardRouteRule rule = it->second.front();
        if (it->second.front().count > 0 && --it->second.front().count == 0) it->second.pop_front();
        return rule;
    }

    static HttpHeaders MaskedHeaders(const HttpHeaders& headers) {
        HttpHeaders out;
        for (const auto& [name, value] : headers) {
            const bool secret = StringEqualsIgnoreCase(name, "Authorization") || StringEqualsIgnoreCase(name, "X-Api-Key");
            if (!secret) {
                out.emplace_back(name, value);
            } else if (value.rfind("Bearer ", 0) == 0) {
                // The scheme word stays readable and the token after its 7 characters is masked,
                // so the log still shows which kind of credential was sent.
                out.emplace_back(name, "Bearer " + MaskedSecret(std::string_view(value).substr(7)));
            } else {
                out.emplace_back(name, MaskedSecret(value));
            }
        }
        return out;
    }

    static std::string MaskedBody(const std::string& body) {
        // Parsed with the ordered type to keep the fields in the order they were sent. The text is
        // written anew, so its spacing can differ from the request's.
        auto parsed = TryParseOrderedJson(body);
        if (!parsed || !parsed->is_object()) return body.size() > 256 ? body.substr(0, 256) : body;
        for (const char* field : {"refresh_token", "access_token"})
            if (auto it = parsed->find(field); it != parsed->end() && it->is_string())
                *it = MaskedSecret(it->get<std::string>());
        return CompactText(*parsed);
    }

    static bool StringEqualsIgnoreCase(std::string_view a, std::string_view b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
               });
    }

    Outcome Handle(const HttpRequest& request) {
        // Held for the whole request, so requests are handled one after another and a
        // read-then-write such as taking the next user number cannot interleave. The configured
        // clock runs under it too and must not call a method of the server that locks.
        std::lock_guard lock(mutex);
        const int64_t now = Now();
        const std::string path = PathOf(request.url);
        const auto segs = Segments(path);
        const std::string route = RouteOf(segs);
        const int64_t requestNumber = state["next_request"].get<int64_t>();
        state["next_request"] = requestNumber + 1;
        const std::string requestId = "lb-" + std::to_string(requestNumber);

        Outcome outcome;
        const auto rule = NextRule(route);
        // A rule with a status replaces the service: Serve is not called and no user or token
        // changes. A rule without one lets the request take effect and only delays or drops its
        // answer, which is how a re-send after a lost answer can be tried.
        if (rule && rule->status > 0) {
            if (rule->status >= 300 && rule->status < 400) {
                HttpResponse redirect;
                redirect.result = HttpResult::Success;
                redirect.status = rule->status;
                redirect.headers.emplace_back("Location", rule->location);
                redirect.headers.emplace_back("Content-Length", "0");
                outcome.response = std::move(redirect);
            } else if (!rule->code.empty()) {
                outcome.response = ErrorAnswer(rule->status, rule->code, "scripted answer");
            } else {
                outcome.response = JsonAnswer(rule->status, OrderedJson());
            }
        } else {
            try {
                outcome.response = Serve(request, route, segs, now);
            } catch (const std::exception& e) {
                Debug::LogError(std::string(kTag) + "a " + route + " request failed: " + e.what());
                outcome.response = ErrorAnswer(500, "INTERNAL_ERROR", "internal error");
            }
        }
        if (rule) {
            // A negative delay counts as none. The waiting happens in AnswerLater, so the mutex is
            // not held meanwhile.
            outcome.delaySeconds = std::max(0.0, rule->delaySeconds);
            outcome.drop = rule->drop;
        }
        outcome.response.headers.emplace_back("x-request-id", requestId);

        LoggedRequest entry;
        entry.atMs = now;
        entry.method = request.method;
        entry.path = path;
        entry.route = route;
        entry.headers = MaskedHeaders(request.headers);
        entry.body = MaskedBody(request.body);
        // Status 0 marks an answer the client did not get, even when the request itself was
        // served.
        entry.status = outcome.drop ? 0 : outcome.response.status;
        // Read back from the finished response, so scripted and genuine refusals are logged alike.
        if (auto parsed = TryParseJson(outcome.response.body); parsed && parsed->is_object() && parsed->contains("error"))
            entry.code = TryGetString((*parsed)["error"], "code").value_or("");
        entry.requestId = requestId;
        log.push_back(std::move(entry));
        if (log.size() > kKeptLogEntries) log.pop_front();
        ++counts[route];
        return outcome;
    }
};

namespace {

// Stands for a transport failure, not an HTTP answer, and words it like a libcurl timeout: 10
// seconds reads "10000 milliseconds".
HttpResponse TimedOut(int timeoutSeconds) {
    HttpResponse response;
    response.result = HttpResult::ConnectionError;
    response.error = "Operation timed out after " + std::to_string(timeoutSeconds * 1000) +
                     " milliseconds with 0 bytes received";
    return response;
}

}  // namespace

LeaderboardServer::LeaderboardServer(LeaderboardServerConfig config) : impl_(std::make_shared<Impl>()) {
    // Checked before the config is moved from and before Load touches any file, so a bad
    // configuration has no side effects.
    if (config.groupSize < 1) throw ArgumentOutOfRangeException("a group holds at least one member");
    if (config.eventEndMs < config.eventStartMs)
        throw ArgumentException("the event ends before it starts");
    impl_->config = std::move(config);
    // Needs the config in place, since the file path comes from it.
    impl_->Load();
}

LeaderboardServer::~LeaderboardServer() {
    // Takes the handler off the network layer. Answers still waiting hold their own reference to
    // Impl and can finish afterwards.
    Stop();
}

LeaderboardServer::Outcome LeaderboardServer::Handle(const HttpRequest& request) {
    return impl_->Handle(request);
}

// Handled at once, as a server would on arrival; only the answer is late or lost.
Task<HttpResponse> LeaderboardServer::AnswerLater(std::shared_ptr<Impl> impl, HttpRequest request) {
    // Impl and the request are parameters by value, so they live in the coroutine and outlast both
    // the caller and the server object.
    Outcome outcome = impl->Handle(request);
    const int timeout = request.timeoutSeconds > 0 ? request.timeoutSeconds : Http::kDefaultTimeoutSeconds;
    // With a timeout of 10 seconds, a delay of 3 brings the answer after 3, while a delay of 10 or
    // more, or a drop, fails after 10. The state has changed in either case if the request was
    // served.
    if (outcome.drop || outcome.delaySeconds >= timeout) {
        co_await detail::WaitRealSeconds(timeout);
        co_return TimedOut(timeout);
    }
    if (outcome.delaySeconds > 0) co_await detail::WaitRealSeconds(outcome.delaySeconds);
    co_return std::move(outcome.response);
}

Task<HttpResponse> LeaderboardServer::AnswerAsync(HttpRequest request) {
    return AnswerLater(impl_, std::move(request));
}

bool LeaderboardServer::StartInProcess(std::string_view origin) {
    // One origin at a time: starting again releases the previous one. Stop locks the mutex itself,
    // so this call must be made without it.
    Stop();
    // The registered handler holds a weak reference, so the registration does not keep Impl alive.
    // Once the server is gone, a request through it fails with an exception instead of an answer.
    std::weak_ptr<Impl> weak = impl_;
    const bool ok = InProcessHttp::Register(origin, [weak](const HttpRequest& request) {
        if (auto live = weak.lock()) return AnswerLater(std::move(live), request);
        return Task<HttpResponse>::FromException(
            std::make_exception_ptr(InvalidOperationException("the leaderboard server is gone")));
    });
    // Remembered only on success; otherwise Stop would later unregister an origin that this server
    // does not hold.
    if (ok) {
        std::lock_guard lock(impl_->mutex);
        impl_->origin = std::string(origin);
    }
    return ok;
}

void LeaderboardServer::Stop() {
    std::string origin;
    {
        std::lock_guard lock(impl_->mutex);
        origin = std::move(impl_->origin);
        // A moved-from string has no guaranteed content, and clearing it makes a second Stop do
        // nothing.
        impl_->origin.clear();
    }
    // Done with the lock released, on the local copy.
    if (!origin.empty()) InProcessHttp::Unregister(origin);
}

void LeaderboardServer::Script(std::string_view route, LeaderboardRouteRule rule) {
    std::lock_guard lock(impl_->mutex);
    auto& rules = impl_->scripts[std::string(route)];
    // A lasting rule stays behind the counted ones, so those are used first.
    if (rule.count > 0) {
        // The new rule goes behind the earlier counted ones. Scripting lasting L and then counted
        // A and B gives the order A, B, L.
        auto lasting = std::find_if(rules.begin(), rules.end(), [](const auto& r) { return r.count <= 0; });
        rules.insert(lasting, std::move(rule));
    } else {
        rules.push_back(std::move(rule));
    }
}

void LeaderboardServer::ClearScripts() {
    std::lock_guard lock(impl_->mutex);
    // Drops lasting rules too, so the routes answer for real again. The log and counts are kept.
    impl_->scripts.clear();
}

std::vector<LeaderboardServer::LoggedRequest> LeaderboardServer::RequestLog() const {
    std::lock_guard lock(impl_->mutex);
    // Returns a copy, which stays valid while further requests are logged or old entries dropped.
    return {impl_->log.begin(), impl_->log.end()};
}

int LeaderboardServer::RequestCount(std::string_view route) const {
    std::lock_guard lock(impl_->mutex);
    // An empty route asks for the sum over all routes, including unknown paths, which are counted
    // under their own name. A route not yet called gives 0.
    if (!route.empty()) {
        auto it = impl_->counts.find(route);
        return it == impl_->counts.end() ? 0 : it->second;
    }
    int total = 0;
    for (const auto& [name, count] : impl_->counts) total += count;
    return total;
}

void LeaderboardServer::RevokeInstallation(std::string_view installationId) {
    std::lock_guard lock(impl_->mutex);
    auto& installations = impl_->state["installations"];
    auto it = installations.find(std::string(installationId));
    // An unknown installation is ignored and not recorded, so it can still exchange later.
    if (it == installations.end()) return;
    (*it)["revoked"] = true;
    // Tokens are left in their tables. Authenticate asks Revoked on each request, so the next one
    // with an access token is refused even if the token has not expired.
    impl_->Save();
}

std::optional<std::string> LeaderboardServer::UserIdOf(std::string_view installationId) const {
    std::lock_guard lock(impl_->mutex);
    const auto& installations = impl_->state["installations"];
    auto it = installations.find(std::string(installationId));
    // Empty when the installation has not exchanged yet; a revoked one still gives its user.
    if (it == installations.end()) return std::nullopt;
    return it->value("user_id", "");
}

int64_t LeaderboardServer::NowMs() const {
    // Needs no lock, because the config is not changed after construction.
    return impl_->Now();
}

// The bands meet without gaps from 1 to 50: 10 gives "r4_10" and 11 gives "r11_50". Rank 0,
// meaning not on the board, and ranks above 50 give an empty text.
std::string LeaderboardServer::RankTier(int rank) {
    if (rank == 1) return "r1";
    if (rank == 2) return "r2";
    if (rank == 3) return "r3";
    if (rank >= 4 && rank <= 10) return "r4_10";
    if (rank >= 11 && rank <= 50) return "r11_50";
    return "";
}

}  // namespace platform
