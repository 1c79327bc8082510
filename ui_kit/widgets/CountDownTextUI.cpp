#include "ui_kit/widgets/CountDownTextUI.h"

#include <cmath>

#include "framework/util/TMPLocalizeUtils.h"
#include "framework/util/TextFormatUtils.h"
#include "platform/time/TimeSpan.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Text.h"

namespace {

constexpr float kBubbleScale = 1.15f;
constexpr float kBubbleHalfSeconds = 0.1f;

}  // namespace

void CountDownTextUI::Show(platform::DateTime start, platform::DateTime end, std::function<void()> callback) {
    Start(start, end, std::move(callback), Format::Default);
}

void CountDownTextUI::ShowHMS(platform::DateTime start, platform::DateTime end, std::function<void()> callback) {
    Start(start, end, std::move(callback), Format::HMS);
}

void CountDownTextUI::Start(platform::DateTime start, platform::DateTime end, std::function<void()> callback,
                            Format format) {
    gameObject().SetActive(true);
    format_ = format;
    secondsAtShow_ = (end - start).TotalSeconds();
    shownAt_ = platform::DateTime::Now();
    callback_ = std::move(callback);
    counting_ = true;
    Tick();
}

void CountDownTextUI::StopCountDown(const std::string& stopText, bool isBubble) {
    counting_ = false;
    callback_ = nullptr;
    if (stopText.empty()) {
        std::string full = TMPLocalizeUtils::GetLocalizedString(FullTerm);
        Write(full.empty() ? std::string(FullFallback) : full);
        return;
    }
    Write(stopText);
    if (isBubble && text) {
        platform::Transform* at = &text->transform();
        platform::DOScale(at, kBubbleScale, kBubbleHalfSeconds).SetLoops(2, platform::LoopType::Yoyo);
        ++bubbles_;
    }
}

void CountDownTextUI::Update() {
    if (counting_) Tick();
}

void CountDownTextUI::Tick() {
    const double elapsed = (platform::DateTime::Now() - shownAt_).TotalSeconds();
    const double left = secondsAtShow_ - elapsed;
    if (!(left > 0)) {
        // Done (or already past when shown): the end reads 00:00 and the callback runs once.
        counting_ = false;
        Write("00:00");
        if (auto callback = std::move(callback_)) {
            callback_ = nullptr;
            callback();
        }
        return;
    }
    // Whole seconds rounded up: a countdown with time left never reads 00:00.
    const double seconds = std::ceil(left);
    if (seconds != formattedSeconds_ || format_ != formattedFormat_) {
        const auto span = platform::TimeSpan::FromSeconds(seconds);
        formatted_ =
            format_ == Format::HMS ? TextFormatUtils::FormatTimerHMS(span) : TextFormatUtils::FormatTimerDefault(span);
        formattedSeconds_ = seconds;
        formattedFormat_ = format_;
    }
    // Written every tick as before (Write skips an unchanged text), so a text someone else set
    // meanwhile is put back on the next frame.
    Write(formatted_);
}

void CountDownTextUI::Write(const std::string& value) {
    // Written only on a change: the countdown runs every frame.
    if (text && text->text() != value) text->SetText(value);
}
