// The main screen's shipped template: every scene reference the screen reads is set, the board is
// complete (start area and eight leaves, each leaf with its view and water points), the parts
// that must start hidden do, what the board and the tweens copy can be copied, and the screen
// opened on it by the launcher lays the run out.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "../SwampQuestScreensFixture.h"

#include "events/swamp_quest/SwampQuestTimer.h"
#include "events/swamp_quest/ui/SwampQuestLeafPath.h"
#include "events/swamp_quest/ui/SwampQuestMainScreen.h"
#include "events/swamp_quest/ui/SwampQuestMainScreenTweens.h"
#include "events/swamp_quest/ui/SwampQuestMilestoneView.h"
#include "events/swamp_quest/ui/SwampQuestProfileView.h"
#include "events/swamp_quest/ui/SwampQuestTooltip.h"
#include "events/swamp_quest/ui/SwampQuestTutorial.h"
#include "home/widgets/AvatarController.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/anim/SkeletonComponents.h"
#include "platform/anim/SkeletonData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"

namespace {

using platform::GameObject;
using platform::Vector3;
using Screen = SwampQuestMainScreen;

// The template's own parts (copied by the board and the tweens), registered beside it.
const char* const kParts[] = {"SwampQuest/MainBotAvatar", "SwampQuest/MainSinkMask", "SwampQuest/MainSplash",
                              Screen::UserDefaultFrameTemplate, Screen::TemplateName};

class SwampQuestMainScreenTemplateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* key : kParts)
            if (!platform::Templates::Has(key)) added.push_back(key);
        Screen::RegisterTemplates();
        root = platform::Templates::Build(Screen::TemplateName);
        ASSERT_NE(root, nullptr);
        screen = root->GetComponent<Screen>();
        ASSERT_NE(screen, nullptr);
    }
    void TearDown() override {
        for (const char* key : added) platform::Templates::Unregister(key);
    }
    // Under the screen's root (a reference into another tree would outlive its screen).
    bool Inside(const platform::Component* part) const {
        return part && part->transform().IsChildOf(&root->transform());
    }

    platform::Engine engine;
    std::vector<const char*> added;
    GameObject* root = nullptr;
    Screen* screen = nullptr;
};

