/*
 * Looks up translated texts through the current localization manager, and passes terms and
 * parameter values on to the holders of shown texts. The string look-ups translate first and then
 * fill the placeholders in the result. The setters work on a LocalizedText, which BindParamTerm
 * builds complete with its parameter holder.
 */
#include "framework/util/TMPLocalizeUtils.h"

#include "platform/localization/LocalizationManager.h"
#include "platform/localization/LocalizedText.h"
#include "platform/engine/Object.h"
#include "platform/ui/Text.h"

namespace {

constexpr const char* kParamPrefix = "PARAM_";

// Asked for at each call and not kept, so a look-up goes to whichever manager is current.
platform::LocalizationManager& Manager() {
    return platform::LocalizationManager::Instance();
}

}  // namespace

std::string TMPLocalizeUtils::GetLocalizedString(std::string_view term) {
    return Manager().GetTranslation(term, true);
}

// A translation "{[PARAM_0]} coins" with value "5" gives "5 coins".
std::string TMPLocalizeUtils::GetLocalizedString(std::string_view term, std::string_view value) {
    return platform::LocalizationManager::ReplaceParameter(GetLocalizedString(term), "PARAM_0", value);
}

std::string TMPLocalizeUtils::GetLocalizedString(std::string_view term, const std::vector<std::string>& values) {
    return platform::LocalizationManager::ApplyIndexedParameters(GetLocalizedString(term), values);
}

std::string TMPLocalizeUtils::GetSpecificLanguageString(std::string_view term, std::string_view language) {
    return Manager().GetTranslationInLanguage(term, language, false);
}

void TMPLocalizeUtils::SetTermLocalize(platform::LocalizedText* text, std::string term) {
    if (text == nullptr) return;
    text->SetTerm(std::move(term));
}

void TMPLocalizeUtils::SetParamLocalize(platform::LocalizedText* text, std::string value) {
    if (text == nullptr || text->Params() == nullptr) return;
    text->Params()->SetParameterValue("PARAM_0", std::move(value), true);
}

void TMPLocalizeUtils::SetParamLocalize(platform::LocalizedText* text, const std::vector<std::string>& values) {
    if (text == nullptr || text->Params() == nullptr) return;
    // All values first, then one write, so the text never shows a half-filled state.
    for (size_t i = 0; i < values.size(); ++i)
        text->Params()->SetParameterValue(kParamPrefix + std::to_string(i), values[i], false);
    // The loop passes false to hold back the refresh, so this call is what brings the new values
    // into the text.
    text->OnLocalize();
}

std::unique_ptr<platform::LocalizedText> TMPLocalizeUtils::BindParamTerm(platform::Text* text, std::string term) {
    if (!text) return nullptr;
    // The callback can run after the text is destroyed; the Ref then gives null and the write is
    // skipped.
    platform::Ref<platform::Text> target(text);
    auto localized = std::make_unique<platform::LocalizedText>([target](const std::string& value) {
        if (auto* t = target.Get()) t->SetText(value);
    });
    localized->AddParams();
    localized->SetTerm(std::move(term));
    return localized;
}

void TMPLocalizeUtils::SetParamOrValue(platform::LocalizedText* localized, platform::Text* text,
                                       const std::string& value) {
    // The parameter goes in first, so the emptiness test below sees the refreshed text.
    SetParamLocalize(localized, value);
    if (text && (!localized || localized->Text().empty())) text->SetText(value);
}
