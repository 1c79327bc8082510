#pragma once
// Re-applies the stored trusted-time shift when the developer tools are in the scene: on its first
// frame it asks whether they are present and showing (DevToolsPresence) and hands the stored shift
// to the trusted clock. Without active developer tools, and always in a release build, it only
// disables itself.
#include "platform/engine/Component.h"

class AutoPopulateOffsetTime : public platform::Behaviour {
  public:
    void Start() override;
};
