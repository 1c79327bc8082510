#include "level_flow/boosters/BoosterToggleConfig.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/Engine.h"
#include "platform/json/Json.h"
#include "remote_config/CV_Data.h"
#include "remote_config/FirebaseManager.h"

namespace {

bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

bool Switch(const BoosterToggleConfig::SwitchMap& map, std::string_view key) {
    auto it = map.find(key);
    return it != map.end() && it->second;
}

}  // namespace

BoosterToggleConfig::SwitchMap BoosterToggleConfig::CreateDefault() {
    return SwitchMap{
        {Hammer, true},   {ScissorsOld, true},  {ScissorsNew, false}, {Broom, true},
        {AddBox, true},   {KnitPicker, false},  {PaintBrush, false},
    };
}

BoosterToggleConfig::SwitchMap BoosterToggleConfig::Parse(std::string_view text) {
    SwitchMap map = CreateDefault();
    if (IsBlank(text)) return map;
    // A remote text that does not read as an object leaves every switch at its default; the
    // remote side is not trusted to be well formed, and a bad value is not worth a log line.
    auto document = platform::TryParseJson(text);
    if (!document || !document->is_object()) return map;
    for (const char* key : Keys) {
        if (auto value = platform::TryGetBool(*document, key)) map[key] = *value;
    }
    return map;
}

BoosterToggleConfig::SwitchMap BoosterToggleConfig::Current() {
    // Without an engine, or once the remote-values manager is gone at shutdown, there is nothing
    // to read.
    if (platform::Engine::Current() == nullptr || FirebaseManager::Instance() == nullptr) return CreateDefault();
    return Parse(CV_Data::GetStringData(RemoteKey).value_or(std::string()));
}

bool BoosterToggleConfig::IsButtonVisible(const SwitchMap& map, BoosterType type) {
    switch (type) {
        case BoosterType::AddSlot: return Switch(map, Hammer);
        case BoosterType::Clean: return Switch(map, Broom);
        case BoosterType::MagicBox: return Switch(map, ScissorsOld) || Switch(map, ScissorsNew);
        case BoosterType::KnitPicker: return Switch(map, KnitPicker);
        case BoosterType::PaintBrush: return Switch(map, PaintBrush);
    }
    return false;
}

bool BoosterToggleConfig::IsScissorsNewActive(const SwitchMap& map) {
    return Switch(map, ScissorsNew) && !Switch(map, ScissorsOld);
}

bool BoosterToggleConfig::IsScissorsNewActive() {
    return IsScissorsNewActive(Current());
}

bool BoosterToggleConfig::IsAddBoxEnabled(const SwitchMap& map) {
    return Switch(map, AddBox);
}

bool BoosterToggleConfig::IsAddBoxEnabled() {
    return IsAddBoxEnabled(Current());
}
