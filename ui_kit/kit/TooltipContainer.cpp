/*
 * Keeps one tooltip's state in statics: SetContent overwrites all of it, while Hide drops only the
 * flag and leaves text and anchor readable.
 */
#include "ui_kit/kit/TooltipContainer.h"

void TooltipContainer::SetContent(const std::string& text, platform::GameObject* anchor, float maxWidth) {
    text_ = text;
    anchor_ = anchor;
    maxWidth_ = maxWidth;
    showing_ = true;
}

void TooltipContainer::Hide() {
    showing_ = false;
}

void TooltipContainer::ResetForTests() {
    showing_ = false;
    text_.clear();
    anchor_.Reset();
    maxWidth_ = 0.f;
}
