/*
 * Builds a small page with a toggle and a status line for one local switch held by EventService.
 * Awake fills in the missing controls and then subscribes, so the listener sits on whichever
 * toggle was found or made. A tap goes through OnToggleChanged into EventService, and RefreshUI
 * reads the value back from there, so the page keeps no copy of its own. OnEnable does the same
 * read and so picks up a value changed while the page was hidden.
 */
#include "devtools/LiveOpsRemoteConfigCheatPanel.h"

#include <string>

#include "events/EventService.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace {

using platform::GameObject;
using platform::RectTransform;
using platform::Vector2;

constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kLeftMiddle{0.f, 0.5f};

// A child with a rectangle on the parent's drawing layer, placed in the parent's space.
GameObject* NewChild(const std::string& name, platform::Transform& parent) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name);
    go->transform().SetParent(&parent, false);
    go->SetLayer(parent.gameObject().layer());
    return go;
}

// Both anchors sit on one point, so size is the rectangle's real size and not an addition to the
// parent's. The object must already have a RectTransform, as those from NewChild do. The rectangle
// is returned so that a caller can also set its pivot.
RectTransform* Place(GameObject& go, Vector2 anchor, Vector2 position, Vector2 size) {
    auto* rect = go.GetComponent<RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

}  // namespace

void LiveOpsRemoteConfigCheatPanel::BuildPage(platform::GameObject& root) {
    root.AddComponent<LiveOpsRemoteConfigCheatPanel>();
}

void LiveOpsRemoteConfigCheatPanel::Awake() {
    EnsureDefaultUI();
    // A second listener would run OnToggleChanged twice for one tap, so a toggle already held in
    // subscribed_ is not subscribed again.
    if (forceEnableToggle && !subscribed_.Get()) {
        forceEnableToggle->onValueChanged.AddListener(this, &LiveOpsRemoteConfigCheatPanel::OnToggleChanged);
        subscribed_ = forceEnableToggle;
    }
}

void LiveOpsRemoteConfigCheatPanel::OnEnable() { RefreshUI(); }

void LiveOpsRemoteConfigCheatPanel::OnDestroy() {
    // Get gives null when the toggle was destroyed before the panel; then there is no listener
    // left to remove.
    if (platform::Toggle* toggle = subscribed_.Get())
        toggle->onValueChanged.RemoveListener(this, &LiveOpsRemoteConfigCheatPanel::OnToggleChanged);
    subscribed_ = {};
}

void LiveOpsRemoteConfigCheatPanel::EnsureDefaultUI() {
    RectTransform* own = gameObject().GetComponent<RectTransform>();
    if (!own) own = gameObject().AddComponent<RectTransform>();
    // The page may stretch over its container: centred anchors make the size its own.
    own->SetAnchors(kCentre, kCentre);
    own->SetSizeDelta({900, 260});
    if (!gameObject().GetComponent<platform::Image>()) {
        auto* backing = gameObject().AddComponent<platform::Image>();
        backing->SetColor({0.39215687f, 0.39215687f, 0.39215687f, 0.8f});
        backing->SetRaycastTarget(false);
    }
    // Controls assigned beforehand are kept. In the 260 high panel the status line covers 35 to 95
    // above the centre and the toggle -75 to 5, which leaves 30 between them.
    if (!statusText) statusText = CreateText("StatusText", OffStatus, 0, 65, 780, 60, 32);
    if (!forceEnableToggle)
        forceEnableToggle = CreateToggle("ForceEnableToggle", "Force enable Umbrella + Birthday Box", 0, -35, 780, 80);
}

void LiveOpsRemoteConfigCheatPanel::OnToggleChanged(bool value) {
    EventService::SetForceUmbrellaAnniversaryEnabledLocal(value);
    RefreshUI();
}

void LiveOpsRemoteConfigCheatPanel::RefreshUI() {
    const bool on = EventService::ForceUmbrellaAnniversaryEnabledLocal();
    // A notifying set would call OnToggleChanged, which writes the switch and comes back here.
    if (forceEnableToggle) forceEnableToggle->SetIsOnWithoutNotify(on);
    if (!statusText) return;
    statusText->SetText(on ? OnStatus : OffStatus);
    statusText->SetColor(on ? OnColor : platform::Color::white());
}

platform::Text* LiveOpsRemoteConfigCheatPanel::CreateText(const std::string& objectName, const std::string& text,
                                                          float x, float y, float width, float height,
                                                          float fontSize) {
    GameObject* go = NewChild(objectName, transform());
    Place(*go, kCentre, {x, y}, {width, height});
    auto* label = go->AddComponent<platform::Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetAlignment(platform::TextAlignment::Center);
    label->SetColor(platform::Color::white());
    return label;
}

platform::Toggle* LiveOpsRemoteConfigCheatPanel::CreateToggle(const std::string& objectName, const std::string& label,
                                                              float x, float y, float width, float height) {
    GameObject* go = NewChild(objectName, transform());
    Place(*go, kCentre, {x, y}, {width, height});
    auto* toggle = go->AddComponent<platform::Toggle>();

    GameObject* background = NewChild("Background", go->transform());
    // With the pivot on the left edge, x = 20 is where the box starts: it covers 20 to 74, and the
    // caption starts at 95.
    Place(*background, kLeftMiddle, {20, 0}, {54, 54})->SetPivot(kLeftMiddle);
    auto* backImage = background->AddComponent<platform::Image>();
    backImage->SetColor(platform::Color::white());

    GameObject* check = NewChild("Checkmark", background->transform());
    Place(*check, kCentre, {0, 0}, {34, 34});
    auto* checkImage = check->AddComponent<platform::Image>();
    checkImage->SetColor({0.1f, 0.75f, 0.25f, 1.f});

    // CreateText hangs the label on the panel with centred anchors, so it is moved under the
    // toggle and placed again from the left edge. There it covers 95 to 745 of the toggle's 780.
    platform::Text* caption = CreateText(label + "Label", label, 95, 0, 650, 70, 30);
    caption->transform().SetParent(&go->transform(), false);
    RectTransform* captionRect = Place(caption->gameObject(), kLeftMiddle, {95, 0}, {650, 70});
    captionRect->SetPivot(kLeftMiddle);
    caption->SetAlignment(platform::TextAlignment::Left);

    // The box takes the toggle's press tints, while the checkmark is the graphic shown when the
    // toggle is on.
    toggle->SetTargetGraphic(backImage);
    toggle->SetGraphic(checkImage);
    return toggle;
}
