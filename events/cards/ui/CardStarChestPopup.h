#pragma once
// The star count popup of the album: the player's card stars and one buying panel per star chest
// (Bronze, Silver, Gold). The album page's star button opens it through Open; a purchase hides it.
#include <vector>

#include "framework/events/GameConst.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/kit/KitClickHook.h"

namespace platform {
class Text;
}
class KitButton;
class PanelBuyStarChest;

class CardStarChestPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "CardStarChestPopup";
    // Registers this template and the chest reward popup's (idempotent).
    static void RegisterTemplate();
    // Pushes the popup (registering the templates first); nullptr when no popup manager is there.
    static CardStarChestPopup* Open();

    platform::Ref<platform::Text> txtCurrentStar;
    platform::Ref<KitButton> btnClose;
    std::vector<platform::Ref<PanelBuyStarChest>> panels;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnClose();

    void UpdateStarText();

  private:
    void OnChangeStar(ChangeStarArgs args);
    platform::Routine RefreshAtEndOfFrame();

    bool listening_ = false;
    platform::RoutineHandle refresh_;
    KitClickHook hookClose_;
};
