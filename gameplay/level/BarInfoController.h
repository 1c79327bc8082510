#pragma once
// A counter bar of the level screen (an icon, a bar and a text: the pieces left, the keys
// collected) with its own pop-in. Hidden from its creation until shown (by its invoke type, the
// level intro or the HUD), and hidden again when a level starts.
#include <cstdint>
#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace platform {
class Text;
class Transform;
}  // namespace platform

namespace Scripts::Veyla::RuviCount::UI {

// Each field, when set, replaces the bar's own value for one show.
struct BarInfoVFXOverride {
    std::optional<float> IconShowDuration;
    std::optional<platform::Ease> IconShowEase;
    std::optional<float> BarShowDuration;
    std::optional<platform::Ease> BarShowEase;
};

class BarInfoController : public platform::Behaviour {
  public:
    enum class BarInfoInvokeType : int32_t { OnStart = 0, OnEnable = 1, Manually = 2 };

    platform::Ref<platform::Transform> barIcon, barMain;
    platform::Ref<platform::Text> barText;
    bool runAnimation = false;
    BarInfoInvokeType barInfoInvokeType = BarInfoInvokeType::Manually;
    float iconShowDuration = 0.25f;
    platform::Ease iconShowEase = platform::Ease::OutBack;
    float barShowDuration = 0.25f;
    platform::Ease barShowEase = platform::Ease::OutSine;

    bool IsShowOnStart() const { return barInfoInvokeType == BarInfoInvokeType::OnStart; }
    bool IsShowOnEnable() const { return barInfoInvokeType == BarInfoInvokeType::OnEnable; }
    bool IsShown() const { return _isShown; }

    // The show sequence (it plays by itself); none when the bar already shows.
    platform::Sequence Show(std::optional<BarInfoVFXOverride> vfxOverride = std::nullopt);
    void Hide();
    platform::Routine WaitForShow();
    // "{0:N0} / {1:N0}" with a total, else "{0:N0}", in the device's culture.
    void UpdateInfo(int32_t count, std::optional<int32_t> total = std::nullopt);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    void OnLevelStart();

    platform::Vector3 _iconOriginalScale{1, 1, 1};
    platform::Vector3 _barOriginalScale{1, 1, 1};
    bool _isShown = false;
    bool registered_ = false;
};

}  // namespace Scripts::Veyla::RuviCount::UI
