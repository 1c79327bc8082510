// The anniversary popup's authored board pieces, built by code: the board view (the header with a
// row of gift slots per stage, and one stage board per configured stage with its grid and the
// gift pictures laid under the ice), the ice cell and broken-cell templates the boards pool, the
// final completion view, and the stage reward track with a cell per stage, its fill and marker.
// Each piece's root is made inactive and shown last, so its components wake with every field set
// whether or not a template builder is running.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "events/seasonal/anniversary/AnniversaryService.h"
#include "events/seasonal/anniversary/ui/AnniversaryBoardView.h"
#include "events/seasonal/anniversary/ui/AnniversaryFinalCompletionView.h"
#include "events/seasonal/anniversary/ui/AnniversaryRewardController.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using platform::GameObject;
using platform::Vector2;
using L = UiLayout;
using P = UiPalette;

constexpr Vector2 kBoardViewSize{900, 1060};
constexpr Vector2 kHeaderSize{900, 160};
constexpr float kHeaderY = 450.f;
constexpr Vector2 kBoardSize{840, 840};
constexpr float kBoardY = -80.f;
// Room for the cells inside the 840 board, which leaves a margin of 20 on each side.
constexpr float kBoardInner = 800.f;
constexpr float kCellSpacing = 8.f;
constexpr float kMaxCell = 150.f;
constexpr float kSlotSize = 110.f;
constexpr float kSlotSpacing = 24.f;
constexpr Vector2 kTrackSize{900, 220};
constexpr float kTrackSpan = 760.f;
constexpr Vector2 kRewardCellSize{120, 150};

constexpr platform::Color kIce{0.72f, 0.90f, 1.f, 1.f};
constexpr platform::Color kHole{0.10f, 0.18f, 0.34f, 0.35f};
constexpr platform::Color kGift{1.f, 0.55f, 0.70f, 1.f};
// Fully transparent, for images that exist to give a button or a blocker something to be hit on
// without drawing anything.
constexpr platform::Color kClear{1.f, 1.f, 1.f, 0.f};

// The name becomes the last part of a sprite path, "Anniversary/" plus this text, so a changed
// string here changes which picture is asked for.
const char* ItemTypeName(AnniversaryItemType type) {
    switch (type) {
        case AnniversaryItemType::Gift_1x1: return "Gift_1x1";
        case AnniversaryItemType::Gift_1x2: return "Gift_1x2";
        case AnniversaryItemType::Gift_2x2: return "Gift_2x2";
        case AnniversaryItemType::Gift_2x3: return "Gift_2x3";
        case AnniversaryItemType::Gift_3x3: return "Gift_3x3";
        case AnniversaryItemType::Gift_1x3: return "Gift_1x3";
        case AnniversaryItemType::Gift_1x4: return "Gift_1x4";
        case AnniversaryItemType::Gift_3x2: return "Gift_3x2";
        case AnniversaryItemType::Gift_4x2: return "Gift_4x2";
        case AnniversaryItemType::Gift_4x4: return "Gift_4x4";
        case AnniversaryItemType::None: break;
    }
    return "None";
}

// Two digits: the board view sorts its stage boards by name, ordinally.
std::string Numbered(const char* prefix, int32_t index) {
    // 7 becomes "07" and 12 stays as it is. Without the padding "StageBoard_10" would sort before
    // "StageBoard_2". The order holds up to index 99.
    std::string n = std::to_string(index);
    if (n.size() < 2) n.insert(0, 2 - n.size(), '0');
    return prefix + n;
}

// Raycasts are off so that a picture laid over a button or an ice cell does not take the tap meant
// for it.
platform::Image* Picture(GameObject& parent, const std::string& name, Vector2 position, Vector2 size,
                         platform::Color color) {
    auto* image = UiTemplate::Child(parent, name, position, size)->AddComponent<platform::Image>();
    image->SetRaycastTarget(false);
    image->SetColor(color);
    return image;
}

// The caller adds components and sets their fields while the root is inactive, and must activate
// it at the end; until then the piece stays hidden.
GameObject* HiddenRoot(GameObject& parent, const std::string& name, Vector2 position, Vector2 size) {
    GameObject* root = UiTemplate::Child(parent, name, position, size);
    root->SetActive(false);
    return root;
}

// Reads layout set 0. The result is null without a layout config, and the callers cope with that:
// the grid keeps its default size and no gifts or slots are made.
const AnniversaryLayout* LayoutOfStage(int32_t stage) {
    const AnniversaryLayoutConfig* layouts = AnniversaryService::LayoutConfig();
    return layouts ? layouts->GetLayout(0, stage) : nullptr;
}

