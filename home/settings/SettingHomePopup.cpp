#include "home/settings/SettingHomePopup.h"

#include "platform/engine/Templates.h"
#include "platform/ui/RectTransform.h"

void SettingHomePopup::RegisterTemplate() {
    if (platform::Templates::Has(TemplateName)) return;
    platform::Templates::Register(
        TemplateName,
        [](platform::GameObject& root) {
            auto* popup = root.AddComponent<SettingHomePopup>();
            BuildAccountRow(root, *popup);
        },
        platform::Templates::TransformOf<platform::RectTransform>());
}

void SettingHomePopup::BeforeOpenSaveProgress() {
    Hide();
}
