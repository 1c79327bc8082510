/*
 * Converts colours between RGB and hue/saturation/value and builds shifts on that round trip.
 * ShiftHSV splits a colour, wraps the changed components and rebuilds it with hdr set, so an
 * unchanged value above 1 survives. The conversions carry no alpha, which is why the shift copies
 * it back itself. No state is kept between calls.
 */
#include "framework/util/ColorUtils.h"

#include <algorithm>
#include <cmath>

namespace {

// Adds the delta and wraps into [0, 1).
float Wrap(float value, float delta) {
    float x = value + delta;
    while (x < 0) x += 1.f;
    // Follows the loop because a tiny negative plus 1 can round to exactly 1, which becomes 0
    // here.
    return std::fmod(x, 1.f);
}

int Channel(float c) {
    // Clamping first holds a channel such as 1.5 at 255, so RichTextTag's two hex digits stay
    // inside its table.
    return static_cast<int>(std::nearbyint(std::clamp(c, 0.f, 1.f) * 255.f));
}

}  // namespace

void ColorUtils::RGBToHSV(const platform::Color& c, float& h, float& s, float& v) {
    const float maxC = std::max({c.r, c.g, c.b});
    const float minC = std::min({c.r, c.g, c.b});
    const float delta = maxC - minC;
    v = maxC;
    s = maxC > 0 ? delta / maxC : 0.f;
    // A grey has no hue, and going on would divide by 0.
    if (delta <= 0) {
        h = 0;
        return;
    }
    float sector;
    if (maxC == c.r)
        sector = (c.g - c.b) / delta;
    else if (maxC == c.g)
        sector = 2.f + (c.b - c.r) / delta;
    else
        sector = 4.f + (c.r - c.g) / delta;
    h = sector / 6.f;
    // Red with more blue than green lands below 0: (1, 0, 0.5) gives -0.5 / 6, about -0.083,
    // stored as 0.917.
    if (h < 0) h += 1.f;
    if (h >= 1.f) h -= 1.f;
}

platform::Color ColorUtils::HSVToRGB(float h, float s, float v, bool hdr) {
    platform::Color out(v, v, v, 1.f);
    if (s > 0) {
        const float scaled = (h - std::floor(h)) * 6.f;
        int sector = static_cast<int>(std::floor(scaled));
        const float f = scaled - static_cast<float>(sector);
        // A tiny negative hue can round up to a full 6 sectors, which is sector 0 again.
        sector %= 6;
        const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
        switch (sector) {
            case 0: out = {v, t, p, 1.f}; break;
            case 1: out = {q, v, p, 1.f}; break;
            case 2: out = {p, v, t, 1.f}; break;
            case 3: out = {p, q, v, 1.f}; break;
            case 4: out = {t, p, v, 1.f}; break;
            default: out = {v, p, q, 1.f}; break;
        }
    }
    if (!hdr) {
        out.r = std::clamp(out.r, 0.f, 1.f);
        out.g = std::clamp(out.g, 0.f, 1.f);
        out.b = std::clamp(out.b, 0.f, 1.f);
    }
    return out;
}

platform::Color ColorUtils::ShiftHSV(const platform::Color& c, float dh, float ds, float dv) {
    float h, s, v;
    RGBToHSV(c, h, s, v);
    // A zero delta must skip Wrap, which would turn a full saturation or value of 1 into 0.
    if (dh != 0) h = Wrap(h, dh);
    if (ds != 0) s = Wrap(s, ds);
    if (dv != 0) v = Wrap(v, dv);
    platform::Color out = HSVToRGB(h, s, v, true);
    out.a = c.a;
    return out;
}

std::string ColorUtils::RichTextTag(const platform::Color& c) {
    static const char* hex = "0123456789ABCDEF";
    std::string out = "#";
    for (float channel : {c.r, c.g, c.b, c.a}) {
        const int n = Channel(channel);
        out += hex[n >> 4];
        out += hex[n & 0xF];
    }
    return out;
}

float ColorUtils::GetHSVValue(const platform::Color& c, HSVValueType type) {
    const platform::Vector3 hsv = GetHSVVector(c);
    switch (type) {
        case HSVValueType::Hue: return hsv.x;
        case HSVValueType::Saturation: return hsv.y;
        case HSVValueType::Value: return hsv.z;
    }
    return 0.f;
}

platform::Vector3 ColorUtils::GetHSVVector(const platform::Color& c) {
    float h, s, v;
    RGBToHSV(c, h, s, v);
    return {h, s, v};
}

platform::Color ColorUtils::FromHSVVector(platform::Vector3 hsv) {
    return HSVToRGB(hsv.x, hsv.y, hsv.z, true);
}
