// The main screen's template, on the portrait reference (1080 x 1920): the swamp with the start
// area at the bottom and eight leaves zigzagging up, each with its water points; the avatars'
// layer with the player's portrait; the bubble over the next leaf; the header with the title, the
// outcome line and the three counters; the close and info buttons; the full-screen continue
// button under them; the in-screen tutorial's stages and the tooltip on top. The simulated
// players' avatar, the sinking mask and the splash are templates of their own (copies are made
// of them), kept under an inactive holder of the screen.
#include <memory>
#include <string>
#include <vector>

#include "events/TimerEvent.h"
#include "events/swamp_quest/SwampQuestTimer.h"
#include "events/swamp_quest/ui/SwampQuestLeafPath.h"
#include "events/swamp_quest/ui/SwampQuestMainScreen.h"
#include "events/swamp_quest/ui/SwampQuestMainScreenTweens.h"
#include "events/swamp_quest/ui/SwampQuestMilestoneView.h"
#include "events/swamp_quest/ui/SwampQuestProfileView.h"
#include "events/swamp_quest/ui/SwampQuestTemplateParts.h"
#include "events/swamp_quest/ui/SwampQuestTooltip.h"
#include "events/swamp_quest/ui/SwampQuestTutorial.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/anim/SkeletonComponents.h"
#include "platform/anim/SkeletonData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using platform::GameObject;
using platform::RectTransform;
using platform::Vector2;
using L = UiLayout;
using P = UiPalette;
using SwampQuestTemplateParts::Label;

constexpr const char* kBotAvatarTemplate = "SwampQuest/MainBotAvatar";
constexpr const char* kSinkMaskTemplate = "SwampQuest/MainSinkMask";
constexpr const char* kSplashTemplate = "SwampQuest/MainSplash";

constexpr platform::Color kSwamp{0.16f, 0.36f, 0.30f, 1.f};
constexpr platform::Color kBank{0.42f, 0.33f, 0.20f, 1.f};
constexpr platform::Color kLeaf{0.35f, 0.70f, 0.25f, 1.f};
constexpr platform::Color kBubble{0.98f, 0.95f, 0.88f, 1.f};
constexpr platform::Color kClock{0.95f, 0.60f, 0.15f, 1.f};
constexpr platform::Color kUserFrame{0.95f, 0.78f, 0.22f, 1.f};
constexpr platform::Color kClear{0, 0, 0, 0};

constexpr float kBotSize = 84.f;
constexpr float kUserSize = 104.f;

// The localized text of a term, or the plain words when the table has none.
std::string Term(const char* term, const char* words) {
    const std::string text = TMPLocalizeUtils::GetLocalizedString(term);
    return text.empty() || text == term ? std::string(words) : text;
}

RectTransform* Rect(GameObject& object) { return UiTemplate::RectOf(object); }

// Stretches an object over its parent.
void FillParent(GameObject& object) {
    if (RectTransform* rect = Rect(object)) {
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetSizeDelta({0, 0});
        rect->SetAnchoredPosition({0, 0});
    }
}

GameObject* Layer(GameObject& parent, const std::string& name) {
    GameObject* layer = UiTemplate::Child(parent, name);
    FillParent(*layer);
    return layer;
}

// Where the leaves float: up from just above the start area, left and right in turn.
Vector2 LeafPosition(int leaf) {
    const float x = leaf % 2 == 1 ? -200.f : 200.f;
    return {x, -520.f + 140.f * static_cast<float>(leaf - 1)};
}

// A leaf's skeleton: its two skins (a one- and a two-level milestone), its idle sway, its landing
// and its sinking; made once and shared by every leaf.
std::shared_ptr<platform::SkeletonDataAsset> LeafSkeleton() {
    static const std::shared_ptr<platform::SkeletonDataAsset> asset = [] {
        platform::SkeletonDescription description;
        description.name = "SwampQuestLeaf";
        description.x = -120;
        description.y = -65;
        description.width = 240;
        description.height = 130;
        description.skins = {"default", "Green", "Purple"};
        description.animations = {{"Idle", 2.f}, {"Landing", 0.4f}, {"Sink", 0.5f}};
        return platform::SkeletonDataAsset::Create(description);
    }();
    return asset;
}

RectTransform* Point(GameObject& parent, const std::string& name, Vector2 position, Vector2 size = {40, 40}) {
    return Rect(*UiTemplate::Child(parent, name, position, size));
}

