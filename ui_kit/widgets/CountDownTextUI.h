#pragma once
// A text that counts down to a moment: in the default timer format (Show) or the hours-minutes
// format (ShowHMS), once a frame, rounded up to the second so it never reads "00:00" while time
// is left. At the end it reads "00:00" and runs its callback once. StopCountDown freezes it on a
// text of the caller's, or on the localized word for full; both stop texts follow a language
// change ("FULL" wins over "LAST_CHANCE" when both were set).
//
// The time left follows the device clock from the moment Show was called, starting at the time
// given: a clock set back or forward moves the countdown with it, and a paused game does not
// freeze a heart timer that the server side keeps running.
//
// Every Show first kills the running countdown (its callback is not called), so a Show whose end
// is already past never leaves the previous one writing over "00:00" or calling back twice.
// Disabling kills the countdown without calling back; enabling does not restart it.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"
#include "platform/tween/Tween.h"

namespace platform {
class Text;
class LocalizationManager;
}  // namespace platform

class CountDownTextUI : public platform::Behaviour {
  public:
    // The localized terms of the stop texts, and the English fallback of "FULL" for a language
    // table that lacks it.
    static constexpr const char* FullTerm = "FULL";
    static constexpr const char* FullFallback = "Full";
    static constexpr const char* LastChanceTerm = "LAST_CHANCE";

    platform::Ref<platform::Text> text;
    platform::Text* TxtText() const { return text.Get(); }

    // Remaining time = end − the device's current time (start is not used).
    void Show(platform::DateTime start, platform::DateTime end, std::function<void()> callback = nullptr);
    void Show(platform::TimeSpan remaining, std::function<void()> callback = nullptr);
    void Show(float seconds, std::function<void()> callback = nullptr);
    void ShowHMS(platform::DateTime start, platform::DateTime end, std::function<void()> callback = nullptr);
    void ShowHMS(platform::TimeSpan remaining, std::function<void()> callback = nullptr);
    void ShowHMS(float seconds, std::function<void()> callback = nullptr);
    // Stops counting without calling back; an empty stopText shows the word for full. A text of the
    // caller's is shown as given and, with isBubble, pulses (DoBubble).
    void StopCountDown(const std::string& stopText = "", bool isBubble = true);
    // Scale 1, then 1.1 and back, 1 s each way, eased in-out sine, without end.
    void DoBubble();

    bool IsCounting() const { return counting_; }
    // Bubbles started since creation.
    int32_t BubblesPlayed() const { return bubbles_; }
    bool IsLastChanceText() const { return isLastChangeText_; }
    bool IsFullText() const { return isFullText_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    enum class Format { Default, HMS };
    // Not "Start": that is the behaviour's own start, which this would hide.
    void StartCounting(double seconds, std::function<void()> callback, Format format);
    void Tick();
    void Write(const std::string& value);
    void OnLanguageChanged();

    bool counting_ = false;
    Format format_ = Format::Default;
    // The time left when Show was called, and the device time then.
    double secondsAtShow_ = 0;
    platform::DateTime shownAt_;
    std::function<void()> callback_;
    int32_t bubbles_ = 0;
    bool isLastChangeText_ = false;
    bool isFullText_ = false;
    platform::Tweener bubble_;
    platform::LocalizationManager* languageSource_ = nullptr;
    // The text the last tick formatted and the whole seconds it was formatted for: the text only
    // changes once a second, so the frames in between reuse it instead of formatting again.
    std::string formatted_;
    double formattedSeconds_ = -1;
    Format formattedFormat_ = Format::Default;
};
