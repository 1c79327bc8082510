#pragma once
// The heart count of the home and level screens, with the countdown to the next heart: "Full" at
// the cap, else "mm:ss" until the next heart; while unlimited hearts run, the unlimited sign and
// the time left of the window. The buy-hearts plus button, the count-up animation and the
// localized word for full come with the home screen's art.
#include <string>

#include "framework/events/GameConst.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace platform {
class Text;
}

class HeartBar : public platform::Behaviour {
  public:
    platform::Ref<platform::Text> txtHeart;
    platform::Ref<platform::Text> txtTime;

    static constexpr const char* FullText = "Full";
    static constexpr const char* UnlimitedSign = "\u221E";

    // The texts now: the count (or the unlimited sign) and the countdown.
    void Refresh();
    // Seconds as "mm:ss", or "h:mm:ss" from one hour up; negative counts as 0.
    static std::string FormatCountdown(double seconds);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    enum class TimeMode { None, Unlimited, Full, Countdown };
    void OnChangeHeart(ChangeHeartArgs args);
    void OnChangeInfiHeart(ChangeInfiHeartArgs args);
    void RefreshTime();

    // What the time text last showed: it is formatted again only when the shown second, the mode
    // or the text itself (changed by someone else) differs, not every frame.
    TimeMode shownMode_ = TimeMode::None;
    long shownSeconds_ = -1;
    std::string shownText_;
};
