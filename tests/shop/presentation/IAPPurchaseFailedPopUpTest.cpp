#include <gtest/gtest.h>

#include <memory>

#include "ui_kit/frames/FrameManager.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/ui/Selectable.h"
#include "shop/presentation/IAPPurchaseFailedPopUp.h"
#include "support/TempDir.h"

namespace {

class IAPPurchaseFailedPopUpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = data.path();
        options.resourceDir = resources.path();
        engine = std::make_unique<platform::Engine>(options);
        IAPPurchaseFailedPopUp::RegisterTemplate();
    }
    void TearDown() override {
        engine.reset();
        platform::Services::Reset();
    }
    IAPPurchaseFailedPopUp* Push() { return FrameManager::Instance()->Push<IAPPurchaseFailedPopUp>(); }

    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(IAPPurchaseFailedPopUpTest, ContinueHidesAndRunsOnlyThisShowingsAction) {
    // Without an action it only hides.
    IAPPurchaseFailedPopUp* popup = Push();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->btnContinue);
    popup->btnContinue->Press();
    engine->RunFrames(3);
    EXPECT_FALSE(popup->gameObject().activeSelf());

    // With one: it runs once, when the popup has hidden.
    ASSERT_EQ(Push(), popup);
    int first = 0;
    popup->SetOnHide([&] { ++first; });
    popup->OnContinueClick();
    engine->RunFrames(3);
    EXPECT_EQ(first, 1);

    // A later showing without an action of its own does not run the earlier one again.
    ASSERT_EQ(Push(), popup);
    popup->OnContinueClick();
    engine->RunFrames(3);
    EXPECT_EQ(first, 1);
    EXPECT_FALSE(popup->gameObject().activeSelf());
}

}  // namespace
