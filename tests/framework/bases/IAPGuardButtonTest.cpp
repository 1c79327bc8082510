/*
 * Taps a guarded buy button and checks that a purchase starts only when the condition passes, with
 * a separate test for the inverting condition. Build puts the buttons, a counting condition, a
 * counting action and the guard on one object; after a tap, the counters show what the guard asked
 * and ran, and the embedded store shows what was bought. The store is reached through static
 * services, so it is reset after each test and between table rows.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/bases/IAPGuardButton.h"
#include "framework/bases/Invert.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Services.h"

namespace {

using platform::ProductButtonType;

class CountingCondition : public MonoCondition {
  public:
    bool answer = true;
    int checks = 0;
    bool Check() override {
        ++checks;
        return answer;
    }
};

class CountingAction : public MonoAction {
  public:
    int runs = 0;
    void Execute() override { ++runs; }
};

// One guard as a template builds it: a tapped button, a product button, a condition and an
// action, filled before the guard is created.
class IAPGuardButtonTest : public ::testing::Test {
  protected:
    void TearDown() override { platform::Services::Reset(); }

    // Creates a new root object on each call and points the fixture's members at its components,
    // so the counters start from zero again. A test that calls it in a loop must not keep pointers
    // from the round before.
    void Build(ProductButtonType type, std::string productId = "pack_small") {
        auto* root = platform::GameObject::Create("guard");
        button = root->AddComponent<platform::Button>();
        product = root->AddComponent<platform::ProductButton>();
        product->productId = std::move(productId);
        product->buttonType = type;
        condition = root->AddComponent<CountingCondition>();
        action = root->AddComponent<CountingAction>();
        // The scope stays open until Build returns, so the guard's four references are set before
        // it closes.
        platform::ConstructionScope scope;
        guard = root->AddComponent<IAPGuardButton>();
        guard->btnBuy = button;
        guard->btnBuyCodeless = product;
        guard->conditionCheck = condition;
        guard->actionExecuteWhenFailed = action;
    }

    // Repeats are kept, so a purchase started twice by one tap would show as two equal ids and
    // fail the comparison.
    std::vector<std::string> InitiatedIds() {
        std::vector<std::string> ids;
        for (const auto& p : platform::Services::EmbeddedStore().Initiated()) ids.push_back(p.productId);
        return ids;
    }

    platform::Engine engine;
    platform::Button* button = nullptr;
    platform::ProductButton* product = nullptr;
    CountingCondition* condition = nullptr;
    CountingAction* action = nullptr;
    IAPGuardButton* guard = nullptr;
};

TEST_F(IAPGuardButtonTest, EachTapAsksTheConditionAndBuysOnlyWhenItPasses) {
    struct Case {
        const char* name;
        bool passes;
        ProductButtonType type;
        int actionRuns;
        std::vector<std::string> bought;
    };
    const std::vector<Case> cases = {
        {"failing condition", false, ProductButtonType::Purchase, 1, {}},
        {"passing condition", true, ProductButtonType::Purchase, 0, {"pack_small"}},
        {"restore button", true, ProductButtonType::Restore, 0, {}},
        {"failing restore", false, ProductButtonType::Restore, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // TearDown runs once for the whole table, so the rows need their own reset. Without it,
        // the "pack_small" bought in the second row would still be listed in the two restore rows,
        // which expect nothing.
        platform::Services::Reset();
        Build(c.type);
        condition->answer = c.passes;
        button->Press();
        EXPECT_EQ(condition->checks, 1);
        EXPECT_EQ(action->runs, c.actionRuns);
        EXPECT_EQ(InitiatedIds(), c.bought);
    }
}

TEST_F(IAPGuardButtonTest, AFailedTapThenAPassingOneBuysOnceAndThePurchaseCompletes) {
    Build(ProductButtonType::Purchase, "pack_large");
    auto& store = platform::Services::EmbeddedStore();
    store.SetCatalog(platform::ProductCatalog::FromJson(R"({"products": [{"id": "pack_large", "googlePrice": "4.99"}]})"));
    store.Initialize({{"pack_large", platform::ProductType::Consumable}});
    engine.Tick();
    std::vector<std::string> completed;
    platform::Delegate<const platform::StoreProduct&> onDone{
        [&](const platform::StoreProduct& p) { completed.push_back(p.Id()); }};
    store.PurchaseCompleted().Add(onDone);

    condition->answer = false;
    // Calls the handler directly, while the second tap goes through the button. The action count
    // must still be 1 at the end, which shows that the passing tap did not run it.
    guard->OnBtnClick();
    engine.Tick();
    condition->answer = true;
    button->Press();
    engine.RunFrames(2);
    EXPECT_EQ(action->runs, 1);
    EXPECT_EQ(InitiatedIds(), std::vector<std::string>{"pack_large"});
    EXPECT_EQ(completed, std::vector<std::string>{"pack_large"});
}

TEST_F(IAPGuardButtonTest, ABrokenTemplateLogsAndBuysNothing) {
    platform::ScopedLogCapture capture;
    Build(ProductButtonType::Purchase);
    guard->conditionCheck = {};
    guard->OnBtnClick();
    guard->conditionCheck = condition;
    guard->btnBuyCodeless = {};
    guard->OnBtnClick();
    // The product button reference is still empty here too. A failing condition now meets a
    // missing action, and the total over the three calls must be three errors.
    condition->answer = false;
    guard->actionExecuteWhenFailed = {};
    guard->OnBtnClick();
    EXPECT_TRUE(InitiatedIds().empty());
    EXPECT_EQ(capture->Count(platform::LogType::Error), 3);
}

TEST_F(IAPGuardButtonTest, ADestroyedGuardLeavesTheButtonsClickList) {
    Build(ProductButtonType::Purchase);
    // The product button listens too; the guard switched its own purchase off.
    const auto listening = button->onClick.listenerCount();
    EXPECT_FALSE(product->purchaseOnClick);
    platform::Object::DestroyImmediate(guard);
    EXPECT_EQ(button->onClick.listenerCount(), listening - 1);
    // The product button's own listener is still on the list, but its purchase on click is off, so
    // this press buys nothing.
    button->Press();
    EXPECT_TRUE(InitiatedIds().empty());
}

TEST(InvertTest, AnswersTheOppositeAndAsksTheInnerConditionOncePerCheck) {
    platform::Engine engine;
    auto* root = platform::GameObject::Create("conditions");
    auto* inner = root->AddComponent<CountingCondition>();
    auto* invert = root->AddComponent<Invert>();
    invert->condition = inner;
    EXPECT_FALSE(invert->Check());
    inner->answer = false;
    EXPECT_TRUE(invert->Check());
    EXPECT_EQ(inner->checks, 2);

    platform::ScopedLogCapture capture;
    // With no inner condition the answer is false, not the true that inverting a default false
    // would give. The capture was opened just before, so the count of 1 belongs to this check
    // alone.
    invert->condition = {};
    EXPECT_FALSE(invert->Check());  // fails closed
    EXPECT_EQ(capture->Count(platform::LogType::Error), 1);
}

}  // namespace