// The start area: a bank at the bottom, the player's spot in front and two rows of spots behind.
void BuildStartArea(SwampQuestLeafPath& path, GameObject& board) {
    GameObject* bank = UiTemplate::Child(board, "StartArea", {0, -780}, {820, 240});
    L::Apply(*bank, L::Paint("", L::Colored(kBank)));
    path.milestonePoints[0] = Rect(*bank);
    path.startAreaUser = Point(*bank, "UserSpot", {0, -50});
    const float back[] = {-275, -165, -55, 55, 165, 275};
    const float front[] = {-340, -230, -120, 120, 230, 340};
    int spot = 0;
    for (float x : back) path.startAreaBots.push_back(Point(*bank, "BotSpot" + std::to_string(spot++), {x, 60}));
    for (float x : front) path.startAreaBots.push_back(Point(*bank, "BotSpot" + std::to_string(spot++), {x, -30}));
    const Vector2 water[] = {{-470, -760}, {470, -760}, {-460, -640}};
    for (int k = 0; k < 3; ++k)
        path.startAreaWaterPoints.push_back(Point(board, "StartWater" + std::to_string(k + 1), water[k]));
}

// A leaf: the point the formation stands on, its art (a skeletal graphic that bobs, over a plain
// pad) and three water points around it, kept outside the leaf so a sunk
// (shrunk) leaf does not pull them in.
void BuildLeaf(SwampQuestLeafPath& path, GameObject& board, int leaf) {
    const Vector2 at = LeafPosition(leaf);
    GameObject* point = UiTemplate::Child(board, "Leaf" + std::to_string(leaf), at, {240, 130});
    auto* view = point->AddComponent<SwampQuestMilestoneView>();
    GameObject* art = Layer(*point, "Art");
    auto* skeleton = art->AddComponent<platform::SkeletonGraphic>();
    skeleton->SetSkeletonDataAsset(LeafSkeleton());
    skeleton->SetInitialSkinName(view->normalSkin);
    skeleton->SetStartingAnimation("Idle");
    skeleton->SetStartingLoop(true);
    skeleton->SetRaycastTarget(false);
    view->skeleton = skeleton;
    L::Apply(*art, L::Paint("", L::Colored(kLeaf)));
    const float side = at.x < 0 ? 1.f : -1.f;
    const Vector2 water[] = {{at.x - 170.f * side, at.y - 30.f}, {at.x + 170.f * side, at.y - 30.f},
                             {at.x, at.y - 95.f}};
    for (int k = 0; k < 3; ++k)
        view->waterPoints.push_back(
            Point(board, "Leaf" + std::to_string(leaf) + "Water" + std::to_string(k + 1), water[k]));
    path.milestonePoints[static_cast<size_t>(leaf)] = Rect(*point);
}

// A counter: a caption over the number; the group is what the tutorial raises.
platform::Text* Counter(GameObject& header, const std::string& name, Vector2 at, const std::string& caption,
                        const std::string& start, GameObject** group) {
    *group = UiTemplate::Child(header, name, at, {300, 130});
    L::Apply(**group, L::Paint("", L::Colored(P::Bar)));
    Label(**group, "TxtCaption", {0, 35}, {280, 50}, caption, 34);
    return Label(**group, "TxtValue", {0, -25}, {280, 70}, start, 56);
}

// One tutorial stage: a dim layer with a speech bubble and a full-screen tap that goes on; the
// tap sits over the bubble, so a tap anywhere advances.
SwampQuestTutorial::Stage Stage(GameObject& tutorial, const std::string& name, Vector2 bubbleAt,
                                const std::string& text, std::vector<GameObject*> highlights) {
    SwampQuestTutorial::Stage stage;
    GameObject* layer = Layer(tutorial, name);
    L::Apply(*layer, L::Paint("", L::Colored(P::Dim)));
    GameObject* bubble = UiTemplate::Child(*layer, "Bubble", bubbleAt, {860, 260});
    L::Apply(*bubble, L::Paint("", L::Colored(kBubble)));
    Label(*bubble, "TxtBubble", {0, 0}, {800, 220}, text, 46);
    platform::Button* tap = UiTemplate::ButtonChild(*layer, "TapClose");
    FillParent(tap->gameObject());
    if (auto* image = tap->gameObject().GetComponent<platform::Image>()) image->SetColor(kClear);
    stage.root = layer;
    stage.tapClose = tap;
    stage.bubble = Rect(*bubble);
    for (GameObject* part : highlights) stage.highlights.emplace_back(part);
    layer->SetActive(false);
    return stage;
}

