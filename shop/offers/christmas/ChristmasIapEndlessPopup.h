#pragma once
// The Christmas endless offer's popup ("ChristmasIapEndlessPopup"): three stage cards side by side,
// the snowflake bar toward the next milestone and its reward. After a claim the ladder shifts left
// by one card (the claimed card comes back as the stage two ahead) until the last three stages are
// on screen. A bought stage waits for the purchase presentation to finish before it animates.
#include <cstdint>
#include <functional>
#include <vector>

#include "events/EventBusMessages.h"
#include "ui_kit/frames/FrameBase.h"
#include "platform/bus/Bus.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/tween/Tween.h"

class ChristmasIapEndlessItem;
class KitButton;
class ResourcesItem;
namespace platform {
class CanvasGroup;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace platform

class ChristmasIapEndlessPopup : public FrameBase, public platform::IListener<EventExpiredEvent> {
  public:
    static constexpr const char* TemplateName = "ChristmasIapEndlessPopup";
    static constexpr int32_t Slots = 3;
    static void RegisterTemplate();

    // Template data.
    platform::Ref<KitButton> btnClose;
    platform::Ref<platform::Image> snowflakeProgressFill;
    platform::Ref<ResourcesItem> snowflakeResourceItem;
    // Where a claimed card's snowflakes fly.
    platform::Ref<platform::Transform> snowflakeIconTarget;
    platform::Ref<platform::Text> snowflakeProgressText;
    platform::Ref<platform::GameObject> itemIapContainer;
    std::vector<platform::Ref<platform::GameObject>> itemIapPositions;
    platform::Ref<platform::CanvasGroup> canvasGroup;
    platform::Ref<platform::GameObject> blocker;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;
    void OnClose();
    void HandleClaimAction(ChristmasIapEndlessItem& card, bool isIap);
    void MoveStagesAnimation(ChristmasIapEndlessItem& card);
    void UpdateSnowflakeProgress();
    void React(const EventExpiredEvent& message) override;

    // The live cards in slot order.
    const std::vector<ChristmasIapEndlessItem*>& Items() const { return _items; }
    int32_t ShownProgress() const { return _currentSnowflakeToken; }
    int32_t ShownTarget() const { return _targetSnowflakeToken; }
    bool IsBlocked() const;

  private:
    void Layout();
    ChristmasIapEndlessItem* CreateCard(int32_t slot);
    void ShowMilestoneReward();
    void SetFill(float fill);
    void MoveFill(float fill, float duration, std::function<void()> onCompleted = nullptr);
    void FlyMilestoneReward(std::function<void()> onDone);
    void SetProgressText();
    platform::Routine PurchaseClaimWait(platform::Ref<ChristmasIapEndlessItem> card);

    std::vector<ChristmasIapEndlessItem*> _items;
    int32_t _currentSnowflakeToken = 0;
    int32_t _targetSnowflakeToken = 0;
    bool _isClicked = false;
    bool _laidOut = false;
    platform::Sequence _sequence;
    platform::Tween _fillTween;
};
