#pragma once
// The device: its unique identifier (stable per data directory), model and
// system, and the screen's size and safe area (settable for tests).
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
