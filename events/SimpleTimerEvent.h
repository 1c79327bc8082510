#pragma once
// A light countdown of an offer event's payload end time (the first thirteen payload sources of
// CountdownSources): no cycle window, no clock animation, no bus listening. The time left is read
// at enable, focus regain and ForceRefreshImmediate and counted down on the real-time clock. At
// zero it shows "LAST_CHANCE" for the starter pack, else "TOKEN_TIMER_FINISHED", and raises
// onFinishedTime while enabled. An event without a stored payload reads as zero left.
#include <cstdint>
#include <string>

#include "events/CountdownSources.h"
#include "platform/bus/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {
class Text;
class LocalizationManager;
}  // namespace platform

class SimpleTimerEvent : public platform::Behaviour {
  public:
    static constexpr float TickSeconds = 0.2f;

    std::string eventId = "token_collection";
    platform::Event<> onFinishedTime;
    bool canResetCallback = true;
    platform::Ref<platform::Text> txt;
    PayloadTimerType payloadType = PayloadTimerType::None;

    void ForceRefreshImmediate();

    bool IsFinished() const { return finished; }
    int32_t RemainSec() const { return remainSec; }
    int64_t TextWrites() const { return textWrites; }

    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationFocus(bool focused) override;

  private:
    void Finish();
    void WriteText(const std::string& text);
    std::string FinishedText() const;
    void OnLanguageChanged();
    platform::Routine CoUITick();

    platform::RoutineHandle uiTick;
    int32_t remainSec = 0;
    bool finished = false;
    double baseRemainSec = 0;
    double baseRealtime = 0;
    bool isEnabled = false;
    int64_t textWrites = 0;
    platform::LocalizationManager* languageSource_ = nullptr;
};
