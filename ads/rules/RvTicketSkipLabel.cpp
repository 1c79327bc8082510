/*
 * Lays a ticket label over a button while the ticket count is at least one, and moves the button's
 * own text and tagged elements to make room. Attach builds the child objects once and then
 * renders; later renders come from OnEnable, ticket events or a direct Refresh. Render keeps a
 * fixed order: root switched on or off, tagged icons, main text lookup, layout, shift, count. The
 * two tagged behaviours remember what was changed on them, so hiding the label undoes just that.
 */
#include "ads/rules/RvTicketSkipLabel.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "ads/RvTicketConfigSO.h"
#include "framework/events/GameConst.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "player_data/record/RvTicketRules.h"

using platform::RectTransform;
using platform::Text;
using platform::Vector2;
using platform::Vector3;

namespace {

// A world vector in the rectangle's parent space (x and y); unchanged without a parent.
Vector2 ToParentLocal(const platform::Transform& rect, Vector3 world) {
    const platform::Transform* parent = rect.parent();
    if (!parent) return {world.x, world.y};
    // Subtracting the converted origin cancels the parent's position, so a displacement is not
    // treated as a point. With a parent at x 100 and scale 2, a world x of 20 gives -40 - (-50) =
    // 10.
    const Vector3 local = parent->InverseTransformPoint(world) - parent->InverseTransformPoint(Vector3(0.f));
    return {local.x, local.y};
}

RectTransform* RectOf(platform::Component* component) {
    return component ? dynamic_cast<RectTransform*>(&component->transform()) : nullptr;
}

}  // namespace

// ------------------------------------------------------------------ attach and state

RvTicketSkipLabel* RvTicketSkipLabel::Attach(platform::GameObject* host) {
    if (!host) return nullptr;
    // A second Attach returns the first label untouched: it is neither rebuilt nor refreshed.
    if (auto* existing = host->GetComponent<RvTicketSkipLabel>()) return existing;
    auto* component = host->AddComponent<RvTicketSkipLabel>();
    component->Build();
    // A render that ran before Build had no root or label to fill, so the count is applied again
    // here.
    component->Refresh();
    return component;
}

RvTicketSkipLabel* RvTicketSkipLabel::Attach(platform::Component* host) {
    return host ? Attach(&host->gameObject()) : nullptr;
}

bool RvTicketSkipLabel::IsShowing() const {
    const platform::GameObject* object = root.Get();
    return object && object->activeSelf();
}

void RvTicketSkipLabel::Refresh() {
    const GameData* data = GameData::Instance();
    Render(data ? data->RvTicketCount() : 0);
}

RvTicketSkipLayout RvTicketSkipLabel::CurrentLayout() const {
    // The override replaces the asset's layout as a whole; the two are not merged field by field.
    if (const auto* override = GetComponent<RvTicketSkipLayoutOverride>()) return override->layout;
    return RvTicketConfigSO::Layout();
}

RectTransform* RvTicketSkipLabel::HostRect() const {
    return dynamic_cast<RectTransform*>(&const_cast<RvTicketSkipLabel*>(this)->transform());
}

float RvTicketSkipLabel::HostHeight() const {
    const RectTransform* host = HostRect();
    return host ? host->rect().height : 0.f;
}

// ------------------------------------------------------------------ building

void RvTicketSkipLabel::Build() {
    // A root given beforehand leaves autoBuilt false, which turns ApplyLayout and ResolveMainLabel
    // into no-ops for that label.
    if (root) return;
    RectTransform* host = HostRect();
    // A label on something that is not a UI rectangle has nowhere to sit: it stays empty.
    if (!host) return;
    autoBuilt = true;
    const int32_t layer = gameObject().layer();

    auto* rootObject = platform::GameObject::CreateWith<RectTransform>(LabelName, host);
    rootObject->SetLayer(layer);
    auto* rootRect = dynamic_cast<RectTransform*>(&rootObject->transform());
    // Full stretch with zero offsets keeps the root the size of the host, so fractions of the root
    // are also fractions of the host.
    rootRect->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    rootRect->SetOffsetMin({0.f, 0.f});
    rootRect->SetOffsetMax({0.f, 0.f});
    // The host may arrange its children; the label lies over it instead of taking a slot.
    rootObject->AddComponent<platform::LayoutElement>()->SetIgnoreLayout(true);

    auto* labelObject = platform::GameObject::CreateWith<RectTransform>("Label", rootRect);
    labelObject->SetLayer(layer);
    auto* text = labelObject->AddComponent<Text>();
    text->SetEnableAutoSizing(true);
    text->SetFontSizeMin(MinAutoSize);
    text->SetColor(platform::Color::white());
    text->SetAlignment(platform::TextAlignment::Center);
    text->SetEnableWordWrapping(false);
    // Text and ticket take no raycasts, so a tap on them reaches the button below.
    text->SetRaycastTarget(false);

    // BuildTicket takes its parent from root, so root has to be set before the call.
    root = rootObject;
    label = text;
    BuildTicket();
}

