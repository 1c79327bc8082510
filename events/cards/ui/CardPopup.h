#pragma once
// The enlarged card: a copy of the tapped card flies from the album page to the popup's card and
// grows to its size, then the close button comes; closing marks the card as seen and flies the
// copy back to where it was tapped. A card not owned says how to get it (Secret cards their own
// way) and shows its lock.
#include <functional>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/tween/Tween.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/kit/KitClickHook.h"

namespace platform {
class GameObject;
class Image;
class Text;
}  // namespace platform
class CardConfigSO;
class CardItem;
class CardUnitData;
class KitButton;

class CardPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "CardPopup";

    CardConfigSO* cardConfig = nullptr;
    platform::Ref<platform::Image> cardImg;
    platform::Ref<platform::Image> cardLockImg;
    platform::Ref<platform::Text> txtName;
    platform::Ref<platform::GameObject> groupActive;
    platform::Ref<KitButton> btnClose;
    platform::Ref<platform::GameObject> imgNew;
    platform::Ref<CardItem> cardItem;
    platform::Ref<platform::GameObject> txtDescription;
    platform::Ref<platform::GameObject> txtDescriptionSpecial;
    platform::Ref<CardItem> transitionCardItem;
    float timeFly = 0.3f;
    float factorScaleIn = 1.f;
    float factorScaleOut = 1.f;
    bool isShowAnimationDone = false;

    void Awake() override;
    void OnDestroy() override;
    void OnDisable() override;

    void Init(CardUnitData* cardUnitData, platform::Vector3 startPosition, platform::Vector3 startScale);
    void OnShow(std::function<void()> onCompleted, bool instant) override;
    // The close button: the card is seen, the popup hides, the copy flies back.
    void Close();
    // Holds until the show's flight has ended.
    bool WaitUntilClose() const { return isShowAnimationDone; }

    bool IsSpecialCard() const;
    CardUnitData* CardData() const { return _cardUnitData; }

  private:
    void SetCloseEnabled(bool enabled);

    CardUnitData* _cardUnitData = nullptr;
    platform::Vector3 startCardPosition{};
    platform::Vector3 startScale{1, 1, 1};
    platform::Sequence _show;
    platform::Sequence _back;
    KitClickHook hookClose_;
};
