#pragma once
// The Swamp Quest matchmaking popup. Stand-in until it is built: the option the launcher hands it.
#include "events/swamp_quest/ui/SwampQuestFrame.h"

class SwampQuestMatchmakingPopup : public SwampQuestFrame {
  public:
    void Setup(bool byClick) { _byClick = byClick; }
    bool ByClick() const { return _byClick; }

  private:
    bool _byClick = false;
};
