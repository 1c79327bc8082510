/*
 * Serves the static Show calls through one live service, made on demand when none exists. A
 * request passes the time gate in ShowBanner, takes a banner from KitPool, is placed under the
 * holder and then runs on its own timer; the service keeps only a reference to the newest one. The
 * template must be pooled before the first banner is taken, which EnsurePool sees to from both
 * Start and ShowBanner. The instance and the list of shown texts are static, while the gate and
 * the current banner belong to the service object.
 */
#include "ui_kit/kit/KitTooltipManager.h"

#include "framework/kit/KitPool.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitTooltip.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

// The template key of the headless banner; the pool is keyed by the template object's name.
constexpr const char* BannerTemplate = "KitTooltip";
// Above every screen's canvas.
constexpr int BannerSortingOrder = 1000;

void RegisterBannerTemplate() {
    UiTemplate::RegisterOnce(BannerTemplate, [](platform::GameObject& root) {
        auto* banner = root.AddComponent<KitTooltip>();
        platform::Text* text = UiTemplate::TextChild(root, "TxtTooltip");
        if (auto* rect = UiTemplate::RectOf(text->gameObject())) {
            rect->SetAnchors({0.f, 0.f}, {1.f, 1.f});
            rect->SetSizeDelta({0.f, 0.f});
        }
        // A banner tells; it never takes the tap meant for the screen under it.
        text->SetRaycastTarget(false);
        // KitTooltip::Show writes its message through this reference; without it the banner would
        // open with no text set.
        banner->txtTooltip = text;
    });
}

}  // namespace

// ---- the static face ----

KitTooltipManager* KitTooltipManager::CreateDefault() {
    platform::GameObject* root = platform::GameObject::CreateWith<platform::RectTransform>("KitTooltipManager");
    platform::Object::DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<platform::Canvas>();
    canvas->SetRenderMode(platform::RenderMode::ScreenSpaceCamera);
    canvas->SetSortingOrder(BannerSortingOrder);
    platform::GameObject* holder = UiTemplate::Child(*root, "Tooltips");
    if (auto* rect = UiTemplate::RectOf(*holder)) {
        rect->SetAnchors({0.f, 0.f}, {1.f, 1.f});
        rect->SetSizeDelta({0.f, 0.f});
    }
    // The key has to be registered before Build asks for it on the next line.
    RegisterBannerTemplate();
    platform::GameObject* bannerObject = platform::Templates::Build(BannerTemplate, &root->transform());
    auto* manager = root->AddComponent<KitTooltipManager>();
    manager->canvas = canvas;
    manager->parent = &holder->transform();
    manager->kitTooltip = bannerObject ? bannerObject->GetComponent<KitTooltip>() : nullptr;
    // Lets Show replace this service once its template is gone. A service placed in a scene is
    // kept in that case, and ShowBanner logs an error instead.
    manager->madeOnDemand_ = true;
    instance_ = manager;
    return manager;
}

void KitTooltipManager::Show(const std::string& text, float duration) {
    Show(text, platform::Vector2{0.f, DefaultHeight}, duration);
}

void KitTooltipManager::Show(const std::string& text, platform::Vector2 size, float duration) {
    if (!platform::Engine::Current()) {
        platform::Debug::LogError("KitTooltipManager.Show: no engine runs, the tooltip \"" + text + "\" is not shown");
        return;
    }
    KitTooltipManager* manager = instance_.Get();
    // The on-demand service lost its template (the pool holder was cleared): a fresh one.
    if (manager && manager->madeOnDemand_ && !manager->kitTooltip) {
        platform::Object::Destroy(&manager->gameObject());
        manager = nullptr;
    }
    if (!manager) manager = CreateDefault();
    manager->ShowBanner(text, size, duration);
}

void KitTooltipManager::ForceHideCurrentToolTip() {
    if (KitTooltipManager* manager = instance_.Get()) manager->ForceHide();
}

// The banner pools itself when its time is up and currentItem is not told, so a set reference
// proves nothing; the banner itself is asked.
bool KitTooltipManager::IsShowing() {
    KitTooltipManager* manager = instance_.Get();
    KitTooltip* item = manager ? manager->currentItem.Get() : nullptr;
    return item && item->IsShowing();
}

std::string KitTooltipManager::CurrentText() {
    if (!IsShowing()) return {};
    // Both references were checked by IsShowing just above, so neither needs a null test here.
    return instance_.Get()->currentItem.Get()->Content();
}

