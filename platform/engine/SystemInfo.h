#pragma once
// The device: its unique identifier (stable per data directory), model, system and
// processor, and the screen's size and safe area (settable for tests).
#include <string>

#include "platform/engine/Math.h"

namespace platform {

class SystemInfo {
  public:
    // Made once per data directory and kept in the file "device_id" there.
    static const std::string& deviceUniqueIdentifier();
    static std::string deviceModel();
    static std::string operatingSystem();
    static int systemMemorySize();
    // The processor's name as the system reports it ("model name" of /proc/cpuinfo, else the
    // machine type), unless set for this engine. Without an engine: the system's answer.
    static std::string processorType();
    // Overrides processorType() for the current engine (tests, the host); "" restores the
    // system's answer. Dropped with the engine.
    static void SetProcessorType(std::string type);
};

class Screen {
  public:
    static int width();
    static int height();
    static float dpi();
    static Rect safeArea();
    static void SetSize(int width, int height);
    static void SetSafeArea(Rect area);
    static void SetDpi(float dpi);
};

}  // namespace platform
