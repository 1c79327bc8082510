#pragma once
// Small token-collection pieces the screens place: the current key type's picture, the
// double-key icon (shown while the double-key window runs, never during the reward presentation's
// double-key display), its countdown, and the countdown to the next cycle, which announces that
// start once per target (TokenCollectionGraceDisplayFinishedEvent).
#include <cstdint>
#include <memory>
#include <optional>

#include "events/seasonal/TokenCollectionConfig.h"
#include "platform/bus/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"

struct ChangeDoubleKeyTimeArgs;

namespace platform {
class Image;
class LocalizedText;
class Text;
}  // namespace platform

class TokenCollectionKeyIcon : public platform::Behaviour {
  public:
    platform::Ref<platform::Image> icon;
    KeyIconType keyIconType = KeyIconType::Single;
    bool setNativeSize = true;

    void OnEnable() override { UpdateIcon(); }
    void UpdateIcon();
    void ForceUpdateIcon() { UpdateIcon(); }
};

class TokenCollectionDoubleKeyTimer : public platform::Behaviour {
  public:
    platform::Ref<platform::Text> timerText;
    platform::Event<> OnTimerFinished;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void QueueRestart();
    void StopTimer();
    bool IsTicking() const;

  private:
    void HandleChangeDoubleKeyTime(ChangeDoubleKeyTimeArgs args);
    // Applied while active and enabled; otherwise kept for a later frame.
    void TryApplyRestart();
    platform::Routine Tick();

    platform::RoutineHandle _tick;
    bool _pendingRestart = false;
};

class TokenCollectionDoubleKeyIcon : public platform::Behaviour {
  public:
    enum class State : int32_t { Hidden = 0, Visible = 1 };

    platform::Ref<TokenCollectionDoubleKeyTimer> timer;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // A value outside the two is an argument error.
    void UpdateState(State state);
    void QueueRefresh();
    void CheckUpdate();
    State CurrentState() const { return _currentState; }

  private:
    void HandleChangeDoubleKeyTime(ChangeDoubleKeyTimeArgs args);
    void HandleTimerFinished() { QueueRefresh(); }

    State _currentState = State::Hidden;
    bool _pendingRefresh = false;
    // The timer subscribed to, so the same one is left again.
    platform::Ref<TokenCollectionDoubleKeyTimer> _subscribedTimer;
};

class TokenCollectionStartNewEventTimer : public platform::Behaviour {
  public:
    static constexpr const char* EventId = "token_collection";
    // The text's term; its parameter "time" is the countdown.
    static constexpr const char* DescriptionTerm = "TOKEN_COLLECTION_NEXT_EVENT";

    platform::Ref<platform::Text> textDescription;
    // The localized text of textDescription whose parameter "time" is set; without one the bare
    // time is written into textDescription.
    std::shared_ptr<platform::LocalizedText> localizationParamsManager;

    // One fixed-rate step: redraws the time to the next cycle's start, announcing it once.
    void FixedUpdate() override;
    void SetTime(platform::TimeSpan remaining);
    void NotifyStartReachedOnce();

    std::optional<platform::DateTime> CurrentTarget() const { return currentCountdownTargetLocal; }
    bool StartReachedNotified() const { return startReachedNotified; }

  private:
    std::optional<platform::DateTime> currentCountdownTargetLocal;
    bool startReachedNotified = false;
};
