/*
 * Turns each leaderboard operation into one authenticated JSON request and its answer into a
 * result. An operation hands Call a path, a body and a reader; Call packs them into a shared
 * request, and SendAuthed fetches an access token, sends, and sends a second time only when the
 * service refuses the first token. A failure goes straight to the caller's callback as a failed
 * result, so a reader runs only on a success answer. Readers give every absent or unconvertible
 * field a default, which means an empty body still yields a result, except in StartAttempt, which
 * demands a sequence number.
 */
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "events/nightmare/DizivUdedaruveBots.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLbApi.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLbAuth.h"
#include "platform/engine/Debug.h"
#include "platform/json/Json.h"
#include "player_data/record/ProfileTypes.h"

namespace {

using Error = DizivUdedaruveLbError;
using Result = DizivUdedaruveLbResult;
using Response = DizivUdedaruveLbHttpResponse;
using Json = platform::JsonDocument;
using Callback = IDizivUdedaruveLbApi::Callback;

constexpr int32_t kMaxJoinLevel = 100000;
// The enumerations are small; names are looked up among the first numbers only.
constexpr int32_t kMaxEnumValue = 256;

// ---- Reading answer fields. A member that is absent, null or of a type that does not convert
// takes the caller's default; a text holding a number converts to that number.

const Json* Member(const Json* object, std::string_view name) {
    // Accepts null so that lookups chain: with no parsed body, BodyOf gives null, Member gives
    // null and the reader ends at its default.
    if (!object || !object->is_object()) return nullptr;
    const auto it = object->find(name);
    if (it == object->end() || it->is_null()) return nullptr;
    // Points into the document itself, so it is valid only while that document lives unchanged.
    return &*it;
}

// Converting a double outside the int64 range is undefined behaviour, so the limit sits just under
// 2^63 (about 9.223e18). NaN and infinities give none; -2.7 gives -2.
std::optional<int64_t> Truncated(double value) {
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e18) return std::nullopt;
    return static_cast<int64_t>(value);  // toward zero
}

// Trims blanks, then tries the text as an integer and after that as a real. " +12 " gives 12,
// "3.9" gives 3, "1e3" gives 1000, and "12abc" gives none because a parse must consume the whole
// text.
std::optional<int64_t> ParseNumberText(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    // std::from_chars does not accept a leading plus sign.
    if (text.front() == '+') text.remove_prefix(1);
    int64_t whole = 0;
    // Goes before the real parse because a double cannot hold every integer above 2^53 exactly.
    if (auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), whole);
        ec == std::errc() && end == text.data() + text.size())
        return whole;
    double real = 0;
    // An integer text too large for int64 also lands here: "9223372036854775808" parses as a real
    // and Truncated then refuses it. So do "inf" and "nan", which from_chars reads as reals.
    if (auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), real);
        ec == std::errc() && end == text.data() + text.size())
        return Truncated(real);
    return std::nullopt;
}

// An integer field: integers as they are, other numbers and numeric texts by their integer part.
std::optional<int64_t> ReadInteger(const Json* object, std::string_view name) {
    const Json* value = Member(object, name);
    if (!value) return std::nullopt;
    if (value->is_number_unsigned()) {
        const auto u = value->get<uint64_t>();
        // Checked before the cast, which would turn 2^63 into a negative number.
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
        return static_cast<int64_t>(u);
    }
    if (value->is_number_integer()) return value->get<int64_t>();
    if (value->is_number_float()) return Truncated(value->get<double>());
    if (value->is_string()) return ParseNumberText(value->get_ref<const std::string&>());
    return std::nullopt;
}

int64_t Int64Or(const Json* object, std::string_view name, int64_t fallback) {
    return ReadInteger(object, name).value_or(fallback);
}

// A 32-bit field; a value outside the 32-bit range does not convert.
int32_t Int32Or(const Json* object, std::string_view name, int32_t fallback) {
    // 3000000000 gives the fallback, where a bare cast would give -1294967296.
    const auto value = ReadInteger(object, name);
    if (!value || *value < std::numeric_limits<int32_t>::min() || *value > std::numeric_limits<int32_t>::max())
        return fallback;
    return static_cast<int32_t>(*value);
}

