#pragma once
// The immediate-mode GUI pass: behaviours that register a callback are called once per GUI event
// of the frame (a layout event, one event per tap or click that began this frame, then the
// repaint), after every update of the frame. During a callback the current event is readable and
// the drawing calls (tinted filled rectangles, rich-text labels) record commands; only those made
// during the repaint event are kept, as the commands of the last repaint, which tests read and the
// window backend draws over the scene. Invisible buttons answer true during the tap event whose
// point lies inside them, and take the tap, so one tap presses one button.
//
// Coordinates are GUI pixels: origin at the top-left corner of the screen, y growing downwards
// (the input layer's bottom-left points are flipped). Text is measured with the fixed metrics of
// `Text` (0.5 em advance, 1.2 em line height), so sizes are the same headless and in a window.
//
// Main thread only. The pass joins an engine's frame when the first callback registers with it
// and leaves it with the engine.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {

enum class GuiEventType { Layout, Tap, Repaint, Used };

struct GuiEvent {
    GuiEventType type = GuiEventType::Layout;
    Vector2 mousePosition{0, 0};  // GUI pixels; the tap's point for a tap
};

// How a label is drawn and measured. The font names a `FontLibrary` font (empty: the default).
struct GuiStyle {
    std::string font;
    int fontSize = 14;
    bool richText = false;
    bool wordWrap = false;
    Color textColor = Color::white();
};

// A 2D affine drawing transform in GUI pixels: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct GuiMatrix {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    GuiMatrix operator*(const GuiMatrix& o) const;
    bool IsIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
    // The inverse; the identity for a singular matrix.
    GuiMatrix Inverse() const;
    static GuiMatrix Rotation(float degrees, Vector2 pivot);
    friend bool operator==(const GuiMatrix&, const GuiMatrix&) = default;
};

struct GuiCommand {
    enum class Kind { FillRect, Label };
    Kind kind = Kind::FillRect;
    Rect rect{};            // before the matrix
    GuiMatrix matrix{};     // in force when drawn
    Color color{};          // fill colour, or the text colour (style colour times the tint)
    std::string text;       // labels
    std::string font;
    int fontSize = 0;
    bool richText = false;
    bool wordWrap = false;
};

class ImmediateGui {
  public:
    using Callback = std::function<void()>;

    // Registers the owner's callback (replacing one the owner registered before); it is called
    // only while the owner is alive, active and enabled, in registration order.
    static void Register(Behaviour& owner, Callback onGui);
    static void Unregister(const Behaviour& owner);
    static bool IsRegistered(const Behaviour& owner);

    // Runs one pass now: the layout event, the taps of this frame (and the queued ones), the
    // repaint. The engine runs it once per frame; tests may call it between frames.
    static void RunPass();
    // A tap the next pass delivers, in GUI pixels (a host without the input layer, or a test).
    static void QueueTap(Vector2 guiPoint);

    // Inside a callback: the event being handled (a Layout event outside a pass).
    static const GuiEvent& current();
    static void Use();  // the event was handled: it becomes Used

    // Drawing state: the tint multiplied into every shape and label, and the matrix.
    static Color color();
    static void SetColor(Color tint);
    static const GuiMatrix& matrix();
    static void SetMatrix(const GuiMatrix& matrix);
    // Turns the drawing transform about the pivot (GUI pixels) by the angle in degrees.
    static void RotateAroundPivot(float degrees, Vector2 pivot);

    // A filled rectangle of the 1 x 1 white pixel tinted with `color()`.
    static void FillRect(Rect rect);
    // A label in the rectangle; with word wrap it wraps to the rectangle's width.
    static void Label(Rect rect, const std::string& text, const GuiStyle& style);
    // True during a tap inside the rectangle (the tap is then used); draws nothing.
    static bool InvisibleButton(Rect rect);

    // The unwrapped size of the text, and its height wrapped to a width (wrapping when the style
    // wraps), rich-text tags left out when the style is rich.
    static Vector2 CalcSize(const std::string& text, const GuiStyle& style);
    static float CalcHeight(const std::string& text, const GuiStyle& style, float width);

    static int ScreenWidth();
    static int ScreenHeight();

    // The commands of the last repaint event, in drawing order.
    static const std::vector<GuiCommand>& lastRepaint();
    // Passes run so far (a test sees whether the engine ran one).
    static int passCount();

    // Drops callbacks, queued taps, the last repaint and the drawing state.
    static void ResetForTests();
};

}  // namespace platform
