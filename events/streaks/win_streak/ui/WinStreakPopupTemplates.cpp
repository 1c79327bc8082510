// The board's two templates, built for the largest shipped strategy (nine milestones): every
// opening lays the one board out for the strategy in use. The content's pivot is its bottom edge,
// so each child stands at (x, height above the bottom). The track's decoration sits inside the
// gaps between targets, clear of the midpoints the trim sorts by, and the sky art at the top
// stands above the midpoint of the last two targets, so a shorter strategy brings it down and
// hides the gaps it does not use.
#include <string>

#include "events/streaks/win_streak/WinStreakPopupNames.h"
#include "events/streaks/win_streak/ui/WinStreakCheckPoints.h"
#include "events/streaks/win_streak/ui/WinStreakChest.h"
#include "events/streaks/win_streak/ui/WinStreakFish.h"
#include "events/streaks/win_streak/ui/WinStreakIndicator.h"
#include "events/streaks/win_streak/ui/WinStreakPopup.h"
#include "events/streaks/win_streak/ui/WinStreakStar.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using platform::GameObject;
using platform::Vector3;

// Nine milestones: the largest strategy of resources/WinStreak/WinStreakConfig.json.
constexpr int kMilestones = 9;
// Heights in content units. Target 0 (the start) stands as high above the content's bottom as the
// target point above the viewport's, so scrolling to it stays inside the content; the space above
// the last target lets it reach the target point too (the trim keeps that space).
constexpr float kViewportHeight = 1920.f;
constexpr float kTargetPointHeight = 560.f;
constexpr float kTargetStep = 420.f;
constexpr float kTopMargin = kViewportHeight - kTargetPointHeight + 60.f;
constexpr float kContentHeight = kTargetPointHeight + kTargetStep * kMilestones + kTopMargin;
constexpr float kFishX = 150.f;

constexpr float TargetHeight(int j) { return kTargetPointHeight + kTargetStep * static_cast<float>(j); }

void Place(GameObject* object, float x, float y) { object->transform().SetLocalPosition({x, y, 0}); }

// Anchors a child of the content to the content's bottom edge where it stands now.
void AnchorToContentBottom(GameObject& object) {
    platform::RectTransform* rect = UiTemplate::RectOf(object);
    if (!rect) return;
    const Vector3 world = rect->position();
    rect->SetAnchors({0.5f, 0.f}, {0.5f, 0.f});
    rect->SetPosition(world);
}

// A child of the content, anchored to its bottom edge: the layout shortens the content from the
// top, which must not move what stands on the board (a centre anchor would follow the centre).
void PlaceOnContent(GameObject* object, float x, float y) {
    if (platform::RectTransform* rect = UiTemplate::RectOf(*object)) rect->SetAnchors({0.5f, 0.f}, {0.5f, 0.f});
    Place(object, x, y);
}

platform::Image* Picture(GameObject& parent, const std::string& name, platform::Vector2 size, platform::Color color) {
    auto* image = UiTemplate::Child(parent, name, {0, 0}, size)->AddComponent<platform::Image>();
    image->SetRaycastTarget(false);
    image->SetColor(color);
    return image;
}