// Takes a JSON boolean or exactly these four spellings; "TRUE", "1" and the number 1 give the
// fallback.
bool BoolOr(const Json* object, std::string_view name, bool fallback) {
    const Json* value = Member(object, name);
    if (!value) return fallback;
    if (value->is_boolean()) return value->get<bool>();
    if (value->is_string()) {
        const auto& text = value->get_ref<const std::string&>();
        if (text == "true" || text == "True") return true;
        if (text == "false" || text == "False") return false;
    }
    return fallback;
}

// A text field; an integer is taken as its decimal text (a user id the service writes as a number).
std::string TextOr(const Json* object, std::string_view name, const std::string& fallback) {
    const Json* value = Member(object, name);
    if (!value) return fallback;
    if (value->is_string()) return value->get<std::string>();
    // The id 42 becomes "42", which ParseEntries can compare with the player's own id text. 42.0
    // is a float and takes the fallback.
    if (value->is_number_integer()) return value->dump();
    return fallback;
}

// The pointer reaches into the response, so readers copy what they need and keep no pointer after
// they return.
const Json* BodyOf(const Response& response) { return response.Json ? &*response.Json : nullptr; }

// ---- Normalising cosmetics.

// The names of the defined members, gathered once.
template <class IsDefined, class NameOf>
std::vector<std::string_view> DefinedNames(IsDefined isDefined, NameOf nameOf) {
    // The views own no characters: nameOf must return text that outlives the list, which the
    // callers keep in a static.
    std::vector<std::string_view> names;
    // Both ends are included. A defined member above 256 is not found by name, though
    // NamesDefinedMember still accepts its number.
    for (int32_t value = 0; value <= kMaxEnumValue; ++value)
        if (isDefined(value)) names.push_back(nameOf(value));
    return names;
}

// A defined member's name (case-sensitive) or the decimal number of a defined member.
template <class IsDefined>
bool NamesDefinedMember(const std::string& text, const std::vector<std::string_view>& names, IsDefined isDefined) {
    if (text.empty()) return false;
    if (std::find(names.begin(), names.end(), text) != names.end()) return true;
    int64_t number = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be digits with an optional minus: "3x", " 3" and "+3" are refused.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    // The range is tested before narrowing, or 4294967297 would shrink to 1 and pass as member 1.
    return number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max() &&
           isDefined(static_cast<int32_t>(number));
}

// ---- Authenticated sending.

bool IsAuthorization(std::string_view name) {
    constexpr std::string_view kName = "authorization";
    if (name.size() != kName.size()) return false;
    for (size_t i = 0; i < name.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) != kName[i]) return false;
    return true;
}

// Picks the answers for which a new token is worth a second try. A 401 with another code, or with
// none, goes to the caller as an ordinary error.
bool IsAccessTokenRefusal(const Response& response) {
    if (response.NetworkError || response.Status != 401 || !response.Code) return false;
    const std::string& code = *response.Code;
    return code == "ACCESS_TOKEN_EXPIRED" || code == "INVALID_ACCESS_TOKEN" || code == "MISSING_ACCESS_TOKEN";
}

// One authenticated request, kept for its one possible re-send.
struct AuthedRequest {
    std::string method;
    std::string path;
    std::optional<platform::OrderedJson> body;
    // The caller's headers without the bearer, which each send adds to its own copy.
    DizivUdedaruveLbHeaders headers;
    // The error is passed beside the response because a token failure has no answer to derive it
    // from.
    std::function<void(const Response&, Error)> onDone;
};

