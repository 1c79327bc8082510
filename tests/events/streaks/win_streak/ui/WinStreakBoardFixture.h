#pragma once
// A win-streak board put together the way its template is: a scroll view whose content holds the
// targets (0: the start, j: milestone j − 1) a fixed step apart, one star per target with its own
// chest and a shadow, one fill bar per gap on the track, a checkpoint marker per chosen target,
// the fish with its shadow, the indicator, the target point in the viewport, the buttons and the
// blocker. The last star is the final prize: its chest sits under the content (not under the
// star), so hiding the unused stars never hides the prize. The canvas is scaled, so world and
// content units differ.
//
// The board is built inactive: activating it (Activate) runs the board's own Awake and OnEnable,
// as the first showing of a template instance does. The manager, when made, is the run's
// singleton, and its strategy has the milestone count the test asks for.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "events/streaks/win_streak/WinStreakTestSupport.h"
#include "events/streaks/win_streak/ui/WinStreakCheckPoints.h"
#include "events/streaks/win_streak/ui/WinStreakChest.h"
#include "events/streaks/win_streak/ui/WinStreakFish.h"
#include "events/streaks/win_streak/ui/WinStreakIndicator.h"
#include "events/streaks/win_streak/ui/WinStreakPopup.h"
#include "events/streaks/win_streak/ui/WinStreakStar.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/TooltipContainer.h"

namespace test {

// A strategy of `milestones` milestones: milestone i needs streak (i + 1) × step and pays
// 10 × (i + 1) coins (base ids "b<i>", card-album ids "a<i>"); the listed milestone indexes are
// checkpoints. The maximum streak is the last milestone's.
inline WinStreakStrategySO BoardStrategy(int milestones, int step = 2, const std::set<int>& checkpoints = {},
                                         int32_t id = 1) {
    WinStreakStrategySO s;
    s.id = id;
    s.name = "Board" + std::to_string(milestones);
    for (int i = 0; i < milestones; ++i) {
        const int streak = (i + 1) * step;
        const bool checkpoint = checkpoints.count(i) > 0;
        s.milestones.push_back(Milestone(streak, checkpoint, {Coins("b" + std::to_string(i), 10 * (i + 1))}));
        s.cardAlbumMilestones.push_back(Milestone(streak, checkpoint, {Coins("a" + std::to_string(i), 10 * (i + 1))}));
    }
    s.maxStreak = milestones > 0 ? milestones * step : 0;
    return s;
}

class WinStreakBoardTest : public WinStreakTest {
  protected:
    // Heights in content units above the content's bottom edge.
    static constexpr float kTargetBase = 200.f;
    static constexpr float kTargetStep = 300.f;
    static constexpr float kTopMargin = 400.f;
    static constexpr float kCanvasScale = 0.5f;
    static constexpr float kViewportHeight = 1600.f;
    static constexpr float kTargetPointHeight = 480.f;  // above the viewport's bottom edge

    void SetUp() override {
        WinStreakTest::SetUp();
        payload = StorePayload(kNowUnix);
    }
    void TearDown() override {
        TooltipContainer::ResetForTests();
        WinStreakTest::TearDown();
    }

    // A manager (switched off: no hooks) whose configuration and current strategy is `strategy`.
    WinStreakManager& MakeBoardManager(const WinStreakStrategySO& strategy) {
        auto* made = platform::GameObject::Create("WinStreak")->AddComponent<WinStreakManager>();
        auto* config = platform::ScriptableObject::CreateInstance<WinStreakConfig>();
        config->strategies.push_back(strategy);
        made->winStreakConfig = config;
        made->currentStrategy = config->GetStrategyById(strategy.id);
        return *made;
    }
    WinStreakManager& MakeBoardManager(int milestones, const std::set<int>& checkpoints = {}) {
        return MakeBoardManager(BoardStrategy(milestones, 2, checkpoints));
    }

    static float TargetHeight(int j) { return kTargetBase + kTargetStep * static_cast<float>(j); }
    float ContentHeight() const { return TargetHeight(layoutMilestones) + kTopMargin; }

