#pragma once
// Opens (pushes) popups by class, by name or by template, keeps every instance it made for reuse
// and lets a routine wait until a popup has hidden. Templates are found on the manager, then in
// the resource folder (a template registered under the class's simple name, or under the given
// name). The manager never removes or destroys a popup; a scene load hides them all.
//
// All queries scan the made instances in order of creation. Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "ui_kit/frames/FrameBase.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/TypeName.h"

namespace platform {
class Canvas;
struct Scene;
enum class LoadSceneMode;
}  // namespace platform

class FrameManager : public platform::Behaviour {
  public:
    // The canvas that hosts the popups.
    platform::Ref<platform::Canvas> canvas;
    // Objects that can be reused without loading: templates (those set on the component and
    // every template loaded by name) and the instances made by the template form of Push.
    std::vector<platform::Ref<FrameBase>> lstFrameCollectes;
    // Every popup instance the manager made, in order of creation; an instance enters once and
    // never leaves.
    std::vector<platform::Ref<FrameBase>> lstFrameReleases;

    // The manager of the loaded scenes; when there is none, a persistent one (object
    // "FrameManager" with an overlay canvas, kept across scene loads) is made.
    static FrameManager* Instance();

    // ---- by class ----
    // Finds or makes the instance (GetFrame); nothing when there is no template. Otherwise calls
    // pushOption with it, Show(onCompleted), and draws it on top of its siblings.
    template <class T>
    T* Push(std::function<void(T*)> pushOption = nullptr, std::function<void()> onCompleted = nullptr) {
        T* frame = GetFrame<T>();
        if (!frame) return nullptr;
        if (pushOption) pushOption(frame);
        ShowPushed(frame, std::move(onCompleted));
        return frame;
    }
    template <class T>
    T* Push(const std::string& popUpName, std::function<void(T*)> pushOption = nullptr,
            std::function<void()> onCompleted = nullptr) {
        T* frame = GetFrame<T>(popUpName);
        if (!frame) return nullptr;
        if (pushOption) pushOption(frame);
        ShowPushed(frame, std::move(onCompleted));
        return frame;
    }
    // By template (one the caller loaded by path): the cached copy named like the template, or a
    // new copy of it; pinned to its anchors under the manager; uiManager is not set.
    FrameBase* Push(FrameBase* templ, std::function<void(FrameBase*)> pushOption = nullptr,
                    std::function<void()> onCompleted = nullptr);

    // Routines: push (no option, no callback), hand the popup to onPushed (nothing when no
    // template was found, and the routine ends at once), then wait until the popup has hidden;
    // the routine ends in the frame after that Hide. A Hide with holdCallback does not end it; a
    // second push of the same popup does not end it either, nor keep it open past the next Hide.
    // A popup destroyed meanwhile (its scene unloaded) ends the wait too.
    template <class T>
    platform::Routine PushAndWait(std::function<void(T*)> onPushed = nullptr) {
        return PushAndWaitCore([this] { return static_cast<FrameBase*>(Push<T>()); },
                               Downcast<T>(std::move(onPushed)));
    }
    template <class T>
    platform::Routine PushAndWait(const std::string& popUpName, std::function<void(T*)> onPushed = nullptr) {
        return PushAndWaitCore([this, popUpName] { return static_cast<FrameBase*>(Push<T>(popUpName)); },
                               Downcast<T>(std::move(onPushed)));
    }
    platform::Routine PushAndWait(FrameBase* templ, std::function<void(FrameBase*)> onPushed = nullptr);

    // Finds or makes the instance without showing it: the first instance that is a T (hidden ones
    // too), else a copy of the first cached template that is a T, else a copy of the template
    // loaded under the class's simple name; else logs "Không tìm thấy Prefab <name> trong thư mục
    // Resources!" and answers nothing.
    template <class T>
    T* GetFrame() {
        return static_cast<T*>(GetFrameCore(&IsA<T>, platform::TypeName<T>(), nullptr));
    }
    // The same, where an entry matches only when it is a T named popUpName; a new copy takes that
    // name, and the resource path is popUpName.
    template <class T>
    T* GetFrame(const std::string& popUpName) {
        return static_cast<T*>(GetFrameCore(&IsA<T>, popUpName, &popUpName));
    }

    // First instance that is a T (a subclass counts) whose own active flag is set.
    template <class T>
    T* CheckShowingFrame() {
        return static_cast<T*>(FindCore(&IsA<T>, /*inHierarchy=*/false));
    }
    // First instance active in the hierarchy whose exact type is T.
    template <class T>
    bool FindActiveFrame(T*& frame) {
        frame = static_cast<T*>(FindCore(&IsExactly<T>, /*inHierarchy=*/true));
        return frame != nullptr;
    }
    // First instance active in the hierarchy that is a T (a subclass counts).
    template <class T>
    bool TryFindActiveFrameOfType(T*& frame) {
        frame = static_cast<T*>(FindCore(&IsA<T>, /*inHierarchy=*/true));
        return frame != nullptr;
    }
    // Instances whose own active flag is set.
    int CountFramesActive() const;
    // Deactivates every instance at once: no animation, no hide callback, onHidden stays set.
    void TurnOffAllFrames();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    using Match = bool (*)(const FrameBase*);
    // By the frame's type id, decided once per type: the lists are walked on every push and find.
    template <class T>
    static bool IsA(const FrameBase* frame) {
        return frame && platform::detail::IsA<T>(*frame);
    }
    template <class T>
    static bool IsExactly(const FrameBase* frame) {
        return frame && frame->typeId() == platform::TypeRegistry::IdOf<T>();
    }
    template <class T>
    static std::function<void(FrameBase*)> Downcast(std::function<void(T*)> onPushed) {
        if (!onPushed) return nullptr;
        return [onPushed = std::move(onPushed)](FrameBase* frame) { onPushed(static_cast<T*>(frame)); };
    }

    FrameBase* GetFrameCore(Match match, const std::string& name, const std::string* popUpName);
    FrameBase* FindCore(Match match, bool inHierarchy) const;
    void ShowPushed(FrameBase* frame, std::function<void()> onCompleted);
    platform::Routine PushAndWaitCore(std::function<FrameBase*()> push,
                                      std::function<void(FrameBase*)> onPushed);
    void OnSceneLoaded(platform::Scene scene, platform::LoadSceneMode mode);
    FrameBase* MakeInstance(FrameBase* templ, const std::string* popUpName);
    bool IsPushedCopy(const FrameBase* frame) const;

    // The entries of lstFrameCollectes that the template form of Push made: live instances, never
    // taken as templates, and the only entries that form looks at.
    std::vector<platform::Ref<FrameBase>> pushedCopies_;
    bool subscribed_ = false;
    static inline platform::Ref<FrameManager> instance_;
};
