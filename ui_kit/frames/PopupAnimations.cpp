/*
 * Turns the JSON popup styles into show and hide animations built from components on a popup's
 * root. AssignConfigured gets the config from Instance, which loads it through the reader
 * registered here, and looks up a style; Assign then clears the popup's earlier animations and
 * calls Build once per direction. Styles are layered when the asset is read, built-in values under
 * the asset's default and that under each entry, so a style that Find returns is already complete.
 * The loaded config, a test's replacement and a remembered miss share one process-wide cache.
 */
#include "ui_kit/frames/PopupAnimations.h"

#include <filesystem>
#include <optional>
#include <system_error>
#include <tuple>
#include <typeinfo>
#include <utility>

#include "framework/util/LogUtils.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeName.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/json/Json.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/widgets/UIAnimation.h"

// ---------------------------------------------------------------- PopupAnimationConfig

namespace {

// An empty `cached` alone could mean not loaded yet, pinned to none or known to be missing; the
// other two fields tell these cases apart.
struct ConfigCache {
    platform::Ref<PopupAnimationConfig> cached;
    // Set by a test: answer `cached`, even none, without looking at the resource folder.
    bool fixed = false;
    // The resource folder last looked in without the asset: asked again only for another folder.
    std::optional<std::filesystem::path> missedIn;
};

ConfigCache& Cache() {
    static ConfigCache cache;
    return cache;
}

// What an entry leaves out, and the default when the asset gives none.
const PopupAnimationStyle& BuiltInStyle() {
    // Takes its values from the member initializers of PopupAnimationStyle: a fade with scale, 0.2
    // seconds, growing from 0.9.
    static const PopupAnimationStyle style;
    return style;
}


// Reads the fields an entry gives over a base style; a bad field keeps the base's value.
PopupAnimationStyle ReadStyle(const platform::JsonDocument& object, const PopupAnimationStyle& base,
                              const std::string& where) {
    // Starting from a copy is what makes missing fields inherit: over a base of 0.2 seconds, an
    // entry with only the kind "slide" becomes a slide of 0.2 seconds with the base's offset and
    // eases.
    PopupAnimationStyle style = base;
    if (auto kind = object.find("kind"); kind != object.end()) {
        // ParseKind writes its output only on a match, so an unknown name leaves the base's kind
        // in place.
        if (!kind->is_string() || !PopupAnimationConfig::ParseKind(kind->get<std::string>(), style.kind))
            LogUtils::LogError("[PopupAnimationConfig] unknown kind in " + where + ": " + kind->dump());
    }
    // The lower bound is inclusive: with 0 as the lowest value a duration of 0 is taken, while
    // -0.1 is logged and the base's duration stays.
    auto number = [&](const char* key, float& out, float lowest) {
        auto it = object.find(key);
        if (it == object.end()) return;
        if (!it->is_number() || it->get<float>() < lowest) {
            LogUtils::LogError(std::string("[PopupAnimationConfig] bad ") + key + " in " + where);
            return;
        }
        out = it->get<float>();
    };
    number("duration", style.duration, 0.f);
    number("scaleFrom", style.scaleFrom, 0.f);
    number("slideOffset", style.slideOffset, 0.f);
    // Eases are written as integers, from Linear to InOutFlash inclusive. A text or a fraction is
    // turned into -1 and goes through the same range check.
    auto ease = [&](const char* key, platform::Ease& out) {
        auto it = object.find(key);
        if (it == object.end()) return;
        const int value = it->is_number_integer() ? it->get<int>() : -1;
        if (value < static_cast<int>(platform::Ease::Linear) || value > static_cast<int>(platform::Ease::InOutFlash)) {
            LogUtils::LogError(std::string("[PopupAnimationConfig] bad ") + key + " in " + where);
            return;
        }
        out = static_cast<platform::Ease>(value);
    };
    ease("showEase", style.showEase);
    ease("hideEase", style.hideEase);
    return style;
}

// The downcast relies on this reader being registered for PopupAnimationConfig alone.
void ReadConfig(std::string_view text, platform::Object& target) {
    auto& config = static_cast<PopupAnimationConfig&>(target);
    std::string error;
    auto doc = platform::TryParseJson(text, &error);
    // Returns before anything is changed, so the target keeps what it held; a freshly made config
    // then lists no popups and nothing animates.
    if (!doc || !doc->is_object()) {
        LogUtils::LogError("[PopupAnimationConfig] broken asset: " + error);
        return;
    }
    // Has to be read before the popups, whose entries use it as their base: with a default
    // duration of 0.3, an entry without a duration gets 0.3, not the built-in 0.2.
    if (auto def = doc->find("default"); def != doc->end() && def->is_object())
        config.defaultStyle = ReadStyle(*def, BuiltInStyle(), "default");
    config.popups.clear();
    if (auto popups = doc->find("popups"); popups != doc->end() && popups->is_object()) {
        for (auto it = popups->begin(); it != popups->end(); ++it) {
            // A skipped entry counts as not listed, so its popup gets no animation rather than the
            // default style.
            if (!it.value().is_object()) continue;
            config.popups[it.key()] = ReadStyle(it.value(), config.defaultStyle, it.key());
        }
    }
}

void EnsureRegistered() {
    // The initializer of a local static runs once, however often this is called, so the type is
    // registered a single time.
    static const bool registered = [] {
        platform::TypeRegistry::Register<PopupAnimationConfig>(ReadConfig);
        return true;
    }();
    (void)registered;
}

}  // namespace