    // The board for a layout of n milestones: targets, stars 0..n, bars 0..n−1. Checkpoint markers
    // stand at the listed targets (every target 1..n when the list is empty).
    WinStreakPopup& BuildBoard(int n = 10, std::vector<int> checkpointTargets = {}) {
        using platform::GameObject;
        using platform::RectTransform;
        layoutMilestones = n;
        root = GameObject::CreateWith<RectTransform>("WinStreakBoard");
        root->SetActive(false);
        UiTemplate::RectOf(*root)->SetSizeDelta({1080, 1920});
        root->transform().SetLocalScale({kCanvasScale, kCanvasScale, 1});
        popup = root->AddComponent<WinStreakPopup>();

        GameObject* scroll = UiTemplate::Child(*root, "Scroll", {0, 0}, {1080, kViewportHeight});
        scrollRect = scroll->AddComponent<platform::ScrollRect>();
        scrollRect->SetHorizontal(false);
        scrollRect->SetVertical(true);
        GameObject* view = UiTemplate::Child(*scroll, "Viewport", {0, 0}, {1080, kViewportHeight});
        viewport = UiTemplate::RectOf(*view);
        GameObject* contentObject = UiTemplate::Child(*view, "Content");
        content = UiTemplate::RectOf(*contentObject);
        content->SetAnchors({0.5f, 0.f}, {0.5f, 0.f});
        content->SetPivot({0.5f, 0.f});
        content->SetSizeDelta({1080, ContentHeight()});
        content->SetAnchoredPosition({0, 0});
        scrollRect->SetViewport(viewport);
        scrollRect->SetContent(content);
        popup->scroller = scrollRect;

        // Content children are anchored to its bottom edge (so the content shortening from the
        // top leaves them where they are) and sit at (x, height above that edge).
        auto place = [](GameObject* object, float x, float y) {
            if (RectTransform* rect = UiTemplate::RectOf(*object)) rect->SetAnchors({0.5f, 0.f}, {0.5f, 0.f});
            object->transform().SetLocalPosition({x, y, 0});
        };

        GameObject* track = UiTemplate::Child(*contentObject, "Track", {0, 0}, {120, ContentHeight()});
        place(track, 0, ContentHeight() / 2);
        popup->boardTrack = UiTemplate::RectOf(*track);
        for (int i = 0; i < n; ++i) {
            GameObject* bar = UiTemplate::Child(*track, "Bar" + std::to_string(i), {0, 0}, {40, kTargetStep});
            // Track space: its centre is half the content up.
            bar->transform().SetLocalPosition({0, (TargetHeight(i) + TargetHeight(i + 1)) / 2 - ContentHeight() / 2, 0});
            auto* image = bar->AddComponent<platform::Image>();
            image->SetType(platform::Image::Type::Filled);
            image->SetFillMethod(platform::Image::FillMethod::Vertical);
            popup->progressionBars.push_back(image);
        }

        for (int j = 0; j <= n; ++j) {
            GameObject* target = UiTemplate::Child(*contentObject, "Target" + std::to_string(j), {0, 0}, {10, 10});
            place(target, 0, TargetHeight(j));
            popup->targets.push_back(&target->transform());

            WinStreakStar* star = BuildWinStreakStar(*contentObject, j);
            place(&star->gameObject(), 0, TargetHeight(j));
            popup->milestoneStars.push_back(star);

            WinStreakChest* chest = star->chest.Get();
            if (j == n) {
                chest->transform().SetParent(&content->transform(), true);
                const platform::Vector3 at = chest->transform().localPosition();
                place(&chest->gameObject(), at.x, at.y);
            }
            GameObject* shadow = UiTemplate::Child(*contentObject, "ChestShadow" + std::to_string(j), {0, 0}, {160, 40});
            const platform::Vector3 under = content->InverseTransformPoint(chest->transform().position());
            place(shadow, under.x, under.y - 40);
            popup->chestGraphics.push_back(&chest->gameObject());
            popup->chestShadows.push_back(shadow);
        }
        popup->bigPriceStar = popup->milestoneStars.back();
        popup->bigPriceObj = &popup->milestoneStars.back()->chest->gameObject();

        if (checkpointTargets.empty()) {
            for (int j = 1; j <= n; ++j) checkpointTargets.push_back(j);
        }
        for (int j : checkpointTargets) {
            WinStreakCheckPoints* marker = BuildWinStreakCheckPoints(*contentObject, j);
            place(&marker->gameObject(), 260, TargetHeight(j));
            popup->checkPoints.push_back(marker);
        }

        GameObject* art = UiTemplate::Child(*contentObject, "Art");
        place(art, 0, 0);
        artContainer = &art->transform();
        popup->boardArtContainers.push_back(artContainer);

        WinStreakFish* fishMade = BuildWinStreakFish(*contentObject);
        place(&fishMade->gameObject(), 0, TargetHeight(0));
        popup->fish = fishMade;
        GameObject* anchor = UiTemplate::Child(fishMade->gameObject(), "FishPreferAnchor", {0, 0}, {10, 10});
        popup->fishPreferAnchor = &anchor->transform();
        GameObject* fishShadow = UiTemplate::Child(*contentObject, "FishShadow", {0, 0}, {200, 50});
        place(fishShadow, 0, TargetHeight(0) - 60);
        popup->shadowObject = fishShadow->AddComponent<platform::Image>();

        WinStreakIndicator* indicator = BuildWinStreakIndicator(*contentObject);
        place(&indicator->gameObject(), -300, TargetHeight(0));
        popup->progressionIndicator = indicator;
        popup->txtProgressionIndicator = UiTemplate::TextChild(indicator->gameObject(), "TxtProgression", {0, 0}, {200, 80}, "");

        GameObject* point = UiTemplate::Child(*view, "TargetPoint", {0, 0}, {10, 10});
        point->transform().SetLocalPosition({0, kTargetPointHeight - kViewportHeight / 2, 0});
        popup->targetPoint = &point->transform();

        GameObject* block = UiTemplate::Child(*root, "Blocker", {0, 0}, {1080, 1920});
        block->SetActive(false);
        popup->blocker = block;
        popup->btnClose = UiTemplate::KitButtonChild(*root, "BtnClose", {440, 860}, {120, 120}, "X");
        popup->btnStartPlay = UiTemplate::KitButtonChild(*root, "BtnStartPlay", {0, -860}, {400, 140}, "Play");
        popup->btnInfo = UiTemplate::KitButtonChild(*root, "BtnInfo", {-440, 860}, {120, 120}, "i");
        return *popup;
    }

