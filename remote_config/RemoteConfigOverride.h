#pragma once
// Developer overrides of remote values have no storage in this game: the store is never
// available, answers nothing and ignores changes, and CV_Data never consults it.
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/Record.h"

struct RemoteConfigOverrideObject {
    std::vector<std::string> keys;  // entry i belongs to values[i]
    std::vector<std::string> values;
};
PLATFORM_RECORD(RemoteConfigOverrideObject, keys, values)

class RemoteConfigOverrideStore {
  public:
    static bool IsAvailable() { return false; }
    static bool TryGetOverride(std::string_view, std::string& value) {
        value.clear();
        return false;
    }
    static bool TryGetIntOverride(std::string_view, int& value) {
        value = 0;
        return false;
    }
    static bool TryGetBoolOverride(std::string_view, bool& value) {
        value = false;
        return false;
    }
    static void SetOverride(std::string_view, std::string_view) {}
    static void ClearOverride(std::string_view) {}
};
