#pragma once
// The Swamp Quest screens that come with the event's main screen work: the main screen, the
// matchmaking popup, the reward popup and the tutorial popup. Until then they are bare classes
// with the options the launcher hands them, and the game ships no template of theirs. The
// launcher asks SwampQuestScreensToCome before it opens one: without its template the screen is
// skipped (said once in the log) and what the player must not lose is done without it, so a run
// never stalls on a screen that is not there: a presentation ends at once (a lose animation and a
// final jump count as shown) and a won prize is granted directly.
#include <functional>
#include <string>

#include "events/swamp_quest/SwampQuestState.h"
#include "events/swamp_quest/ui/SwampQuestFrame.h"

class SwampQuestEvent;

class SwampQuestScreensToCome {
  public:
    // The template can be made; when not, says once (at info level) that the screen is skipped.
    static bool Built(const std::string& templateName);
    // What the main screen's presentation leaves behind when it ends: a lose animation and a final
    // jump are marked shown; then onDone runs.
    static void EndPresentation(SwampQuestEvent* swampEvent, SwampQuestPresentation presentation,
                                const std::function<void()>& onDone);
    // Claims a pending prize and grants its coins as the reward popup's claim does; 0 when nothing
    // was pending.
    static int32_t ClaimPrize(SwampQuestEvent* swampEvent);
    // Forgets which screens were reported (tests).
    static void ResetForTests();
};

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
