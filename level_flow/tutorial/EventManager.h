#pragma once
// Tutorial events raised by key ("CleanBoosterTut", ...). The tutorials that answer them come with
// the tutorial flow; until then a raise reaches whoever listens on OnTriggered.
#include <string>

#include "platform/bus/Event.h"

class EventManager {
  public:
    static void Trigger(const std::string& key);
    static platform::Event<const std::string&>& OnTriggered();
};