// Without failedToken this is the first try; with it, the second and last. If token A is refused,
// the call repeats with A as failedToken and asks GetAccessToken for a replacement. If that one is
// refused too, failedToken is set, so the answer goes to onDone and the loop ends. The lambdas
// share ownership of the request, which keeps it alive across both exchanges.
void SendAuthed(std::shared_ptr<const AuthedRequest> request, std::optional<std::string> failedToken) {
    DizivUdedaruveLbAuth::GetAccessToken(
        failedToken.value_or(""), [request, failedToken](const std::string& token, Error error) {
            if (error != Error::None) {
                // No request goes out: an empty answer with the reason.
                if (request->onDone) request->onDone(Response{}, error);
                return;
            }
            // A copy, since the request is shared and const and a second send must start from the
            // same headers.
            DizivUdedaruveLbHeaders headers = request->headers;
            const std::string bearer = "Bearer " + token;
            // Replaces a caller's own value in place (in any letter case), so one bearer goes out.
            auto existing = std::find_if(headers.begin(), headers.end(),
                                         [](const auto& header) { return IsAuthorization(header.first); });
            if (existing != headers.end())
                *existing = {"Authorization", bearer};
            else
                headers.emplace_back("Authorization", bearer);

            auto onAnswer = [request, failedToken, token](const Response& response) {
                // One forced refresh per call: the re-send carries the refused token.
                if (!failedToken && IsAccessTokenRefusal(response)) {
                    SendAuthed(request, token);
                    return;
                }
                if (request->onDone) request->onDone(response, DizivUdedaruveLbHttp::MapError(response));
            };
            // A body goes through the ordered overload, which keeps its members in insertion
            // order; nullptr selects the overload that takes a JsonDocument pointer.
            if (request->body)
                DizivUdedaruveLbHttp::Send(request->method, request->path, *request->body, &headers,
                                           std::move(onAnswer));
            else
                DizivUdedaruveLbHttp::Send(request->method, request->path, nullptr, &headers, std::move(onAnswer));
        });
}

// Sends and answers the operation's callback: Fail with the answer's code, or the result `read`
// makes of a success answer.
void Call(std::string method, std::string path, std::optional<platform::OrderedJson> body,
          DizivUdedaruveLbHeaders headers, Callback onDone, std::function<Result(const Response&)> read) {
    auto request = std::make_shared<AuthedRequest>();
    request->method = std::move(method);
    request->path = std::move(path);
    request->body = std::move(body);
    request->headers = std::move(headers);
    request->onDone = [onDone = std::move(onDone), read = std::move(read)](const Response& response, Error error) {
        // Without a callback the request is still sent; its answer is just not read.
        if (!onDone) return;
        if (error != Error::None) {
            // After a token failure the response is empty, so the result carries the error but no
            // code.
            onDone(Result::Fail(error, response.Code));
            return;
        }
        onDone(read(response));
    };
    SendAuthed(std::move(request), std::nullopt);
}

// A board object: "me" (rank, total) and the "entries" rows. None reads as an empty board.
void ReadBoard(const Json* board, Result& result) {
    // Rank 0 and total -1 mean that no value was given, which keeps a real total of 0 distinct. A
    // "me" of {"rank": 4} gives rank 4 and total -1. The rows are read whether or not "me" is
    // present.
    const Json* me = Member(board, "me");
    if (me && me->is_object()) {
        result.Rank = Int32Or(me, "rank", 0);
        result.TotalTokens = Int32Or(me, "total", -1);
    } else {
        result.Rank = 0;
        result.TotalTokens = -1;
    }
    result.Entries = DizivUdedaruveLbHttpApi::ParseEntries(Member(board, "entries"));
}

platform::OrderedJson ProfileOf(const DizivUdedaruveLbPlayer& player) {
    // The insertion order here is the order on the wire. Names go out as the player holds them;
    // the normalising below applies to rows read from answers.
    platform::OrderedJson profile = platform::OrderedJson::object();
    profile["name"] = player.Name;
    profile["avatar"] = player.Avatar;
    profile["frame"] = player.Frame;
    return profile;
}

}  // namespace

std::string DizivUdedaruveLbHttpApi::EventId() { return DizivUdedaruveService::CurrentLbEventId(); }

std::string DizivUdedaruveLbHttpApi::EventPath() {
    // Escaping keeps an id inside its own path segment: "a/b" becomes "a%2Fb". The path is built
    // once per operation, so a second send addresses the same event even if the current id has
    // changed meanwhile.
    return "/v1/events/" + DizivUdedaruveLbHttp::EscapeDataString(EventId()) + "/nightmare";
}

