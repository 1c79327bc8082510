#pragma once
// The consent-management platform as the game sees it: an update of the consent information
// for a request (under-age tag, optional debug settings), then loading and showing the consent
// form when the platform finds it required. Both completions may come on ANY thread (the game
// hands them to the main thread itself); they receive a form error or none.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The platform's values: the start-up asks for the European Economic Area as 1.
enum class ConsentDebugGeography {
    Disabled = 0,
    EEA = 1,
    NotEEA = 2,
};

struct ConsentDebugSettings {
    ConsentDebugGeography debugGeography = ConsentDebugGeography::Disabled;
    std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    // Honoured in debug builds only: a release build (NDEBUG) ignores them.
    std::optional<ConsentDebugSettings> debugSettings;
};

// The platform's error record. It has no text form of its own: its default text form is its
// type's name, kTypeName, carrying neither code nor message.
struct ConsentFormError {
    static constexpr const char* kTypeName = "FormError";
    int errorCode = 0;
    std::string message;
};

enum class ConsentStatus {
    Unknown,      // no update has completed
    NotRequired,  // outside the consent regions
    Required,     // the form must be shown
    Obtained,     // the player answered the form
};

// What the player's answer means for personalised ads.
enum class ConsentOutcome {
    Unknown,      // no answer yet, or the update failed: counts as no consent
    Granted,
    Denied,
    NotRequired,  // outside the consent regions: no consent is needed
};
const char* ConsentOutcomeName(ConsentOutcome outcome);  // "unknown", "granted", ...

using ConsentCompletion = std::function<void(std::optional<ConsentFormError>)>;

class IConsentService {
  public:
    virtual ~IConsentService() = default;

    // Updates the consent information; the completion runs once, on any thread.
    virtual void Update(const ConsentRequestParameters& request, ConsentCompletion onComplete) = 0;
    // Loads and shows the form when the status is Required; otherwise completes with no error
    // and shows nothing. The completion runs once, on any thread. Before a successful update it
    // completes with an error.
    virtual void LoadAndShowConsentFormIfRequired(ConsentCompletion onComplete) = 0;
    virtual ConsentStatus GetConsentStatus() const = 0;
    virtual ConsentOutcome Outcome() const = 0;
    // Granted or not required.
    virtual bool CanRequestAds() const = 0;
    // Forgets the consent information (a debug action).
    virtual void Reset() = 0;
};

}  // namespace platform
