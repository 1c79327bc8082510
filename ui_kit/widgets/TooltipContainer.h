#pragma once
// The one speech-bubble tooltip of the game: a box with an arrow pointing at a pivot (a reward, a
// chest, a button) that shows a text, a grid of reward cells, or both. Screens open it through
// one of the SetContent operations of the shared instance; it sits above the pivot (below it near
// the top of the screen, or on request), stays inside the canvas width, and closes at the next
// press anywhere on the screen.
//
// A pivot is the scene object the bubble points at (a graphic's object); the outside-press check
// keeps the tooltip when the press hits that object or the hit box.
//
// Re-open guard: a call for the pivot that was closed less than `showingInterval` ago, for the
// pivot already showing, or with two fingers down does nothing. So a press on the pivot of an open
// tooltip closes it, and that pivot's own click right after does not reopen it.
//
// Rows of reward cells are made on demand and live as long as the container; later layouts reuse
// them and hide what they do not need.
#include <cstdint>
#include <string>
#include <vector>

#include "ui_kit/rewards/Reward.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class BaseRaycaster;
class ContentSizeFitter;
class Graphic;
class HorizontalLayoutGroup;
class Image;
class LayoutElement;
class RectTransform;
class Text;
class VerticalLayoutGroup;
}  // namespace platform

class ResourcesItem;
class UIAnimation;

class TooltipContainer : public platform::Behaviour {
  public:
    // A text element of the bubble.
    struct Data {
        std::string key;
        platform::Ref<platform::Text> txtContent;
        platform::Ref<platform::LayoutElement> layoutTextContent;
    };
    // One row of reward cells.
    struct ResourceItemObject {
        platform::Ref<platform::HorizontalLayoutGroup> layout;
        std::vector<platform::Ref<ResourcesItem>> objects;
    };

    static constexpr platform::Vector2 offsetBoxOfTextContent{125, 125};
    static constexpr float minHeightOfBoxContent = 200;
    static constexpr platform::Vector2 offsetBoxOfRewardContent{180, 150};
    static constexpr float minHeightOfBoxReward = 230;

    // Set on the template.
    platform::Ref<UIAnimation> animShow;
    platform::Ref<UIAnimation> animHide;
    platform::Ref<platform::Graphic> hitBox;
    platform::Ref<platform::RectTransform> arrow;
    platform::Ref<platform::Image> boxContent;
    Data defaultData;
    std::vector<Data> customData;
    float contentMaxWidth = 650;
    platform::Ref<platform::VerticalLayoutGroup> rewardLayoutGroup;
    platform::Ref<ResourcesItem> prefabIcon;
    int32_t resourceVerticalSpace = 30;
    int32_t resourceHorizontalSpace = 20;
    int32_t maxResourceItemColumn = 3;
    float showingInterval = 0.125f;
    // The container's own hit-test raycaster.
    platform::Ref<platform::BaseRaycaster> raycaster;

    // The live container, or none.
    static TooltipContainer* Instance() { return instance_.Get(); }
    // The live container, or the built-in one made now (an overlay canvas of its own, kept across
    // scene loads).
    static TooltipContainer* GetOrCreate();
    // Builds the built-in template: box, arrow, text element, row root and a reward-cell template.
    static TooltipContainer* Create();

    // Text tooltips: the standard element wrapped at contentMaxWidth; the last custom element of
    // that key (the standard one when none has it); the standard element wrapped at pxWidth
    // (upsideDown does not change the placement).
    void SetContent(const std::string& text, platform::GameObject* pivot);
    void SetContent(const std::string& text, platform::GameObject* pivot, const std::string& customKey);
    void SetContent(const std::string& text, platform::GameObject* pivot, float pxWidth, bool upsideDown);
    // The reward grid: sorted Coins, Badge, hearts, card packs, others; the short row on top.
    void SetContent(const std::vector<Reward>& rewards, platform::GameObject* pivot, bool upsideDown = false,
                    int32_t maxColumns = 5, float offsetXArrowValue = 0, int32_t horizontalSpacing = -1,
                    platform::Vector2 offsetBoxSizeReward = {0, 0},
                    platform::Vector2 pivotLocalOffset = {0, 0});
    // A text with up to two rows of rewards in their given order.
    void SetContent(const std::string& text, const std::vector<Reward>& rewards, platform::GameObject* pivot,
                    bool upsideDown, bool textAboveReward);
    // Rewards in rows of the given lengths (one row of all when none is given).
    void SetContentPattern(const std::vector<Reward>& rewards, platform::GameObject* pivot,
                           bool upsideDown = false, const std::vector<int32_t>& resourceItemPattern = {});

    // Closes at once.
    void Hide();
    // Closes with the hide animation (at once without one).
    void HideWithAnim();

    void SetObjectShow(platform::GameObject* object) { objectShow_ = object; }
    void ResetObjectShow() { objectShow_ = &gameObject(); }
    bool IsShowingInObject(const platform::GameObject* object) const { return objectShow_.Get() == object; }

    bool Showing() const { return isShowing_; }
    platform::GameObject* Source() const { return source_.Get(); }
    float CurrentPaddingYFlip() const { return currentPaddingYFlip_; }
    const std::vector<ResourceItemObject>& Rows() const { return items_; }
    platform::RectTransform* BoxRect() const;
    // Whether the last placement put the box above its pivot.
    bool PlacedAbove() const { return placedAbove_; }

    // The live container's state, for screens and tests: showing, the text of the last text tooltip
    // and the pivot of the last shown tooltip. False, empty and none without a container.
    static bool IsShowing();
    static const std::string& CurrentText();
    static platform::GameObject* CurrentAnchor();
    // Destroys the live container.
    static void ResetForTests();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

  private:
    bool Refused(platform::GameObject* pivot, bool textLayout) const;
    void PrepareTextElements();
    void HideAllComponent();
    void ShowBox();
    void SetHorizontalSpacing(float spacing);
    ResourceItemObject& AddRow(const std::string& name, float spacing);
    void AddCells(ResourceItemObject& row, size_t count);
    void ShowText(const std::string& text, platform::GameObject* pivot, Data& data, float wrapWidth);
    void Place(platform::Vector3 anchor, platform::Vector2 boxSize, bool forcedBelow, float arrowOffset,
               bool wasShowing, bool playHideReset);
    void RecomputePaddingYFlip();
    void CheckOutsidePress();

    static inline platform::Ref<TooltipContainer> instance_;

    platform::Ref<platform::GameObject> source_;
    platform::Ref<platform::GameObject> objectShow_;
    bool isShowing_ = false;
    bool placedAbove_ = true;
    double lastTimeShow_ = -1e9;
    double lastTimeHide_ = -1e9;
    float currentPaddingYFlip_ = 200;
    std::vector<ResourceItemObject> items_;
    std::string currentText_;
    // A press began in this frame: the delayed hit test runs on a later frame.
    bool pressPending_ = false;
    int32_t pressFrame_ = 0;
};