// Returns an accepted text unchanged, so a number stays a number and is not turned into its name.
// Empty or unknown text gives the default avatar. The name list is built on the first call and
// reused.
std::string DizivUdedaruveLbHttpApi::NormalizeAvatar(const std::string& avatar) {
    static const auto names = DefinedNames(IsDefinedAvatarType, [](int32_t value) {
        return AvatarTypeName(static_cast<AvatarType>(value));
    });
    return NamesDefinedMember(avatar, names, IsDefinedAvatarType) ? avatar
                                                                  : std::string(DizivUdedaruveBots::DefaultAvatar);
}

std::string DizivUdedaruveLbHttpApi::NormalizeFrame(const std::string& frame) {
    static const auto names = DefinedNames(IsDefinedFrameType, [](int32_t value) {
        return FrameTypeName(static_cast<FrameType>(value));
    });
    return NamesDefinedMember(frame, names, IsDefinedFrameType) ? frame : std::string(DizivUdedaruveBots::DefaultFrame);
}

std::vector<DizivUdedaruveLeaderboardEntry> DizivUdedaruveLbHttpApi::ParseEntries(const platform::JsonDocument* entries) {
    if (!entries || !entries->is_array()) return {};
    // Read once, so that all rows are compared with the same id.
    const std::string playerId = DizivUdedaruveLbAuth::UserId();
    std::vector<DizivUdedaruveLeaderboardEntry> rows;
    rows.reserve(entries->size());
    for (const Json& element : *entries) {
        if (!element.is_object()) continue;
        DizivUdedaruveLeaderboardEntry row;
        row.Rank = Int32Or(&element, "rank", 0);
        row.Name = TextOr(&element, "name", "");
        row.Avatar = NormalizeAvatar(TextOr(&element, "avatar", ""));
        row.Frame = NormalizeFrame(TextOr(&element, "frame", ""));
        row.UserId = TextOr(&element, "user_id", "");
        row.Tokens = Int32Or(&element, "total", 0);
        row.IsBot = BoolOr(&element, "is_bot", false);
        // The empty check matters when the player has no id yet: a row without "user_id" also
        // reads as empty and would otherwise be marked as the player.
        row.IsPlayer = !row.IsBot && !playerId.empty() && row.UserId == playerId;
        row.ScoreOrder = 0;
        rows.push_back(std::move(row));
    }
    // Stable, so rows of equal rank keep the service's order. A row without a rank reads as 0 and
    // sorts before rank 1.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.Rank < b.Rank; });
    return DizivUdedaruveBots::BuildOnlineBoard(rows);
}

void DizivUdedaruveLbHttpApi::GetState(Callback onDone) {
    Call("GET", EventPath() + "/state", std::nullopt, {}, std::move(onDone), [](const Response& response) {
        const Json* body = BodyOf(response);
        DizivUdedaruveLbState state;
        state.Status = TextOr(body, "status", "");
        state.StartAtMs = Int64Or(body, "start_at", 0);
        state.EndAtMs = Int64Or(body, "end_at", 0);
        state.ServerNowMs = Int64Or(body, "server_now", 0);
        state.Joined = BoolOr(body, "joined", false);
        state.GroupId = TextOr(body, "group_id", "");
        state.Total = Int32Or(body, "total", -1);
        state.Rank = Int32Or(body, "rank", 0);
        Result result;
        result.GroupId = state.GroupId;
        result.TotalTokens = state.Total;
        result.Rank = state.Rank;
        // The move comes last because the lines above still read from state.
        result.State = std::move(state);
        return result;
    });
}

void DizivUdedaruveLbHttpApi::Join(const DizivUdedaruveLbPlayer& player, int32_t level, Callback onDone) {
    platform::OrderedJson body = platform::OrderedJson::object();
    // Keeps the level within 0 to 100000: -3 goes out as 0 and 250000 as 100000.
    body["level"] = std::clamp(level, 0, kMaxJoinLevel);
    body["profile"] = ProfileOf(player);
    Call("POST", EventPath() + "/join", std::move(body), {}, std::move(onDone), [](const Response& response) {
        const Json* body = BodyOf(response);
        Result result;
        const Json* board = Member(body, "leaderboard");
        // Here the board is nested under "leaderboard", while "group_id" stays at the top level.
        // Anything but an object is read as an empty board, and the join still succeeds.
        ReadBoard(board && board->is_object() ? board : nullptr, result);
        result.GroupId = TextOr(body, "group_id", "");
        return result;
    });
}

