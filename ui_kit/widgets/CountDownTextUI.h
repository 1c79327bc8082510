#pragma once
// A text that counts down to a moment: in the default timer format (Show) or the hours-minutes
// format (ShowHMS), once a frame, rounded up to the second so it never reads "00:00" while time
// is left. At the end it reads "00:00" and runs its callback once. StopCountDown freezes it on a
// text of the caller's, or on the localized word for full.
//
// The time left follows the device clock from the moment Show was called, starting at
// end − start: a clock set back or forward moves the countdown with it.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/time/DateTime.h"

namespace platform {
class Text;
}

class CountDownTextUI : public platform::Behaviour {
  public:
    // The localized term shown by StopCountDown with an empty text, and its English fallback for a
    // language table that lacks it.
    static constexpr const char* FullTerm = "FULL";
    static constexpr const char* FullFallback = "Full";

    platform::Ref<platform::Text> text;

    void Show(platform::DateTime start, platform::DateTime end, std::function<void()> callback);
    void ShowHMS(platform::DateTime start, platform::DateTime end, std::function<void()> callback);
    // Stops counting; an empty stopText shows the word for full. With isBubble (and a text of
    // the caller's) the text plays its bubble (a short scale punch).
    void StopCountDown(const std::string& stopText, bool isBubble);

    bool IsCounting() const { return counting_; }
    // Bubbles played since creation (the effect itself is a tween on the text).
    int32_t BubblesPlayed() const { return bubbles_; }

    void Update() override;

  private:
    enum class Format { Default, HMS };
    void Start(platform::DateTime start, platform::DateTime end, std::function<void()> callback, Format format);
    void Tick();
    void Write(const std::string& value);

    bool counting_ = false;
    Format format_ = Format::Default;
    // The time left when Show was called, and the device time then.
    double secondsAtShow_ = 0;
    platform::DateTime shownAt_;
    std::function<void()> callback_;
    int32_t bubbles_ = 0;
    // The text the last tick formatted and the whole seconds it was formatted for: the text only
    // changes once a second, so the frames in between reuse it instead of formatting again.
    std::string formatted_;
    double formattedSeconds_ = -1;
    Format formattedFormat_ = Format::Default;
};
