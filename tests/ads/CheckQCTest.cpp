/*
 * Drives a CheckQC component through remote-config announcements and checks when its
 * OnConfigFetched event is raised. Cases put the switch values in the device store, build the
 * component on a new game object and then invoke the static
 * FirebaseManager::OnRemoteConfigFetched. The store has to be filled before the component is made,
 * because the seeding is already visible when MakeCheckQC returns.
 */
#include <gtest/gtest.h>

#include "ads/AdsTestSupport.h"
#include "ads/CheckQC.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "remote_config/FirebaseManager.h"

namespace {

using test::AdsTest;

// The delegate keeps the raw pointer, so the counter must outlive every announcement the component
// can still answer.
CheckQC* MakeCheckQC(int* raised) {
    auto* qc = platform::GameObject::Create("CheckQC")->AddComponent<CheckQC>();
    qc->OnConfigFetched.Add(platform::Delegate<>([raised] { ++*raised; }));
    return qc;
}

TEST_F(AdsTest, TheFirstRunSeedsTheSwitchAndAForbiddingSwitchStartsNothing) {
    platform::ScopedLogCapture log;
    int raised = 0;
    MakeCheckQC(&raised);
    // The -1 fallback tells a key that was never written from a stored 0.
    EXPECT_EQ(Store().GetInt(CheckQC::QcKey, -1), 0) << "seeded from isEnableQC (off)";
    EXPECT_EQ(Store().GetInt(CheckQC::SeededKey, -1), 1);

    FirebaseManager::OnRemoteConfigFetched.Invoke(false);
    EXPECT_EQ(raised, 0);
    EXPECT_TRUE(log->Contains("Check QC Receive firebase result False"));
    EXPECT_TRUE(log->Contains("Check QC Done, value f"));
}

TEST_F(AdsTest, AnAllowingSwitchRaisesOnceOnTheFirstAnswerOnly) {
    // A later run: the seed is written and a fetch stored the remote switch on.
    Store().SetInt(CheckQC::SeededKey, 1);
    Store().SetInt(CheckQC::QcKey, 1);
    platform::ScopedLogCapture log;
    int raised = 0;
    MakeCheckQC(&raised);
    EXPECT_EQ(Store().GetInt(CheckQC::QcKey, -1), 1) << "the seed is written once per installation";

    FirebaseManager::OnRemoteConfigFetched.Invoke(true);
    FirebaseManager::OnRemoteConfigFetched.Invoke(true);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(log->CountContaining("Check QC Done, value t"), 1);
}

TEST_F(AdsTest, ADestroyedSwitchNoLongerListens) {
    Store().SetInt(CheckQC::SeededKey, 1);
    Store().SetInt(CheckQC::QcKey, 1);
    int raised = 0;
    CheckQC* qc = MakeCheckQC(&raised);
    EXPECT_EQ(CheckQC::Instance(), qc);
    platform::Object::DestroyImmediate(&qc->gameObject());
    EXPECT_EQ(CheckQC::Instance(), nullptr);
    FirebaseManager::OnRemoteConfigFetched.Invoke(true);
    EXPECT_EQ(raised, 0);
}

}  // namespace