// The pointer leads into the map and dies with its entry, for instance when ReadConfig clears the
// map. There is no fallback to defaultStyle here.
const PopupAnimationStyle* PopupAnimationConfig::Find(const std::string& popupName) const {
    auto it = popups.find(popupName);
    return it != popups.end() ? &it->second : nullptr;
}

// Names match exactly, including case.
bool PopupAnimationConfig::ParseKind(const std::string& name, PopupAnimationKind& kind) {
    if (name == "none") kind = PopupAnimationKind::None;
    else if (name == "fade") kind = PopupAnimationKind::Fade;
    else if (name == "fade_scale") kind = PopupAnimationKind::FadeScale;
    else if (name == "slide") kind = PopupAnimationKind::Slide;
    else return false;
    return true;
}

PopupAnimationConfig* PopupAnimationConfig::Instance() {
    ConfigCache& cache = Cache();
    if (cache.cached || cache.fixed) return cache.cached.Get();
    // Asked once per popup made. A resource folder without the asset is a game whose popups do
    // not animate, not an error; that folder is not looked in again.
    const std::filesystem::path root = platform::Resources::Root();
    // The miss holds for one root only; once the root changes, the comparison fails and the new
    // folder is searched.
    if (cache.missedIn && *cache.missedIn == root) return nullptr;
    // With an error code the file check reports a failure as false instead of throwing, so an
    // unreadable path counts as a miss.
    std::error_code ec;
    const std::filesystem::path file = platform::Resources::FileFor(ResourcePath);
    if (file.empty() || !std::filesystem::is_regular_file(file, ec)) {
        cache.missedIn = root;
        return nullptr;
    }
    // The reader must be known before Load asks for this type.
    EnsureRegistered();
    cache.cached = platform::Resources::Load<PopupAnimationConfig>(ResourcePath);
    return cache.cached.Get();
}

// Drops the loaded asset, the pin and the remembered miss together, so the next Instance call
// starts from nothing.
void PopupAnimationConfig::ResetForTests() {
    Cache() = ConfigCache{};
}

void PopupAnimationConfig::UseForTests(PopupAnimationConfig* config) {
    ConfigCache& cache = Cache();
    cache.cached = config;
    cache.fixed = true;
}

// ---------------------------------------------------------------- PopupAnimations

