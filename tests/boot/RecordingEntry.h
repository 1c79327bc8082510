#pragma once
// An entry scene that records the scene changes asked of it instead of making them.
#include <string>
#include <vector>

#include "boot/KitEntryScene.h"

namespace test {

class RecordingEntry : public KitEntryScene {
  public:
    void ChangeScene(const std::string& sceneName, bool isShowTransition) override {
        changes.push_back(sceneName + (isShowTransition ? " (transition)" : ""));
    }
    std::vector<std::string> changes;
};

}  // namespace test
