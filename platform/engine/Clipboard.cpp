#include "platform/engine/Clipboard.h"

#include <mutex>
#include <utility>

namespace platform {
namespace {
std::mutex& Lock() {
    static std::mutex mutex;
    return mutex;
}
std::string& Buffer() {
    static std::string text;
    return text;
}
}  // namespace

void Clipboard::SetText(std::string text) {
    std::lock_guard<std::mutex> guard(Lock());
    Buffer() = std::move(text);
}

std::string Clipboard::GetText() {
    std::lock_guard<std::mutex> guard(Lock());
    return Buffer();
}

void Clipboard::Clear() {
    std::lock_guard<std::mutex> guard(Lock());
    Buffer().clear();
}

}  // namespace platform
