#include <gtest/gtest.h>

#include "ServiceTestSupport.h"
#include "platform/engine/Exceptions.h"
#include "platform/services/Services.h"
#include "platform/services/store_prompts/EmbeddedStorePrompts.h"

using namespace platform;

namespace {

class StorePromptsTest : public test::ServiceTest {
  protected:
    void TearDown() override { Services::Reset(); }
};

// A flow handed out by the store launches and counts as shown; scripted codes come back as
// answers (not faults), and a flow the store never issued is refused.
TEST_F(StorePromptsTest, ReviewFlowAnswersCodesAndCountsShownDialogs) {
    EmbeddedReviewService& review = Services::EmbeddedReview();
    auto request = Services::Review().RequestReviewFlowAsync();
    EXPECT_FALSE(request.IsCompleted());  // answered on a later frame, as the store's callback is
    ASSERT_TRUE(Finish(request));
    ASSERT_EQ(request.Result().error, ReviewErrorCode::NoError);
    auto launch = Services::Review().LaunchReviewFlowAsync(request.Result().info);
    ASSERT_TRUE(Finish(launch));
    EXPECT_EQ(launch.Result(), ReviewErrorCode::NoError);
    EXPECT_EQ(review.ShownCount(), 1);

    auto forged = Services::Review().LaunchReviewFlowAsync(ReviewInfo{"made-up"});
    ASSERT_TRUE(Finish(forged));
    EXPECT_EQ(forged.Result(), ReviewErrorCode::InvalidRequest);

    review.SetRequestError(ReviewErrorCode::PlayStoreNotFound);
    auto refused = Services::Review().RequestReviewFlowAsync();
    ASSERT_TRUE(Finish(refused));
    EXPECT_EQ(refused.Result().error, ReviewErrorCode::PlayStoreNotFound);
    EXPECT_EQ(ReviewErrorCodeName(refused.Result().error), "PlayStoreNotFound");

    review.SetRequestError(ReviewErrorCode::NoError);
    review.SetLaunchError(ReviewErrorCode::InternalError);
    auto again = Services::Review().RequestReviewFlowAsync();
    ASSERT_TRUE(Finish(again));
    auto failedLaunch = Services::Review().LaunchReviewFlowAsync(again.Result().info);
    ASSERT_TRUE(Finish(failedLaunch));
    EXPECT_EQ(failedLaunch.Result(), ReviewErrorCode::InternalError);
    EXPECT_EQ(review.ShownCount(), 1);
}

// The three ways an update question ends: a request that cannot start throws in the call, an
// error code, and an answer whose reading fails.
TEST_F(StorePromptsTest, UpdateQuestionStartFailureErrorCodeAndUnreadableAnswer) {
    EmbeddedAppUpdateService& update = Services::EmbeddedAppUpdate();
    update.SetAvailability(UpdateAvailability::UpdateAvailable);
    auto answer = Services::AppUpdate().RequestAppUpdateInfoAsync();
    ASSERT_TRUE(Finish(answer));
    EXPECT_EQ(answer.Result().info.Availability(), UpdateAvailability::UpdateAvailable);

    update.Script().FailNext("store missing", "RequestAppUpdateInfo");
    EXPECT_THROW(Services::AppUpdate().RequestAppUpdateInfoAsync(), InvalidOperationException);
    EXPECT_EQ(update.Requests(), 1);

    update.SetError(AppUpdateErrorCode::ApiNotAvailable);
    auto error = Services::AppUpdate().RequestAppUpdateInfoAsync();
    ASSERT_TRUE(Finish(error));
    EXPECT_EQ(error.Result().error, AppUpdateErrorCode::ApiNotAvailable);

    update.SetError(AppUpdateErrorCode::NoError);
    update.SetReadFailure("bad parcel");
    auto unreadable = Services::AppUpdate().RequestAppUpdateInfoAsync();
    ASSERT_TRUE(Finish(unreadable));
    EXPECT_THROW(unreadable.Result().info.Availability(), InvalidOperationException);
}

}  // namespace
