/*
 * Keeps one shown text in step with its term, its parameters and the current language. SetTerm,
 * enabling, a parameter set with localize and the manager's change notice all lead to OnLocalize,
 * which fetches the translation, fills in the parameters and hands the result to the sink. A weak
 * reference to the manager's change event tells whether the manager still exists, so the text can
 * outlive it.
 */
#include "platform/localization/LocalizedText.h"

#include <algorithm>

#include "platform/engine/Debug.h"

namespace platform {

void LocalizationParams::SetParameterValue(std::string_view name, std::string value, bool localize) {
    auto it = std::find_if(parameters_.begin(), parameters_.end(),
                           [&](const auto& entry) { return entry.first == name; });
    if (it != parameters_.end()) {
        it->second = std::move(value);
    } else {
        parameters_.emplace_back(std::string(name), std::move(value));
    }
    // A caller setting several values can pass localize false for all but the last, so the text is
    // written once.
    if (localize && owner_ != nullptr) owner_->OnLocalize();
}

std::optional<std::string> LocalizationParams::GetParameterValue(std::string_view name) const {
    for (const auto& [key, value] : parameters_) {
        if (key == name) return value;
    }
    return std::nullopt;
}

LocalizedText::LocalizedText(TextSink sink, LocalizationManager* manager)
    : sink_(std::move(sink)), manager_(manager != nullptr ? manager : &LocalizationManager::Instance()) {
    alive_ = manager_->languageChanged_;
    manager_->LanguageChanged().Add(this, &LocalizedText::HandleLanguageChanged);
}

LocalizedText::~LocalizedText() {
    // The lock fails once the manager has released its event, and manager_ itself is not touched
    // here.
    if (auto event = alive_.lock()) event->Remove(this, &LocalizedText::HandleLanguageChanged);
}

void LocalizedText::SetTerm(std::string term) {
    term_ = std::move(term);
    OnLocalize();
}

void LocalizedText::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (enabled_) OnLocalize();
}

void LocalizedText::OnLocalize() {
    if (!enabled_ || term_.empty()) return;
    LocalizationManager* manager = Manager();
    if (manager == nullptr) {
        Debug::LogError("[Localization] text of term \"" + term_ + "\" outlived its localization manager");
        return;
    }
    const std::string translation = manager->GetTranslation(term_, true);
    if (translation.empty()) return;
    // Stored before the sink and Localized run, so both find the new text in Text().
    text_ = manager->ApplyParameters(translation, params_.get());
    if (sink_) sink_(text_);
    localized_.Invoke();
}

LocalizationParams& LocalizedText::AddParams() {
    if (!params_) {
        params_ = std::make_unique<LocalizationParams>();
        params_->owner_ = this;
    }
    return *params_;
}

}  // namespace platform
