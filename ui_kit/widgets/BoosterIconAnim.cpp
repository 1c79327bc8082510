/*
 * Supplies cells with animated booster icons: a configuration maps a reward type to a prefab,
 * scale and offset, a pool hands out instances, and the layout fits one over a static icon. The
 * pool asks for the prefab only when no idle instance is left, and a new instance is measured
 * once; the layout later divides the icon's size by that measurement. Released instances wait
 * under an inactive root, up to a limit per type.
 */
#include "ui_kit/widgets/BoosterIconAnim.h"

#include <algorithm>
#include <limits>

#include "framework/util/LogUtils.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/json/Json.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

// ---------------------------------------------------------------- BoosterIconAnimConfig

namespace {

// Lives as long as the process, so it can outlast an engine run; hence the note of which engine
// made the attempt.
struct ConfigCache {
    platform::Ref<BoosterIconAnimConfig> cached;
    bool loadAttempted = false;
    // The attempt counts for the engine (the run) that made it; a later engine looks again.
    const platform::Engine* attemptedBy = nullptr;
};

ConfigCache& Cache() {
    static ConfigCache cache;
    return cache;
}

float NumberOr(const platform::JsonDocument& object, const char* key, float fallback) {
    auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<float>() : fallback;
}

// Fills a config from JSON text. A broken document, or one without an `entries` array, leaves the
// target's entries as they were. Otherwise they are replaced as a whole; items that are not
// objects are skipped, and missing or mistyped fields keep their defaults.
void ReadConfig(std::string_view text, platform::Object& target) {
    auto& config = static_cast<BoosterIconAnimConfig&>(target);
    std::string error;
    auto doc = platform::TryParseJson(text, &error);
    if (!doc || !doc->is_object()) {
        LogUtils::LogError("[BoosterIconAnimConfig] broken asset: " + error);
        return;
    }
    auto entries = doc->find("entries");
    if (entries == doc->end() || !entries->is_array()) return;
    config.entries.clear();
    for (const auto& item : *entries) {
        if (!item.is_object()) continue;
        BoosterIconAnimConfig::Entry entry;
        // The number is cast unchecked; TryGetEntry later turns away types outside the animated
        // ones.
        if (auto type = item.find("type"); type != item.end() && type->is_number_integer())
            entry.type = static_cast<Reward::Type>(type->get<int32_t>());
        if (auto prefab = item.find("prefab"); prefab != item.end() && prefab->is_string())
            entry.prefab = prefab->get<std::string>();
        entry.scale = NumberOr(item, "scale", 1.f);
        if (auto offset = item.find("offset"); offset != item.end() && offset->is_object())
            entry.offset = {NumberOr(*offset, "x", 0.f), NumberOr(*offset, "y", 0.f)};
        config.entries.push_back(std::move(entry));
    }
}

// The shipped configuration names these: one 100 × 100 image of the booster and a looping 1 s idle
// state, so every cell that plays booster animations has a live instance to drive.
void RegisterBuiltInTemplates() {
    const std::pair<const char*, const char*> builtIns[] = {{"BoosterAnims/AddSlot", "booster_anim_addslot"},
                                                            {"BoosterAnims/Clean", "booster_anim_clean"},
                                                            {"BoosterAnims/MagicBox", "booster_anim_magicbox"}};
    for (const auto& [key, sprite] : builtIns) {
        // A template already registered under the key wins over the built-in one.
        if (platform::Templates::Has(key)) continue;
        platform::Templates::Register(
            key,
            [sprite = std::string(sprite)](platform::GameObject& root) {
                auto* body = platform::GameObject::CreateWith<platform::RectTransform>("Body", &root.transform());
                static_cast<platform::RectTransform&>(body->transform()).SetSizeDelta({100.f, 100.f});
                body->AddComponent<platform::Image>()->SetSprite(sprite);
                platform::AnimatorControllerDescription desc;
                using Desc = platform::AnimatorControllerDescription;
                desc.layers = {Desc::Layer({Desc::State::WithLength("Idle", 1.f, true)}, {})};
                root.AddComponent<platform::Animator>()->SetRuntimeAnimatorController(
                    platform::RuntimeAnimatorController::Create(desc));
            },
            platform::Templates::TransformOf<platform::RectTransform>());
    }
}

}  // namespace

void BoosterIconAnimConfig::EnsureRegistered() {
    // The static initializer registers the reader once per process, while the templates are
    // checked on every call and added again if they are gone.
    static const bool registered = [] {
        platform::TypeRegistry::Register<BoosterIconAnimConfig>(ReadConfig);
        return true;
    }();
    (void)registered;
    RegisterBuiltInTemplates();
}

