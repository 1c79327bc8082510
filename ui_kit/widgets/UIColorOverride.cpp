/*
 * Collects graphics, remembers their first colours and recolours them from one value.
 * FetchGraphics fills the list, Init records a base colour for each graphic and applies the
 * current value, and later changes go through ApplyColor, which blends each recorded base with the
 * new value. FetchGraphics records nothing itself, so Init has to follow it for newly collected
 * graphics to get a fixed base. DOColor drives the same path, calling ApplyColor at each tween
 * step.
 */
#include "ui_kit/widgets/UIColorOverride.h"

#include <algorithm>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Scripts::Veyla::Common {

namespace {

// Works on all four channels and leaves it to the caller which of them are used. For a base
// channel of 0.8 and a value of 0.5, Multiply gives 0.4, Add 1.3 and Subtract 0.3.
platform::Color Blend(UIColorOverride::ColorApplyMode mode, platform::Color b, platform::Color v) {
    using Mode = UIColorOverride::ColorApplyMode;
    switch (mode) {
        case Mode::Override:
            return v;
        case Mode::Multiply:
            return {b.r * v.r, b.g * v.g, b.b * v.b, b.a * v.a};
        case Mode::Add:
            return {b.r + v.r, b.g + v.g, b.b + v.b, b.a + v.a};
        case Mode::Subtract:
            return {b.r - v.r, b.g - v.g, b.b - v.b, b.a - v.a};
    }
    throw platform::ArgumentOutOfRangeException("UIColorOverride: colour apply mode " +
                                                std::to_string(static_cast<int>(mode)) + " is not one of the four");
}

template <class T>
void AppendAll(platform::GameObject& root, std::vector<platform::Ref<platform::Graphic>>& into) {
    for (T* found : root.GetComponentsInChildren<T>(true)) {
        // Text and RichTextUI both collect the text component, so without this check a graphic
        // could be listed twice and recoloured twice per call.
        const bool listed = std::any_of(into.begin(), into.end(), [found](const platform::Ref<platform::Graphic>& g) {
            return g.Get() == found;
        });
        if (!listed) into.emplace_back(found);
    }
}

}  // namespace

void UIColorOverride::ApplyToGraphic(platform::Graphic& graphic, platform::Color value) const {
    const platform::Color present = graphic.color();
    auto recorded = originalColors.find(graphic.GetInstanceID());
    // Blending from the recorded colour makes repeated calls give the same result: a recorded 0.8
    // multiplied by 0.5 is 0.4 each time, where the present colour would give 0.2 on the second
    // call.
    const platform::Color base = recorded != originalColors.end() ? recorded->second : present;
    const platform::Color blended = Blend(settings.colorApplyMode, base, value);
    switch (settings.overrideType) {
        case OverrideType::Color:
            // The untouched part comes from the present colour, not the recorded one, so an alpha
            // changed elsewhere since recording survives a recolour.
            graphic.SetColor({blended.r, blended.g, blended.b, present.a});
            return;
        case OverrideType::Alpha:
            graphic.SetColor({present.r, present.g, present.b, blended.a});
            return;
        case OverrideType::Both:
            graphic.SetColor(blended);
            return;
    }
    throw platform::ArgumentOutOfRangeException("UIColorOverride: override type " +
                                                std::to_string(static_cast<int>(settings.overrideType)) +
                                                " is not one of the three");
}

void UIColorOverride::ApplyColor(platform::Color value) {
    color = value;
    for (auto& graphic : graphics)
        if (platform::Graphic* g = graphic.Get()) ApplyToGraphic(*g, value);
}

void UIColorOverride::Init() {
    // try_emplace keeps an existing entry, so a second Init does not record an already blended
    // colour as the base.
    for (auto& graphic : graphics)
        if (platform::Graphic* g = graphic.Get()) originalColors.try_emplace(g->GetInstanceID(), g->color());
    ApplyColor(color);
}

void UIColorOverride::FetchGraphics() {
    graphics.clear();
    for (Target target : settings.targets) {
        switch (target) {
            case Target::Image:
                AppendAll<platform::Image>(gameObject(), graphics);
                break;
            case Target::RichTextUI:
            case Target::Text:
                AppendAll<platform::Text>(gameObject(), graphics);
                break;
            default:
                throw platform::ArgumentOutOfRangeException("UIColorOverride: target " +
                                                            std::to_string(static_cast<int>(target)) +
                                                            " is not one of the three");
        }
    }
}

platform::Tweener UIColorOverrideExtensionMethods::DOColor(UIColorOverride* target, platform::Color end,
                                                         float duration) {
    if (!platform::IsAlive(target)) {
        platform::Debug::LogError("UIColorOverride.DOColor: no override (or a destroyed one); no tween was made");
        return platform::Tweener();
    }
    // The tween's callbacks may outlive the component, so they hold a Ref and test it on each
    // call; once the override is gone, the getter falls back to the starting colour and the setter
    // does nothing.
    const platform::Ref<UIColorOverride> override(target);
    const platform::Color start = target->Color();
    platform::Tweener tween = platform::Tweens::To(
        [override, start] { return override ? override->Color() : start; },
        [override](platform::Color c) {
            if (override) override->ApplyColor(c);
        },
        end, duration);
    if (tween) tween.SetTarget(target);
    return tween;
}

}  // namespace Scripts::Veyla::Common