// The text list is cleared even when no service or engine exists; the rest needs a live service.
void KitTooltipManager::ResetForTests() {
    shown_.clear();
    KitTooltipManager* manager = instance_.Get();
    if (!manager || !platform::Engine::Current()) return;
    manager->lastTimeShowTooltip = 0.0;
    // Every banner up goes back to the pool: the next test's first tooltip is the only one up.
    if (platform::Transform* holder = manager->parent.Get()) {
        // Hiding may take a banner out of the holder, so the children are collected first and the
        // list is not walked while it changes.
        std::vector<platform::Ref<KitTooltip>> up;
        for (platform::Transform* child : holder->children())
            if (auto* banner = child->gameObject().GetComponent<KitTooltip>()) up.emplace_back(banner);
        for (auto& banner : up)
            if (banner) banner->Hide();
    }
    manager->currentItem.Reset();
}

// ---- the service ----

void KitTooltipManager::Awake() {
    // The service that wakes last receives the static calls; an earlier one is not destroyed here.
    instance_ = this;
    platform::Object::DontDestroyOnLoad(&gameObject());
}

void KitTooltipManager::Start() {
    EnsurePool();
    StartCoroutine(CameraRoutine());
}

void KitTooltipManager::OnDestroy() {
    // A replaced service may be destroyed after its successor has taken over, so it clears the
    // instance only if that is still itself.
    if (instance_.Get() == this) instance_.Reset();
}

// pooled_ is set only once a template is found, so a call made while kitTooltip is empty leaves
// the work to a later one.
void KitTooltipManager::EnsurePool() {
    if (pooled_) return;
    KitTooltip* banner = kitTooltip.Get();
    if (!banner) return;
    pooled_ = true;
    // The pool is registered first so that Destroy has one to hand the template to.
    KitPool::RegisterPool(&banner->gameObject(), 0);
    // The template is the first free banner.
    KitPool::Destroy(&banner->gameObject());
}

void KitTooltipManager::ShowBanner(const std::string& text, platform::Vector2 size, float duration) {
    const double now = platform::Time::timeAsDouble();
    // Despite its name the field holds the time the gate opens again. A banner at 10.0 sets it to
    // 11.0: a request at 10.5 is dropped without a log, one at 11.0 passes, and the small margin
    // lets through a time that falls just short by rounding.
    if (lastTimeShowTooltip > now + 1e-6) return;
    KitTooltip* banner = kitTooltip.Get();
    if (!banner) {
        platform::Debug::LogError("KitTooltipManager: no banner template, the tooltip \"" + text + "\" is not shown");
        return;
    }
    EnsurePool();
    KitTooltip* item = KitPool::Instantiate(banner);
    if (!item) {
        platform::Debug::LogError("KitTooltipManager: no banner came from the pool, the tooltip \"" + text +
                                  "\" is not shown");
        return;
    }
    // The gate closes only once a banner is in hand, so a failed request does not block the next
    // one.
    lastTimeShowTooltip = now + MinSecondsBetween;
    platform::Transform& placed = item->transform();
    placed.SetParent(parent.Get(), false);
    // A reused banner still has the scale, position and size of its last show, so all of them are
    // set again.
    placed.SetLocalScale({1.f, 1.f, 1.f});
    if (auto* rect = dynamic_cast<platform::RectTransform*>(&placed)) {
        // The anchors span the parent's width at its middle height, so size.x is added to that
        // width and size.y is the height. Under a parent 1080 wide, {0, 100} gives 1080 x 100 and
        // {-80, 100} gives 1000 x 100.
        rect->SetAnchors({0.f, 0.5f}, {1.f, 0.5f});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetAnchoredPosition3D({0.f, defaultPosY, 0.f});
        rect->SetSizeDelta(size);
    }
    // Drawn last among the banners up.
    placed.SetAsLastSibling();
    // Made active before Show starts the banner's coroutine; IsShowing also requires an active
    // object.
    item->gameObject().SetActive(true);
    item->Show(text, duration);
    currentItem = item;
    // Dropped and failed requests return earlier, so the list holds only texts that reached a
    // banner.
    shown_.push_back(text);
}

// Stops the banner's show and hands it back to the pool: only hiding it would leave a copy that
// the pool never gets back, one more for every forced hide.
void KitTooltipManager::ForceHide() {
    if (KitTooltip* item = currentItem.Get()) item->Hide();
    currentItem.Reset();
}

// Each round waits first, so a canvas without a camera can stay so for about two seconds. A camera
// already set is left alone, and when there is no main camera the next round tries again.
platform::Routine KitTooltipManager::CameraRoutine() {
    for (;;) {
        co_await platform::WaitForSeconds{CameraCheckSeconds};
        platform::Canvas* target = canvas.Get();
        if (target && !target->worldCamera())
            if (platform::Camera* main = platform::Camera::main()) target->SetWorldCamera(main);
    }
}