void BuildBoard(GameObject& root, const char* title, platform::Color water) {
    auto* popup = root.AddComponent<WinStreakPopup>();
    using L = UiLayout;
    using P = UiPalette;
    L::Apply(root, L::Fill("", {0, 0}, L::Colored(water)));

    GameObject* scroll = UiTemplate::Child(root, "Scroll", {0, 0}, {1080, kViewportHeight});
    auto* scrollRect = scroll->AddComponent<platform::ScrollRect>();
    scrollRect->SetHorizontal(false);
    scrollRect->SetVertical(true);
    GameObject* view = UiTemplate::Child(*scroll, "Viewport", {0, 0}, {1080, kViewportHeight});
    auto* viewport = UiTemplate::RectOf(*view);
    GameObject* contentObject = UiTemplate::Child(*view, "Content");
    auto* content = UiTemplate::RectOf(*contentObject);
    content->SetAnchors({0.5f, 0.f}, {0.5f, 0.f});
    content->SetPivot({0.5f, 0.f});
    content->SetSizeDelta({1080, kContentHeight});
    content->SetAnchoredPosition({0, 0});
    scrollRect->SetViewport(viewport);
    scrollRect->SetContent(content);
    popup->scroller = scrollRect;

    // Decoration first, drawn under the track: one pair of pieces inside each gap, the sky on top.
    GameObject* art = UiTemplate::Child(*contentObject, "BoardArt");
    PlaceOnContent(art, 0, 0);
    popup->boardArtContainers.push_back(&art->transform());
    for (int i = 0; i < kMilestones; ++i) {
        const float bottom = TargetHeight(i) + 60.f;  // above target i, below the gap's midpoint
        platform::Image* rock = Picture(*art, "Rock" + std::to_string(i), {220, 120}, P::Secondary);
        Place(&rock->gameObject(), -380, bottom + 60);
        platform::Image* weed = Picture(*art, "Weed" + std::to_string(i), {120, 200}, P::Play);
        Place(&weed->gameObject(), 400, bottom + 100);
    }
    platform::Image* sky = Picture(*contentObject, "Surface", {1080, 600}, P::Primary);
    PlaceOnContent(&sky->gameObject(), 0, TargetHeight(kMilestones) - 120.f + 300.f);
    popup->boardArtPieces.push_back(&sky->transform());
    platform::Text* heading = UiTemplate::TextChild(sky->gameObject(), "Title", {0, 120}, {900, 140}, title);
    heading->SetRaycastTarget(false);

    // The track from the start to the top, its bars one per gap (bar i: target i → i + 1).
    const float trackBottom = TargetHeight(0) - 40.f;
    const float trackTop = TargetHeight(kMilestones) + 40.f;
    GameObject* track = UiTemplate::Child(*contentObject, "Track", {0, 0}, {60, trackTop - trackBottom});
    PlaceOnContent(track, 0, (trackBottom + trackTop) / 2);
    track->AddComponent<platform::Image>()->SetColor(P::Bar);
    popup->boardTrack = UiTemplate::RectOf(*track);
    platform::Image* cap = Picture(*track, "TrackCap", {90, 40}, P::Light);
    Place(&cap->gameObject(), 0, (trackTop - trackBottom) / 2);
    for (int i = 0; i < kMilestones; ++i) {
        platform::Image* bar = Picture(*track, "Bar" + std::to_string(i), {40, kTargetStep}, P::Coin);
        Place(&bar->gameObject(), 0, (TargetHeight(i) + TargetHeight(i + 1)) / 2 - (trackBottom + trackTop) / 2);
        bar->SetType(platform::Image::Type::Filled);
        bar->SetFillMethod(platform::Image::FillMethod::Vertical);
        bar->SetFillOrigin(0);
        bar->SetFillAmount(0);
        popup->progressionBars.push_back(bar);
    }

    // A checkpoint marker at every milestone's target; the layout shows the strategy's own.
    for (int j = 1; j <= kMilestones; ++j) {
        WinStreakCheckPoints* marker = BuildWinStreakCheckPoints(*contentObject, j);
        PlaceOnContent(&marker->gameObject(), kFishX, TargetHeight(j) - 30.f);
        popup->checkPoints.push_back(marker);
    }

    // Targets and stars (star 0 the start marker), each star's chest with a shadow under it. The
    // last chest, the final prize, stands under the content rather than its star, so hiding the
    // stars a shorter strategy leaves out never hides the prize the layout moves down.
    for (int j = 0; j <= kMilestones; ++j) {
        GameObject* target = UiTemplate::Child(*contentObject, "Target" + std::to_string(j), {0, 0}, {10, 10});
        PlaceOnContent(target, 0, TargetHeight(j));
        popup->targets.push_back(&target->transform());

        WinStreakStar* star = BuildWinStreakStar(*contentObject, j);
        PlaceOnContent(&star->gameObject(), 0, TargetHeight(j));
        popup->milestoneStars.push_back(star);
        WinStreakChest* chest = star->chest.Get();
        if (j == kMilestones) {
            chest->transform().SetParent(&content->transform(), true);
            AnchorToContentBottom(chest->gameObject());
            chest->transform().SetLocalScale({1.3f, 1.3f, 1.f});
        }
        platform::Image* shadow = Picture(*contentObject, "ChestShadow" + std::to_string(j), {160, 40}, P::Dim);
        AnchorToContentBottom(shadow->gameObject());
        shadow->transform().SetPosition(chest->transform().position());
        shadow->transform().SetLocalPosition(shadow->transform().localPosition() - Vector3{0, 80, 0});
        popup->chestGraphics.push_back(&chest->gameObject());
        popup->chestShadows.push_back(&shadow->gameObject());
    }
    popup->bigPriceStar = popup->milestoneStars.back();
    popup->bigPriceObj = &popup->milestoneStars.back()->chest->gameObject();

    // The fish with its shadow on the ground, and the marker that rides the bars.
    platform::Image* fishShadow = Picture(*contentObject, "FishShadow", {200, 50}, P::Dim);
    PlaceOnContent(&fishShadow->gameObject(), kFishX, TargetHeight(0) - 70.f);
    popup->shadowObject = fishShadow;
    WinStreakFish* fish = BuildWinStreakFish(*contentObject);
    PlaceOnContent(&fish->gameObject(), kFishX, TargetHeight(0));
    popup->fish = fish;
    GameObject* anchor = UiTemplate::Child(fish->gameObject(), "FishPreferAnchor", {0, 0}, {10, 10});
    popup->fishPreferAnchor = &anchor->transform();
    WinStreakIndicator* indicator = BuildWinStreakIndicator(*contentObject);
    PlaceOnContent(&indicator->gameObject(), 0, TargetHeight(0));
    indicator->mainTransform = &content->transform();
    popup->progressionIndicator = indicator;
    popup->txtProgressionIndicator =
        indicator->transform().Find("Scaler/TxtProgressionIndicator")
            ? indicator->transform().Find("Scaler/TxtProgressionIndicator")->gameObject().GetComponent<platform::Text>()
            : nullptr;

    GameObject* point = UiTemplate::Child(*view, "TargetPoint", {0, 0}, {10, 10});
    Place(point, 0, kTargetPointHeight - kViewportHeight / 2);
    popup->targetPoint = &point->transform();

    // The fish hovers over a checkpoint it rests on; its shadow fades as it swims up.
    popup->checkPointFishOffset = 60.f;
    popup->fishShadowCurve = platform::AnimationCurve::EaseInOut(0, 1, 1, 0);

    popup->btnStartPlay = UiTemplate::KitButtonChild(root, "BtnStartPlay", {0, -840}, {440, 150}, "Play");
    popup->btnInfo = UiTemplate::KitButtonChild(root, "BtnInfo", {-450, 860}, {110, 110}, "i");
    popup->btnClose = UiTemplate::KitButtonChild(root, "BtnClose", {450, 860}, {110, 110}, "X");
    GameObject* block = UiTemplate::Child(root, "Blocker", {0, 0}, {1080, 1920});
    block->AddComponent<platform::Image>()->SetColor({0, 0, 0, 0});
    block->SetActive(false);
    popup->blocker = block;

    L::Apply(root, {
        L::Paint("BtnStartPlay", L::Colored(P::Play)),
        L::Paint("BtnInfo", L::Colored(P::Primary)),
        L::Paint("BtnClose", L::Colored(P::Close)),
        L::Paint("Scroll/Viewport/Content/Surface/Title", L::Label(84)),
    });
    root.SetActive(false);
}

}  // namespace

void WinStreakPopup::RegisterTemplates() {
    UiTemplate::RegisterOnce(WinStreakPopupNames::Board, [](GameObject& root) {
        BuildBoard(root, "WIN STREAK", UiPalette::Backdrop);
    });
    UiTemplate::RegisterOnce(WinStreakPopupNames::BoardHalloween, [](GameObject& root) {
        BuildBoard(root, "SPOOKY STREAK", UiPalette::Dark);
    });
}
