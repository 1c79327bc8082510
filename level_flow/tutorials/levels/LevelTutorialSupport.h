#pragma once
// What the level tutorials share: the text box with a localization term, the hand pointer over a
// piece or a point of the level (with its animator state), and the end-of-tutorial analytics event.
// Each tolerates a missing overlay, so a level scene without one still runs its tutorials to the end.
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

class TutorialBase;

namespace LevelTutorialSupport {

// Runs its action when the scope ends, also when a routine is stopped before its end (stopping a
// routine destroys its frame): what a step set up, such as a bus subscription or a pointer, goes.
template <class F>
struct OnScopeExit {
    F action;
    ~OnScopeExit() { action(); }
};
template <class F>
OnScopeExit(F) -> OnScopeExit<F>;

// Shows the term's text (the term itself when the table lacks it) at the low anchor, with the
// scale effect.
void ShowTerm(const char* term);
void HideText();
// TutorialUIManager::BlockInput; nothing without an overlay.
void BlockInput(bool block);
void ClearPointers();
// A pointer from the tutorial's template over the world position; when it has an animator in its
// children and animatorState is given, that state plays. None without an overlay or a template.
platform::GameObject* SpawnPointerWorld(const TutorialBase& tutorial, platform::Vector3 worldPosition,
                                        const char* animatorState = nullptr);
// Destroys a pointer made by SpawnPointerWorld and forgets it (none is fine).
void DestroyPointer(platform::Ref<platform::GameObject>& pointer);
// The analytics event by name, without parameters.
void SendEvent(const char* eventName);

}  // namespace LevelTutorialSupport
