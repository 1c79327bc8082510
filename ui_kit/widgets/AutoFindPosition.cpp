#include "ui_kit/widgets/AutoFindPosition.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

void AutoFindPosition::Awake() {
    rect_ = dynamic_cast<platform::RectTransform*>(&transform());
    if (!rect_) platform::Debug::LogError("RectTransform not found!");
}

void AutoFindPosition::Fit() {
    if (!rect_) rect_ = dynamic_cast<platform::RectTransform*>(&transform());
    platform::Text* text = targetTMP.Get();
    platform::RectTransform* rect = rect_.Get();
    if (!text || !rect) return;
    if (text->text().find('|') == std::string::npos) return;
    text->ForceMeshUpdate();
    // The laid-out character rather than the byte offset in the string: rich-text tags and
    // multi-byte characters before the "|" would shift an index taken from the string.
    for (const platform::TextCharacterInfo& info : text->textInfo().characterInfo) {
        if (info.character != U'|') continue;
        rect->SetAnchoredPosition({(info.bottomLeft.x + info.topRight.x) / 2.f,
                                   (info.bottomLeft.y + info.topRight.y) / 2.f});
        return;
    }
}