BoosterIconAnimConfig* BoosterIconAnimConfig::Instance() {
    ConfigCache& cache = Cache();
    if (cache.cached) return cache.cached.Get();
    // A missing asset is looked for once per run; every cell asks, so retrying would read the
    // resource folder again for each of them.
    if (cache.loadAttempted && cache.attemptedBy == platform::Engine::Current() &&
        platform::Application::isPlaying())
        return nullptr;
    // Marked before the load, so a failed attempt counts too. Outside play the flag is ignored and
    // a missing asset is looked for on each call.
    cache.loadAttempted = true;
    cache.attemptedBy = platform::Engine::Current();
    EnsureRegistered();
    cache.cached = platform::Resources::Load<BoosterIconAnimConfig>(ResourcePath);
    return cache.cached.Get();
}

void BoosterIconAnimConfig::ResetForTests() {
    Cache() = ConfigCache{};
}

bool BoosterIconAnimConfig::IsAnimatedType(Reward::Type type) {
    return type == Reward::Type::AddSlot || type == Reward::Type::Clean || type == Reward::Type::MagicBox;
}

bool BoosterIconAnimConfig::TryGetEntry(Reward::Type type, Entry& entry) const {
    if (!IsAnimatedType(type)) return false;
    // The first entry of the type that names a prefab wins. When the result is false, `entry` is
    // left untouched.
    for (const Entry& candidate : entries) {
        if (candidate.type != type || candidate.prefab.empty()) continue;
        entry = candidate;
        return true;
    }
    return false;
}

// An empty result means there is no animation for the type, and the pool's Get then returns null.
std::string BoosterIconAnimConfig::ResolvePrefab(Reward::Type type) {
    BoosterIconAnimConfig* config = Instance();
    Entry entry;
    if (!config || !config->TryGetEntry(type, entry)) return {};
    return entry.prefab;
}

// ---------------------------------------------------------------- BoosterIconAnim

platform::RectTransform* BoosterIconAnim::RectTransform() const {
    return dynamic_cast<platform::RectTransform*>(&const_cast<BoosterIconAnim*>(this)->transform());
}

// Has to run before the first SetAlpha: the alphas read here are the base that later fades
// multiply, so reading them from a faded instance would make the fade permanent.
void BoosterIconAnim::Init(Reward::Type type) {
    type_ = type;
    animator_ = GetComponentInChildren<platform::Animator>(true);
    graphics_.clear();
    baseAlphas_.clear();
    for (platform::Graphic* graphic : GetComponentsInChildren<platform::Graphic>(true)) {
        graphic->SetRaycastTarget(false);
        if (dynamic_cast<platform::Text*>(graphic)) {
            // Labels baked into an animation template would show over the cell's own amount.
            graphic->gameObject().SetActive(false);
            continue;
        }
        // The two lists are filled in step and share an index. Labels are in neither, so they are
        // not measured or faded.
        graphics_.push_back(graphic);
        baseAlphas_.push_back(graphic->color().a);
    }
    MeasureContent();
}

void BoosterIconAnim::MeasureContent() {
    // Takes the bounding box of the graphics' corners in this object's own space, which cancels
    // its scale and place in the cell. One 100 × 100 image centred on the root spans -50 to 50 on
    // both axes: size 100 × 100, centre (0, 0).
    constexpr float inf = std::numeric_limits<float>::infinity();
    float minX = inf, minY = inf, maxX = -inf, maxY = -inf;
    bool seen = false;
    for (const auto& ref : graphics_) {
        platform::Graphic* graphic = ref.Get();
        if (!graphic) continue;
        auto* rect = dynamic_cast<platform::RectTransform*>(&graphic->transform());
        if (!rect) continue;
        platform::Vector3 corners[4];
        rect->GetWorldCorners(corners);
        for (const auto& world : corners) {
            platform::Vector3 local = transform().InverseTransformPoint(world);
            minX = std::min(minX, local.x);
            minY = std::min(minY, local.y);
            maxX = std::max(maxX, local.x);
            maxY = std::max(maxY, local.y);
            seen = true;
        }
    }
    // With no corners or a nearly flat box the earlier size and centre stay.
    if (!seen || maxX - minX <= 0.01f || maxY - minY <= 0.01f) return;
    contentSize_ = {maxX - minX, maxY - minY};
    contentCenter_ = {(minX + maxX) * 0.5f, (minY + maxY) * 0.5f};
}

