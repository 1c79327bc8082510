#include "home/settings/SettingInGamePopup.h"

#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "platform/engine/Templates.h"
#include "platform/ui/RectTransform.h"

void SettingInGamePopup::RegisterTemplate() {
    if (platform::Templates::Has(TemplateName)) return;
    platform::Templates::Register(
        TemplateName,
        [](platform::GameObject& root) {
            auto* popup = root.AddComponent<SettingInGamePopup>();
            BuildAccountRow(root, *popup);
        },
        platform::Templates::TransformOf<platform::RectTransform>());
}

void SettingInGamePopup::BeforeOpenSaveProgress() {
    if (FeatureData* feature = Metricove::Data().GetFeatureData(FeatureType::save_progress)) {
        feature->SetOpenType(FeatureData::OpenTypeEnum::Click);
        feature->IncreaseOpenIndex();
    }
    Metricove::PushFeatureOpen(FeatureType::save_progress);
}
