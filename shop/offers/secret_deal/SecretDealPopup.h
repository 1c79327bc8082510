#pragma once
// The secret deal's window: the one pack of the session (its buy button among one per pack, by
// pack id), the pack's amounts per kind and how many purchases are left ("1/1", or "0" once the
// session is closed). Opened by the home icon and the offer's home-flow step.
//
// One cached instance. The buy buttons' completion only closes it: the purchase manager hands the
// purchase to SecretDealService, which grants and presents it.
#include <functional>
#include <memory>

#include "ui_kit/frames/FrameBase.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/services/store/StoreService.h"
#include "ui_kit/kit/KitClickHook.h"

class KitButton;
namespace platform {
class LocalizedText;
class Text;
}  // namespace platform

class SecretDealPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "SecretDealPopup";
    // "Available: {[PARAM_0]}".
    static constexpr const char* AvailableTerm = "SECRET_DEAL_AVAILABLE";
    static constexpr int PackCount = 4;
    // The store products, by pack id.
    static constexpr const char* ProductIds[PackCount] = {
        "puzzle.tanglory.mirthwind.secretdeal", "puzzle.tanglory.mirthwind.secretdeal2",
        "puzzle.tanglory.mirthwind.secretdeal3", "puzzle.tanglory.mirthwind.secretdeal4"};
    // Registers the template (idempotent).
    static void RegisterTemplate();

    // Template data, in this order.
    platform::Ref<KitButton> btnClose;
    platform::Ref<platform::GameObject> btnIapContainer;
    platform::Ref<platform::Text> txtCoin;
    platform::Ref<platform::Text> txtHeartTime;
    platform::Ref<platform::Text> txtScissors;
    platform::Ref<platform::Text> txtBroom;
    platform::Ref<platform::Text> txtHammer;
    platform::Ref<platform::Text> txtAvailable;

    SecretDealPopup();
    ~SecretDealPopup() override;
    void Awake() override;
    void OnDestroy() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;

    // The buy buttons' completion (while shown): hides.
    void PurchaseSuccess(const platform::StoreProduct& product);
    // The close button, once per showing: hides and resumes the flow at the offer's step, then
    // runs the end check and refreshes the home icon.
    void OnClose();

    // What txtAvailable shows (its parameter).
    const std::string& AvailableText() const { return availableText_; }

  private:
    // The amounts of the session's pack into the texts of their kinds; a pack outside the
    // catalogue leaves the texts as they are.
    void FillRewardTexts(int32_t packId);

    bool _isClicked = false;
    std::string availableText_;
    std::unique_ptr<platform::LocalizedText> available_;
    KitClickHook hookClose_;
};