// Zero without a config, which makes the board view and the reward track build with no stage
// pieces.
int32_t StageCount() {
    const AnniversaryConfig* config = AnniversaryService::Config();
    return config ? config->GetMaxStage() : 0;
}

// ---------------------------------------------------------------- cell templates

void BuildBlock(GameObject& root) {
    // The clear image covers the cell's root and is the button's target, so the tap area does not
    // depend on the ice child being shown.
    auto* hit = root.AddComponent<platform::Image>();
    hit->SetColor(kClear);
    auto* button = root.AddComponent<platform::Button>();
    button->SetTargetGraphic(hit);
    root.AddComponent<AnniversaryPooledCell>();
    auto* block = root.AddComponent<AnniversaryBlock>();
    block->btnHit = button;
    // The ice is a child of its own so that AnniversaryBlock::SetBroken can switch it off while
    // the root and its components stay.
    GameObject* ice = UiTemplate::Child(root, "Ice");
    L::Apply(*ice, L::Fill("", {0, 0}, L::Colored(kIce)));
    ice->GetComponent<platform::Image>()->SetSprite("Anniversary/Ice");
    block->iceVisual = ice;
}

// Carries the pooled-cell component, which the stage board needs to take it from a pool and give
// it back, but no button: a broken cell does not answer taps.
void BuildPlaceholder(GameObject& root) {
    root.AddComponent<AnniversaryPooledCell>();
    L::Apply(*UiTemplate::Child(root, "Hole"), L::Fill("", {4, 4}, L::Colored(kHole)));
}

// ---------------------------------------------------------------- board view

struct Grid {
    float cell = kMaxCell;
    int32_t width = 5;
    int32_t height = 5;

    // Distance from one cell's centre to the next: 158 for a cell of 150.
    float Step() const { return cell + kCellSpacing; }
    // There is one gap fewer than there are columns, so the last spacing is taken off: 5 columns
    // of 150 give 5 * 158 - 8 = 782.
    float Width() const { return static_cast<float>(width) * Step() - kCellSpacing; }
    float Height() const { return static_cast<float>(height) * Step() - kCellSpacing; }
    // Centre of a cell, the grid centred on its rectangle.
    Vector2 CellCentre(int32_t col, int32_t row) const {
        // Row 0 is at the top, so y falls as the row grows. In a 5 x 5 grid of 150 cells, cell (0,
        // 0) is centred at (-316, 316) and cell (2, 2) at (0, 0).
        return {-Width() / 2 + static_cast<float>(col) * Step() + cell / 2,
                Height() / 2 - static_cast<float>(row) * Step() - cell / 2};
    }
};

// A missing layout, or one with a side of zero or less, keeps the 5 x 5 default, so the division
// below cannot be by zero.
Grid GridFor(const AnniversaryLayout* layout) {
    Grid g;
    if (layout && layout->width > 0 && layout->height > 0) {
        g.width = layout->width;
        g.height = layout->height;
    }
    const int32_t m = std::max(g.width, g.height);
    // The longer side decides, so that square cells fit both ways. Five cells would give (800 -
    // 32) / 5 = 153.6, capped to 150; six give (800 - 40) / 6, about 126.7.
    g.cell = std::min(kMaxCell, (kBoardInner - static_cast<float>(m - 1) * kCellSpacing) / static_cast<float>(m));
    return g;
}

// A gift picture covering the blocks the gift lies under.
void PlaceGift(GameObject& layer, int32_t index, const AnniversaryGiftEntry& gift, const Grid& g) {
    // The bounds start inside out so that the first valid id sets all four. colMax still at -1
    // after the loop means that no id was valid.
    int32_t colMin = g.width, colMax = -1, rowMin = g.height, rowMax = -1;
    for (int32_t id : gift.giftPosIds) {
        // An id outside the grid is left out, as it would stretch the picture beyond the board.
        if (id < 0 || id >= g.width * g.height) continue;
        // Ids run row by row from the top left: with a width of 5, id 7 is column 2, row 1.
        colMin = std::min(colMin, id % g.width);
        colMax = std::max(colMax, id % g.width);
        rowMin = std::min(rowMin, id / g.width);
        rowMax = std::max(rowMax, id / g.width);
    }
    // A gift without valid ids still gets a picture, one cell large in the middle. The stage board
    // finds gifts by their place in the layer, so a skipped one would shift those after it.
    Vector2 centre{0, 0}, size{g.cell, g.cell};
    if (colMax >= 0) {
        const Vector2 a = g.CellCentre(colMin, rowMin), b = g.CellCentre(colMax, rowMax);
        centre = (a + b) * 0.5f;
        // The gaps between covered cells belong to the picture: two cells of 150 side by side span
        // 158 + 150 = 308. Their centre is halfway between the two corner cells' centres.
        size = {static_cast<float>(colMax - colMin) * g.Step() + g.cell,
                static_cast<float>(rowMax - rowMin) * g.Step() + g.cell};
    }
    // Drawn at nine tenths of the covered area, so 308 becomes 277.2 and a rim stays free around
    // the gift.
    platform::Image* picture = Picture(layer, Numbered("Gift_", index), centre, size * 0.9f, kGift);
    picture->SetSprite(std::string("Anniversary/") + ItemTypeName(gift.itemType));
}

