/*
 * Matches the live screen to one of the reference shapes. Find guards the table, GetRatio turns a
 * row into a ratio that depends on the stored orientation, and NearestIndex compares those ratios
 * with the screen's height / width. The orientation is read again for each ratio, so the same list
 * can give another index after SetOrientation.
 */
#include "ui_kit/kit/KitSizeConverted.h"

#include <cmath>

#include "framework/kit/KitEnum.h"
#include "platform/engine/SystemInfo.h"

namespace {

// The static is built on the first call, so it does not depend on the order in which other files'
// globals are set up.
KitEnum<KitOrientation>& StoredOrientation() {
    static KitEnum<KitOrientation> orientation{
        KitSizeConverted::OrientationKey,
        KitOrientation::Portrait,
        {{KitOrientation::Landscape, "Landscape"}, {KitOrientation::Portrait, "Portrait"}},
    };
    return orientation;
}

struct Reference {
    const char* name;
    float longSide;
    float shortSide;
};

// Find uses the enum's number as the row index, so the rows must stay in the order of KitSize; a
// new size goes to the same place in both.
constexpr Reference kReferences[] = {
    {"Size_2732x2048_4x3", 2732, 2048},  {"Size_1920x1080_16x9", 1920, 1080},
    {"Size_2160x1080_18x9", 2160, 1080}, {"Size_2280x1080_19x9", 2280, 1080},
    {"Size_2400x1080_20x9", 2400, 1080}, {"Size_2520x1080_21x9", 2520, 1080},
    {"Size_2640x1080_22x9", 2640, 1080}, {"Size_2880x1080_24x9", 2880, 1080},
};

const Reference* Find(KitSize size) {
    const auto index = static_cast<int32_t>(size);
    if (index < 0 || index >= static_cast<int32_t>(std::size(kReferences))) return nullptr;
    return &kReferences[index];
}

}  // namespace

KitOrientation KitSizeConverted::Orientation() {
    return StoredOrientation().Get();
}

void KitSizeConverted::SetOrientation(KitOrientation orientation) {
    StoredOrientation().Set(orientation);
}

float KitSizeConverted::GetRatio(KitSize size) {
    const Reference* reference = Find(size);
    if (!reference) return 1.f;
    return Orientation() == KitOrientation::Portrait ? reference->longSide / reference->shortSide
                                                     : reference->shortSide / reference->longSide;
}

std::string KitSizeConverted::Name(KitSize size) {
    const Reference* reference = Find(size);
    return reference ? reference->name : std::to_string(static_cast<int32_t>(size));
}

int KitSizeConverted::NearestIndex(const std::vector<KitSize>& screens) {
    const float width = static_cast<float>(platform::Screen::width());
    const float height = static_cast<float>(platform::Screen::height());
    if (screens.empty() || width <= 0 || height <= 0) return -1;
    const float device = height / width;
    int best = -1;
    float bestDistance = 0;
    for (size_t i = 0; i < screens.size(); ++i) {
        // On a 1080 x 2300 portrait screen the ratio is 2.130: 19x9 (2.111) is 0.019 away and 20x9
        // (2.222) is 0.093 away, so 19x9 wins. An unknown size still competes, with ratio 1.
        const float distance = std::fabs(device - GetRatio(screens[i]));
        if (best < 0 || distance < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    return best;
}
