#pragma once
// Named colours, hue/saturation/value conversions and shifts, and the rich-text colour code.
#include <cstdint>
#include <string>

#include "platform/engine/Math.h"

class ColorUtils {
  public:
    enum class HSVValueType { Hue = 0, Saturation = 1, Value = 2 };

    static constexpr platform::Color pink{255 / 255.f, 105 / 255.f, 180 / 255.f, 1.f};
    static constexpr platform::Color orange{255 / 255.f, 162 / 255.f, 0 / 255.f, 1.f};
    static constexpr platform::Color gold{255 / 255.f, 208 / 255.f, 180 / 255.f, 1.f};
    static constexpr platform::Color lightGreen{11 / 255.f, 255 / 255.f, 111 / 255.f, 1.f};
    static constexpr platform::Color lightBlue{127 / 255.f, 232 / 255.f, 255 / 255.f, 1.f};
    static constexpr platform::Color niceBlue{51 / 255.f, 153 / 255.f, 255 / 255.f, 1.f};

    // Each component whose delta is not 0 moves by it and wraps into [0, 1) (1 itself becomes 0,
    // for saturation and value as for hue); the alpha stays.
    static platform::Color ShiftHSV(const platform::Color& c, float dh, float ds, float dv);
    // "#RRGGBBAA" in upper-case hex, each channel clamped to 0 .. 1, scaled by 255 and rounded.
    static std::string RichTextTag(const platform::Color& c);
    // The hue, saturation or value; 0 for any other type.
    static float GetHSVValue(const platform::Color& c, HSVValueType type);
    static platform::Vector3 GetHSVVector(const platform::Color& c);
    // Alpha 1; a value above 1 gives channels above 1 (high dynamic range).
    static platform::Color FromHSVVector(platform::Vector3 hsv);

    // Hue in [0, 1), saturation and value in [0, 1] for channels in [0, 1].
    static void RGBToHSV(const platform::Color& c, float& h, float& s, float& v);
    static platform::Color HSVToRGB(float h, float s, float v, bool hdr);
};
