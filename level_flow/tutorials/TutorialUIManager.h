#pragma once
// The tutorial overlay of the level scene: the dark input blocker, the hand pointers, the text box
// and the fly-in of a newly unlocked booster icon onto its button. One per level scene; Instance is
// the last one created (and reads as none once its scene has ended).
//
// Build() makes the overlay's object tree (the canvas above the HUD, the blocker, the text box with
// its two anchors, the pointer container, the booster-copy container, the particle effect); a scene
// may also set the fields itself. Every operation tolerates a field left empty.
#include <functional>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"

namespace platform {
class Image;
class ParticleSystem;
class RectTransform;
class Text;
class Transform;
}  // namespace platform

class BoosterItem;

class TutorialUIManager : public platform::Behaviour {
  public:
    static TutorialUIManager* Instance() { return instance_.Get(); }

    // The high text box's place follows the bottom banner: fitAboveBanner makes an object keep
    // the anchored y yNoAds without a banner and yWithAds with one; refitAboveBanner re-applies
    // the placement for the banner's state now. Filled at boot by the banner's layout; empty, the
    // place stays where the template put it.
    static inline std::function<void(platform::GameObject& object, int yNoAds, int yWithAds)> fitAboveBanner;
    static inline std::function<void(platform::GameObject& object)> refitAboveBanner;

    // The overlay canvas's object; hidden while no tutorial runs.
    platform::Ref<platform::GameObject> tutorialCanvas;
    // Full-screen blocker: while shown (and a touch target) it swallows every touch on the interface below.
    platform::Ref<platform::Image> darkBG;
    platform::Ref<platform::GameObject> popupBox;
    platform::Ref<platform::Text> popupText;
    platform::Ref<platform::RectTransform> pointerContainer;
    // The text box's two places. The high one carries a FitPositionWithAds (built with it) so that
    // it clears the bottom banner.
    platform::Ref<platform::Transform> textboxPosLow;
    platform::Ref<platform::Transform> textboxPosHigh;
    // Parent of the copy of a booster button during a booster tutorial.
    platform::Ref<platform::RectTransform> boosterTutContainer;
    // Particle effect of a newly unlocked booster.
    platform::Ref<platform::ParticleSystem> boosterBorn;

    // The text box's timings and the fly-in's lift (pixels above the higher end).
    static constexpr float TextBoxHiddenSeconds = 0.1f;
    static constexpr float TextBoxScaleSeconds = 0.15f;
    static constexpr float FlyArcHeight = 360.f;

    // Makes the overlay tree under parent (the level scene's root when none) and answers its
    // manager, already Instance, with the canvas hidden.
    static TutorialUIManager* Build(platform::Transform* parent = nullptr);

    // Becomes Instance and hides tutorialCanvas, unless a tutorial runs (its show woke it).
    void Awake() override;
    void OnDestroy() override;

    void BlockInput(bool block);
    // The blocker is shown, takes touches and its canvas is shown.
    bool IsInputBlocked() const;

    // Stops a running text-box routine and starts a new one: with needScaleEffect the box hides for
    // 0.1 s, then scales from zero to one over 0.15 s (out-back); without, it just shows. The box
    // goes to textboxPosHigh (after its FitPositionWithAds has updated for the banner) or textboxPosLow.
    void ShowTextBox(const std::string& text, bool highPos, bool needScaleEffect);
    void HideTextBox();
    bool IsTextBoxRoutineRunning() const { return _showTextboxRoutine.IsRunning(); }

    // A pointer over a point of the 3D level (through the main camera), as a child of pointerContainer.
    // None without a template or a container. A pointer never takes a touch: it shows over the very
    // thing the player must touch.
    platform::GameObject* SpawnPointerWorld(const platform::GameObject* pointerTemplate, platform::Vector3 worldPosition);
    // A pointer over an interface element: at the world position, then moved by offset (anchored).
    // With bottomAnchor the container is first anchored and pivoted at the bottom centre.
    platform::GameObject* SpawnPointerUI(const platform::GameObject* pointerTemplate, platform::Vector3 worldPosition,
                                         platform::Vector2 offset, bool bottomAnchor);
    // Deactivates every child of pointerContainer (pointers are not destroyed here).
    void ClearPointer();
    // Hides tutorialCanvas.
    void Finish();
    // Shows tutorialCanvas (TutorialBase::StartTutorial).
    void ShowCanvas();

    // The fly-in of a newly unlocked booster's icon onto the button's icon (BoosterItem::IconRectTransform):
    // pop in with boosterBorn, pause, then squash, arc and shrink, ending exactly on the button. All
    // on unscaled time, so it lands while the game is paused too. Ends at once when the icon or the button's icon rectangle is missing.
    platform::Routine DoAnimFlyIcon(platform::Image* icon, BoosterItem* button);

    // The position of from in container's local coordinates, each side's canvas camera taken into
    // account; (0, 0) when either is missing.
    static platform::Vector2 ToLocalInContainer(const platform::RectTransform* from,
                                                const platform::RectTransform* container);

  private:
    platform::Routine ShowTextBoxRoutine(std::string text, bool highPos, bool needScaleEffect);

    static inline platform::Ref<TutorialUIManager> instance_;
    platform::RoutineHandle _showTextboxRoutine;
};