namespace {

// Sets only what the transitions have in common and enters the new one in the animation's list;
// the caller still has to give it a target and its two ends.
template <class T>
T* AddTransition(platform::GameObject& root, UIAnimation& animation, float duration, platform::Ease ease) {
    auto* transition = root.AddComponent<T>();
    transition->duration = duration;
    transition->ease = ease;
    animation.transitions.push_back(transition);
    return transition;
}

// One direction: appearing runs from the hidden look to the shown one, hiding the other way.
UIAnimation* Build(FrameBase& frame, const PopupAnimationStyle& style, bool appearing) {
    platform::GameObject& root = frame.gameObject();
    auto* animation = root.AddComponent<UIAnimation>();
    const platform::Ease ease = appearing ? style.showEase : style.hideEase;
    // Gives the pair in playing order: for the fade, 0 to 1 when appearing and 1 to 0 when hiding.
    // Both arguments must have the same type, or the two branches would yield different pairs.
    auto ends = [appearing](auto hidden, auto shown) { return appearing ? std::pair{hidden, shown} : std::pair{shown, hidden}; };

    if (style.kind == PopupAnimationKind::Fade || style.kind == PopupAnimationKind::FadeScale) {
        // The hide animation is built second and finds the group the show animation may have
        // added, so both drive the same one.
        auto* group = root.GetComponent<platform::CanvasGroup>();
        if (!group) group = root.AddComponent<platform::CanvasGroup>();
        // The alpha runs evenly: an overshooting ease would only clamp.
        auto* fade = AddTransition<UIFade>(root, *animation, style.duration, platform::Ease::Linear);
        fade->target = group;
        std::tie(fade->from, fade->to) = ends(0.f, 1.f);
    }
    if (style.kind == PopupAnimationKind::FadeScale) {
        auto* scale = AddTransition<UIScale>(root, *animation, style.duration, ease);
        scale->target = &frame.transform();
        // Only x and y shrink; with 0.9 the show runs from (0.9, 0.9, 1) to (1, 1, 1).
        const float k = style.scaleFrom;
        std::tie(scale->from, scale->to) = ends(platform::Vector3{k, k, 1.f}, platform::Vector3{1.f, 1.f, 1.f});
    }
    if (style.kind == PopupAnimationKind::Slide) {
        if (auto* rect = dynamic_cast<platform::RectTransform*>(&frame.transform())) {
            auto* move = AddTransition<UIAnchorPosition>(root, *animation, style.duration, ease);
            move->target = rect;
            // The place the popup was laid out at is where it comes to rest.
            const platform::Vector2 rest = rect->anchoredPosition();
            // With a rest at y 100 and an offset of 1920, the popup starts its show at y -1820 and
            // ends its hide there.
            const platform::Vector2 below{rest.x, rest.y - style.slideOffset};
            std::tie(move->from, move->to) = ends(below, rest);
            move->snapping = true;
        }
    }
    // Comes after the transitions are added and filled in, so that it works on the complete list.
    animation->Initialize();
    return animation;
}

}  // namespace

// Call this while the popup stands at its laid-out place, since a slide takes the current anchored
// position as its rest.
void PopupAnimations::Assign(FrameBase& frame, const PopupAnimationStyle& style) {
    for (UIAnimation* old : {frame.showAnimation.Get(), frame.hideAnimation.Get()}) {
        if (!old) continue;
        // Stopped first, so that it is no longer running when its transitions are destroyed.
        old->Stop();
        // The transitions are components of their own on the root and would stay behind if only
        // the animation were destroyed.
        for (auto& transition : old->transitions)
            if (transition) platform::Object::Destroy(transition.Get());
        platform::Object::Destroy(old);
    }
    frame.showAnimation.Reset();
    frame.hideAnimation.Reset();
    if (style.kind == PopupAnimationKind::None) return;
    frame.showAnimation = Build(frame, style, /*appearing=*/true);
    frame.hideAnimation = Build(frame, style, /*appearing=*/false);
}

void PopupAnimations::AssignConfigured(FrameBase& frame, const std::string& popupName) {
    // Either animation alone is enough to leave the popup untouched; the missing direction is not
    // filled in.
    if (frame.showAnimation || frame.hideAnimation) return;
    const PopupAnimationConfig* config = PopupAnimationConfig::Instance();
    if (!config) return;
    // The name it was pushed under first (one class may serve several popups), then its class.
    const PopupAnimationStyle* style = config->Find(popupName);
    if (!style) style = config->Find(platform::TypeNameOf(typeid(frame)));
    // An entry of kind "none" under the pushed name ends the search too: the class entry is tried
    // only when that name is not listed.
    if (!style || style->kind == PopupAnimationKind::None) return;
    Assign(frame, *style);
}