TEST_F(SwampQuestMainScreenTemplateTest, EverySceneReferenceIsSetInsideTheScreenAndTheRightPartsStartHidden) {
    EXPECT_FALSE(root->activeSelf());
    const struct {
        const char* name;
        const platform::Component* part;
        bool activeSelf;
    } parts[] = {
        {"btnClose", screen->btnClose.Get(), true},
        {"btnInfo", screen->btnInfo.Get(), true},
        {"maskBtn", screen->maskBtn.Get(), false},
        {"txtLevel", screen->txtLevel.Get(), true},
        {"txtPlayer", screen->txtPlayer.Get(), true},
        {"txtGrandPrize", screen->txtGrandPrize.Get(), true},
        {"collectFx", screen->collectFx.Get(), false},
        {"path (on the root)", screen->path.Get(), false},
        {"profileRoot", screen->profileRoot.Get(), true},
        {"userProfile", screen->userProfile.Get(), true},
        {"timerBubble", screen->timerBubble.Get(), false},
        {"txtBubbleLevel", screen->txtBubbleLevel.Get(), true},
        {"txtTimer", screen->txtTimer.Get(), true},
        {"timer", screen->timer.Get(), true},
        {"clockIcon", screen->clockIcon.Get(), true},
        {"eventTimer", screen->eventTimer.Get(), false},
        {"tutorial", screen->tutorial.Get(), true},
        {"tooltip", screen->tooltip.Get(), false},
        {"bigCoins", screen->bigCoins.Get(), true},
    };
    for (const auto& part : parts) {
        ASSERT_TRUE(Inside(part.part)) << part.name;
        EXPECT_EQ(part.part->gameObject().activeSelf(), part.activeSelf) << part.name;
    }
    // The continue button lies under the header and the buttons: they still take taps over it.
    const auto order = [this](const platform::Component* part) {
        const platform::Transform* t = &part->transform();
        while (t->parent() != &root->transform()) t = t->parent();
        return t->GetSiblingIndex();
    };
    for (const platform::Component* above : {static_cast<const platform::Component*>(screen->btnClose.Get()),
                                             static_cast<const platform::Component*>(screen->btnInfo.Get()),
                                             static_cast<const platform::Component*>(screen->txtLevel.Get())})
        EXPECT_GT(order(above), order(screen->maskBtn.Get())) << above->gameObject().name();

    // Exactly one header variant shows, the subtitle.
    const struct {
        const char* name;
        GameObject* variant;
        bool active;
    } headers[] = {{"txtSubTitle", screen->txtSubTitle.Get(), true},
                   {"txtFailed", screen->txtFailed.Get(), false},
                   {"txtNextStep", screen->txtNextStep.Get(), false},
                   {"txtSuccess", screen->txtSuccess.Get(), false}};
    for (const auto& header : headers) {
        ASSERT_NE(header.variant, nullptr) << header.name;
        EXPECT_EQ(header.variant->activeSelf(), header.active) << header.name;
        EXPECT_FALSE(header.variant->GetComponent<platform::Text>()->text().empty()) << header.name;
    }

    // The two countdowns count to the right ends; the bubble's text is a format with both numbers.
    EXPECT_EQ(screen->timer->target, static_cast<int32_t>(SwampQuestTimer::Target::Run));
    EXPECT_EQ(screen->eventTimer->target, static_cast<int32_t>(SwampQuestTimer::Target::RunEnd));
    const std::string bubble = screen->txtBubbleLevel->text();
    EXPECT_NE(bubble.find(Screen::BubbleParamDone), std::string::npos) << bubble;
    EXPECT_NE(bubble.find(Screen::BubbleParamRequired), std::string::npos) << bubble;
    // The prize graphic takes the taps that open its tooltip.
    EXPECT_TRUE(screen->bigCoins->raycastTarget());

    // The player's avatar stands among the avatars and wears the screen's own frame over the default.
    EXPECT_TRUE(screen->userProfile->transform().IsChildOf(screen->profileRoot.Get()));
    EXPECT_EQ(screen->userProfile->userDefaultFrame, Screen::UserDefaultFrameTemplate);
    EXPECT_EQ(screen->userDefaultFrameOverride, Screen::UserDefaultFrameTemplate);
    EXPECT_TRUE(platform::Templates::Has(Screen::UserDefaultFrameTemplate));

    // The tweens work on this board, with its layers and templates.
    ASSERT_NE(screen->tweens, nullptr);
    EXPECT_NE(screen->tweens->sinkMaskTemplate, nullptr);
    EXPECT_NE(screen->tweens->splashTemplate, nullptr);
    EXPECT_TRUE(screen->tweens->sinkLayer && screen->tweens->sinkLayer->IsChildOf(&root->transform()));
    EXPECT_EQ(screen->tweens->collectFx, screen->collectFx.Get());
    EXPECT_EQ(screen->tweens->profileRoot, screen->profileRoot.Get());

    // The tutorial: an intro and a stage-2 sequence, every stage a hidden layer with its tap.
    const SwampQuestTutorial& tutorial = *screen->tutorial;
    EXPECT_FALSE(tutorial.introStages.empty());
    EXPECT_EQ(tutorial.stage2Stages.size(), 1u);
    for (const auto* stages : {&tutorial.introStages, &tutorial.stage2Stages})
        for (const SwampQuestTutorial::Stage& stage : *stages) {
            ASSERT_TRUE(stage.root && stage.tapClose) << "a stage lacks its layer or tap";
            EXPECT_FALSE(stage.root->activeSelf()) << stage.root->name();
            EXPECT_TRUE(stage.tapClose->transform().IsChildOf(&stage.root->transform())) << stage.root->name();
            EXPECT_FALSE(stage.highlights.empty()) << stage.root->name();
            for (const auto& part : stage.highlights) EXPECT_TRUE(part && Inside(&part->transform()));
        }
}