// Rebind returns the animator to its start state, and the zero-length update applies that pose at
// once. An inactive animator is skipped, so the object has to be activated first.
void BoosterIconAnim::Restart() {
    platform::Animator* animator = animator_.Get();
    if (!animator || !animator->isActiveAndEnabled()) return;
    animator->Rebind();
    animator->Update(0.f);
}

// Restarting first makes the pose depend on `time` alone: two calls with 0.4 both show 0.4 s from
// the start, and 0 or less shows the start pose.
void BoosterIconAnim::Sample(float time) {
    Restart();
    platform::Animator* animator = animator_.Get();
    if (time > 0.f && animator && animator->isActiveAndEnabled()) animator->Update(time);
}

void BoosterIconAnim::Tick(float deltaTime) {
    platform::Animator* animator = animator_.Get();
    if (animator && animator->isActiveAndEnabled()) animator->Update(deltaTime);
}

void BoosterIconAnim::SetAlpha(float alpha) {
    for (size_t i = 0; i < graphics_.size(); ++i) {
        platform::Graphic* graphic = graphics_[i].Get();
        if (!graphic) continue;
        platform::Color color = graphic->color();
        // Multiplies the base alpha and not the current one, so calls do not add up: a base of 0.5
        // becomes 0.2 at 0.4 and is back at 0.5 at 1.
        color.a = baseAlphas_[i] * alpha;
        graphic->SetColor(color);
    }
}

// ---------------------------------------------------------------- BoosterIconAnimPool

BoosterIconAnimPool& BoosterIconAnimPool::Shared() {
    // Pools only while the application plays; otherwise a released instance is destroyed at once.
    static BoosterIconAnimPool shared(BoosterIconAnimConfig::ResolvePrefab,
                                      [] { return platform::Application::isPlaying(); }, DefaultMaxPerType);
    return shared;
}

BoosterIconAnimPool::BoosterIconAnimPool(PrefabResolver resolvePrefab, PoolingSwitch isPoolingEnabled,
                                         int maxPerType)
    : MaxPerType(maxPerType), resolvePrefab_(std::move(resolvePrefab)), isPoolingEnabled_(std::move(isPoolingEnabled)) {}

platform::Transform* BoosterIconAnimPool::EnsureRoot() {
    // Made on first use and again if it was destroyed. Being inactive, it keeps parked children
    // inactive, and it survives scene changes.
    if (!root_) {
        auto* root = platform::GameObject::Create(RootName);
        root->SetActive(false);
        platform::Object::DontDestroyOnLoad(root);
        root_ = root;
    }
    return &root_->transform();
}

platform::GameObject* BoosterIconAnimPool::Root() const {
    return root_.Get();
}

BoosterIconAnim* BoosterIconAnimPool::Get(Reward::Type type, platform::Transform* parent) {
    if (!BoosterIconAnimConfig::IsAnimatedType(type)) return nullptr;
    BoosterIconAnim* anim = nullptr;
    auto& stack = free_[type];
    // Takes the most recently released instance, dropping references to ones destroyed while idle.
    while (!stack.empty() && !anim) {
        anim = stack.back().Get();
        stack.pop_back();
    }
    // A reused instance keeps the measurement and base alphas from its Init, but also the scale
    // and position of its last use until it is fitted again.
    if (anim) {
        anim->transform().SetParent(parent, false);
    } else {
        const std::string prefab = resolvePrefab_ ? resolvePrefab_(type) : std::string{};
        if (prefab.empty()) return nullptr;
        platform::GameObject* instance = platform::Instantiate(prefab, parent);
        if (!instance) return nullptr;
        instance->SetName(prefab);
        anim = instance->AddComponent<BoosterIconAnim>();
        anim->Init(type);
    }
    // Activation comes before Restart, which skips an inactive animator. The alpha reset undoes a
    // fade left from the previous use.
    anim->gameObject().SetActive(true);
    anim->SetAlpha(1.f);
    anim->Restart();
    return anim;
}

