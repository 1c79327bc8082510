/*
 * Runs the registered GUI callbacks once per event and collects what they draw into a command
 * list. One shared State holds the callbacks, the current event, the tint and the matrix; Dispatch
 * sets the last three afresh and then calls the live, enabled owners in turn. RunPass sends a
 * layout event, the taps and a repaint, and the drawing calls look at the current event to decide
 * whether to record. Register hooks the pass onto the end of the current engine's frame, once per
 * engine.
 */
#include "platform/ui/ImmediateGui.h"

#include <cmath>
#include <numbers>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SystemInfo.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"

namespace platform {

namespace {

struct Entry {
    Ref<Behaviour> owner;
    // The owner's address, compared without resolving the reference. An address can be reused
    // after an owner dies, so Register and IsRegistered also check that the reference still leads
    // to the same object.
    const Behaviour* key = nullptr;
    ImmediateGui::Callback onGui;
};

struct State {
    std::vector<Entry> entries;
    std::vector<Vector2> queuedTaps;
    std::vector<GuiCommand> recording;
    std::vector<GuiCommand> lastRepaint;
    GuiEvent event{};
    bool inPass = false;
    Color tint = Color::white();
    GuiMatrix matrix{};
    int passes = 0;
    Engine* joined = nullptr;  // the engine whose frame runs the pass
    bool destroyedHooked = false;
};

State& S() {
    static State state;
    return state;
}

// The pass runs at the end of the engine's frame, after every update and end-of-frame routine.
void JoinEngine() {
    State& s = S();
    if (!s.destroyedHooked) {
        s.destroyedHooked = true;
        // Callbacks belong to one engine's objects: a new engine starts with none.
        Engine::destroyed().Add(Delegate<>([] {
            State& st = S();
            st.entries.clear();
            st.queuedTaps.clear();
            st.joined = nullptr;
        }));
    }
    Engine* engine = Engine::Current();
    // A second delegate on the same engine would run the pass twice per frame. Without a current
    // engine nothing is joined, and a later Register tries again.
    if (!engine || s.joined == engine) return;
    s.joined = engine;
    engine->endOfFramePhase().Add(Delegate<>([engine] {
        if (S().joined == engine) ImmediateGui::RunPass();
    }));
}

// The taps that began this frame, in GUI pixels: fingers when any are down, else the mouse.
void CollectInputTaps(std::vector<Vector2>& taps) {
    const float height = static_cast<float>(Screen::height());
    const auto& touches = Input::touches();
    if (!touches.empty()) {
        for (const Touch& touch : touches)
            if (touch.phase == TouchPhase::Began) taps.emplace_back(touch.position.x, height - touch.position.y);
        // Where a touch is also reported as a mouse press, reading both would deliver one tap
        // twice.
        return;
    }
    if (Input::GetMouseButtonDown(0)) {
        const Vector3 mouse = Input::mousePosition();
        taps.emplace_back(mouse.x, height - mouse.y);
    }
}

void Dispatch(const GuiEvent& event) {
    State& s = S();
    s.event = event;
    // Each event starts from white and the identity, but within the event the state carries over
    // from one callback to the next: a tint left set also colours what later callbacks draw.
    s.tint = Color::white();
    s.matrix = GuiMatrix{};
    // A snapshot: a callback may register or unregister others.
    const std::vector<Entry> entries = s.entries;
    for (const Entry& entry : entries) {
        Behaviour* owner = entry.owner.Get();
        // Checked right before each call, because an earlier callback of the same event may have
        // destroyed or disabled this owner. One that was merely unregistered is still called for
        // this event, as the snapshot holds it.
        if (!owner || !owner->isActiveAndEnabled() || !entry.onGui) continue;
        try {
            entry.onGui();
        } catch (const std::exception& e) {
            // One faulty callback must not stop the others' drawing or leave the pass open.
            Debug::LogError(std::string("[ImmediateGui] a GUI callback failed: ") + e.what());
        }
    }
}

Color Tinted(Color c, Color tint) {
    return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
}

}  // namespace

// The product applies o first and this matrix second, so Apply(p) on it equals Apply(o.Apply(p)).
GuiMatrix GuiMatrix::operator*(const GuiMatrix& o) const {
    GuiMatrix m;
    m.a = a * o.a + c * o.b;
    m.b = b * o.a + d * o.b;
    m.c = a * o.c + c * o.d;
    m.d = b * o.c + d * o.d;
    m.tx = a * o.tx + c * o.ty + tx;
    m.ty = b * o.tx + d * o.ty + ty;
    return m;
}

GuiMatrix GuiMatrix::Inverse() const {
    const float det = a * d - b * c;
    // Written as a negated comparison so that a NaN determinant also ends in the identity.
    if (!(std::abs(det) > 1e-12f)) return GuiMatrix{};
    GuiMatrix m;
    m.a = d / det;
    m.b = -b / det;
    m.c = -c / det;
    m.d = a / det;
    // Undoes the translation with the linear part already inverted. For a scale of 2 with tx 10,
    // m.a is 0.5 and m.tx is -5, so x = 30 maps back to 10.
    m.tx = -(m.a * tx + m.c * ty);
    m.ty = -(m.b * tx + m.d * ty);
    return m;
}

GuiMatrix GuiMatrix::Rotation(float degrees, Vector2 pivot) {
    const float r = degrees * std::numbers::pi_v<float> / 180.f;
    const float cs = std::cos(r), sn = std::sin(r);
    GuiMatrix m;
    m.a = cs;
    m.b = sn;
    m.c = -sn;
    m.d = cs;
    // This translation keeps the pivot still. At 90 degrees about (10, 0) it is (10, -10): the
    // pivot maps to itself and (20, 0) goes to (10, 10), which is clockwise with y growing
    // downwards.
    m.tx = pivot.x - (cs * pivot.x - sn * pivot.y);
    m.ty = pivot.y - (sn * pivot.x + cs * pivot.y);
    return m;
}

void ImmediateGui::Register(Behaviour& owner, Callback onGui) {
    State& s = S();
    JoinEngine();
    for (Entry& entry : s.entries)
        if (entry.key == &owner && entry.owner.Get() == &owner) {
            entry.onGui = std::move(onGui);
            return;
        }
    s.entries.push_back({Ref<Behaviour>(&owner), &owner, std::move(onGui)});
}

void ImmediateGui::Unregister(const Behaviour& owner) {
    auto& entries = S().entries;
    std::erase_if(entries, [&](const Entry& e) { return e.key == &owner || !e.owner; });
}

bool ImmediateGui::IsRegistered(const Behaviour& owner) {
    for (const Entry& entry : S().entries)
        if (entry.key == &owner && entry.owner.Get() == &owner) return true;
    return false;
}

void ImmediateGui::QueueTap(Vector2 guiPoint) {
    S().queuedTaps.push_back(guiPoint);
}

void ImmediateGui::RunPass() {
    State& s = S();
    if (s.inPass) return;  // a callback asking for a pass inside one
    std::erase_if(s.entries, [](const Entry& e) { return !e.owner; });
    std::vector<Vector2> taps;
    // The queue is taken before any callback runs, so a tap queued from inside one waits for the
    // next pass. It is emptied even when no callback is registered, so old taps do not pile up.
    taps.swap(s.queuedTaps);
    if (Engine::Current()) CollectInputTaps(taps);
    ++s.passes;
    if (s.entries.empty()) {
        // Nobody draws any more: nothing stale may stay over the scene.
        s.lastRepaint.clear();
        return;
    }
    s.inPass = true;
    s.recording.clear();
    Dispatch({GuiEventType::Layout, {0, 0}});
    for (const Vector2& tap : taps) Dispatch({GuiEventType::Tap, tap});
    s.recording.clear();
    Dispatch({GuiEventType::Repaint, {0, 0}});
    s.lastRepaint.swap(s.recording);
    s.recording.clear();
    s.event = GuiEvent{};
    s.tint = Color::white();
    s.matrix = GuiMatrix{};
    s.inPass = false;
}

const GuiEvent& ImmediateGui::current() {
    return S().event;
}

void ImmediateGui::Use() {
    // The event changes in place, so the remaining callbacks of this event see Used as well.
    // During a repaint this also stops FillRect and Label from recording for the rest of the
    // event.
    if (S().inPass) S().event.type = GuiEventType::Used;
}

Color ImmediateGui::color() {
    return S().tint;
}

void ImmediateGui::SetColor(Color tint) {
    S().tint = tint;
}

const GuiMatrix& ImmediateGui::matrix() {
    return S().matrix;
}

void ImmediateGui::SetMatrix(const GuiMatrix& matrix) {
    S().matrix = matrix;
}

void ImmediateGui::RotateAroundPivot(float degrees, Vector2 pivot) {
    if (!std::isfinite(degrees) || !std::isfinite(pivot.x) || !std::isfinite(pivot.y)) return;
    // Multiplied from the left, so the rotation acts after the transform already in force and the
    // pivot is a point on the screen, not one in local coordinates.
    S().matrix = GuiMatrix::Rotation(degrees, pivot) * S().matrix;
}

void ImmediateGui::FillRect(Rect rect) {
    State& s = S();
    if (!s.inPass || s.event.type != GuiEventType::Repaint) return;
    GuiCommand command;
    command.kind = GuiCommand::Kind::FillRect;
    command.rect = rect;
    command.matrix = s.matrix;
    command.color = s.tint;
    s.recording.push_back(std::move(command));
}

void ImmediateGui::Label(Rect rect, const std::string& text, const GuiStyle& style) {
    State& s = S();
    if (!s.inPass || s.event.type != GuiEventType::Repaint) return;
    GuiCommand command;
    command.kind = GuiCommand::Kind::Label;
    command.rect = rect;
    command.matrix = s.matrix;
    command.color = Tinted(style.textColor, s.tint);
    command.text = text;
    command.font = style.font;
    command.fontSize = style.fontSize;
    command.richText = style.richText;
    command.wordWrap = style.wordWrap;
    s.recording.push_back(std::move(command));
}

bool ImmediateGui::InvisibleButton(Rect rect) {
    State& s = S();
    if (!s.inPass || s.event.type != GuiEventType::Tap) return false;
    // The rectangle is given in coordinates before the matrix, so the tap is brought back through
    // the inverse and tested there.
    const Vector2 local = s.matrix.Inverse().Apply(s.event.mousePosition);
    if (!rect.Contains(local)) return false;
    s.event.type = GuiEventType::Used;
    return true;
}

Vector2 ImmediateGui::CalcSize(const std::string& text, const GuiStyle& style) {
    return Text::MeasureString(text, static_cast<float>(style.fontSize), style.richText, 0.f);
}

float ImmediateGui::CalcHeight(const std::string& text, const GuiStyle& style, float width) {
    return Text::MeasureString(text, static_cast<float>(style.fontSize), style.richText,
                               style.wordWrap ? width : 0.f)
        .y;
}

int ImmediateGui::ScreenWidth() {
    return Screen::width();
}

int ImmediateGui::ScreenHeight() {
    return Screen::height();
}

const std::vector<GuiCommand>& ImmediateGui::lastRepaint() {
    return S().lastRepaint;
}

int ImmediateGui::passCount() {
    return S().passes;
}

void ImmediateGui::ResetForTests() {
    // The fields joined and destroyedHooked are left as they are: their delegates are still
    // attached, and forgetting them would let the next Register attach a second pair.
    State& s = S();
    s.entries.clear();
    s.queuedTaps.clear();
    s.recording.clear();
    s.lastRepaint.clear();
    s.event = GuiEvent{};
    s.inPass = false;
    s.tint = Color::white();
    s.matrix = GuiMatrix{};
    s.passes = 0;
}

}  // namespace platform
