#pragma once
// The term and parameter holders a text component carries.
//
// A LocalizedText shows the translation of its term in the current language (right-to-left fixed
// for such languages), with its parameters applied, and writes it again whenever the language
// changes. It writes through the sink it was made with, so the user-interface text that owns it
// (or a test) receives each text. Its parameter holder, when added, answers "{[NAME]}" placeholders
// first; the manager's global sources answer the rest.
//
// The holder subscribes to the manager's change notice for its whole life; it may outlive the
// manager (it then does nothing). Not copyable: the subscription is bound to its address.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/bus/Event.h"
#include "platform/localization/LocalizationManager.h"

namespace platform {

class LocalizedText;

// Named parameter values of one localized text ("PARAM_0", "time", "amount").
class LocalizationParams : public ILocalizationParamsSource {
  public:
    LocalizationParams() = default;
    LocalizationParams(const LocalizationParams&) = delete;
    LocalizationParams& operator=(const LocalizationParams&) = delete;

    // Sets (or adds) the value; with localize, the owning text writes itself again.
    void SetParameterValue(std::string_view name, std::string value, bool localize = true);
    std::optional<std::string> GetParameterValue(std::string_view name) const override;
    // In the order they were first set.
    const std::vector<std::pair<std::string, std::string>>& Parameters() const { return parameters_; }

  private:
    friend class LocalizedText;
    std::vector<std::pair<std::string, std::string>> parameters_;
    LocalizedText* owner_ = nullptr;
};

class LocalizedText {
  public:
    using TextSink = std::function<void(const std::string&)>;

    // manager nullptr: LocalizationManager::Instance() at the time of construction.
    explicit LocalizedText(TextSink sink, LocalizationManager* manager = nullptr);
    ~LocalizedText();
    LocalizedText(const LocalizedText&) = delete;
    LocalizedText& operator=(const LocalizedText&) = delete;

    const std::string& Term() const { return term_; }
    // Sets the term and shows its translation at once (while enabled).
    void SetTerm(std::string term);

    // While disabled, language changes, terms and parameters leave the shown text alone (the game
    // turns automatic localization off where it writes a text itself); enabling writes it again.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    // Writes the current translation through the sink and raises Localized. Nothing while
    // disabled, without a term, or when the term has no translation in any language (the text
    // keeps what it showed).
    void OnLocalize();

    // The parameter holder; nullptr until AddParams.
    LocalizationParams* Params() const { return params_.get(); }
    // Adds the parameter holder when missing and answers it.
    LocalizationParams& AddParams();

    // The last text written.
    const std::string& Text() const { return text_; }
    // Raised after each write (for fix-ups such as turning "\n" into line breaks).
    Event<>& Localized() { return localized_; }

  private:
    void HandleLanguageChanged() { OnLocalize(); }
    // The manager while it exists.
    LocalizationManager* Manager() const { return alive_.expired() ? nullptr : manager_; }

    TextSink sink_;
    LocalizationManager* manager_;
    std::weak_ptr<Event<>> alive_;
    std::string term_;
    std::string text_;
    bool enabled_ = true;
    std::unique_ptr<LocalizationParams> params_;
    Event<> localized_;
};

}  // namespace platform
