/*
 * Gives development builds a few switches for the nightmare event: stored flags, an override for
 * the leaderboard event id, and a sample board for checking avatars and frames. Stored values are
 * reached through DevStore, whose null result turns reads into defaults and writes into a logged
 * warning. The preview flag is the exception: it is held in memory and checks the build itself.
 */
#include "events/nightmare/DizivUdedaruveDebug.h"

#include <string>

#include "events/nightmare/DizivUdedaruveBots.h"
#include "events/nightmare/DizivUdedaruveServerClock.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLeaderboardView.h"
#include "platform/engine/Application.h"
#include "platform/text/Unicode.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "player_data/record/ProfileTypes.h"

namespace {

// The store a development build keeps the switches in; none in a release build, so the switches
// read as off and their keys are never touched there.
platform::DeviceStore* DevStore() {
    if (!platform::Application::isDevelopmentBuild()) return nullptr;
    return platform::Engine::CurrentStore();
}

bool ReadSwitch(const char* key) {
    const platform::DeviceStore* store = DevStore();
    // Only a stored 1 means on: an absent key falls back to 0, and any other number also reads as
    // off.
    return store && store->GetInt(key, 0) == 1;
}

void WriteSwitch(const char* key, bool isOn) {
    platform::DeviceStore* store = DevStore();
    if (!store) {
        platform::Debug::LogWarning(std::string("[DizivUdedaruve] ") + key + " is a developer switch: not stored");
        return;
    }
    store->SetInt(key, isOn ? 1 : 0);
    store->Flush();
}

// An event id goes into the request path and every stored key of the event: letters, digits,
// "_" and "-" only, 1 to 64 of them.
bool IsEventId(std::string_view text) {
    if (text.empty() || text.size() > 64) return false;
    for (const char c : text) {
        // The ranges are spelled out in ASCII, so the result does not depend on the locale, and
        // the bytes of a multi-byte character fail. "test_01" passes, "test 01" does not.
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

bool DizivUdedaruveDebug::UseTrustTime() { return ReadSwitch(TrustTimePrefsKey); }
void DizivUdedaruveDebug::SetUseTrustTime(bool isOn) { WriteSwitch(TrustTimePrefsKey, isOn); }
bool DizivUdedaruveDebug::BlockEvent() { return ReadSwitch(BlockEventPrefsKey); }
void DizivUdedaruveDebug::SetBlockEvent(bool isOn) { WriteSwitch(BlockEventPrefsKey, isOn); }

std::string DizivUdedaruveDebug::LbEventIdOverride() {
    const platform::DeviceStore* store = DevStore();
    return store ? store->GetString(LbEventIdPrefsKey, "") : std::string();
}

bool DizivUdedaruveDebug::SetLbEventIdOverride(std::string_view eventId) {
    platform::DeviceStore* store = DevStore();
    if (!store) {
        platform::Debug::LogWarning("[DizivUdedaruve] the leaderboard event id override is a developer switch: not stored");
        return false;
    }
    // Trimmed first, so stray spaces around a pasted id neither get it refused nor hide that it
    // equals the built-in one.
    const std::string trimmed = platform::Unicode::Trim(eventId);
    if (trimmed.empty() || trimmed == DizivUdedaruveService::LbEventId) {
        // Blank text and the built-in id both mean no override, so the key is removed rather than
        // written.
        store->DeleteKey(LbEventIdPrefsKey);
    } else if (IsEventId(trimmed)) {
        store->SetString(LbEventIdPrefsKey, std::string(trimmed));
    } else {
        // A refused id returns before the flush and the clock reset, so the previous override
        // stays stored.
        platform::Debug::LogError("[DizivUdedaruve] leaderboard event id override refused: only letters, digits, "
                                  "'_' and '-', 1 to 64 of them");
        return false;
    }
    store->Flush();
    // The service's window belongs to the event it came from: the next state sets it again.
    DizivUdedaruveServerClock::Clear();
    return true;
}

bool DizivUdedaruveDebug::PreviewProfileAssets() {
    // Checked here as well as in the setter, so the flag cannot read as on outside a development
    // build.
    return previewProfileAssets_ && platform::Application::isDevelopmentBuild();
}

void DizivUdedaruveDebug::SetPreviewProfileAssets(bool isOn) {
    // Only turning on is refused; turning off works in every build.
    if (isOn && !platform::Application::isDevelopmentBuild()) {
        platform::Debug::LogWarning("[DizivUdedaruve] the profile preview board is a developer switch: not turned on");
        return;
    }
    previewProfileAssets_ = isOn;
}

std::vector<DizivUdedaruveLeaderboardEntry> DizivUdedaruveDebug::BuildProfilePreviewBoard() {
    std::vector<DizivUdedaruveLeaderboardEntry> rows;
    const auto add = [&rows](std::string_view name, std::string_view avatar, std::string_view frame) {
        DizivUdedaruveLeaderboardEntry row;
        row.Name = std::string(name);
        row.Avatar = std::string(avatar);
        row.Frame = std::string(frame);
        rows.push_back(std::move(row));
    };
    // Every member of both kinds, in value order; the kinds are numbered from 0 without gaps.
    for (int32_t value = 0; IsDefinedAvatarType(value); ++value) {
        const std::string_view name = AvatarTypeName(static_cast<AvatarType>(value));
        add(name, name, DizivUdedaruveBots::DefaultFrame);
    }
    for (int32_t value = 0; IsDefinedFrameType(value); ++value) {
        const std::string_view name = FrameTypeName(static_cast<FrameType>(value));
        add(name, DizivUdedaruveBots::DefaultAvatar, name);
    }
    add(UnknownProfileAssetId, UnknownProfileAssetId, UnknownProfileAssetId);
    DizivUdedaruveLeaderboardEntry player = DizivUdedaruveLeaderboardView::GetPlayerInfo();
    player.Tokens = 0;
    rows.push_back(std::move(player));

    const auto count = static_cast<int32_t>(rows.size());
    std::string message = "[DizivUdedaruve] Preview avatar / frame:";
    for (int32_t i = 0; i < count; ++i) {
        DizivUdedaruveLeaderboardEntry& row = rows[static_cast<size_t>(i)];
        row.Rank = i + 1;
        // Tokens fall by 10 per row, so sorting by tokens would keep this order: with 12 rows the
        // first gets 120 and the second 110. A row marked as the player keeps the 0 set above.
        if (!row.IsPlayer) row.Tokens = (count - i) * 10;
        message += "\n#" + std::to_string(row.Rank) + " avatar=" + row.Avatar + " frame=" + row.Frame +
                   (row.IsPlayer ? " (user)" : "");
    }
    platform::Debug::Log(message);
    return rows;
}
