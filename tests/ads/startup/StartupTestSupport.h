#pragma once
// The ads start-up on a test engine: the entry object with UMPManager and CheckQC, and a consent
// platform that wraps an embedded one to see the game's time scale when the form is asked for
// (or to throw there, as a broken platform would).
#include <memory>
#include <stdexcept>
#include <string>

#include "ads/AdsTestSupport.h"
#include "ads/MediationManager.h"
#include "ads/startup/AdsInitializationDiagnostics.h"
#include "ads/startup/CheckQC.h"
#include "ads/startup/UMPManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/services/Services.h"
#include "platform/services/consent/EmbeddedConsentService.h"

namespace test {

class WatchedConsent : public platform::IConsentService {
  public:
    void Update(const platform::ConsentRequestParameters& request, platform::ConsentCompletion done) override {
        Embedded().Update(request, std::move(done));
    }
    void LoadAndShowConsentFormIfRequired(platform::ConsentCompletion done) override {
        timeScaleAtForm = platform::Time::timeScale();
        ++formAsks;
        if (throwAtForm) throw std::runtime_error("form library missing");
        Embedded().LoadAndShowConsentFormIfRequired(std::move(done));
    }
    platform::ConsentStatus GetConsentStatus() const override { return Embedded().GetConsentStatus(); }
    platform::ConsentOutcome Outcome() const override { return Embedded().Outcome(); }
    bool CanRequestAds() const override { return Embedded().CanRequestAds(); }
    void Reset() override { Embedded().Reset(); }

    platform::EmbeddedConsentService& Embedded() { return inner; }
    const platform::EmbeddedConsentService& Embedded() const { return inner; }

    platform::EmbeddedConsentService inner;

    float timeScaleAtForm = -1;
    int formAsks = 0;
    bool throwAtForm = false;
};

class StartupTest : public AdsTest {
  protected:
    void SetUp() override {
        AdsTest::SetUp();
        AdsInitializationDiagnostics::Reset();
    }
    void TearDown() override {
        AdsInitializationDiagnostics::Reset();
        MediationManager::ResetStatics();
        AdsTest::TearDown();
    }

    // The entry object as the entry scene builds it: the consent step first, then the switch.
    CheckQC* MakeEntry() {
        auto* root = platform::GameObject::Create("Entry");
        ump = root->AddComponent<UMPManager>();
        qc = root->AddComponent<CheckQC>();
        qc->OnConfigFetched.Add(platform::Delegate<>([this] { ++configFetched; }));
        return qc;
    }
    // A later run whose fetch stored the switch: the seed is not written again.
    void StoreSwitch(bool allowed) {
        Store().SetInt(CheckQC::SeededKey, 1);
        Store().SetInt(CheckQC::QcKey, allowed ? 1 : 0);
    }
    // Frames until the ads switch was read, at most `frames`; answers whether it was.
    bool TickUntilEvaluated(int frames = 20) {
        return engine->RunUntil([] { return AdsInitializationDiagnostics::QcEvaluationCompleted(); }, frames);
    }

    UMPManager* ump = nullptr;
    CheckQC* qc = nullptr;
    int configFetched = 0;
};

}  // namespace test
