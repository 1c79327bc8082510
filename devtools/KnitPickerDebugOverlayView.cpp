/*
 * Puts the debug record on screen through a GUI callback that is registered only while the
 * component is enabled. OnGUI sets the font size for the event, then lets the mark, sight and
 * animation drawers read the record and call the small shape helpers, and ends with the panel.
 * Those helpers take screen points and call ToGui themselves, so the drawers must never pass them
 * converted points. DrawMarks also writes to the record: it stores each mark's latest place, which
 * later frames fall back on. One label style is shared by all text, so code that changes its wrap
 * or size puts it back.
 */
#include "devtools/KnitPickerDebugOverlayView.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

#include "gameplay/level/GameManager.h"
#include "gameplay/model/RuviColor.h"
#include "gameplay/model/RuviPart.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Geometry.h"
#include "platform/render/Renderer.h"
#include "platform/ui/ImmediateGui.h"

using platform::Color;
using platform::ImmediateGui;
using platform::Rect;
using platform::Vector2;
using platform::Vector3;
using Overlay = KnitPickerDebugOverlay;

namespace {

constexpr Color kChosen{0, 1, 0, 1};
constexpr Color kCandidate{1, 0.92156863f, 0.015686275f, 1};
constexpr Color kMagenta{1, 0, 1, 1};
constexpr Color kOrange{1, 0.55f, 0, 1};
constexpr Color kBlack{0, 0, 0, 1};

// A copy of the default label style with rich text and word wrap on, made on first use.
std::optional<platform::GuiStyle> labelStyle;

// Hands out the one shared style by reference. Text colour is not put back after use, so whoever
// draws a label must set it first.
platform::GuiStyle& Style() {
    if (!labelStyle) {
        labelStyle.emplace();
        labelStyle->richText = true;
        labelStyle->wordWrap = true;
    }
    return *labelStyle;
}

Color WithAlpha(Color c, float a) {
    return {c.r, c.g, c.b, a};
}

// Every filled shape is the white pixel tinted for it; the tint goes back to white after.
void Fill(Rect rect, Color color) {
    ImmediateGui::SetColor(color);
    ImmediateGui::FillRect(rect);
    // Without this reset the tint would carry over to whatever is drawn next.
    ImmediateGui::SetColor(Color::white());
}

// Takes corners in screen pixels, where y grows upward, so the top edge is max.y. With a screen
// 1000 high, min (100, 200) and max (300, 600) give the GUI corner (100, 400), width 200 and
// height 400. The four bars lie inside the rectangle, so the thickness t never widens it.
void DrawRectOutline(Vector2 min, Vector2 max, Color color, float t) {
    const Vector2 topLeft = KnitPickerDebugOverlayView::ToGui({min.x, max.y});
    const float w = max.x - min.x, h = max.y - min.y;
    Fill({topLeft.x, topLeft.y, w, t}, color);
    Fill({topLeft.x, topLeft.y + h - t, w, t}, color);
    Fill({topLeft.x, topLeft.y, t, h}, color);
    Fill({topLeft.x + w - t, topLeft.y, t, h}, color);
}

void DrawDot(Vector2 point, float s, Color color) {
    const Vector2 g = KnitPickerDebugOverlayView::ToGui(point);
    Fill({g.x - s / 2, g.y - s / 2, s, s}, color);
}

void DrawCross(Vector2 point, float s, float t, Color color) {
    const Vector2 g = KnitPickerDebugOverlayView::ToGui(point);
    Fill({g.x - s / 2, g.y - t / 2, s, t}, color);
    Fill({g.x - t / 2, g.y - s / 2, t, s}, color);
}

void DrawCrossOutlined(Vector2 point, float s, float t, Color color) {
    // The black cross goes first and is 4 pixels longer and thicker, which leaves a 2-pixel rim on
    // every side: a 30 by 5 cross sits on a 34 by 9 one.
    DrawCross(point, s + 4, t + 4, kBlack);
    DrawCross(point, s, t, color);
}

// Draws a level bar that starts at the first point and has the line's length, then turns it about
// that point. The angle is taken after both points are in GUI space, where y grows downward: a
// target straight below the start gives 90 degrees.
void DrawLine(Vector2 from, Vector2 to, float t, Color color) {
    const Vector2 a = KnitPickerDebugOverlayView::ToGui(from);
    const Vector2 b = KnitPickerDebugOverlayView::ToGui(to);
    const Vector2 d = b - a;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // Skips lines shorter than a pixel; written as a negated test, it also turns away a NaN
    // length.
    if (!(length >= 1.f)) return;
    const float degrees = std::atan2(d.y, d.x) * 180.f / std::numbers::pi_v<float>;
    const platform::GuiMatrix saved = ImmediateGui::matrix();
    ImmediateGui::RotateAroundPivot(degrees, a);
    Fill({a.x, a.y - t / 2, length, t}, color);
    // The rotation belongs to the whole GUI, so the saved matrix has to come back or later shapes
    // would be turned too.
    ImmediateGui::SetMatrix(saved);
}

// The tag stands on the point: its box starts there and extends up and to the right, 8 pixels
// wider than the text to leave 4 on either side.
void DrawTag(Vector2 point, const std::string& text, Color color) {
    platform::GuiStyle& style = Style();
    const std::string bold = "<b>" + text + "</b>";
    // Wrapping is off for both the measuring and the drawing, so the text stays on one line and
    // the box fits it. It is turned on again below because the panel's report needs it.
    style.wordWrap = false;
    const Vector2 size = ImmediateGui::CalcSize(bold, style);
    const Vector2 g = KnitPickerDebugOverlayView::ToGui(point);
    Fill({g.x, g.y - size.y, size.x + 8, size.y}, Color(0, 0, 0, 0.75f));
    style.textColor = color;
    ImmediateGui::Label({g.x + 4, g.y - size.y, size.x + 4, size.y}, bold, style);
    style.wordWrap = true;
}

// Unlike a tag, the text hangs below the point and has no background. Given a frame's top-left
// corner, it lands just inside that frame.
void DrawLabel(Vector2 point, const std::string& text, Color color) {
    platform::GuiStyle& style = Style();
    const Vector2 g = KnitPickerDebugOverlayView::ToGui(point);
    style.textColor = color;
    ImmediateGui::Label({g.x + 3, g.y, 300, 40}, "<b>" + text + "</b>", style);
}

}  // namespace