void RvTicketSkipLabel::BuildTicket() {
    const std::string icon = RvTicketConfigSO::LoadIcon();
    auto* rootObject = root.Get();
    // Without an icon the label is text alone; ticket stays empty and LayoutTicket then returns
    // early.
    if (icon.empty() || !rootObject) return;
    auto* ticketObject = platform::GameObject::CreateWith<RectTransform>("Ticket", &rootObject->transform());
    ticketObject->SetLayer(gameObject().layer());
    auto* rect = dynamic_cast<RectTransform*>(&ticketObject->transform());
    // Anchored to the root's top-left corner with a centred pivot, so the layout's offset places
    // the picture's centre and the tilt turns it about that centre.
    rect->SetAnchors({0.f, 1.f}, {0.f, 1.f});
    rect->SetPivot({0.5f, 0.5f});
    auto* image = ticketObject->AddComponent<platform::Image>();
    image->SetSprite(icon);
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    ticket = rect;
}

// ------------------------------------------------------------------ showing

void RvTicketSkipLabel::Render(int32_t count) {
    const bool show = count >= 1;
    if (auto* object = root.Get()) object->SetActive(show);
    // IsShowing is asked after SetActive and instead of show: with tickets but no root, the icons
    // stay visible because no label replaces them.
    HideTaggedIcons(IsShowing());
    if (show) {
        // Must come before ApplyLayout, which takes the auto-size ceiling from the main text's
        // font size.
        ResolveMainLabel();
        ApplyLayout();
    }
    // Also called when hiding, to put the main text and its followers back.
    ShiftMainLabel(root && show);
    if (show) SetLabelText(count);
}

void RvTicketSkipLabel::OnTicketChanged(int32_t count) {
    // The button that spent the last ticket keeps its label, with 0, until its screen refreshes.
    if (count < 1 && IsShowing()) {
        // Only the text changes: icons stay hidden and the main text stays shifted until a Refresh
        // renders the zero and hides the label.
        SetLabelText(0);
        return;
    }
    Render(count);
}

std::string RvTicketSkipLabel::LabelText(int32_t count) {
    std::string term = TMPLocalizeUtils::GetLocalizedString(Term);
    // An empty translation would leave a bare "3/1" on the button.
    if (term.empty()) term = Fallback;
    return fmt::format("{} {}/{}", term, count, RvTicketRules::Cost);
}

void RvTicketSkipLabel::SetLabelText(int32_t count) {
    if (auto* text = label.Get()) text->SetText(LabelText(count));
}

void RvTicketSkipLabel::HideTaggedIcons(bool hide) {
    // Inactive children are searched too, since the elements hidden earlier are inactive and must
    // be found again to be shown.
    for (auto* tagged : gameObject().GetComponentsInChildren<RvTicketHideOnSkip>(true)) tagged->SetHidden(hide);
}

// ------------------------------------------------------------------ layout

void RvTicketSkipLabel::ApplyLayout() {
    if (!autoBuilt) return;
    const RvTicketSkipLayout layout = CurrentLayout();
    const float h = HostHeight();
    if (RectTransform* rect = RectOf(label.Get())) {
        // With the default layout on a 400 x 100 host, the label is inset 24 at the left and right
        // and spans heights 58 to 96 from the bottom.
        rect->SetAnchors({layout.labelPadding, layout.labelBand.x}, {1.f - layout.labelPadding, layout.labelBand.y});
        const Vector2 offset = layout.labelOffset * h;
        // The same offset on both corners moves the label without resizing it.
        rect->SetOffsetMin(offset);
        rect->SetOffsetMax(offset);
    }
    ApplyLabelFontSize(layout);
    LayoutTicket(layout);
    // The shift depends on the host's height and the layout, so a text already moved is placed
    // anew. On a first show the flag is still false and Render makes the shift itself.
    if (mainLabelShifted) ShiftMainLabel(true);
}