TEST_F(SwampQuestMainScreenTemplateTest, TheBoardHasTheStartAreaAndEightLeavesEachWithItsViewAndWaterPoints) {
    const SwampQuestLeafPath& path = *screen->path;
    EXPECT_EQ(&path.gameObject(), root);
    ASSERT_EQ(path.milestonePoints.size(), 9u);
    std::set<const platform::RectTransform*> water;
    for (int step = 0; step <= SwampQuestLeafPath::LeafCount; ++step) {
        ASSERT_TRUE(Inside(path.milestonePoints[step])) << "point " << step;
        if (step == 0) continue;
        SwampQuestMilestoneView* leaf = path.GetLeaf(step);
        ASSERT_NE(leaf, nullptr) << "leaf " << step;
        // Its art has data (an empty skeleton logs an error as it wakes) with both skins and the
        // animations the leaf plays.
        ASSERT_NE(leaf->skeleton, nullptr) << "leaf " << step;
        const auto& art = leaf->skeleton->skeletonDataAsset();
        ASSERT_TRUE(art && art->GetSkeletonData()) << "leaf " << step;
        for (const std::string& skin : {leaf->normalSkin, leaf->doubleLevelSkin})
            EXPECT_NE(art->GetSkeletonData()->FindSkin(skin), nullptr) << "leaf " << step << " " << skin;
        for (const std::string& animation : {leaf->landingAnimation, leaf->sinkAnimation})
            EXPECT_NE(art->GetSkeletonData()->FindAnimation(animation), nullptr) << "leaf " << step << " " << animation;
        ASSERT_EQ(leaf->WaterPoints().size(), 3u) << "leaf " << step;
        for (const platform::RectTransform* point : leaf->WaterPoints()) {
            ASSERT_TRUE(Inside(point)) << "leaf " << step;
            // Outside the leaf: a leaf that sank (scaled to nothing) must not pull its water in.
            EXPECT_FALSE(point->IsChildOf(path.milestonePoints[step])) << "leaf " << step;
            water.insert(point);
        }
        // Up the screen, one leaf after the other, alternating sides.
        const Vector3 at = path.milestonePoints[step]->localPosition();
        const Vector3 before = path.milestonePoints[step - 1]->localPosition();
        EXPECT_GT(at.y, before.y) << "leaf " << step;
        if (step > 1) {
            EXPECT_NE(at.x > 0, before.x > 0) << "leaf " << step;
        }
    }
    EXPECT_EQ(water.size(), 24u) << "every leaf has water points of its own";
    EXPECT_TRUE(Inside(path.startAreaUser));
    EXPECT_GE(path.startAreaBots.size(), 6u);
    for (const auto* spot : path.startAreaBots) EXPECT_TRUE(Inside(spot));
    EXPECT_FALSE(path.startAreaWaterPoints.empty());

    // The simulated players' avatar: hidden, with the view, the avatar widget and a canvas group.
    ASSERT_NE(path.botTemplate, nullptr);
    EXPECT_FALSE(path.botTemplate->activeSelf());
    EXPECT_NE(path.botTemplate->GetComponent<SwampQuestProfileView>(), nullptr);
    EXPECT_NE(path.botTemplate->GetComponent<AvatarController>(), nullptr);
    EXPECT_NE(path.botTemplate->GetComponent<platform::CanvasGroup>(), nullptr);
    EXPECT_EQ(path.profileRoot, screen->profileRoot.Get());
    EXPECT_EQ(path.UserAvatar(), &screen->userProfile->gameObject());
}

// The board copies its avatar template and the tweens their mask: only a template's own root can
// be copied, so a part made as a plain child would leave the board empty and sinkers unmasked.
TEST_F(SwampQuestMainScreenTemplateTest, TheBoardLaysOutCopiesOfItsAvatarAndTheTweensMaskSinkers) {
    SwampQuestLeafPath& path = *screen->path;
    path.Layout(3, 4, 3);
    ASSERT_EQ(path.Bots().size(), 4u);
    for (const auto& bot : path.Bots()) {
        ASSERT_TRUE(bot);
        EXPECT_TRUE(bot->activeSelf());
        EXPECT_EQ(bot->transform().parent(), screen->profileRoot.Get());
        EXPECT_NE(bot->GetComponent<SwampQuestProfileView>(), nullptr);
    }
    for (int leaf = 1; leaf <= 8; ++leaf)
        EXPECT_EQ(path.milestonePoints[leaf]->localScale().x, leaf < 3 ? 0.f : 1.f) << "leaf " << leaf;
    // The player stands on its spot of leaf 3, the simulated players behind it.
    const Vector3 user = screen->userProfile->transform().position();
    EXPECT_EQ(user, path.PointPosition(3, -1, 0));
    for (const auto& bot : path.Bots()) EXPECT_GT(bot->transform().position().y, user.y);

    // The start area puts everybody on its own spots.
    path.Layout(0, 3, 0);
    EXPECT_EQ(screen->userProfile->transform().position(), path.startAreaUser->position());
    for (size_t i = 0; i < path.Bots().size(); ++i)
        EXPECT_EQ(path.Bots()[i]->transform().position(), path.startAreaBots[i]->position()) << "slot " << i;

    GameObject* sinker = path.Bots()[0].Get();
    GameObject* mask = screen->tweens->AttachSinkMask(sinker, path.GetWaterPoints(0)[0]->position());
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(sinker->transform().parent(), &mask->transform());
    EXPECT_EQ(mask->transform().parent(), screen->tweens->sinkLayer);
}

}  // namespace