void DizivUdedaruveLbHttpApi::GetBoard(Callback onDone) {
    Call("GET", EventPath() + "/leaderboard", std::nullopt, {}, std::move(onDone), [](const Response& response) {
        const Json* body = BodyOf(response);
        Result result;
        ReadBoard(body, result);
        result.GroupId = TextOr(body, "group_id", "");
        return result;
    });
}

void DizivUdedaruveLbHttpApi::StartAttempt(const std::string& levelId, const std::string& idempotencyKey,
                                            Callback onDone) {
    platform::OrderedJson body = platform::OrderedJson::object();
    body["level_id"] = levelId;
    // The key is stored with the request, so a second send after a refused token carries the same
    // key and both can be recognised as one attempt.
    Call("POST", EventPath() + "/attempts", std::move(body), {{"Idempotency-Key", idempotencyKey}}, std::move(onDone),
         [](const Response& response) {
             const int32_t seq = Int32Or(BodyOf(response), "seq", 0);
             // A missing or unconvertible "seq" reads as 0 and fails here despite the success
             // status, because CompleteAttempt needs the number for its path.
             if (seq < 1) {
                 platform::Debug::LogWarning("[DizivUdedaruve] lb-api: start-attempt answer without a usable seq (" +
                                             std::to_string(seq) + ")");
                 return Result::Fail(Error::Server, "INVALID_RESPONSE");
             }
             Result result;
             result.Seq = seq;
             return result;
         });
}

void DizivUdedaruveLbHttpApi::CompleteAttempt(int32_t seq, bool win, const std::string& levelId, int32_t tokens,
                                               int64_t durationMs, Callback onDone) {
    platform::OrderedJson body = platform::OrderedJson::object();
    body["result"] = win ? "win" : "lose";
    body["level_id"] = levelId;
    // Negative tokens and durations are sent as 0.
    body["tokens"] = std::max(tokens, 0);
    body["duration_ms"] = std::max<int64_t>(durationMs, 0);
    Call("POST", EventPath() + "/attempts/" + std::to_string(seq) + "/complete", std::move(body), {},
         std::move(onDone), [](const Response& response) {
             const Json* answer = BodyOf(response);
             Result result;
             // Taken from the answer, not from the tokens sent, so an answer without the field
             // reports 0 awarded.
             result.TokensAwarded = Int32Or(answer, "tokens", 0);
             result.TotalTokens = Int32Or(answer, "total", -1);
             result.PrevRank = Int32Or(answer, "prev_rank", 0);
             result.Rank = Int32Or(answer, "rank", 0);
             return result;
         });
}

void DizivUdedaruveLbHttpApi::GetResult(Callback onDone) {
    Call("GET", EventPath() + "/result", std::nullopt, {}, std::move(onDone), [](const Response& response) {
        const Json* body = BodyOf(response);
        Result result;
        result.FinalRank = Int32Or(body, "final_rank", 0);
        // The final rank fills both fields, so code that reads Rank sees it as well.
        result.Rank = result.FinalRank;
        result.TotalTokens = Int32Or(body, "total", -1);
        result.RankTier = TextOr(body, "rank_tier", "");
        // Total and rows lie directly in the body here, with no "me" object, so ReadBoard does not
        // fit.
        result.Entries = ParseEntries(Member(body, "entries"));
        return result;
    });
}

void DizivUdedaruveLbHttpApi::UpdateProfile(const DizivUdedaruveLbPlayer& player, Callback onDone) {
    // The path holds no event id, so the change is not tied to the current event. The answer's
    // body is ignored: success gives a default result.
    Call("PATCH", "/v1/profile", ProfileOf(player), {}, std::move(onDone),
         [](const Response&) { return Result{}; });
}
