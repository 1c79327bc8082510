#pragma once
// The consent platform of the headless platform. Each completion runs on a worker thread that
// the call spawns and joins before it returns: the answer is off the main thread, as on a phone,
// yet its timing stays deterministic (done when the call returns).
//
// The device is in a consent region unless SetInConsentRegion(false); a debug geography (debug
// builds only; a release build logs that it ignores it) overrides that: EEA in, NotEEA out. In a
// region the status after an update is Required until the form was shown once, then Obtained
// with the scripted answer (SetAnswer: Granted or Denied, Denied by default); out of a region it
// is NotRequired. The information lasts for the service's life (Reset forgets it).
// Script operations: "Update" and "Form": a failure completes with a ConsentFormError carrying
// the message (code kScriptedErrorCode) and changes nothing. SetSilent(true) makes every later
// call never complete (a platform that never calls back).
//
// Like a phone's platform it leaves the TCF purpose-consent string in the app's default shared
// preferences (those of the embedded Android bridge; a replacement bridge keeps its own): when
// the form is answered, one character per purpose, all "1" when granted, all "0" when denied; an
// update out of a region, and Reset, remove it.
#include <memory>
#include <thread>

#include "platform/services/ServiceScript.h"
#include "platform/services/consent/ConsentService.h"

namespace platform {

class EmbeddedConsentService : public IConsentService {
  public:
    static constexpr int kScriptedErrorCode = 1;
    static constexpr const char* kPurposeConsentsKey = "IABTCF_PurposeConsents";
    // The eleven purposes of the framework's current version.
    static constexpr const char* kAllPurposesGranted = "11111111111";
    static constexpr const char* kAllPurposesDenied = "00000000000";

    EmbeddedConsentService();
    ~EmbeddedConsentService() override;

    void Update(const ConsentRequestParameters& request, ConsentCompletion onComplete) override;
    void LoadAndShowConsentFormIfRequired(ConsentCompletion onComplete) override;
    ConsentStatus GetConsentStatus() const override;
    ConsentOutcome Outcome() const override;
    bool CanRequestAds() const override;
    void Reset() override;

    // --- scripting
    ServiceScript& Script();
    void SetInConsentRegion(bool inRegion);
    // The player's answer on the form: Granted or Denied (others are ignored, logged).
    void SetAnswer(ConsentOutcome answer);
    void SetSilent(bool silent);

    // --- what happened
    int UpdateCount() const;
    int FormShownCount() const;
    // The request of the last update, as received (debug settings included even when ignored).
    const std::optional<ConsentRequestParameters>& LastRequest() const;
    // Whether the last request's debug settings took effect (false in a release build).
    bool LastDebugSettingsApplied() const;
    // The thread the last completion ran on.
    std::thread::id LastCompletionThread() const;

  private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace platform
