// The cover around a full-screen ad: which overlay it shows, what it hides and puts back.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "ads/AdLoading.h"
#include "ads/MediationManager.h"
#include "ads/RuzIRE.h"
#include "ads/support/FacadeFixture.h"
#include "gameplay/TempData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"

namespace {

using platform::GameObject;

class AdLoadingTest : public test::FacadeTest {
  protected:
    // The flags reset here are statics, so a value left by one test would still be set when the
    // next one starts.
    void TearDown() override {
        TempData::IsDoneLoading = false;
        AdLoading::isBannerDisplayed = AdLoading::isMrecDisplayed = AdLoading::isAdsLoadingDisplayed = false;
        test::FacadeTest::TearDown();
    }
    // Overlays start inactive, so anything Active finds later was switched on by the cover.
    AdLoading* Make(int overlays) {
        auto* loading = GameObject::Create("AdLoading")->AddComponent<AdLoading>();
        for (int i = 0; i < overlays; ++i) {
            GameObject* overlay = GameObject::Create("Overlay" + std::to_string(i));
            overlay->SetActive(false);
            loading->containers.emplace_back(overlay);
        }
        return loading;
    }
    // Gives positions in containers, not objects, so a test can collect the picks in a plain set.
    static std::vector<int> Active(const AdLoading& loading) {
        std::vector<int> active;
        for (size_t i = 0; i < loading.containers.size(); ++i)
            if (loading.containers[i]->activeSelf()) active.push_back(static_cast<int>(i));
        return active;
    }
};

// The pick used to leave out the last overlay whenever there were two or more.
TEST_F(AdLoadingTest, EachOpeningShowsOneOverlayDrawnFromAllOfThem) {
    AdLoading* loading = Make(3);
    EXPECT_EQ(AdLoading::Instance(), loading);
    // A fixed seed makes the run repeatable. With even draws, the chance that 60 openings miss one
    // of three overlays is about 3 * (2/3)^60, far below one in a billion.
    platform::Random::InitState(7);
    std::set<int> picked;
    for (int i = 0; i < 60; ++i) {
        loading->Open();
        const std::vector<int> active = Active(*loading);
        ASSERT_EQ(active.size(), 1u);
        picked.insert(active[0]);
        loading->Close();
        EXPECT_TRUE(Active(*loading).empty());
    }
    EXPECT_EQ(picked, (std::set<int>{0, 1, 2}));

    // One overlay is the smallest range to draw from. The test never destroys the first cover
    // itself, yet Instance must be null once this second one is gone.
    AdLoading* single = Make(1);
    single->Open();
    EXPECT_EQ(Active(*single), std::vector<int>{0});
    platform::Object::Destroy(&single->gameObject());
    engine->Tick();
    EXPECT_EQ(AdLoading::Instance(), nullptr);
}

TEST_F(AdLoadingTest, TheCoverHidesTheBannerAndTheMrecAndPutsBackOnlyWhatShowed) {
    StartMediation();
    TempData::IsDoneLoading = true;
    ASSERT_TRUE(engine->RunUntil([] { return RuzIRE::IsBannerDisplayed(); }, 600));
    // Starting with the banner up and the MREC down tells a cover that restores what it found from
    // one that shows both on closing.
    RuzIRE::HideMREC();
    AdLoading* loading = Make(2);

    loading->Open();
    EXPECT_FALSE(RuzIRE::IsBannerDisplayed());
    EXPECT_TRUE(AdLoading::isAdsLoadingDisplayed);
    loading->Close();
    EXPECT_TRUE(RuzIRE::IsBannerDisplayed()) << "the banner showed: it comes back";
    EXPECT_FALSE(RuzIRE::IsMRECDisplayed()) << "the MREC did not: it stays hidden";
    EXPECT_FALSE(AdLoading::isAdsLoadingDisplayed);

    // The second round starts with the MREC up, so what to restore has to be noted at each
    // opening.
    RuzIRE::ShowMREC();
    ASSERT_TRUE(RuzIRE::IsMRECDisplayed());
    loading->Open();
    EXPECT_FALSE(RuzIRE::IsMRECDisplayed());
    loading->Close();
    EXPECT_TRUE(RuzIRE::IsMRECDisplayed());
}

TEST_F(AdLoadingTest, RegainingFocusClosesACoverStillUpAfterAShortRealWait) {
    AdLoading* loading = Make(2);
    loading->Open();
    platform::Time::SetTimeScale(0.f);  // real time: a stopped game still closes it
    engine->SetFocused(false);
    engine->SetFocused(true);
    // The cover is still up after the first 0.1 s and gone after the second, which puts the wait
    // between those two marks.
    engine->RunSeconds(0.1);
    EXPECT_TRUE(AdLoading::isAdsLoadingDisplayed);
    engine->RunSeconds(0.1);
    EXPECT_FALSE(AdLoading::isAdsLoadingDisplayed);
    EXPECT_TRUE(Active(*loading).empty());
}

}  // namespace