namespace swamp_screens_test {
namespace {

// The screen as the launcher opens it from its shipped template, over a running record.
class SwampQuestMainScreenOnItsTemplateTest : public SwampQuestScreensTest {
  protected:
    void SetUp() override {
        SwampQuestScreensTest::SetUp();
        for (const char* key : kParts)
            if (!platform::Templates::Has(key)) added.push_back(key);
        platform::Templates::Unregister(SwampQuestPopupNames{}.main);
        SwampQuestMainScreen::RegisterTemplates();
    }
    void TearDown() override {
        for (const char* key : added) platform::Templates::Unregister(key);
        SwampQuestScreensTest::TearDown();
    }
    std::vector<const char*> added;
};

// The screen wakes on its template (its buttons, board and avatars wired) and shows the run; its
// board then lays out the step reached with avatars that show the run's players.
TEST_F(SwampQuestMainScreenOnItsTemplateTest, OpenedOnARunItShowsAndItsBoardLaysOutTheStepReached) {
    for (int32_t milestone : {0, 3}) {
        SCOPED_TRACE("milestone " + std::to_string(milestone));
        store->state = std::make_shared<SwampQuestState>();
        Running();
        State().milestoneIndex = milestone;
        SwampQuestMainScreen* screen =
            SwampQuestPopupLauncher(event).OpenMain(SwampQuestPresentation::None, nullptr, /*byClick=*/true);
        ASSERT_NE(screen, nullptr);
        engine->RunFrames(3);
        ASSERT_TRUE(screen->gameObject().activeInHierarchy());
        EXPECT_FALSE(screen->IsAnimating());
        EXPECT_EQ(screen->LevelText(), std::to_string(milestone) + "/8");
        EXPECT_EQ(screen->ActiveHeader(), "subtitle");
        EXPECT_TRUE(screen->CloseInteractable());
        EXPECT_FALSE(screen->ContinueShown());

        SwampQuestLeafPath& path = *screen->path;
        const int32_t bots = event->VisibleProfiles(milestone) - 1;
        ASSERT_GT(bots, 0);
        path.BuildRoster(State().seed, [this](int32_t step) { return event->VisibleProfiles(step) - 1; });
        path.Layout(milestone, bots, milestone);
        engine->RunFrames(1);
        ASSERT_EQ(static_cast<int32_t>(path.Bots().size()), bots);
        for (const auto& bot : path.Bots()) {
            ASSERT_TRUE(bot);
            EXPECT_TRUE(bot->activeInHierarchy());
            // Shown as a simulated player: the placeholder gave way to the look.
            for (const auto& placeholder : bot->GetComponent<SwampQuestProfileView>()->defaultObjects)
                EXPECT_FALSE(placeholder->activeSelf());
        }
        EXPECT_TRUE(screen->userProfile->gameObject().activeInHierarchy());
        for (int leaf = 1; leaf <= 8; ++leaf)
            EXPECT_EQ(path.milestonePoints[leaf]->localScale().x, leaf < milestone ? 0.f : 1.f) << "leaf " << leaf;
        // The player on its spot (riding the leaf's bob, so only near it in height).
        const platform::Vector3 user = screen->userProfile->transform().position();
        const platform::Vector3 spot = path.PointPosition(milestone, -1, 0);
        EXPECT_NEAR(user.x, spot.x, 1e-3f);
        EXPECT_NEAR(user.y, spot.y, 20.f);
        screen->Hide(nullptr, /*instant=*/true);
        engine->RunFrames(1);
    }
}

}  // namespace
}  // namespace swamp_screens_test