void KnitPickerDebugOverlayView::OnEnable() {
    // The callback captures this component, so it must be unregistered before the component goes
    // away; OnDisable does that.
    ImmediateGui::Register(*this, [this] { OnGUI(); });
}

void KnitPickerDebugOverlayView::OnDisable() {
    ImmediateGui::Unregister(*this);
}

Vector2 KnitPickerDebugOverlayView::ToGui(Vector2 screen) {
    return {screen.x, static_cast<float>(ImmediateGui::ScreenHeight()) - screen.y};
}

bool KnitPickerDebugOverlayView::TryProjectBounds(BoosterManager::KnitPickerSpace& camera,
                                                  const platform::Renderer* renderer, Vector2& min, Vector2& max) {
    // Starting from inverted extremes lets the first accepted corner set both min and max. If no
    // corner is accepted, min stays above max, the final test fails, and the caller must not use
    // either value.
    constexpr float kLargest = std::numeric_limits<float>::max();
    min = {kLargest, kLargest};
    max = {-kLargest, -kLargest};
    if (!renderer) return false;
    Vector3 corners[8];
    renderer->bounds().GetCorners(corners);
    for (const Vector3& corner : corners) {
        const Vector3 screen = camera.ViewportToScreenPoint(camera.WorldToViewportPoint(corner));
        // Behind the camera a corner projects mirrored: it would stretch the frame across the screen.
        if (screen.z < 0) continue;
        min = {std::min(min.x, screen.x), std::min(min.y, screen.y)};
        max = {std::max(max.x, screen.x), std::max(max.y, screen.y)};
    }
    return min.x <= max.x;
}

// Null stands for both a missing booster manager and a manager without a camera. The drawers
// accept null and skip whatever needs projecting.
BoosterManager::KnitPickerSpace* KnitPickerDebugOverlayView::Camera() const {
    BoosterManager* manager = GetComponent<BoosterManager>();
    if (!manager) return nullptr;
    BoosterManager::KnitPickerSpace& camera = manager->KnitPickerCamera();
    return camera.HasCamera() ? &camera : nullptr;
}