void BuildScreen(GameObject& root) {
    auto* screen = root.AddComponent<SwampQuestMainScreen>();
    auto* path = root.AddComponent<SwampQuestLeafPath>();
    screen->path = path;
    L::Apply(root, L::Fill("", {0, 0}, L::Colored(kSwamp)));

    // ---- the board ----
    GameObject* board = Layer(root, "Board");
    BuildStartArea(*path, *board);
    for (int leaf = 1; leaf <= SwampQuestLeafPath::LeafCount; ++leaf) BuildLeaf(*path, *board, leaf);

    GameObject* sinkLayer = Layer(root, "SinkLayer");
    GameObject* profiles = Layer(root, "Profiles");
    screen->profileRoot = &profiles->transform();
    path->profileRoot = &profiles->transform();
    SwampQuestProfileView* user = SwampQuestTemplateParts::Portrait(*profiles, "UserProfile", {0, -830}, kUserSize);
    user->userDefaultFrame = SwampQuestMainScreen::UserDefaultFrameTemplate;
    screen->userProfile = user;
    screen->userDefaultFrameOverride = SwampQuestMainScreen::UserDefaultFrameTemplate;
    // How the avatars show their players is the screen's to say, as it wakes.
    path->SetUserAvatar(&user->gameObject());

    // ---- the bubble over the next leaf ----
    GameObject* bubble = UiTemplate::Child(root, "TimerBubble", LeafPosition(1) + Vector2{0, 160}, {280, 130});
    L::Apply(*bubble, L::Paint("", L::Colored(kBubble)));
    bubble->AddComponent<platform::CanvasGroup>();
    screen->timerBubble = Rect(*bubble);
    screen->txtBubbleLevel =
        Label(*bubble, "TxtBubbleLevel", {0, 30}, {260, 56},
              std::string(SwampQuestMainScreen::BubbleParamDone) + "/" + SwampQuestMainScreen::BubbleParamRequired +
                  " Level",
              40);
    screen->txtBubbleLevel->SetColor(P::Dark);
    GameObject* clock = UiTemplate::Child(*bubble, "ClockIcon", {-95, -30}, {44, 44});
    L::Apply(*clock, L::Paint("", L::Colored(kClock)));
    screen->clockIcon = &clock->transform();
    screen->timer = SwampQuestTemplateParts::Countdown(*bubble, {25, -30}, {190, 50}, SwampQuestTimer::Target::Run, 36);
    screen->txtTimer = screen->timer->gameObject().GetComponent<TimerEvent>()->txt.Get();
    screen->txtTimer->SetColor(P::Dark);
    bubble->SetActive(false);

    // What a player who finished waits on: the end of the run.
    screen->eventTimer =
        SwampQuestTemplateParts::Countdown(root, {0, 610}, {420, 60}, SwampQuestTimer::Target::RunEnd, 44);
    screen->eventTimer->gameObject().SetActive(false);

    GameObject* fx = UiTemplate::Child(root, "CollectFx", {0, 0}, {10, 10});
    screen->collectFx = fx->AddComponent<platform::ParticleSystem>();
    fx->SetActive(false);

    // A tap anywhere but the header and its buttons continues, once the screen allows it.
    KitButton* mask = UiTemplate::KitButtonChild(root, "MaskBtn", {0, 0}, {1080, 1920}, "");
    L::Apply(mask->gameObject(), L::Fill("", {0, 0}, L::Colored(kClear)));
    screen->maskBtn = mask;
    mask->gameObject().SetActive(false);

    // ---- the header ----
    GameObject* header = Layer(root, "Header");
    Label(*header, "Title", {0, 895}, {700, 90}, "SWAMP QUEST", 64);
    const struct {
        const char* name;
        const char* term;
        const char* words;
        platform::Ref<GameObject> SwampQuestMainScreen::*field;
    } variants[] = {
        {"TxtSubTitle", "SWAMP_QUEST_HEADER", "Win levels to hop to the last leaf!", &SwampQuestMainScreen::txtSubTitle},
        {"TxtFailed", "SWAMP_QUEST_FAILED", "Your leaf sank! Better luck next time.", &SwampQuestMainScreen::txtFailed},
        {"TxtNextStep", "SWAMP_QUEST_NEXT_STEP", "Keep going: the next leaf awaits!", &SwampQuestMainScreen::txtNextStep},
        {"TxtSuccess", "SWAMP_QUEST_SUCCESS", "You crossed the swamp!", &SwampQuestMainScreen::txtSuccess},
    };
    for (const auto& variant : variants) {
        GameObject& text = Label(*header, variant.name, {0, 825}, {900, 60}, Term(variant.term, variant.words), 40)
                               ->gameObject();
        text.SetActive(variant.field == &SwampQuestMainScreen::txtSubTitle);
        screen->*variant.field = &text;
    }
    GameObject* levelGroup = nullptr;
    GameObject* playersGroup = nullptr;
    screen->txtLevel = Counter(*header, "LevelCounter", {-340, 715}, "LEVEL",
                               "0/" + std::to_string(SwampQuestMainScreen::LevelTotal), &levelGroup);
    screen->txtPlayer = Counter(*header, "PlayersCounter", {340, 715}, "PLAYERS", "0/0", &playersGroup);
    GameObject* prize = UiTemplate::Child(*header, "Prize", {0, 715}, {320, 130});
    Label(*prize, "TxtCaption", {0, 35}, {300, 50}, "PRIZE", 34);
    GameObject* coins = UiTemplate::Child(*prize, "BigCoins", {-105, -25}, {70, 70});
    // The prize graphic takes taps: it opens the prize tooltip.
    auto* coinsImage = coins->AddComponent<platform::Image>();
    coinsImage->SetColor(P::Coin);
    screen->bigCoins = coinsImage;
    screen->txtGrandPrize = Label(*prize, "TxtGrandPrize", {35, -25}, {220, 70}, "0", 52);

    KitButton* info = UiTemplate::KitButtonChild(root, "BtnInfo", {-465, 890}, {110, 110}, "i");
    L::Apply(info->gameObject(), L::Paint("", L::Colored(P::Primary)));
    screen->btnInfo = info;
    SwampQuestTemplateParts::CloseButton(*screen, root, {465, 890});

    // ---- what copies are made of ----
    GameObject* holder = UiTemplate::Child(root, "Templates");
    holder->SetActive(false);
    path->botTemplate = platform::Templates::Build(kBotAvatarTemplate, &holder->transform());
    auto tweens = std::make_unique<SwampQuestMainScreenTweens>(path);
    tweens->sinkMaskTemplate = platform::Templates::Build(kSinkMaskTemplate, &holder->transform());
    tweens->splashTemplate = platform::Templates::Build(kSplashTemplate, &holder->transform());
    tweens->sinkLayer = &sinkLayer->transform();
    tweens->collectFx = screen->collectFx.Get();
    tweens->profileRoot = &profiles->transform();
    screen->tweens = std::move(tweens);

    // ---- on top: the tutorial's stages, then the tooltip ----
    GameObject* tutorialObject = Layer(root, "Tutorial");
    auto* tutorial = tutorialObject->AddComponent<SwampQuestTutorial>();
    GameObject* leaf1 = &path->milestonePoints[1]->gameObject();
    tutorial->introStages.push_back(Stage(*tutorialObject, "IntroPlayers", {0, 300},
                                          Term("SWAMP_QUEST_INTRO_1",
                                               "Win levels to hop from leaf to leaf before each leaf sinks. "
                                               "Players who are too slow drop out!"),
                                          {playersGroup, leaf1}));
    tutorial->introStages.push_back(Stage(*tutorialObject, "IntroPrize", {0, 300},
                                          Term("SWAMP_QUEST_INTRO_2",
                                               "Reach the last leaf and share the prize with everyone who made it!"),
                                          {levelGroup, prize}));
    tutorial->stage2Stages.push_back(Stage(*tutorialObject, "Stage2Leaves", {0, 300},
                                           Term("SWAMP_QUEST_INTRO_STAGE_2",
                                                "Purple leaves are farther away: win two levels to reach them!"),
                                           {leaf1}));
    screen->tutorial = tutorial;
    screen->tooltip = SwampQuestTooltip::Create(root);

    root.SetActive(false);
}