// Makes the static parts of one stage: background, gift pictures and an empty grid. The ice cells
// and holes are not made here; the board's Generate spawns them from the two prefabs stored below.
AnniversaryStageBoardView* BuildStageBoard(GameObject& parent, int32_t stage, GameObject* blockPrefab,
                                           GameObject* placeholderPrefab) {
    GameObject* root = UiTemplate::Child(parent, Numbered("StageBoard_", stage), {0, kBoardY}, kBoardSize);
    Picture(*root, "Background", {0, 0}, kBoardSize, P::Bar);
    const AnniversaryLayout* layout = LayoutOfStage(stage);
    const Grid g = GridFor(layout);
    // The gifts lie under the ice: the item layer comes before the grid.
    GameObject* items = UiTemplate::Child(*root, "ItemLayer", {0, 0}, kBoardSize);
    if (layout)
        for (size_t i = 0; i < layout->anniversaryGifts.size(); ++i)
            PlaceGift(*items, static_cast<int32_t>(i), layout->anniversaryGifts[i], g);
    GameObject* gridObject = UiTemplate::Child(*root, "BlockGrid", {0, 0}, kBoardSize);
    auto* grid = gridObject->AddComponent<platform::GridLayoutGroup>();
    grid->SetCellSize({g.cell, g.cell});
    grid->SetSpacing({kCellSpacing, kCellSpacing});
    grid->SetConstraint(platform::GridLayoutGroup::Constraint::FixedColumnCount);
    // Generate sets the column count again from the layout it is given; this value serves the grid
    // until then.
    grid->SetConstraintCount(g.width);
    grid->SetChildAlignment(platform::TextAnchor::MiddleCenter);

    auto* board = root->AddComponent<AnniversaryStageBoardView>();
    board->blockGrid = grid;
    board->itemLayer = &items->transform();
    board->blockPrefab = blockPrefab;
    board->brokenBlockPlaceholderPrefab = placeholderPrefab;
    return board;
}

// Makes one header object per stage, all at the same place and all hidden. AnniversaryHeader::Init
// later chooses which ones show. Stage s must stay at index s of stageHeaders, because the header
// looks stages up by index.
AnniversaryHeader* BuildHeader(GameObject& parent, int32_t stages) {
    GameObject* root = UiTemplate::Child(parent, "Header", {0, kHeaderY}, kHeaderSize);
    auto* header = root->AddComponent<AnniversaryHeader>();
    for (int32_t s = 0; s < stages; ++s) {
        GameObject* object = UiTemplate::Child(*root, Numbered("StageHeader_", s), {0, 0}, kHeaderSize);
        AnniversaryHeader::StageHeader stageHeader;
        stageHeader.headerObject = object;
        const AnniversaryLayout* layout = LayoutOfStage(s);
        const int32_t gifts = layout ? static_cast<int32_t>(layout->anniversaryGifts.size()) : 0;
        // Centres the row: three slots span 3 * 134 - 24 = 378, which puts their centres at -134,
        // 0 and 134.
        const float span = static_cast<float>(gifts) * (kSlotSize + kSlotSpacing) - kSlotSpacing;
        for (int32_t i = 0; i < gifts; ++i) {
            const float x = -span / 2 + kSlotSize / 2 + static_cast<float>(i) * (kSlotSize + kSlotSpacing);
            platform::Image* frame = Picture(*object, Numbered("Slot_", i), {x, 0}, {kSlotSize, kSlotSize}, P::Lock);
            platform::Image* icon = Picture(frame->gameObject(), "Icon", {0, 0}, {kSlotSize - 16, kSlotSize - 16}, kGift);
            icon->SetSprite(std::string("Anniversary/") +
                            ItemTypeName(layout->anniversaryGifts[static_cast<size_t>(i)].itemType));
            // The frame shows an empty slot; the icon appears when the header's MarkGiftCollected
            // switches it on.
            icon->gameObject().SetActive(false);
            stageHeader.giftSlots.push_back({&frame->gameObject(), icon});
        }
        object->SetActive(false);
        header->stageHeaders.push_back(std::move(stageHeader));
    }
    return header;
}

