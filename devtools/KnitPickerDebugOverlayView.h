#pragma once
// The drawing of the knit picker's debug record over the level, in the immediate-mode GUI pass:
// frames and numbered tags on the candidate pieces, the line-of-sight dots, magenta frames on the
// pieces made transparent, crosses for the pull animation's points, and a collapsible panel with
// the written reports. It lives on the booster manager's object while a developer switch asks for
// it (the booster manager attaches it through `Drawing()`, which the developer build plugs in).
//
// Shapes are drawn on the repaint event only; the panel and its tap target on every event, so the
// tap reaches it. Points of the record are screen pixels (origin bottom-left); `ToGui` turns them
// into GUI pixels (origin top-left).
#include <string>

#include "level_flow/boosters/BoosterManager.h"
#include "level_flow/boosters/KnitPickerDebugOverlay.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace platform {
class Renderer;
struct GuiStyle;
}  // namespace platform

class KnitPickerDebugOverlayView : public platform::Behaviour {
  public:
    // Draws the sight layer and the animation points (else only the selection marks, when on).
    bool ShowSight = false;

    void OnEnable() override;
    void OnDisable() override;
    // One GUI event.
    void OnGUI();

    // The screen rectangle of the renderer's world bounds, from the corners in front of the camera
    // only; false without a renderer or when every corner lies behind the camera.
    static bool TryProjectBounds(BoosterManager::KnitPickerSpace& camera, const platform::Renderer* renderer,
                                 platform::Vector2& min, platform::Vector2& max);
    // (x, y) screen pixels -> (x, screen height - y) GUI pixels.
    static platform::Vector2 ToGui(platform::Vector2 screen);

    // The report panel is open (it starts open; each tap on its header flips it for the run).
    static bool PanelExpanded() { return panelExpanded_; }

    // What the booster manager calls to attach, switch and remove this component.
    static KnitPickerDebugOverlay::Drawing Drawing();

    // The panel open again and the label style made afresh.
    static void ResetForTests();

  private:
    BoosterManager::KnitPickerSpace* Camera() const;
    void DrawMarks(BoosterManager::KnitPickerSpace* camera);
    void DrawSight(BoosterManager::KnitPickerSpace* camera);
    void DrawAnimPoints();
    void DrawPanel();

    static inline bool panelExpanded_ = true;
};
