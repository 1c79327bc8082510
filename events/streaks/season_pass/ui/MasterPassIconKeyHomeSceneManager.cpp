#include "events/streaks/season_pass/ui/MasterPassIconKeyHomeSceneManager.h"

#include <string>

#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "platform/ui/Image.h"

void MasterPassIconKeyHomeSceneManager::OnEnable() {
    platform::Image* picture = image.Get();
    const MasterPassPayload* payload = MasterPassService::FindPayload();
    if (!picture || !payload) return;
    const std::string icon = MasterPassConfigManagement::GetHomeItemIcon(payload);
    if (icon.empty()) return;
    picture->SetSprite(icon);
    // A sprite whose size the catalogue does not know keeps the template's size.
    picture->SetNativeSize();
}
