/*
 * Builds the coloured class-name prefix of a log line once for each class name and kind, then
 * serves it from a map shared by the whole process. GetPrefix takes the mutex before it touches
 * the map, and ColorOf is asked for a colour only when an entry is built.
 */
#include "framework/util/DevLogExtensions.h"

#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace {

std::mutex& CacheMutex() {
    static std::mutex mutex;
    return mutex;
}

// Entries are never removed, so the references handed out stay valid.
std::map<std::pair<std::string, PrefixKind>, std::unique_ptr<std::string>>& PrefixCache() {
    static std::map<std::pair<std::string, PrefixKind>, std::unique_ptr<std::string>> cache;
    return cache;
}

platform::Color ColorOf(PrefixKind kind) {
    switch (kind) {
        case PrefixKind::Warning:
            return DevLogExtensions::DefaultWarningColor;
        case PrefixKind::Error:
            return DevLogExtensions::DefaultErrorColor;
        case PrefixKind::Log:
        default:
            return DevLogExtensions::DefaultColor;
    }
}

}  // namespace

const std::string& DevLogExtensions::GetPrefix(const std::string& className, PrefixKind kind) {
    std::lock_guard lock(CacheMutex());
    auto& slot = PrefixCache()[{className, kind}];
    // A new key gets a null pointer from operator[], so null means not built yet.
    if (!slot) {
        slot = std::make_unique<std::string>("<color=#" + LogUtils::ToHex(ColorOf(kind)) + ">[" + className +
                                             "]</color> ");
    }
    return *slot;
}
