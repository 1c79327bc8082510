#pragma once
// The show and hide animations of the popups. A popup template may carry its own (FrameBase's
// showAnimation and hideAnimation); the built-in templates do not, so the popup manager gives
// every instance it makes the animation its configuration names, once, when it makes it:
//
// - "fade_scale": the popup's canvas group fades in while the popup grows from a slightly smaller
//   scale, and the reverse when it hides (the house look of a popup);
// - "fade": the canvas group alone, for full pages that should not jump in size;
// - "slide": the popup moves in from below by its anchored position, and back out;
// - "none": shows and hides at once (covers that must block the screen in the frame they open).
//
// The kinds and their timing live in "Configs/PopupAnimationConfig": a default and one entry per
// popup, keyed by the name it is pushed under or by its class name; an entry's missing fields are
// the default's. A popup the asset does not list, or any popup without the asset, shows and
// hides at once.
//
// The fade drives the popup's own canvas group (the first one on its root, made when there is
// none): the group the popup's code already uses to turn itself transparent.
#include <map>
#include <string>

#include "platform/engine/ScriptableObject.h"
#include "platform/tween/Ease.h"

class FrameBase;
class UIAnimation;

enum class PopupAnimationKind { None, Fade, FadeScale, Slide };

struct PopupAnimationStyle {
    PopupAnimationKind kind = PopupAnimationKind::FadeScale;
    float duration = 0.2f;
    // The scale a "fade_scale" popup starts its show at and ends its hide at.
    float scaleFrom = 0.9f;
    // How far below its place a "slide" popup starts and ends, in canvas units.
    float slideOffset = 1920.f;
    platform::Ease showEase = platform::Ease::OutBack;
    platform::Ease hideEase = platform::Ease::InBack;
};

class PopupAnimationConfig : public platform::ScriptableObject {
  public:
    static constexpr const char* ResourcePath = "Configs/PopupAnimationConfig";

    PopupAnimationStyle defaultStyle;
    std::map<std::string, PopupAnimationStyle> popups;

    // The entry of the popup of that name (its fields over the default's); none when the asset
    // does not list it.
    const PopupAnimationStyle* Find(const std::string& popupName) const;

    // The asset, loaded on first use (none when the resource folder lacks it).
    static PopupAnimationConfig* Instance();
    static void ResetForTests();
    // Answers this asset (none: no popup animates) until the next reset.
    static void UseForTests(PopupAnimationConfig* config);
    // Reads a kind's name; false for an unknown one.
    static bool ParseKind(const std::string& name, PopupAnimationKind& kind);
};

class PopupAnimations {
  public:
    // Gives the popup the animations of its entry (by popupName, else by its class name), unless
    // it already has a show or a hide animation (one set on its template is kept as it is).
    static void AssignConfigured(FrameBase& frame, const std::string& popupName);
    // Builds the two animations of the style on the popup's root and sets them on the popup;
    // "none" leaves both unset. Earlier animations of the popup are replaced.
    static void Assign(FrameBase& frame, const PopupAnimationStyle& style);
};
