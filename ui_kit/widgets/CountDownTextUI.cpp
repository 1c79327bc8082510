#include "ui_kit/widgets/CountDownTextUI.h"

#include <cmath>

#include "framework/util/TMPLocalizeUtils.h"
#include "framework/util/TextFormatUtils.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Text.h"

namespace {

constexpr float kBubbleScale = 1.1f;
constexpr float kBubbleHalfSeconds = 1.f;

std::string Localized(const char* term, const char* fallback) {
    std::string value = TMPLocalizeUtils::GetLocalizedString(term);
    return value.empty() ? std::string(fallback) : value;
}

// The device's current time in the end's own kind, so a UTC end is not shifted by the zone.
double SecondsUntil(platform::DateTime end) {
    const platform::DateTime now =
        end.Kind() == platform::DateTimeKind::Utc ? platform::DateTime::UtcNow() : platform::DateTime::Now();
    return (end - now).TotalSeconds();
}

}  // namespace

void CountDownTextUI::Show(platform::DateTime /*start*/, platform::DateTime end,
                           std::function<void()> callback) {
    StartCounting(SecondsUntil(end), std::move(callback), Format::Default);
}

void CountDownTextUI::Show(platform::TimeSpan remaining, std::function<void()> callback) {
    StartCounting(remaining.TotalSeconds(), std::move(callback), Format::Default);
}

void CountDownTextUI::Show(float seconds, std::function<void()> callback) {
    StartCounting(seconds, std::move(callback), Format::Default);
}

void CountDownTextUI::ShowHMS(platform::DateTime /*start*/, platform::DateTime end,
                              std::function<void()> callback) {
    StartCounting(SecondsUntil(end), std::move(callback), Format::HMS);
}

void CountDownTextUI::ShowHMS(platform::TimeSpan remaining, std::function<void()> callback) {
    StartCounting(remaining.TotalSeconds(), std::move(callback), Format::HMS);
}

void CountDownTextUI::ShowHMS(float seconds, std::function<void()> callback) {
    StartCounting(seconds, std::move(callback), Format::HMS);
}

void CountDownTextUI::StartCounting(double seconds, std::function<void()> callback, Format format) {
    // The running countdown goes first, whatever follows: a Show whose end is past must not leave
    // it running to write over "00:00" and call the new callback a second time.
    counting_ = false;
    callback_ = nullptr;
    gameObject().SetActive(true);
    format_ = format;
    secondsAtShow_ = seconds;
    shownAt_ = platform::DateTime::Now();
    callback_ = std::move(callback);
    counting_ = true;
    Tick();
}

void CountDownTextUI::StopCountDown(const std::string& stopText, bool isBubble) {
    counting_ = false;
    callback_ = nullptr;
    if (stopText.empty()) {
        Write(Localized(FullTerm, FullFallback));
        isFullText_ = true;
        return;
    }
    Write(stopText);
    isLastChangeText_ = true;
    if (isBubble) DoBubble();
}

void CountDownTextUI::DoBubble() {
    if (!text) return;
    platform::Transform* at = &text->transform();
    at->SetLocalScale({1.f, 1.f, 1.f});
    bubble_.Kill();
    bubble_ = platform::DOScale(at, kBubbleScale, kBubbleHalfSeconds);
    bubble_.SetEase(platform::Ease::InOutSine).SetLoops(-1, platform::LoopType::Yoyo);
    ++bubbles_;
}

void CountDownTextUI::OnEnable() {
    languageSource_ = &platform::LocalizationManager::Instance();
    languageSource_->LanguageChanged().Add(this, &CountDownTextUI::OnLanguageChanged);
}

void CountDownTextUI::OnDisable() {
    // Killed without calling back; the owning screen calls Show again when it wants a countdown.
    counting_ = false;
    callback_ = nullptr;
    if (languageSource_ != nullptr && languageSource_ == &platform::LocalizationManager::Instance())
        languageSource_->LanguageChanged().Remove(this, &CountDownTextUI::OnLanguageChanged);
    languageSource_ = nullptr;
}

void CountDownTextUI::OnLanguageChanged() {
    if (!text) return;
    // Both marks may be set (a stop text, then the full word); the full word is written last.
    if (isLastChangeText_) text->SetText(Localized(LastChanceTerm, "Last chance"));
    if (isFullText_) text->SetText(Localized(FullTerm, FullFallback));
}

void CountDownTextUI::Update() {
    if (counting_) Tick();
}

void CountDownTextUI::Tick() {
    const double elapsed = (platform::DateTime::Now() - shownAt_).TotalSeconds();
    const double left = secondsAtShow_ - elapsed;
    isLastChangeText_ = false;
    isFullText_ = false;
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
        formatted_ = format_ == Format::HMS ? TextFormatUtils::FormatTimerHMS(span)
                                            : TextFormatUtils::FormatTimerDefault(span);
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
