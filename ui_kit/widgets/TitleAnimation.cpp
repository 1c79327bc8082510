#include "ui_kit/widgets/TitleAnimation.h"

#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"

std::string TitleAnimation::NormalizeLineBreaks(const std::string& text) {
    // Localized titles arrive with Windows breaks, old Mac breaks or an escaped "\n" typed into
    // the term table; all of them mean one line break.
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            out.push_back('\n');
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (c == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out.push_back('\n');
            ++i;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

void TitleAnimation::SetTextAndPlay(const std::string& text) {
    bool any = false;
    for (const auto& ref : texts) any = any || ref.Get();
    if (!any) return;
    text_ = NormalizeLineBreaks(text);
    ++playCount_;
    for (const auto& ref : texts) {
        platform::Text* label = ref.Get();
        if (!label) continue;
        label->SetText(text_);
        // The text widget has no per-glyph placement, so the label hops as a whole, for as long
        // as the letters' hops in turn would last.
        platform::Transform& t = label->transform();
        platform::DOKill(&t);
        t.SetLocalScale({1, 1, 1});
        platform::DOPunchScale(&t, {0.15f, 0.15f, 0.f}, hopDuration + charDelay * static_cast<float>(text_.size()));
    }
}
