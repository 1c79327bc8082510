#include "ui_kit/frames/FrameManager.h"

#include <algorithm>

#include "platform/engine/ActivationVersion.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Templates.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "ui_kit/kit/UICustomInputModule.h"
#include "platform/ui/RectTransform.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/frames/PopupAnimations.h"

namespace {

// The popups' canvas lives for the whole run, while each scene makes its own canvas when it
// loads: with equal sorting orders the later canvas would win, so a popup pushed after a scene
// change would sit beneath that scene's screen. Above the scenes, below the tutorial overlay (50)
// and the loading cover (100).
constexpr int kPopupSortingOrder = 10;

bool Contains(const std::vector<platform::Ref<FrameBase>>& list, const FrameBase* frame) {
    return std::any_of(list.begin(), list.end(), [frame](const auto& entry) { return entry.Get() == frame; });
}

bool NameMatches(const FrameBase* frame, const std::string* popUpName) {
    return !popUpName || frame->gameObject().name() == *popUpName;
}

}  // namespace

FrameManager* FrameManager::Instance() {
    if (instance_) return instance_.Get();
    if (auto* found = platform::FindObjectOfType<FrameManager>()) {
        instance_ = found;
        return found;
    }
    if (!platform::Engine::Current()) return nullptr;
    // No scene carries a manager: one for the whole run, so every scene can still push popups.
    auto* root = platform::GameObject::CreateWith<platform::RectTransform>("FrameManager");
    auto* overlay = root->AddComponent<platform::Canvas>();
    overlay->SetRenderMode(platform::RenderMode::ScreenSpaceOverlay);
    overlay->SetSortingOrder(kPopupSortingOrder);
    // The screens and popups are laid out on the design's portrait resolution.
    UiLayout::ScaleToReference(*root->AddComponent<platform::CanvasScaler>());
    root->AddComponent<platform::GraphicRaycaster>();
    platform::Object::DontDestroyOnLoad(root);
    auto* manager = root->AddComponent<FrameManager>();
    manager->canvas = overlay;
    instance_ = manager;
    return manager;
}

void FrameManager::Awake() {
    if (!instance_) instance_ = this;
    if (!canvas) canvas = GetComponent<platform::Canvas>();
}

void FrameManager::Start() {
    if (subscribed_) return;
    platform::SceneManager::sceneLoaded().Add(this, &FrameManager::OnSceneLoaded);
    subscribed_ = true;
}

void FrameManager::OnDestroy() {
    if (subscribed_) {
        platform::SceneManager::sceneLoaded().Remove(this, &FrameManager::OnSceneLoaded);
        subscribed_ = false;
    }
    if (instance_.Get() == this) instance_.Reset();
}

void FrameManager::OnSceneLoaded(platform::Scene, platform::LoadSceneMode) {
    if (!platform::FindObjectOfType<platform::EventSystem>(true)) {
        platform::Debug::LogWarning(
            "[FrameManager] The scene has no EventSystem; created one with a standard input module");
        auto* host = platform::GameObject::Create("EventSystem");
        host->AddComponent<platform::EventSystem>();
        host->AddComponent<UICustomInputModule>();
    }
    TurnOffAllFrames();
}

bool FrameManager::IsPushedCopy(const FrameBase* frame) const {
    return Contains(pushedCopies_, frame);
}

FrameBase* FrameManager::MakeInstance(FrameBase* templ, const std::string* popUpName) {
    FrameBase* copy = platform::Instantiate(templ, &transform());
    if (!copy) return nullptr;
    if (popUpName) copy->gameObject().SetName(*popUpName);
    copy->uiManager = this;
    lstFrameReleases.push_back(copy);
    return copy;
}

namespace {

// A new instance gets the show and hide animations its name's configuration gives, once.
FrameBase* WithAnimations(FrameBase* made, const std::string& name) {
    if (made) PopupAnimations::AssignConfigured(*made, name);
    return made;
}

}  // namespace

FrameBase* FrameManager::GetFrameCore(Match match, const std::string& name, const std::string* popUpName) {
    for (auto& entry : lstFrameReleases)
        if (entry && match(entry.Get()) && NameMatches(entry.Get(), popUpName)) return entry.Get();

    for (auto& entry : lstFrameCollectes) {
        if (!entry || IsPushedCopy(entry.Get())) continue;
        if (match(entry.Get()) && NameMatches(entry.Get(), popUpName))
            return WithAnimations(MakeInstance(entry.Get(), popUpName), name);
    }

    if (platform::Templates::Has(name)) {
        FrameBase* templ = platform::Resources::Load<FrameBase>(name);
        if (templ && match(templ)) {
            if (!Contains(lstFrameCollectes, templ)) lstFrameCollectes.push_back(templ);
            return WithAnimations(MakeInstance(templ, popUpName), name);
        }
    }

    platform::Debug::LogError("Không tìm thấy Prefab " + name + " trong thư mục Resources!");
    return nullptr;
}

