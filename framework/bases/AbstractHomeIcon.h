#pragma once
// A feature's button on the home screen. It hooks itself into the home screen's awake moment
// (InitHomeIcon) and its start phases (OnShowHomeIcon) for its whole life, from creation to
// destruction.
//
// Post shares its list with PrePopup in the hook registry, so OnShowHomeIcon(Post) runs twice per
// home showing (in the PrePopup and in the Post phase): subclasses must tolerate the repeat. An
// icon created after the home screen's awake moment misses InitHomeIcon for that showing but still
// gets the start phases.
//
// A subclass that overrides Awake or OnDestroy must call the base version.
#include "framework/events/CommonHook.h"
#include "platform/engine/GameObject.h"

class AbstractHomeIcon : public platform::Behaviour {
  public:
    void Awake() override;
    void OnDestroy() override;

    virtual void InitHomeIcon() = 0;
    virtual void OnShowHomeIcon(HomeStartPhase phase) = 0;
    // Deactivate / activate the icon's scene object.
    virtual void Hide();
    virtual void Show();

  private:
    void OnHomeAwake();
    void OnHomeStartPre();
    void OnHomeStartPost();
};