// ---------------------------------------------------------------- reward track

platform::Text* Caption(GameObject& parent, const std::string& name, Vector2 position, Vector2 size,
                        const std::string& text, float fontSize, platform::Color color) {
    platform::Text* label = UiTemplate::TextChild(parent, name, position, size, text);
    label->SetRaycastTarget(false);
    label->SetFontSize(fontSize);
    label->SetColor(color);
    label->SetAlignment(platform::TextAlignment::Center);
    return label;
}

// The stage index counts from 0 but the object's name from 1, so stage 0 is "Reward_01".
AnniversaryReward* BuildRewardCell(GameObject& track, int32_t stage, float x) {
    GameObject* root = UiTemplate::Child(track, Numbered("Reward_", stage + 1), {x, 0}, kRewardCellSize);
    // The whole cell is tappable through this clear image; the pictures placed on it let taps
    // through.
    auto* hit = root->AddComponent<platform::Image>();
    hit->SetColor(kClear);
    auto* button = root->AddComponent<platform::Button>();
    button->SetTargetGraphic(hit);

    platform::Image* gift = Picture(*root, "Gift", {0, 20}, {100, 100}, kGift);
    platform::Image* stageImage = Picture(*root, "StageText", {0, -55}, {90, 40}, P::Primary);
    stageImage->SetSprite("Anniversary/StageNormal");
    platform::Text* stageText = Caption(stageImage->gameObject(), "TxtStage", {0, 0}, {90, 40}, "", 26, P::Light);
    // The tick, the stage label and the open button share the same spot at y -55. The tick starts
    // hidden, as does the current-stage mark above the gift.
    platform::Image* tick = Picture(*root, "Tick", {0, -55}, {50, 50}, P::Play);
    tick->gameObject().SetActive(false);
    platform::Image* current = Picture(*root, "Current", {0, 80}, {40, 20}, P::Coin);
    current->gameObject().SetActive(false);
    platform::Button* open = UiTemplate::ButtonChild(*root, "BtnOpen", {0, -55}, {110, 46});
    L::Apply(open->gameObject(), L::Paint("", L::Colored(P::Play)));
    Caption(open->gameObject(), "TxtBtnOpen", {0, 0}, {110, 46}, "Open", 26, P::Light);

    auto* cell = root->AddComponent<AnniversaryReward>();
    cell->button = button;
    cell->giftImage = gift;
    cell->closedSprite = "Anniversary/GiftClosed";
    cell->openedSprite = "Anniversary/GiftOpened";
    cell->stageTextObject = &stageImage->gameObject();
    cell->stageText = stageText;
    cell->stageImage = stageImage;
    cell->currentStageSprite = "Anniversary/StageCurrent";
    cell->tickObject = &tick->gameObject();
    cell->currentObject = &current->gameObject();
    cell->btnOpen = open;
    return cell;
}

}  // namespace

// Build calls this too, so a caller may register the templates early without harm; RegisterOnce
// takes care of the repeat.
void AnniversaryBoardView::RegisterTemplates() {
    UiTemplate::RegisterOnce(BlockTemplate, BuildBlock);
    UiTemplate::RegisterOnce(PlaceholderTemplate, BuildPlaceholder);
}

AnniversaryBoardView* AnniversaryBoardView::Build(GameObject& parent) {
    // Must come before the loads below, which ask for these templates by name.
    RegisterTemplates();
    GameObject* blockPrefab = platform::Resources::Load<GameObject>(BlockTemplate);
    GameObject* placeholderPrefab = platform::Resources::Load<GameObject>(PlaceholderTemplate);
    const int32_t stages = StageCount();
    GameObject* root = HiddenRoot(parent, "AnniversaryBoardView", {0, 0}, kBoardViewSize);
    AnniversaryHeader* header = BuildHeader(*root, stages);
    // The boards start hidden, and the view's Generate shows the ones it needs. They have to exist
    // before the root is activated, since the view collects them in Awake.
    for (int32_t s = 0; s < stages; ++s) BuildStageBoard(*root, s, blockPrefab, placeholderPrefab)->HideInstant();
    auto* view = root->AddComponent<AnniversaryBoardView>();
    view->header = header;
    root->SetActive(true);
    return view;
}

