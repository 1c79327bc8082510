/*
 * Drives the ads start-up from the remote-config answer to the decision whether ads may run. A
 * test makes the entry object, fires FirebaseManager::OnRemoteConfigFetched by hand and steps
 * frames until the switch has been read, then looks at the diagnostics, the log and whether the
 * managers exist. The switch lives in the device store and its seed is off, so a test that wants
 * ads allowed stores it before firing the answer.
 */
#include <gtest/gtest.h>

#include "ads/startup/AppOpenAdManager.h"
#include "ads/startup/StartupTestSupport.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "remote_config/FirebaseManager.h"

namespace {

using test::StartupTest;
using D = AdsInitializationDiagnostics;
using Stage = AdsInitializationStage;

TEST_F(StartupTest, AFirstRunWithTheSeedOffAndAFailedFetchStartsNothingForTheWholeRun) {
    platform::ScopedLogCapture log;
    MakeEntry();
    // The default of -1 stands for a missing key, so reading 0 proves that the seed was written.
    EXPECT_EQ(Store().GetInt(CheckQC::QcKey, -1), 0) << "seeded from isEnableQC (off)";
    EXPECT_EQ(Store().GetInt(CheckQC::SeededKey, -1), 1);

    FirebaseManager::OnRemoteConfigFetched.Invoke(false);
    EXPECT_TRUE(log->Contains("Check QC Receive firebase result False"));
    ASSERT_TRUE(TickUntilEvaluated());
    EXPECT_TRUE(log->Contains("Check QC Done, value f"));
    EXPECT_EQ(D::Stage(), Stage::QcRejected);
    EXPECT_TRUE(D::RemoteConfigCallbackReceived());
    EXPECT_FALSE(D::RemoteConfigFetchSucceeded());
    EXPECT_FALSE(MediationManager::Exists()) << "the mediation manager is never made";
    EXPECT_FALSE(MediationManager::IsInitialize);
    EXPECT_EQ(configFetched, 0);

    // The switch turning on later in the run, and another answer, start nothing.
    SetRemoteBool(CheckQC::QcKey, true);
    // The first answer settled the run: the consent update is not asked for a second time and the
    // stage stays rejected.
    FirebaseManager::OnRemoteConfigFetched.Invoke(true);
    engine->RunFrames(10);
    EXPECT_EQ(platform::Services::EmbeddedConsent().UpdateCount(), 1);
    EXPECT_EQ(D::Stage(), Stage::QcRejected);
    EXPECT_FALSE(MediationManager::Exists());
    EXPECT_EQ(configFetched, 0);
}

TEST_F(StartupTest, AnAllowingSwitchStartsTheManagersOnceOnTheFirstAnswerOnly) {
    StoreSwitch(true);
    platform::ScopedLogCapture log;
    MakeEntry();
    EXPECT_EQ(Store().GetInt(CheckQC::QcKey, -1), 1) << "the seed is written once per installation";

    FirebaseManager::OnRemoteConfigFetched.Invoke(true);
    // The second answer arrives before any frame has run, so the counts of 1 below also cover a
    // duplicate that comes while the first is still being worked on.
    FirebaseManager::OnRemoteConfigFetched.Invoke(true);
    ASSERT_TRUE(TickUntilEvaluated());
    engine->RunFrames(5);
    EXPECT_EQ(configFetched, 1);
    EXPECT_EQ(log->CountContaining("Check QC Done, value t"), 1);
    EXPECT_EQ(log->CountContaining("UMPManager.InitUMP"), 1);
    EXPECT_TRUE(D::QcEnabled());
    EXPECT_TRUE(D::MediationRequested());
    ASSERT_TRUE(MediationManager::Exists());
    EXPECT_TRUE(MediationManager::Instance()->HasInitRun());
    // The app-open format is asked to start, and stays unstarted.
    ASSERT_TRUE(AppOpenAdManager::Exists());
    EXPECT_FALSE(AppOpenAdManager::Instance()->CanShowAd());
    EXPECT_EQ(platform::Time::timeScale(), 1.f);
}

TEST_F(StartupTest, ADestroyedSwitchNoLongerListens) {
    StoreSwitch(true);
    MakeEntry();
    EXPECT_EQ(CheckQC::Instance(), qc);
    EXPECT_EQ(UMPManager::Instance(), ump);
    // Both components sit on the one entry object, so both instances turn null before the answer
    // is fired.
    platform::Object::DestroyImmediate(&qc->gameObject());
    EXPECT_EQ(CheckQC::Instance(), nullptr);
    EXPECT_EQ(UMPManager::Instance(), nullptr);
    FirebaseManager::OnRemoteConfigFetched.Invoke(true);
    engine->RunFrames(5);
    EXPECT_EQ(configFetched, 0);
    EXPECT_FALSE(D::UmpRequested());
}

TEST_F(StartupTest, AMissingConsentStepIsMadeRatherThanStallingTheStart) {
    StoreSwitch(true);
    platform::ScopedLogCapture log;
    // Built without MakeEntry, so no UMPManager is there when the answer arrives.
    qc = platform::GameObject::Create("Entry")->AddComponent<CheckQC>();
    FirebaseManager::OnRemoteConfigFetched.Invoke(true);
    EXPECT_TRUE(log->Contains("no UMPManager"));
    ASSERT_TRUE(TickUntilEvaluated());
    EXPECT_TRUE(D::QcEnabled());
}

}  // namespace