void RvTicketSkipLabel::ApplyLabelFontSize(const RvTicketSkipLayout& layout) {
    Text* text = label.Get();
    if (!text) return;
    if (layout.labelFontSize > 0.f) {
        text->SetEnableAutoSizing(false);
        text->SetFontSize(layout.labelFontSize);
        return;
    }
    // Switched back on because an earlier layout may have fixed the size. At scale 0.55 a main
    // text of 40 gives a ceiling of 22, while one of 16 gives 8.8, which is raised to 12. With no
    // main text size known, the ceiling is left alone.
    text->SetEnableAutoSizing(true);
    // A small main text must not shrink the label below what can still be read.
    if (mainLabelFontSize > 0.f)
        text->SetFontSizeMax(std::max(MinAutoSizeCeiling, mainLabelFontSize * layout.labelScale));
}

void RvTicketSkipLabel::LayoutTicket(const RvTicketSkipLayout& layout) {
    RectTransform* rect = ticket.Get();
    const float h = HostHeight();
    // A host without height yet is skipped; OnHostResized lays the ticket out once the size is
    // there.
    if (!rect || !HostRect() || h <= 0.f) return;
    float aspect = FallbackTicketAspect;
    if (const auto* image = rect->gameObject().GetComponent<platform::Image>(); image && image->hasSprite()) {
        const Vector2 size = platform::SpriteCatalog::SizeOf(image->sprite());
        if (size.y > 0.f) aspect = size.x / size.y;
    }
    // For a host 100 high and an aspect of 1.5, the defaults give a ticket 66 x 44 centred 31 from
    // the left on the top edge, so its upper half stands out above the button.
    const float height = h * layout.ticketHeight;
    rect->SetSizeDelta({aspect * height, height});
    rect->SetAnchoredPosition(layout.ticketOffset * h);
    rect->SetLocalEulerAngles({0.f, 0.f, layout.ticketTilt});
}

// ------------------------------------------------------------------ the button's main text

void RvTicketSkipLabel::ResolveMainLabel() {
    if (mainLabelResolved || !autoBuilt) return;
    // Set before the search, so a button without a text is not searched again on every render.
    mainLabelResolved = true;
    Text* found = FindMainLabel();
    if (!found) return;
    if (Text* text = label.Get()) {
        text->SetFont(found->font());
        text->SetMaterial(found->material());
    }
    // Stored before the layout group check, so a text that must stay put still sets the label's
    // size ceiling.
    mainLabelFontSize = found->fontSize();
    // A text placed by a layout group would be put back by it: leave it where it is.
    const platform::Transform* parent = found->transform().parent();
    if (parent && parent->gameObject().GetComponent<platform::LayoutGroup>()) return;
    if (RectTransform* rect = RectOf(found)) {
        mainLabel = found;
        // The resting position, taken before the first shift; every later shift and the return
        // start from it.
        mainLabelOrigin = rect->anchoredPosition();
    }
}

Text* RvTicketSkipLabel::FindMainLabel() const {
    Text* best = nullptr;
    for (Text* text : gameObject().GetComponentsInChildren<Text>(true)) {
        // The label is itself a child of the button and must not be picked as the button's text.
        // Of the others the largest font wins, and the first one found wins a tie.
        if (text == label.Get()) continue;
        if (!best || text->fontSize() > best->fontSize()) best = text;
    }
    return best;
}