namespace {

// The answers of FindCore since the last change that can move one: the host asks the same few
// queries after every frame, and most frames show or hide no popup. Kept for the manager asked
// last (a scene has one); a manager destroyed moves the hierarchy version, so a new one made at
// its address starts afresh.
struct FindMemos {
    struct Entry {
        bool (*match)(const FrameBase*);
        bool inHierarchy;
        FrameBase* found;
    };
    const FrameManager* manager = nullptr;
    uint64_t activation = 0;  // platform::detail::activationVersion
    uint64_t hierarchy = 0;   // platform::detail::hierarchyVersion
    size_t count = 0;         // lstFrameReleases.size(): entries are only appended
    std::vector<Entry> entries;
};

FindMemos& Memos() {
    static FindMemos memos;
    return memos;
}

}  // namespace

FrameBase* FrameManager::FindCore(Match match, bool inHierarchy) const {
    FindMemos& memos = Memos();
    if (memos.manager != this || memos.activation != platform::detail::activationVersion ||
        memos.hierarchy != platform::detail::hierarchyVersion || memos.count != lstFrameReleases.size()) {
        memos.entries.clear();
        memos.manager = this;
        memos.activation = platform::detail::activationVersion;
        memos.hierarchy = platform::detail::hierarchyVersion;
        memos.count = lstFrameReleases.size();
    }
    for (const auto& entry : memos.entries)
        if (entry.match == match && entry.inHierarchy == inHierarchy) return entry.found;
    // The active flag first: most popups are hidden, and it is far cheaper than the type test.
    FrameBase* found = nullptr;
    for (const auto& entry : lstFrameReleases) {
        FrameBase* frame = entry.Get();
        if (!frame) continue;
        const auto& go = frame->gameObject();
        if ((inHierarchy ? go.activeInHierarchy() : go.activeSelf()) && match(frame)) {
            found = frame;
            break;
        }
    }
    memos.entries.push_back({match, inHierarchy, found});
    return found;
}

void FrameManager::ShowPushed(FrameBase* frame, std::function<void()> onCompleted) {
    frame->Show(std::move(onCompleted));
    frame->transform().SetAsLastSibling();
}

FrameBase* FrameManager::Push(FrameBase* templ, std::function<void(FrameBase*)> pushOption,
                              std::function<void()> onCompleted) {
    if (!platform::IsAlive(templ)) {
        platform::Debug::LogError("[FrameManager] Push was given no template");
        return nullptr;
    }
    const std::string name = templ->gameObject().name();
    FrameBase* instance = nullptr;
    for (auto& entry : lstFrameCollectes)
        if (entry && IsPushedCopy(entry.Get()) && entry->gameObject().name() == name) {
            instance = entry.Get();
            break;
        }
    if (!instance) {
        instance = platform::Instantiate(templ, &transform());
        if (!instance) return nullptr;
        instance->gameObject().SetName(name);
        lstFrameCollectes.push_back(instance);
        pushedCopies_.push_back(instance);
    }
    if (!Contains(lstFrameReleases, instance)) lstFrameReleases.push_back(instance);

    instance->transform().SetParent(&transform(), false);
    if (auto* rect = dynamic_cast<platform::RectTransform*>(&instance->transform())) {
        rect->SetOffsetMin({0, 0});
        rect->SetOffsetMax({0, 0});
        rect->SetAnchoredPosition3D({0, 0, 0});
        rect->SetSizeDelta({0, 0});
    }
    instance->transform().SetLocalScale({1, 1, 1});
    // After the pinning, so a sliding popup comes to rest where it was pinned.
    PopupAnimations::AssignConfigured(*instance, name);

    if (pushOption) pushOption(instance);
    ShowPushed(instance, std::move(onCompleted));
    return instance;
}

platform::Routine FrameManager::PushAndWait(FrameBase* templ, std::function<void(FrameBase*)> onPushed) {
    return PushAndWaitCore([this, templ] { return Push(templ); }, std::move(onPushed));
}

platform::Routine FrameManager::PushAndWaitCore(std::function<FrameBase*()> push,
                                                std::function<void(FrameBase*)> onPushed) {
    FrameBase* pushed = push();
    if (!platform::IsAlive(pushed)) {
        if (onPushed) onPushed(nullptr);
        co_return;
    }
    platform::Ref<FrameBase> frame(pushed);
    // The flag is registered before onPushed runs, so a popup that its own initialisation closes
    // at once still ends the wait. It lives beside the hide callback rather than in it: a Hide
    // that fires the callback closes every registered flag, even after a later Show (or the popup
    // itself) has dropped the callback.
    auto closed = std::make_shared<bool>(false);
    pushed->hideWaits_.push_back(closed);
    struct Forget {
        platform::Ref<FrameBase> frame;
        std::shared_ptr<bool> flag;
        ~Forget() {
            if (frame) std::erase(frame->hideWaits_, flag);
        }
    } forget{frame, closed};

    if (onPushed) onPushed(pushed);
    // A popup destroyed with its scene never hides; the wait ends with it.
    while (!*closed && frame) co_await platform::WaitForNextFrame{};
}

int FrameManager::CountFramesActive() const {
    return static_cast<int>(
        std::count_if(lstFrameReleases.begin(), lstFrameReleases.end(),
                      [](const auto& entry) { return entry && entry->gameObject().activeSelf(); }));
}

void FrameManager::TurnOffAllFrames() {
    for (auto& entry : lstFrameReleases)
        if (entry) entry->gameObject().SetActive(false);
}
