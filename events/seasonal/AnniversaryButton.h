#pragma once
// The anniversary button on the home screen. Least form: the pickaxe collect animation needs the
// anniversary payload and art (they come with the seasonal events); until then
// TryPlayCollectAnimation starts nothing, takes no gate hold and answers false without running
// onCompleted (the caller finishes its own count, as for any animation that did not start).
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class AnniversaryButton : public platform::Behaviour {
  public:
    bool TryPlayCollectAnimation(const std::function<void()>& /*onCompleted*/) { return false; }
};