AnniversaryFinalCompletionView* AnniversaryFinalCompletionView::Build(GameObject& parent, GameObject* boardContainer) {
    GameObject* root = HiddenRoot(parent, "AnniversaryFinalCompletionView", {0, 0}, {0, 0});
    // Anchors at opposite corners with zero offsets make the view fill its parent, whatever the
    // parent's size; the zero size given above is only a start.
    if (platform::RectTransform* rect = UiTemplate::RectOf(*root)) {
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetOffsetMin({0, 0});
        rect->SetOffsetMax({0, 0});
    }
    GameObject* text = UiTemplate::Child(*root, "FinalCompletionText", {0, 120}, {900, 400});
    Picture(*text, "Ribbon", {0, 0}, {900, 260}, P::Panel);
    Caption(*text, "TxtFinal", {0, 30}, {860, 120}, "Congratulations!", 72, P::Dark);
    Caption(*text, "TxtFinalDesc", {0, -60}, {860, 80}, "Every stage is complete", 40, P::Dark);
    // The text, the tap area and the blocker start inactive and are handed to the view below,
    // which holds them from then on.
    text->SetActive(false);

    GameObject* particlesObject = UiTemplate::Child(*root, "CompleteParticle", {0, 120}, {10, 10});
    auto* particles = particlesObject->AddComponent<platform::ParticleSystem>();

    GameObject* tap = UiTemplate::Child(*root, "TapToContinue");
    L::Apply(*tap, L::Fill(""));
    auto* tapImage = tap->AddComponent<platform::Image>();
    tapImage->SetColor(kClear);
    auto* tapButton = tap->AddComponent<platform::Button>();
    tapButton->SetTargetGraphic(tapImage);
    // The group sits on the tap object itself, so it covers the caption below as well as the tap
    // area.
    auto* group = tap->AddComponent<platform::CanvasGroup>();
    Caption(*tap, "TxtTapToContinue", {0, -300}, {800, 70}, "Tap to continue", 44, P::Light);
    tap->SetActive(false);

    // Last, so it lies over everything of the view (and, built after the board, over the board).
    GameObject* blocker = UiTemplate::Child(*root, "InteractionBlocker");
    L::Apply(*blocker, L::Fill(""));
    auto* blockerImage = blocker->AddComponent<platform::Image>();
    blockerImage->SetColor(kClear);
    blocker->SetActive(false);

    auto* view = root->AddComponent<AnniversaryFinalCompletionView>();
    view->interactionBlocker = blocker;
    view->boardContainer = boardContainer;
    view->finalCompletionTextRoot = text;
    view->tapToContinueCanvasGroup = group;
    view->btnTapToContinue = tapButton;
    view->completeParticle = particles;
    root->SetActive(true);
    return view;
}

// Builds the bar first, then the marker, then the cells, so the marker lies over the bar and under
// the cells.
AnniversaryRewardController* AnniversaryRewardController::Build(GameObject& parent) {
    const int32_t stages = StageCount();
    GameObject* root = HiddenRoot(parent, "AnniversaryRewardTrack", {0, 0}, kTrackSize);
    GameObject* bar = UiTemplate::Child(*root, "ProgressBar", {0, 20}, {kTrackSpan, 24});
    bar->AddComponent<platform::Image>()->SetColor(P::Lock);
    // Found by its name under the bar when the controller wakes.
    Picture(*bar, "Fill", {0, 0}, {kTrackSpan, 24}, P::Coin);
    platform::Image* marker = Picture(*root, "BackSlider", {0, 20}, {140, 170}, P::Panel);
    std::vector<platform::Ref<AnniversaryReward>> cells;
    for (int32_t s = 0; s < stages; ++s) {
        // Spreads the cells from end to end of the bar: five stages stand at -380, -190, 0, 190
        // and 380. A single stage goes to the middle, which also avoids dividing by zero.
        const float x = stages < 2 ? 0.f : -kTrackSpan / 2 + kTrackSpan * static_cast<float>(s) / (stages - 1);
        cells.emplace_back(BuildRewardCell(*root, s, x));
    }
    auto* controller = root->AddComponent<AnniversaryRewardController>();
    controller->stageRewards = std::move(cells);
    controller->backSlider = &marker->transform();
    root->SetActive(true);
    return controller;
}
