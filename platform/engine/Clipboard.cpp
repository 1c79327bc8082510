/*
 * Keeps the copied text in one process-wide string and passes it through the backend's functions
 * where they are set, all under one mutex.
 */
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
Clipboard::Backend& TheBackend() {
    static Clipboard::Backend backend;
    return backend;
}
}  // namespace

void Clipboard::SetText(std::string text) {
    std::lock_guard<std::mutex> guard(Lock());
    // Runs under the lock, which is not recursive: a backend function must not call Clipboard.
    if (TheBackend().set) TheBackend().set(text);
    // Stored even with a backend, so GetText has this text once the backend is removed.
    Buffer() = std::move(text);
}

std::string Clipboard::GetText() {
    std::lock_guard<std::mutex> guard(Lock());
    if (TheBackend().get) return TheBackend().get();
    return Buffer();
}

void Clipboard::SetBackend(Backend backend) {
    std::lock_guard<std::mutex> guard(Lock());
    TheBackend() = std::move(backend);
}

void Clipboard::Clear() {
    std::lock_guard<std::mutex> guard(Lock());
    if (TheBackend().set) TheBackend().set("");
    Buffer().clear();
}

}  // namespace platform
