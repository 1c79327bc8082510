/*
 * Answers questions about the device and screen, mostly from state held by the current engine,
 * with fixed or system values when none is running. The setters change only that engine's state
 * and do nothing without one. The device id is settled on first request and cached, while the
 * model and memory size are constants.
 */
#include "platform/engine/SystemInfo.h"

#include <sys/utsname.h>

#include <fstream>

#include "platform/engine/Debug.h"
#include "platform/engine/Random.h"
#include "platform/engine/detail/EngineImpl.h"

namespace platform {

namespace {

// The id kept in the data directory, or a new one written there (atomically, via a rename).
std::string LoadOrMakeDeviceId(const std::filesystem::path& dataDir) {
    auto file = dataDir / "device_id";
    std::ifstream in(file);
    std::string id;
    // Only 32 lower-case hex digits are accepted, so a missing, short or malformed file leads to a
    // new id.
    if (in && std::getline(in, id) && id.size() == 32 &&
        id.find_first_not_of("0123456789abcdef") == std::string::npos)
        return id;
    id = Guid::NewGuid().ToString("N");
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    auto temp = file;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << id << '\n';
    }
    // The block above has closed the stream, so its buffer is flushed before the file takes its
    // final name. The call overwrites ec, so the test below reports on the rename alone.
    std::filesystem::rename(temp, file, ec);
    if (ec) Debug::LogWarning("device id could not be kept in " + file.string() + ": " + ec.message());
    return id;
}

}  // namespace

const std::string& SystemInfo::deviceUniqueIdentifier() {
    static std::string noEngine;
    auto* impl = detail::CurrentImpl();
    if (!impl) {
        if (noEngine.empty()) noEngine = Guid::NewGuid().ToString("N");
        return noEngine;
    }
    // An empty id means it has not been asked for yet. Without a data directory the new id lasts
    // only as long as this engine's state and is not written out.
    if (impl->deviceId.empty())
        impl->deviceId =
            impl->dataDir.empty() ? Guid::NewGuid().ToString("N") : LoadOrMakeDeviceId(impl->dataDir);
    return impl->deviceId;
}

std::string SystemInfo::deviceModel() {
    return "Headless";
}

std::string SystemInfo::operatingSystem() {
    utsname info{};
    if (uname(&info) != 0) return "Linux";
    return std::string(info.sysname) + " " + info.release;
}

int SystemInfo::systemMemorySize() {
    return 4096;
}

namespace {

std::string SystemProcessorType() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line)) {
        // A prefix test: "model name : X1" gives "X1". A matching line without a value ends the
        // search and falls back to the machine type.
        if (line.rfind("model name", 0) != 0) continue;
        const auto colon = line.find(':');
        if (colon == std::string::npos) break;
        const auto begin = line.find_first_not_of(" \t", colon + 1);
        if (begin != std::string::npos) return line.substr(begin);
        break;
    }
    utsname info{};
    if (uname(&info) != 0) return "unknown";
    return info.machine;
}

}  // namespace

std::string SystemInfo::processorType() {
    auto* impl = detail::CurrentImpl();
    if (impl && !impl->processorType.empty()) return impl->processorType;
    static const std::string system = SystemProcessorType();
    return system;
}

void SystemInfo::SetProcessorType(std::string type) {
    if (auto* impl = detail::CurrentImpl()) impl->processorType = std::move(type);
}

int Screen::width() {
    auto* i = detail::CurrentImpl();
    return i ? i->screenSize.x : 1080;
}
int Screen::height() {
    auto* i = detail::CurrentImpl();
    return i ? i->screenSize.y : 1920;
}
float Screen::dpi() {
    auto* i = detail::CurrentImpl();
    return i ? i->dpi : 440.f;
}
Rect Screen::safeArea() {
    auto* i = detail::CurrentImpl();
    return i ? i->safeArea : Rect{0, 0, 1080, 1920};
}
void Screen::SetSize(int width, int height) {
    auto* i = detail::CurrentImpl();
    if (!i) return;
    // Compared with the old size, so this must come before the assignment. A full 1080x1920 area
    // becomes 720x1280 after SetSize(720, 1280), while a smaller, inset area keeps its values.
    bool fullSafe = i->safeArea == Rect{0, 0, float(i->screenSize.x), float(i->screenSize.y)};
    i->screenSize = {width, height};
    if (fullSafe) i->safeArea = {0, 0, float(width), float(height)};
}
void Screen::SetSafeArea(Rect area) {
    if (auto* i = detail::CurrentImpl()) i->safeArea = area;
}
void Screen::SetDpi(float dpi) {
    if (auto* i = detail::CurrentImpl()) i->dpi = dpi;
}

}  // namespace platform