// A simulated player's avatar; inactive until the board places a copy.
void BuildBotAvatar(GameObject& root) {
    SwampQuestTemplateParts::PortraitOn(root, kBotSize);
    root.SetActive(false);
}

// Clips a sinking avatar at the water line: the mask's bottom edge sits on the water point.
void BuildSinkMask(GameObject& root) {
    RectTransform* rect = Rect(root);
    rect->SetSizeDelta({kUserSize * 2.f, kUserSize * 3.f});
    rect->SetPivot({0.5f, 0.f});
    root.AddComponent<platform::Image>()->SetRaycastTarget(false);
    root.AddComponent<platform::Mask>()->SetShowMaskGraphic(false);
    root.SetActive(false);
}

void BuildSplash(GameObject& root) {
    UiTemplate::Child(root, "Drops", {0, 0}, {10, 10})->AddComponent<platform::ParticleSystem>();
    root.SetActive(false);
}

// The frame a player who wears the plain default frame is shown with on the board.
void BuildUserDefaultFrame(GameObject& root) { L::Apply(root, L::Fill("", {0, 0}, L::Colored(kUserFrame))); }

}  // namespace

void SwampQuestMainScreen::RegisterTemplates() {
    // The parts first: the screen's builder makes their originals.
    UiTemplate::RegisterOnce(kBotAvatarTemplate, [](GameObject& root) { BuildBotAvatar(root); });
    UiTemplate::RegisterOnce(kSinkMaskTemplate, [](GameObject& root) { BuildSinkMask(root); });
    UiTemplate::RegisterOnce(kSplashTemplate, [](GameObject& root) { BuildSplash(root); });
    UiTemplate::RegisterOnce(UserDefaultFrameTemplate, [](GameObject& root) { BuildUserDefaultFrame(root); });
    UiTemplate::RegisterOnce(TemplateName, [](GameObject& root) { BuildScreen(root); });
}
