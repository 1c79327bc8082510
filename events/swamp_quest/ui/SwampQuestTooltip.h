#pragma once
// The speech-bubble tooltip of the Swamp Quest main screen: three bubbles (players, leaf, coins)
// and a blocker button behind them. One bubble shows at a time, placed at an anchor, kept inside
// the safe area with its arrow still over the anchor, animated on real time (so a paused game
// still sees it), and closed by a tap anywhere else. A tap that lands on another Swamp Quest
// control carrying a tap relay is handed to that control instead, so tapping another leaf
// re-targets the tooltip at once. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/tween/Tween.h"
#include "platform/ui/PointerEvents.h"

namespace platform {
class Button;
class GameObject;
class LocalizedText;
class RectTransform;
class Transform;
}  // namespace platform

class SwampQuestTooltip : public platform::Behaviour {
  public:
    enum class Kind { Players = 0, Leaf = 1, Coins = 2, Below = 3 };

    static constexpr const char* ParamName = "PARAM_0";
    static constexpr const char* ArrowName = "arrow";

    // Set on the template.
    platform::Ref<platform::Button> blocker;
    platform::Ref<platform::RectTransform> playersBubble;
    platform::Ref<platform::RectTransform> leafBubble;
    platform::Ref<platform::RectTransform> coinsBubble;
    float fadeDuration = 0.25f;
    float hiddenScale = 0.6f;
    // Margin kept to the safe area, in canvas units.
    float clampPadding = 24.f;
    // Smallest distance of the arrow from the bubble's left and right edges, in canvas units.
    float arrowPadding = 100.f;

    // Shows the bubble of kind; the previous bubble closes at once and its callback is dropped.
    // anchorWorld: where the bubble sits (plus offset, in its parent's space); none keeps its
    // template place. param fills "{[PARAM_0]}" of the term. onHidden runs once when this bubble
    // has hidden (at once when the template has no bubble of that kind).
    void Show(Kind kind, std::optional<platform::Vector3> anchorWorld, platform::Vector2 offset,
              const std::string& term, std::optional<std::string> param = std::nullopt,
              std::function<void()> onHidden = nullptr);
    // Animated close of the current bubble; nothing when none shows.
    void Hide();
    // Closes at once and runs the hidden callback.
    void HideImmediate();
    bool IsShowing() const { return static_cast<bool>(_current); }
    platform::RectTransform* BubbleOf(Kind kind) const;
    platform::RectTransform* Current() const { return _current.Get(); }

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    // A plain widget for screens without art of their own: a full-screen transparent blocker and
    // three bubbles (a text and an "arrow" each), under parent; inactive, as templates are.
    static SwampQuestTooltip* Create(platform::GameObject& parent);

  private:
    void OnBlockerTap(platform::PointerEventData& eventData);
    void SetText(platform::RectTransform& bubble, const std::string& term, const std::optional<std::string>& param);
    void ResetLayout(platform::RectTransform& bubble);
    void ClampIntoSafeArea(platform::RectTransform& bubble);
    void KillAnimation();
    platform::RectTransform* ArrowOf(platform::RectTransform& bubble) const;

    platform::Ref<platform::RectTransform> _current;
    platform::Vector3 _restingScale{1, 1, 1};
    platform::Tween _animation;
    std::function<void()> _onHidden;
    std::map<const platform::RectTransform*, platform::Vector2> _defaults;
    // One term holder per bubble text; the holder writes into the text it was bound to.
    std::map<const platform::RectTransform*, std::unique_ptr<platform::LocalizedText>> _texts;
    platform::Vector3 _corners[4];
    std::vector<platform::RaycastResult> _hits;
};