void KnitPickerDebugOverlayView::OnGUI() {
    // Integer division with a floor: a height of 1920 gives size 34, and anything under 660 gives
    // 12.
    Style().fontSize = std::max(12, ImmediateGui::ScreenHeight() / 55);
    if (ImmediateGui::current().type == platform::GuiEventType::Repaint) {
        BoosterManager::KnitPickerSpace* camera = Camera();
        if (Overlay::SelectionEnabledByDevTool) DrawMarks(camera);
        if (ShowSight) {
            DrawSight(camera);
            DrawAnimPoints();
        }
    }
    DrawPanel();
}

// Refreshes each mark from its live renderer when there is one, then draws it from the stored
// values. A renderer wholly behind the camera leaves those values alone, so the mark stays put
// without the suffix that a missing renderer adds.
void KnitPickerDebugOverlayView::DrawMarks(BoosterManager::KnitPickerSpace* camera) {
    BoosterManager* manager = GetComponent<BoosterManager>();
    const GameManager* level = GameManager::Instance();
    for (const auto& shared : Overlay::Marks) {
        if (!shared) continue;
        Overlay::SelectionMark& mark = *shared;
        // A mark of a level built before this one points at a node that is gone: read as pulled.
        platform::Renderer* renderer = nullptr;
        if (camera && manager && level && level->OwnsPartInfo(mark.Info))
            renderer = manager->FindVisibleRenderer(mark.Info);
        Vector2 min, max;
        if (renderer && TryProjectBounds(*camera, renderer, min, max)) {
            mark.HasRect = true;
            mark.Min = min;
            mark.Max = max;
            Vector3 viewport = camera->WorldToViewportPoint(renderer->bounds().center);
            // Some corners can be in front of the camera while the centre is not. Only a centre in
            // front is snapped to the mesh; otherwise the middle of the rectangle serves as the
            // point.
            if (viewport.z > 0) {
                viewport = manager->SnapToMesh(*camera, *renderer, viewport);
                const Vector3 screen = camera->ViewportToScreenPoint(viewport);
                mark.Point = {screen.x, screen.y};
            } else {
                mark.Point = (min + max) * 0.5f;
            }
        }
        // Never seen: nothing to show. Seen before: stays where it was last.
        if (!mark.HasRect) continue;
        const Color color = mark.Chosen ? kChosen : kCandidate;
        DrawRectOutline(mark.Min, mark.Max, WithAlpha(color, 0.5f), 1);
        // The larger black square leaves a 3-pixel rim around the coloured one.
        DrawDot(mark.Point, 22, kBlack);
        DrawDot(mark.Point, 16, color);
        DrawTag(mark.Point + Vector2(14, 14), "[" + std::to_string(mark.Number) + "] " +
                                                  RuviColorName(mark.MarkedColor) + (renderer ? "" : " (đã rút)"),
                color);
    }
}

void KnitPickerDebugOverlayView::DrawSight(BoosterManager::KnitPickerSpace* camera) {
    int32_t number = 0;
    for (const Overlay::Occluder& occluder : Overlay::Occluders) {
        // Counted before any skip, so a number is the piece's position in the record: with the
        // second of three inactive, the labels read 1 and 3.
        ++number;
        RuviPart* part = occluder.Part.Get();
        if (!camera || !part || !part->gameObject().activeInHierarchy()) continue;
        Vector2 min, max;
        if (!TryProjectBounds(*camera, part->GetComponent<platform::Renderer>(), min, max)) continue;
        DrawRectOutline(min, max, kMagenta, 2);
        DrawLabel({min.x, max.y}, std::to_string(number), kMagenta);
    }
    if (Overlay::HasAnim()) DrawCross(Overlay::AnimCenter(), 18, 3, kOrange);
    // Samples are stored as screen points, so they are drawn even without a camera. Results other
    // than clear or blocked keep the grey.
    for (const Overlay::Sample& sample : Overlay::Samples) {
        Color color{0.6f, 0.6f, 0.6f, 0.8f};
        if (sample.Result == Overlay::SampleResult::Clear) color = {0, 1, 0, 1};
        if (sample.Result == Overlay::SampleResult::Blocked) color = {1, 0, 0, 1};
        DrawDot(sample.Screen, 12, color);
    }
}

