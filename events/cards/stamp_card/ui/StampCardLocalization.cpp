/*
 * Looks up a stamp card text and returns the caller's fallback when the lookup gives an empty
 * string.
 */
#include "events/cards/stamp_card/ui/StampCardLocalization.h"

#include "platform/localization/LocalizationManager.h"

std::string StampCardLocalization::Get(const std::string& term, const std::string& fallback) {
    std::string text = platform::LocalizationManager::Instance().GetTranslation(term, true);
    return text.empty() ? fallback : text;
}