void RvTicketSkipLabel::ShiftMainLabel(bool shift) {
    if (!shift && !mainLabelShifted) return;
    Vector3 displacement(0.f);
    RectTransform* host = HostRect();
    const float h = HostHeight();
    const RvTicketSkipLayout layout = CurrentLayout();
    if (RectTransform* rect = RectOf(mainLabel.Get())) {
        // Back to rest before measuring, so repeated shifts do not add up.
        rect->SetAnchoredPosition(mainLabelOrigin);
        if (shift && host) {
            const Vector2 local = host->rect().center() + layout.mainLabelOffset * h;
            const Vector3 target = host->TransformPoint(Vector3(local, 0.f));
            // Measured from the rectangle's centre, not its pivot, so the text lands on the target
            // whatever its pivot is.
            const Vector3 centre = rect->TransformPoint(Vector3(rect->rect().center(), 0.f));
            displacement = target - centre;
            rect->SetAnchoredPosition(mainLabelOrigin + ToParentLocal(*rect, displacement));
        }
    } else if (shift && host) {
        // With no main text to move, the followers still go by the layout's offset, turned into a
        // world displacement by subtracting the host's transformed origin.
        const Vector2 offset = layout.mainLabelOffset * h;
        displacement = host->TransformPoint(Vector3(offset, 0.f)) - host->TransformPoint(Vector3(0.f));
    }
    // Followers share one world displacement, but each converts it to its own parent's space, as
    // their parents may be scaled differently.
    for (auto* follower : gameObject().GetComponentsInChildren<RvTicketShiftWithLabel>(true)) {
        if (shift)
            follower->Shift(ToParentLocal(follower->transform(), displacement));
        else
            follower->Restore();
    }
    mainLabelShifted = shift;
}

// ------------------------------------------------------------------ lifecycle

void RvTicketSkipLabel::OnEnable() {
    // The flag keeps a repeated enable from subscribing twice.
    if (!listening_) {
        GameConst::OnRvTicketChanged.Add(this, &RvTicketSkipLabel::OnTicketChanged);
        RvTicketConfigSO::LayoutChanged.Add(this, &RvTicketSkipLabel::OnLayoutChanged);
        if (RectTransform* host = HostRect()) host->dimensionsChanged.Add(this, &RvTicketSkipLabel::OnHostResized);
        listening_ = true;
    }
    // Catches up with ticket changes that came while nothing was subscribed.
    Refresh();
}

void RvTicketSkipLabel::OnDisable() {
    if (!listening_) return;
    GameConst::OnRvTicketChanged.Remove(this, &RvTicketSkipLabel::OnTicketChanged);
    RvTicketConfigSO::LayoutChanged.Remove(this, &RvTicketSkipLabel::OnLayoutChanged);
    if (RectTransform* host = HostRect()) host->dimensionsChanged.Remove(this, &RvTicketSkipLabel::OnHostResized);
    listening_ = false;
}

void RvTicketSkipLabel::OnHostResized() {
    // A hidden label can wait: Render lays it out when it is next shown.
    if (IsShowing()) ApplyLayout();
}

void RvTicketSkipLabel::OnLayoutChanged() {
    ApplyLayout();
}

// ------------------------------------------------------------------ tagged elements

void RvTicketHideOnSkip::SetHidden(bool hide) {
    platform::GameObject& object = gameObject();
    if (hide) {
        if (object.activeSelf()) {
            object.SetActive(false);
            hiddenBySkip = true;
        }
        return;
    }
    if (hiddenBySkip) {
        // Cleared before activation, because activating can run OnEnable, which may hide the
        // element again and set the flag anew.
        hiddenBySkip = false;
        object.SetActive(true);
    }
}

void RvTicketHideOnSkip::OnEnable() {
    // Shown by its own screen while a label above it is up: it must not cover the label.
    const platform::Transform* parent = transform().parent();
    if (!parent) return;
    const auto* skip = parent->gameObject().GetComponentInParent<RvTicketSkipLabel>(true);
    if (skip && skip->IsShowing()) SetHidden(true);
}

void RvTicketShiftWithLabel::Shift(Vector2 offset) {
    auto* rect = dynamic_cast<RectTransform*>(&transform());
    if (!rect) return;
    // The origin is taken on the first shift only. From x 10, a shift of 5 gives 15 and a
    // following shift of 8 gives 18, not 23.
    if (!shifted) {
        origin = rect->anchoredPosition();
        shifted = true;
    }
    rect->SetAnchoredPosition(origin + offset);
}

void RvTicketShiftWithLabel::Restore() {
    if (!shifted) return;
    if (auto* rect = dynamic_cast<RectTransform*>(&transform())) rect->SetAnchoredPosition(origin);
    // The next Shift then records a fresh origin, so a move made by the screen in between is kept.
    shifted = false;
}