void KnitPickerDebugOverlayView::DrawAnimPoints() {
    if (!Overlay::HasAnim()) return;
    // Drawn first so that both crosses lie on top of its ends.
    DrawLine(Overlay::AnimSnapped(), Overlay::AnimSpawn(), 2, Color(1, 1, 1, 0.7f));
    DrawCrossOutlined(Overlay::AnimSpawn(), 30, 5, Overlay::AnimSpawnColor);
    DrawTag(Overlay::AnimSpawn() + Vector2(18, 18), "tâm anim (+offset)", Overlay::AnimSpawnColor);
    DrawCrossOutlined(Overlay::AnimSnapped(), 40, 6, Overlay::AnimAnchorColor);
    DrawTag(Overlay::AnimSnapped() + Vector2(18, -8), "neo anim", Overlay::AnimAnchorColor);
}

// Uses a smaller font than the tags and restores the size at the end. The header's box doubles as
// the tap target, and its width follows the text only while the panel is collapsed.
void KnitPickerDebugOverlayView::DrawPanel() {
    platform::GuiStyle& style = Style();
    const float W = static_cast<float>(ImmediateGui::ScreenWidth());
    const int H = ImmediateGui::ScreenHeight();
    const int savedSize = style.fontSize;
    style.fontSize = std::max(10, H / 85);
    style.textColor = Color::white();

    const std::string header = std::string(panelExpanded_ ? "[-] " : "[+] ") + "<b>Knit Picker debug</b>" +
                               (panelExpanded_ ? "  (bấm để thu gọn)" : "  (bấm để mở)");
    const Vector2 size = ImmediateGui::CalcSize(header, style);
    const float top = 0.12f * static_cast<float>(H);
    const Rect box{10, top, panelExpanded_ ? 0.7f * W : size.x + 24, size.y + 16};
    Fill(box, Color(0.1f, 0.2f, 0.35f, 0.85f));
    ImmediateGui::Label({18, top + 8, box.width - 16, size.y}, header, style);
    // The flip comes after the header is drawn but before the body is decided, so within this call
    // the body already follows the new state.
    if (ImmediateGui::InvisibleButton(box)) panelExpanded_ = !panelExpanded_;

    if (panelExpanded_) {
        std::string body;
        if (Overlay::SelectionEnabledByDevTool) body = Overlay::BuildSelectionReport();
        if (ShowSight) body += (body.empty() ? "" : "\n") + Overlay::BuildReport();
        const float width = 0.7f * W - 12;
        // Measured at the same width it is drawn with, so the wrapped lines match the background;
        // the extra 12 pixels are 6 above and 6 below.
        const float t = ImmediateGui::CalcHeight(body, style, width);
        const float bodyTop = top + box.height;
        Fill({10, bodyTop, 0.7f * W, t + 12}, Color(0, 0, 0, 0.6f));
        ImmediateGui::Label({16, bodyTop + 6, width, t}, body, style);
    }
    style.fontSize = savedSize;
}

KnitPickerDebugOverlay::Drawing KnitPickerDebugOverlayView::Drawing() {
    KnitPickerDebugOverlay::Drawing drawing;
    // An existing view is reused, so calling attach again only updates the sight switch and never
    // adds a second view. Detach does nothing when the host has no view.
    drawing.attach = [](platform::GameObject& host, bool showSight) {
        auto* view = host.GetComponent<KnitPickerDebugOverlayView>();
        if (!view) view = host.AddComponent<KnitPickerDebugOverlayView>();
        view->ShowSight = showSight;
    };
    drawing.detach = [](platform::GameObject& host) {
        if (auto* view = host.GetComponent<KnitPickerDebugOverlayView>()) platform::Object::Destroy(view);
    };
    return drawing;
}

void KnitPickerDebugOverlayView::ResetForTests() {
    panelExpanded_ = true;
    // The next call to Style builds a new one; a reference taken earlier is no longer valid.
    labelStyle.reset();
}
