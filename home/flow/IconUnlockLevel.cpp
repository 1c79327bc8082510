/*
 * Writes the unlock level into a label on each enable, creating the localization the first time a
 * text and a term are both present and reusing it afterwards.
 */
#include "home/flow/IconUnlockLevel.h"

#include "platform/localization/LocalizedText.h"
#include "platform/ui/Text.h"

// Constructor and destructor are defined here because the header only forward-declares
// LocalizedText, and unique_ptr needs the full type to delete it.
IconUnlockLevel::IconUnlockLevel() = default;
IconUnlockLevel::~IconUnlockLevel() = default;

void IconUnlockLevel::OnEnable() {
    if (!textUnlock || termUnlock.empty()) return;
    if (!localized_) {
        // The callback holds the Ref rather than this, and checks it at each write.
        platform::Ref<platform::Text> target = textUnlock;
        localized_ = std::make_unique<platform::LocalizedText>([target](const std::string& text) {
            if (auto* label = target.Get()) label->SetText(text);
        });
    }
    // The parameter first, without a write, so the term is shown once and already filled.
    localized_->AddParams().SetParameterValue("PARAM_0", std::to_string(levelUnlock), false);
    // With the term unchanged, OnLocalize refreshes the text so that a new levelUnlock shows.
    if (localized_->Term() != termUnlock)
        localized_->SetTerm(termUnlock);
    else
        localized_->OnLocalize();
}