    // Runs the board's Awake and OnEnable (the first activation of a template instance).
    void Activate() { root->SetActive(true); }

    // A decoration piece under the board's art container whose bottom edge stands at the given
    // height above the content's bottom (a rectangle 100 high; a plain transform sits there).
    platform::Transform* AddArt(const std::string& name, float bottomHeight, bool rectangle = true) {
        platform::GameObject* piece = nullptr;
        if (rectangle) {
            piece = UiTemplate::Child(artContainer->gameObject(), name, {0, 0}, {300, 100});
            piece->transform().SetLocalPosition({-200, bottomHeight + 50, 0});
        } else {
            piece = platform::GameObject::Create(name, artContainer);
            piece->transform().SetLocalPosition({-200, bottomHeight, 0});
        }
        return &piece->transform();
    }

    WinStreakStar* Star(int j) const { return popup->milestoneStars.at(j).Get(); }
    platform::Image* Bar(int i) const { return popup->progressionBars.at(i).Get(); }
    platform::GameObject* Chest(int j) const { return popup->chestGraphics.at(j).Get(); }
    platform::GameObject* Shadow(int j) const { return popup->chestShadows.at(j).Get(); }

    WinStreakService::PayloadPtr payload;
    int layoutMilestones = 0;
    platform::GameObject* root = nullptr;
    WinStreakPopup* popup = nullptr;
    platform::ScrollRect* scrollRect = nullptr;
    platform::RectTransform* viewport = nullptr;
    platform::RectTransform* content = nullptr;
    platform::Transform* artContainer = nullptr;
};

}  // namespace test
