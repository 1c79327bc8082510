#include "ui_kit/widgets/TitleAnimation.h"

#include <algorithm>

#include "platform/ui/Text.h"
#include "ui_kit/widgets/TMPCharacterScaleBounce.h"

namespace {

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

std::string TitleAnimation::NormalizeLineBreaks(const std::string& text) {
    if (text.empty()) return text;
    // Term tables hold the breaks escaped, as typed; the longest escape goes first so a typed
    // Windows break is one line break, not two.
    std::string out = text;
    ReplaceAll(out, "\\r\\n", "\n");
    ReplaceAll(out, "\\n", "\n");
    ReplaceAll(out, "\\r", "\n");
    // Texts pasted with real Windows or old Mac breaks mean the same.
    ReplaceAll(out, "\r\n", "\n");
    ReplaceAll(out, "\r", "\n");
    return out;
}

std::vector<TMPCharacterScaleBounce*> TitleAnimation::Bouncers() {
    std::vector<TMPCharacterScaleBounce*> bouncers;
    auto add = [&bouncers](TMPCharacterScaleBounce* bounce) {
        if (bounce && std::find(bouncers.begin(), bouncers.end(), bounce) == bouncers.end())
            bouncers.push_back(bounce);
    };
    for (const auto& ref : txts) add(ref.Get());
    for (const auto& ref : texts) {
        platform::Text* label = ref.Get();
        if (!label) continue;
        auto* bounce = label->gameObject().GetComponent<TMPCharacterScaleBounce>();
        if (!bounce) bounce = label->gameObject().AddComponent<TMPCharacterScaleBounce>();
        add(bounce);
    }
    return bouncers;
}

void TitleAnimation::SetTextAndPlay(const std::string& text) {
    const std::vector<TMPCharacterScaleBounce*> bouncers = Bouncers();
    if (bouncers.empty()) return;
    text_ = NormalizeLineBreaks(text);
    ++playCount_;
    for (TMPCharacterScaleBounce* bounce : bouncers) {
        bounce->SetText(text_);
        bounce->Play();
    }
}
