#pragma once
// The cover put over the screen around a full-screen advertisement: while it is up the banner and
// the MREC are hidden, and closing it puts back what was showing when it opened. One component
// lives across scene loads; its overlays (one or more objects set up with it) are the looks, one
// of which is picked at random at each opening. An app-open ad's close and the application's
// return to the front take it down.
#include <vector>

#include "ads/startup/AppOpenAdManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

class AdLoading : public platform::Behaviour {
  public:
    // Seconds of real time after the application regains focus before a cover still up closes.
    static constexpr float FocusCloseSeconds = 0.15f;

    // The overlays; Open activates one of them.
    std::vector<platform::Ref<platform::GameObject>> containers;

    // The live component, none before one was made and after it was destroyed.
    static AdLoading* Instance() { return instance_.Get(); }
    // What showed when the cover opened, and whether the cover is up (shared by all instances).
    static inline bool isBannerDisplayed = false;
    static inline bool isMrecDisplayed = false;
    static inline bool isAdsLoadingDisplayed = false;

    // Remembers the banner and MREC, hides both, and activates one overlay drawn from all of them.
    void Open();
    // Deactivates every overlay and shows again what showed at the opening (the banner through
    // its rule, the MREC at its last position).
    void Close();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;

  private:
    platform::Routine CloseAfterFocus();
    platform::RoutineHandle focusClose_;
    platform::Ref<AppOpenAdManager> appOpen_;
    static inline platform::Ref<AdLoading> instance_;
};
