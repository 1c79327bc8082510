#include "events/nightmare/DizivUdedaruveDebug.h"

#include <string>

#include "events/nightmare/DizivUdedaruveServerClock.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "platform/engine/Application.h"
#include "platform/text/Unicode.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"

namespace {

// The store a development build keeps the switches in; none in a release build, so the switches
// read as off and their keys are never touched there.
platform::DeviceStore* DevStore() {
    if (!platform::Application::isDevelopmentBuild()) return nullptr;
    return platform::Engine::CurrentStore();
}

bool ReadSwitch(const char* key) {
    const platform::DeviceStore* store = DevStore();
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
    const std::string trimmed = platform::Unicode::Trim(eventId);
    if (trimmed.empty() || trimmed == DizivUdedaruveService::LbEventId) {
        store->DeleteKey(LbEventIdPrefsKey);
    } else if (IsEventId(trimmed)) {
        store->SetString(LbEventIdPrefsKey, std::string(trimmed));
    } else {
        platform::Debug::LogError("[DizivUdedaruve] leaderboard event id override refused: only letters, digits, "
                                  "'_' and '-', 1 to 64 of them");
        return false;
    }
    store->Flush();
    // The service's window belongs to the event it came from: the next state sets it again.
    DizivUdedaruveServerClock::Clear();
    return true;
}
