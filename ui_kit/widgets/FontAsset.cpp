/*
 * Hands the asset type to the platform's registration template for record assets.
 */
#include "ui_kit/widgets/FontAsset.h"

#include "platform/engine/RecordAsset.h"

void FontAsset::EnsureRegistered() {
    platform::EnsureRecordAssetRegistered<FontAsset>();
}
