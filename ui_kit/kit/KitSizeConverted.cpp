#include "ui_kit/kit/KitSizeConverted.h"

#include "framework/kit/KitEnum.h"

namespace {

KitEnum<KitOrientation>& StoredOrientation() {
    static KitEnum<KitOrientation> orientation{
        KitSizeConverted::OrientationKey,
        KitOrientation::Portrait,
        {{KitOrientation::Landscape, "Landscape"}, {KitOrientation::Portrait, "Portrait"}},
    };
    return orientation;
}

}  // namespace

KitOrientation KitSizeConverted::Orientation() {
    return StoredOrientation().Get();
}

void KitSizeConverted::SetOrientation(KitOrientation orientation) {
    StoredOrientation().Set(orientation);
}
