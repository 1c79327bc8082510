/*
 * Shows one speech bubble at a time over a full-area blocker and runs the caller's callback once
 * the bubble has gone. Show fills, places and fades in the bubble; Hide fades it out and ends in
 * HideImmediate, which restores the bubble and switches the whole tooltip off. The current bubble,
 * its resting scale, the running animation and the pending callback are shared by these steps, so
 * a new Show first clears the old state. A tap on the blocker either goes to a relay underneath or
 * closes the bubble.
 */
#include "events/swamp_quest/ui/SwampQuestTooltip.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "events/swamp_quest/ui/SwampQuestWidgets.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SystemInfo.h"
#include "platform/localization/LocalizedText.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/audio/EnumAudio.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/kit/UiTemplate.h"

using platform::RectTransform;
using platform::Vector2;
using platform::Vector3;

namespace {

// Adds the group on first use, so a bubble made without one can still fade.
platform::CanvasGroup* GroupOf(RectTransform& bubble) {
    platform::GameObject& go = bubble.gameObject();
    if (auto* group = go.GetComponent<platform::CanvasGroup>()) return group;
    return go.AddComponent<platform::CanvasGroup>();
}

// True only for zero and the very smallest denormals: the relative term is a millionth of the
// shift itself and so never exceeds it. A shift of 0.001 pixels still counts as a move.
bool NearlyZero(float shift) {
    return std::fabs(shift) < std::max(1e-6f * std::fabs(shift), 8.f * std::numeric_limits<float>::denorm_min());
}

void PlayButtonSound() {
    if (SettingManager* settings = SettingManager::Find()) settings->PlaySound(EnumAudio::button);
}

// Screen bounds of the element's four world corners.
platform::Rect ScreenBounds(const RectTransform& rect, const platform::ScreenProjector* camera, Vector3 (&corners)[4]) {
    // All four corners are projected, so a rotated element gets the upright box around it.
    rect.GetWorldCorners(corners);
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    for (const Vector3& corner : corners) {
        const Vector2 p = platform::RectTransformUtility::WorldToScreenPoint(camera, corner);
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// Moves the element so that its pivot lands on the screen point, through its parent's rectangle.
void PlaceAtScreen(RectTransform& rect, Vector2 screen, const platform::ScreenProjector* camera) {
    // The parent's rectangle supplies the plane, or the element's own when the parent has none. If
    // the screen point cannot be projected, the element stays where it is.
    auto* parent = dynamic_cast<const RectTransform*>(rect.parent());
    Vector3 world;
    if (platform::RectTransformUtility::ScreenPointToWorldPointInRectangle(parent ? *parent : rect, screen, camera,
                                                                           world))
        rect.SetPosition(world);
}

}  // namespace

// The blocker's relay passes the raw event data on, because OnBlockerTap needs the tap itself to
// cast it again at what lies below.
void SwampQuestTooltip::Awake() {
    if (platform::Button* button = blocker.Get()) {
        platform::GameObject& go = button->gameObject();
        auto* relay = go.GetComponent<SwampQuestClickRelay>();
        if (!relay) relay = go.AddComponent<SwampQuestClickRelay>();
        relay->OnClickData = [this](platform::PointerEventData& eventData) { OnBlockerTap(eventData); };
    }
    for (RectTransform* bubble : {playersBubble.Get(), leafBubble.Get(), coinsBubble.Get()})
        if (bubble) bubble->gameObject().SetActive(false);
}

// The bubble may be left half faded; the next Show puts it right through HideImmediate.
void SwampQuestTooltip::OnDisable() { KillAnimation(); }

// A callback still pending is dropped without being run.
void SwampQuestTooltip::OnDestroy() {
    KillAnimation();
    _onHidden = nullptr;
    _texts.clear();
}

RectTransform* SwampQuestTooltip::BubbleOf(Kind kind) const {
    switch (kind) {
        case Kind::Players: return playersBubble.Get();
        case Kind::Leaf: return leafBubble.Get();
        case Kind::Coins:
        case Kind::Below: return coinsBubble.Get();
    }
    return nullptr;
}

// Looked up by name, so a renamed arrow counts as missing; the callers then skip the arrow's
// steps.
RectTransform* SwampQuestTooltip::ArrowOf(RectTransform& bubble) const {
    return dynamic_cast<RectTransform*>(bubble.Find(ArrowName));
}

void SwampQuestTooltip::Show(Kind kind, std::optional<Vector3> anchorWorld, Vector2 offset, const std::string& term,
                             std::optional<std::string> param, std::function<void()> onHidden) {
    // The old bubble's owner asked for something else: its callback is dropped, not run.
    _onHidden = nullptr;
    // Also restores the old bubble's scale: showing the same bubble again in mid-fade would
    // otherwise record a shrunken scale as its resting one below.
    HideImmediate();

    RectTransform* bubble = BubbleOf(kind);
    if (!bubble) {
        platform::Debug::LogWarning("[SwampQuest] tooltip has no bubble of kind " +
                                    std::to_string(static_cast<int>(kind)));
        // Run at once, so a caller waiting for the tooltip to go is not left waiting.
        if (onHidden) onHidden();
        return;
    }

    // Comes before the bubble is switched on: Awake turns all three bubbles off, and this
    // activation may be what first runs it.
    gameObject().SetActive(true);
    _current = bubble;
    _restingScale = bubble->localScale();
    _onHidden = std::move(onHidden);

    SetText(*bubble, term, param);
    ResetLayout(*bubble);
    // The offset is in the units of the bubble's parent: an anchor at local (120, 40) with offset
    // (0, 150) puts the bubble at (120, 190). Without an anchor it stays at the position
    // ResetLayout gave back.
    if (anchorWorld) {
        Vector3 local = bubble->parent() ? bubble->parent()->InverseTransformPoint(*anchorWorld) : *anchorWorld;
        bubble->SetLocalPosition({local.x + offset.x, local.y + offset.y, 0.f});
    }
    bubble->gameObject().SetActive(true);
    // Measured at the resting scale, before the shrink below; a shrunken bubble could pass the
    // check and then grow past the edge.
    ClampIntoSafeArea(*bubble);

    platform::CanvasGroup* group = GroupOf(*bubble);
    bubble->SetLocalScale(_restingScale * hiddenScale);
    group->SetAlpha(0.f);
    platform::Sequence sequence = platform::Tweens::Sequence();
    sequence.Append(platform::DOScale(bubble, _restingScale, fadeDuration).SetEase(platform::Ease::OutBack))
        .Join(platform::DOFade(group, 1.f, fadeDuration))
        .SetUpdate(true)
        .SetLink(&gameObject());
    _animation = sequence;
}

// Does nothing, not even the sound, when no bubble is current.
void SwampQuestTooltip::Hide() {
    RectTransform* bubble = _current.Get();
    if (!bubble) return;
    PlayButtonSound();
    KillAnimation();
    // Makes OnBlockerTap ignore taps during the fade; HideImmediate turns it back on.
    if (platform::Button* button = blocker.Get()) button->SetInteractable(false);
    platform::CanvasGroup* group = GroupOf(*bubble);
    platform::Sequence sequence = platform::Tweens::Sequence();
    sequence.Append(platform::DOScale(bubble, _restingScale * hiddenScale, fadeDuration).SetEase(platform::Ease::InBack))
        .Join(platform::DOFade(group, 0.f, fadeDuration))
        .SetUpdate(true)
        .SetLink(&gameObject())
        .OnComplete([this] { HideImmediate(); });
    _animation = sequence;
}

// The common end of every close, also run by Show when no bubble is current. It undoes whatever
// scale and alpha a cut-off animation left.
void SwampQuestTooltip::HideImmediate() {
    KillAnimation();
    if (RectTransform* bubble = _current.Get()) {
        bubble->SetLocalScale(_restingScale);
        GroupOf(*bubble)->SetAlpha(1.f);
        bubble->gameObject().SetActive(false);
    }
    _current = nullptr;
    if (platform::Button* button = blocker.Get()) button->SetInteractable(true);
    // Must precede the callback: a Show made from there would otherwise be switched off again.
    gameObject().SetActive(false);
    // Taken before it runs: the callback may show the next bubble.
    std::function<void()> callback = std::move(_onHidden);
    // A moved-from function has no guaranteed state, so it is emptied explicitly.
    _onHidden = nullptr;
    if (callback) callback();
}

void SwampQuestTooltip::KillAnimation() {
    // Not completed: a completion would close the bubble from inside the kill.
    if (_animation.IsActive()) _animation.Kill(false);
    _animation = platform::Tween();
}

void SwampQuestTooltip::SetText(RectTransform& bubble, const std::string& term,
                                const std::optional<std::string>& param) {
    // Inactive objects are included because Show sets the text before it switches the bubble on.
    platform::Text* text = bubble.gameObject().GetComponentInChildren<platform::Text>(/*includeInactive=*/true);
    if (!text) return;
    // A term without a translation leaves the text as it is: never the previous bubble's words.
    text->SetText("");
    // One binding is held per bubble and replaced at each Show.
    std::unique_ptr<platform::LocalizedText>& holder = _texts[&bubble];
    holder = TMPLocalizeUtils::BindParamTerm(text, "");
    if (!holder) return;
    // Set ahead of the term, so the value is already in place when SetTerm runs.
    if (param) holder->AddParams().SetParameterValue(ParamName, *param, /*localize=*/false);
    holder->SetTerm(term);
}

// The first call records the position and later calls return to it, so it must run before anything
// moves the bubble. Without it, the shifts ClampIntoSafeArea gives the bubble and arrow would
// carry over into the next Show.
void SwampQuestTooltip::ResetLayout(RectTransform& bubble) {
    auto restore = [this](RectTransform& rect) {
        auto [it, first] = _defaults.try_emplace(&rect, rect.anchoredPosition());
        if (!first) rect.SetAnchoredPosition(it->second);
    };
    restore(bubble);
    if (RectTransform* arrow = ArrowOf(bubble)) restore(*arrow);
}

// Works in screen pixels: paddings are multiplied by the canvas scale, so 20 units at scale 2 keep
// 40 pixels free. An overlay canvas is projected without a camera.
void SwampQuestTooltip::ClampIntoSafeArea(RectTransform& bubble) {
    platform::Canvas* canvas = bubble.gameObject().GetComponentInParent<platform::Canvas>(true);
    platform::Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
    const platform::ScreenProjector* camera = nullptr;
    float k = 1.f;
    if (root) {
        if (root->renderMode() != platform::RenderMode::ScreenSpaceOverlay) camera = root->worldCamera();
        k = root->scaleFactor();
    }
    const float pad = clampPadding * k;
    const platform::Rect safe = platform::Screen::safeArea();

    RectTransform* arrow = ArrowOf(bubble);
    // Read before the move, since the arrow is the bubble's child and travels with it.
    const float arrowScreenX =
        arrow ? platform::RectTransformUtility::WorldToScreenPoint(camera, arrow->position()).x : 0.f;

    platform::Rect bounds = ScreenBounds(bubble, camera, _corners);
    float shiftX = 0.f;
    if (bounds.xMin() < safe.xMin() + pad) shiftX = safe.xMin() + pad - bounds.xMin();
    // Tested after the left shift, so the right edge wins when the bubble is too wide. With a safe
    // area of 0 to 1000 and a pad of 20, bounds of -10 to 1010 first give 30, then -30.
    if (bounds.xMax() + shiftX > safe.xMax() - pad) shiftX = safe.xMax() - pad - bounds.xMax();
    float shiftY = 0.f;
    if (bounds.yMin() < safe.yMin() + pad) shiftY = safe.yMin() + pad - bounds.yMin();
    if (bounds.yMax() + shiftY > safe.yMax() - pad) shiftY = safe.yMax() - pad - bounds.yMax();
    if (NearlyZero(shiftX) && NearlyZero(shiftY)) return;

    const Vector2 at = platform::RectTransformUtility::WorldToScreenPoint(camera, bubble.position());
    PlaceAtScreen(bubble, {at.x + shiftX, at.y + shiftY}, camera);

    // A purely vertical shift keeps the arrow in its place on the bubble.
    if (!arrow || NearlyZero(shiftX)) return;
    bounds = ScreenBounds(bubble, camera, _corners);
    const float low = bounds.xMin() + arrowPadding * k;
    const float high = bounds.xMax() - arrowPadding * k;
    // Keeps the arrow at its old screen x as far as the bubble reaches. If bounds of -250 to 350
    // moved to 20 to 620, an arrow once at 50 with padding 40 lands on 60. A bubble too narrow for
    // both paddings gets it in the middle, as std::clamp requires low not above high.
    const float x = low > high ? (bounds.xMin() + bounds.xMax()) * 0.5f : std::clamp(arrowScreenX, low, high);
    const float y = platform::RectTransformUtility::WorldToScreenPoint(camera, arrow->position()).y;
    PlaceAtScreen(*arrow, {x, y}, camera);
}

void SwampQuestTooltip::OnBlockerTap(platform::PointerEventData& eventData) {
    platform::Button* button = blocker.Get();
    if (!_current || (button && !button->interactable())) return;
    _hits.clear();
    if (platform::EventSystem* system = platform::EventSystem::current()) system->RaycastAll(eventData, _hits);
    for (const platform::RaycastResult& hit : _hits) {
        platform::GameObject* object = hit.gameObject.Get();
        // Skips the tooltip's own blocker and bubbles, which the cast hits as well.
        if (!object || object->transform().IsChildOf(&transform())) continue;
        platform::GameObject* receiver =
            platform::ExecuteEvents::GetEventHandler<platform::IPointerClickHandler>(object);
        auto* relay = receiver ? receiver->GetComponent<SwampQuestClickRelay>() : nullptr;
        if (relay && relay->OnClick) {
            // The relay's owner decides: it re-targets the tooltip or closes it.
            const auto action = relay->OnClick;
            _hits.clear();
            // Runs a copy, so the action may replace the relay's OnClick while it runs.
            action();
            return;
        }
        // Only the first hit outside the tooltip counts; a relay behind it is not reached, and the
        // tap closes the bubble.
        break;
    }
    _hits.clear();
    Hide();
}

SwampQuestTooltip* SwampQuestTooltip::Create(platform::GameObject& parent) {
    auto fill = [](platform::GameObject& go) {
        if (RectTransform* rect = UiTemplate::RectOf(go)) {
            rect->SetAnchorMin({0, 0});
            rect->SetAnchorMax({1, 1});
            rect->SetSizeDelta({0, 0});
            rect->SetAnchoredPosition({0, 0});
        }
    };
    platform::GameObject* root = UiTemplate::Child(parent, "SwampQuestTooltip");
    fill(*root);
    // Inactive before the component is added, so an Awake that waits for activation finds the
    // blocker and bubbles already set.
    root->SetActive(false);
    auto* tooltip = root->AddComponent<SwampQuestTooltip>();
    platform::Button* blocker = UiTemplate::ButtonChild(*root, "Blocker");
    fill(blocker->gameObject());
    // Fully transparent, yet still there to receive taps.
    if (auto* image = blocker->gameObject().GetComponent<platform::Image>()) image->SetColor({0, 0, 0, 0});
    tooltip->blocker = blocker;
    auto bubble = [&](const char* name) {
        platform::GameObject* go = UiTemplate::Child(*root, name, {0, 0}, {600, 220});
        platform::Text* text = UiTemplate::TextChild(*go, "Text", {0, 0}, {560, 180}, "");
        text->SetRaycastTarget(false);
        // ArrowOf finds it by this name. With centred pivots it spans -150 to -110, touching the
        // bubble's lower edge.
        UiTemplate::Child(*go, ArrowName, {0, -130}, {60, 40});
        return UiTemplate::RectOf(*go);
    };
    tooltip->playersBubble = bubble("PlayersBubble");
    tooltip->leafBubble = bubble("LeafBubble");
    tooltip->coinsBubble = bubble("CoinsBubble");
    return tooltip;
}
