#pragma once
// Remote numbers of the boosters. Read fresh on every call, like the switches.
#include <cstdint>
#include <string_view>

class BoosterRemoteConfig {
  public:
    static constexpr const char* PaintBrushEasyBoxKey = "paint_brush_easy_box";
    static constexpr int32_t DefaultPaintBrushEasyBox = 2;

    // The remote integer, a negative one read as 0. The caller's default while the remote-value
    // service is unavailable (no engine, or shutdown) and for a key the default table lacks.
    static int32_t GetInt(std::string_view key, int32_t defaultValue);
    // How many following boxes take the easiest colour after a paint brush.
    static int32_t PaintBrushEasyBoxCount();
};
