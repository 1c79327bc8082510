#pragma once
// Developer page of a Swamp Quest race: three cards (state, time, score) of the shown event and
// buttons that force the run into the states a tester needs. Every change goes through the
// event's debug entry points, which save and notify, so the game sees a forced state exactly as a
// played one. A code-built page of the overlay (the panel kit's form).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "devtools/kit/DevPanelKit.h"
#include "events/swamp_quest/SwampQuestDebugCheats.h"
#include "events/swamp_quest/SwampQuestEvent.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"

namespace platform {
class Text;
}

class SwampQuestDevPanel : public platform::Behaviour {
  public:
    static constexpr const char* Title = "Swamp Quest";
    static constexpr const char* NotReady = "Event not ready";
    // The event applies debug changes in development builds only; a refused one is said, not hidden.
    static constexpr const char* DevOnly = "Not applied (development builds only)";

    SwampQuestDevPanel();

    // The event at the index clamped into the registry; none when it is empty.
    static SwampQuestEvent* CurrentEvent(int32_t index);
    SwampQuestEvent* Event() const { return CurrentEvent(_eventIndex); }
    int32_t eventIndex() const { return _eventIndex; }

    void ForceStart(int32_t stage);
    void JumpTo(int32_t step);
    void Lose();
    void EndRunNow();
    void SkipCooldown();
    void AddScore(int32_t coin, int32_t rv);
    void ResetScore();
    void ResetAll();
    void OpenAsIconTap();
    void NextEvent();
    void Copy();

    static std::string BuildStateText(SwampQuestEvent& swampEvent, const SwampQuestState& state,
                                      SwampQuestStatus status);
    static std::string BuildTimeText(SwampQuestEvent& swampEvent, const SwampQuestState& state,
                                     SwampQuestStatus status, platform::DateTime now);
    static std::string BuildScoreText(SwampQuestEvent& swampEvent, const SwampQuestState& state);

    static std::string StripTags(std::string_view text);
    static std::string FormatUtc(platform::DateTime utc);
    static std::string Remain(platform::TimeSpan span);
    static const char* StatusName(SwampQuestStatus status);

    void BuildUI() { kit_.BuildUI(); }
    void RefreshStatus() { kit_.RefreshStatus(); }
    DevPanelKit& kit() { return kit_; }
    platform::Text* stateText() const { return _stateText.Get(); }
    platform::Text* scoreText() const { return _scoreText.Get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Build();
    void Refresh();
    void Apply(const SwampQuestEvent::DebugChange& change, const std::string& success, const std::string& failure);

    platform::Ref<platform::Text> _stateText;
    platform::Ref<platform::Text> _timeText;
    platform::Ref<platform::Text> _scoreText;
    platform::Ref<platform::Text> _feedbackText;
    int32_t _eventIndex = 0;
    DevPanelKit kit_;
};
