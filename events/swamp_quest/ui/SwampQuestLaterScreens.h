#pragma once
// The Swamp Quest screens that come with the event's main screen work: the main screen, the
// matchmaking popup, the reward popup and the tutorial popup. Until then they are bare classes
// with the options the launcher hands them; no template of theirs is registered, so the popup
// manager opens none of them (it logs the missing template) and every routine that waits on one
// ends at once. A run is still started, played, won or lost and its prize stays pending.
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

class SwampQuestMatchmakingPopup : public SwampQuestFrame {
  public:
    void Setup(bool byClick) { _byClick = byClick; }
    bool ByClick() const { return _byClick; }

  private:
    bool _byClick = false;
};

class SwampQuestRewardPopup : public SwampQuestFrame {
  public:
    // Coins still flying to the balance after the popup hid.
    virtual bool IsFlyingCoins() const { return false; }
};

class SwampQuestTutorialPopup : public SwampQuestFrame {};
