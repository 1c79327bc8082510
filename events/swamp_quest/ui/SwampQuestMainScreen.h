#pragma once
// The Swamp Quest main screen. Stand-in until the main screen is built: the options the launcher
// hands it.
#include <functional>

#include "events/swamp_quest/SwampQuestState.h"
#include "events/swamp_quest/ui/SwampQuestFrame.h"

class SwampQuestMainScreen : public SwampQuestFrame {
  public:
    void Setup(SwampQuestPresentation presentation, std::function<void()> onPresentationDone, bool byClick) {
        _presentation = presentation;
        _onPresentationDone = std::move(onPresentationDone);
        _byClick = byClick;
    }
    // Called when the level-exit presentation has finished.
    void SetLevelExit(std::function<void()> onLevelExitDone) { _onLevelExit = std::move(onLevelExitDone); }

    SwampQuestPresentation Presentation() const { return _presentation; }
    bool ByClick() const { return _byClick; }
    const std::function<void()>& PresentationDone() const { return _onPresentationDone; }
    const std::function<void()>& LevelExitDone() const { return _onLevelExit; }

  private:
    SwampQuestPresentation _presentation = SwampQuestPresentation::None;
    std::function<void()> _onPresentationDone;
    std::function<void()> _onLevelExit;
    bool _byClick = false;
};
