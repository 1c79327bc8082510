#pragma once
// The portrait of one Swamp Quest player: the player (avatar, frame and badge of the player
// record) or a simulated player (a generated look). The last look is kept and applied again every
// time the view becomes active, so a portrait that is switched on later (as the matchmaking
// portraits are when they arrive) shows the right avatar and frame at that moment. A player who
// wears the plain default frame may be shown with a frame of the screen's own instead; that
// override instance is made once per template and reused. Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "events/swamp_quest/SwampQuestBots.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

class AvatarController;
namespace platform {
class CanvasGroup;
class RectTransform;
}  // namespace platform

class SwampQuestProfileView : public platform::Behaviour {
  public:
    // Found on the same object when not set.
    platform::Ref<AvatarController> avatarController;
    // Used for fades; may be missing.
    platform::Ref<platform::CanvasGroup> canvasGroup;
    // Placeholders hidden when a simulated player is shown.
    std::vector<platform::Ref<platform::GameObject>> defaultObjects;
    // Template key of the frame shown instead of the plain default frame; empty: none.
    std::string userDefaultFrame;

    platform::RectTransform* Rect() const;
    platform::CanvasGroup* Group() const { return canvasGroup.Get(); }
    // Captured first when it was not yet.
    platform::Vector3 BaseScale();

    void Awake() override;
    void OnEnable() override;

    // A simulated player: the placeholders and the override go, the look's avatar, frame and
    // badge show (the badge without the ownership test; no badge hides it).
    void Show(const SwampQuestBotProfile& profile);
    // The player as saved in the record; the override frame when the player wears the default one.
    void ShowUser();
    void ShowUser(const std::string& defaultFrameOverride);

    // Keeps the look and applies it at once when the view is active and enabled.
    void SetApply(std::function<void()> apply);
    // Base scale, no rotation, alpha 1 (with a canvas group).
    void ResetVisual();
    // The current local scale, the first time only.
    void CaptureBaseScale();
    // Empty: the override instance (if any) is switched off. Otherwise it takes the place of the
    // controller's current frame object (nothing without one).
    void ApplyFrameOverride(const std::string& frameTemplate);
    void SetDefaultsActive(bool active);

    // The player wears the default frame: a loaded record and a catalogue are needed, then the
    // saved frame is unknown to the catalogue or of the default type.
    static bool IsUsingDefaultFrame();

    platform::GameObject* FrameOverride() const { return _frameOverride.Get(); }

  private:
    AvatarController* Controller();

    std::function<void()> _apply;
    platform::Vector3 _baseScale{1, 1, 1};
    bool _baseScaleCaptured = false;
    std::string _frameOverrideTemplate;
    platform::Ref<platform::GameObject> _frameOverride;
};