void BoosterIconAnimPool::Release(BoosterIconAnim* anim) {
    if (!anim) return;
    if (isPoolingEnabled_ && !isPoolingEnabled_()) {
        platform::Object::Destroy(&anim->gameObject());
        return;
    }
    auto& stack = free_[anim->Type()];
    // Forget instances destroyed while idle, so they do not count against the limit.
    std::erase_if(stack, [](const platform::Ref<BoosterIconAnim>& idle) { return !idle; });
    // A second release of the same instance is ignored, as a duplicate could be handed to two
    // cells. The test precedes the limit, since a full stack would otherwise destroy an instance
    // it still holds.
    if (std::any_of(stack.begin(), stack.end(),
                    [anim](const platform::Ref<BoosterIconAnim>& idle) { return idle.Get() == anim; }))
        return;
    // With a limit of 2, a third idle instance of the type is destroyed.
    if (static_cast<int>(stack.size()) >= MaxPerType) {
        platform::Object::Destroy(&anim->gameObject());
        return;
    }
    anim->gameObject().SetActive(false);
    anim->transform().SetParent(EnsureRoot(), false);
    stack.push_back(anim);
}

int BoosterIconAnimPool::CountInactive(Reward::Type type) const {
    auto it = free_.find(type);
    if (it == free_.end()) return 0;
    // Only living instances count; dead references can linger in the stack until a Get or Release
    // of the type drops them.
    return static_cast<int>(std::count_if(it->second.begin(), it->second.end(),
                                          [](const platform::Ref<BoosterIconAnim>& idle) { return bool(idle); }));
}

void BoosterIconAnimPool::Clear() {
    // Reaches idle instances only. Those in use are not tracked here and can still be released
    // later, which makes a new root if they are pooled.
    for (auto& [type, stack] : free_)
        for (auto& idle : stack)
            if (auto* anim = idle.Get()) platform::Object::Destroy(&anim->gameObject());
    free_.clear();
    if (auto* root = root_.Get()) platform::Object::Destroy(root);
    root_.Reset();
}

// ---------------------------------------------------------------- layout

void BoosterIconAnimLayout::FitToIcon(BoosterIconAnim& anim, platform::Image& icon) {
    platform::RectTransform* rect = anim.RectTransform();
    if (!rect) return;
    // Centred anchors and pivot make the position set below an offset from the parent's centre.
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetLocalRotation(platform::Quaternion{1.f, 0.f, 0.f, 0.f});

    auto* iconTransform = dynamic_cast<platform::RectTransform*>(&icon.transform());
    const platform::Rect iconRect = iconTransform ? iconTransform->rect() : platform::Rect{};
    platform::Vector2 display{iconRect.width, iconRect.height};
    const platform::Vector2 sprite = icon.spriteSize();
    // With aspect kept, the sprite may cover just part of the rectangle: a 50 × 50 sprite in 200 ×
    // 100 gets k = min(4, 2) = 2, so the display area is 100 × 100.
    if (icon.preserveAspect() && icon.hasSprite() && display.x > 0.f && display.y > 0.f && sprite.x > 0.f &&
        sprite.y > 0.f) {
        const float k = std::min(display.x / sprite.x, display.y / sprite.y);
        display = {sprite.x * k, sprite.y * k};
    }

    const platform::Vector2 content = anim.ContentSize();
    // The smaller ratio lets the whole content fit: 80 × 40 in 100 × 100 gives min(1.25, 2.5) =
    // 1.25. The 0.01 floor prevents a division by zero.
    const float fit = std::min(display.x / std::max(content.x, 0.01f), display.y / std::max(content.y, 0.01f));
    float factor = 1.f;
    platform::Vector2 offset{0.f, 0.f};
    BoosterIconAnimConfig::Entry entry;
    if (auto* config = BoosterIconAnimConfig::Instance(); config && config->TryGetEntry(anim.Type(), entry)) {
        // A configured scale of zero or less counts as 1, so it cannot hide or mirror the
        // animation.
        factor = entry.scale > 0.f ? entry.scale : 1.f;
        offset = entry.offset;
    }
    const float s = fit * factor;
    rect->SetLocalScale({s, s, 1.f});
    // Offsets are relative to a 100-unit icon and follow the shorter side: an offset of 4 moves 8
    // units on a 200 × 200 icon.
    const float side = std::min(display.x, display.y) / 100.f;
    const platform::Vector2 center = anim.ContentCenter();
    // Subtracting the scaled centre puts the content, not the pivot, in the middle. With s = 1.5,
    // a centre x of 10, an offset x of 4 and side = 1, x becomes 4 - 15 = -11.
    rect->SetAnchoredPosition({offset.x * side - center.x * s, offset.y * side - center.y * s});

    // As the first child it draws beneath the icon's other children.
    if (rect->parent() == &icon.transform()) rect->SetAsFirstSibling();
}
