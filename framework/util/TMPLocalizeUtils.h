#pragma once
// Translated texts by term, with the game's parameter convention "{[PARAM_0]}", "{[PARAM_1]}", ...,
// and the binding of a term or parameters to a shown text. Reads the current localization
// manager (LocalizationManager::Instance()); a term without a translation gives what the manager
// gives for it (an empty text).
//
// A shown text carries its localization as a LocalizedText (its term holder) with an optional
// parameter holder (LocalizedText::Params()); the Set... helpers take that holder and do nothing
// for a text that carries none.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class LocalizedText;
class Text;
}

class TMPLocalizeUtils {
  public:
    // The term in the current language, right-to-left fixed, parameters left as they are.
    static std::string GetLocalizedString(std::string_view term);
    // Every "{[PARAM_0]}" replaced by value.
    static std::string GetLocalizedString(std::string_view term, std::string_view value);
    // For i from 0 in order, every "{[PARAM_i]}" replaced by values[i]; extra values change nothing.
    static std::string GetLocalizedString(std::string_view term, const std::vector<std::string>& values);
    // The term in the named language (name or code), without right-to-left fixing.
    static std::string GetSpecificLanguageString(std::string_view term, std::string_view language);

    // Sets the holder's term, so the text shows its translation; nullptr: nothing.
    static void SetTermLocalize(platform::LocalizedText* text, std::string term);
    // Sets "PARAM_0" on the text's parameter holder and refreshes the text; nothing when the text
    // (or its parameter holder) is missing.
    static void SetParamLocalize(platform::LocalizedText* text, std::string value);
    // The same with "PARAM_" + i for each value, from 0; the text is refreshed once.
    static void SetParamLocalize(platform::LocalizedText* text, const std::vector<std::string>& values);

    // A term holder with a parameter holder that writes its translation into text; nullptr for
    // no text. The holder is the caller's and must not outlive the text's owner.
    static std::unique_ptr<platform::LocalizedText> BindParamTerm(platform::Text* text, std::string term);
    // Sets "PARAM_0" as SetParamLocalize does; when the holder is missing or the table has no
    // translation for its term (an empty text), text shows the bare value instead.
    static void SetParamOrValue(platform::LocalizedText* localized, platform::Text* text, const std::string& value);
};
