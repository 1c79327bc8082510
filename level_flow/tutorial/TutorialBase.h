#pragma once
// Base of the running tutorials. Least form: the running tutorial's handle, which the waiting
// area reads to tell the booster-clean tutorial apart; the tutorials' steps come with the
// tutorials, so nothing sets CurrentTutorial yet.
#include "platform/engine/GameObject.h"

class TutorialBase : public platform::Behaviour {
  public:
    static TutorialBase* CurrentTutorial() { return current_.Get(); }
    static void SetCurrentTutorial(TutorialBase* tutorial) { current_ = tutorial; }

  private:
    static inline platform::Ref<TutorialBase> current_;
};

// The tutorial of the Clean booster, started by the waiting area's "CleanBoosterTut" event.
class BoosterCleanTutorial : public TutorialBase {};
