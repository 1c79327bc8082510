#pragma once
// The short text banner that floats over every screen for a few seconds ("no more free uses",
// "coming soon"). One scene service, kept across scene loads, shows it: each banner is a copy of
// one template taken from the kit pool, placed full width at a fixed height under `parent`, and
// handed back to the pool when its time (game time) is up.
//
// A new banner within one second of game time of the last one is dropped, so a player hammering
// a button does not stack them; a banner still up is not hidden by a newer one (with the default
// 3 s up to three lie at the same place, the newest drawn last).
//
// Callers use the static Show, which goes to the live service; when no scene carries one, a
// headless service with a plain text banner is made on demand. What was shown is also kept as
// text, which tests and the developer tools read.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {
class Canvas;
class Transform;
}  // namespace platform

class KitTooltip;

class KitTooltipManager : public platform::Behaviour {
  public:
    static constexpr double MinSecondsBetween = 1.0;
    static constexpr float DefaultDuration = 3.f;
    static constexpr float DefaultHeight = 100.f;
    // How often the canvas is given the main camera when it has none (a scene change took it).
    static constexpr float CameraCheckSeconds = 2.f;

    // Set on the scene object.
    platform::Ref<platform::Canvas> canvas;
    platform::Ref<platform::Transform> parent;
    // The banner template, itself a scene object under the service.
    platform::Ref<KitTooltip> kitTooltip;
    // Vertical position of every banner, from the parent's vertical middle.
    float defaultPosY = 0.f;

    // The banner shown last, and the game time before which requests are dropped (a double: a
    // request exactly a second later must not be lost to float rounding).
    platform::Ref<KitTooltip> currentItem;
    double lastTimeShowTooltip = 0.0;

    static KitTooltipManager* Instance() { return instance_.Get(); }
    static void SetInstance(KitTooltipManager* manager) { instance_ = manager; }

    // A full-width banner 100 units high with the text for `duration` seconds of game time.
    static void Show(const std::string& text, float duration = DefaultDuration);
    // The same with the banner's size delta (x: width beyond the full width, y: height).
    static void Show(const std::string& text, platform::Vector2 size, float duration = DefaultDuration);
    // Hides the banner shown last, if it is still up, and hands it back to the pool.
    static void ForceHideCurrentToolTip();

    // Whether the banner shown last is still up, and its text (empty when none).
    static bool IsShowing();
    static std::string CurrentText();
    // Every banner shown in this run, in order.
    static const std::vector<std::string>& Shown() { return shown_; }
    // Forgets what was shown, hides the banners up and opens the one-second gate.
    static void ResetForTests();

    // The headless service (canvas, parent, banner template with a text), kept across scene
    // loads; it becomes the instance.
    static KitTooltipManager* CreateDefault();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void ShowBanner(const std::string& text, platform::Vector2 size, float duration);
    void ForceHide();
    // Registers the template's pool and parks the template in it, once (Start, or the first Show
    // when it comes before Start).
    void EnsurePool();
    platform::Routine CameraRoutine();

    bool pooled_ = false;
    bool madeOnDemand_ = false;

    static inline platform::Ref<KitTooltipManager> instance_;
    static inline std::vector<std::string> shown_;
};
