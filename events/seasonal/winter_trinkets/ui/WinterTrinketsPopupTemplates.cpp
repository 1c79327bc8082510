// The Winter Trinkets board popup, built on the portrait reference (1080 x 1920): the top bar with
// the pickaxe counter, the info and close buttons and the last-chance anchor; a header per layout
// (its picture and a slot per trinket the layout can hold, over all layout sets); the board with
// its ice blocks and the trinket pictures under them; the row of four stage buttons with ticks,
// highlights and the progress bar; the finished view with its continue button; the dimming, the
// input blocker and the hint hand on top. The ice block is a template of its own, pooled by id.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "events/seasonal/winter_trinkets/WinterTrinketsLayoutConfig.h"
#include "events/seasonal/winter_trinkets/ui/WinterTrinketsBoard.h"
#include "events/seasonal/winter_trinkets/ui/WinterTrinketsPopup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using platform::GameObject;
using platform::Vector2;
using L = UiLayout;
using P = UiPalette;

// This key registers the block builder and is also what BuildPopup asks Templates::Build for, so
// both uses must go through the same constant.
constexpr const char* kBlockTemplate = "WinterTrinkets/Block";
// Number of stage buttons, and the least number of headers: SlotsPerLayout starts with this many
// entries and grows only when a set holds more layouts.
constexpr int32_t kStages = 4;
// Replaces the popup's default blockSize of 100. Eight blocks of 110 span the 880-wide board
// exactly, so the two sizes belong together.
constexpr float kBlockSize = 110.f;
constexpr Vector2 kHeaderSize{900, 420};
constexpr float kSlotSize = 90.f;

constexpr platform::Color kIce{0.78f, 0.92f, 1.f, 1.f};
constexpr platform::Color kShadow{0.35f, 0.55f, 0.75f, 0.6f};
constexpr platform::Color kTrinket{0.95f, 0.35f, 0.35f, 1.f};
// White with zero alpha, for a graphic that has to exist but must not be seen.
constexpr platform::Color kClear{1.f, 1.f, 1.f, 0.f};

// Adds a purely decorative image. It takes no raycasts, so it can lie over a button or block
// without catching the tap; graphics that must react to input are added directly instead.
platform::Image* Picture(GameObject& parent, const std::string& name, Vector2 position, Vector2 size,
                         platform::Color color) {
    auto* image = UiTemplate::Child(parent, name, position, size)->AddComponent<platform::Image>();
    image->SetRaycastTarget(false);
    image->SetColor(color);
    return image;
}

// Returns the object it was given so that it can wrap a creation call inside an expression.
GameObject* Hidden(GameObject* object) {
    object->SetActive(false);
    return object;
}

// How many trinkets of each type layout i can hold, over every set (a header serves them all).
std::vector<std::map<ItemType, int32_t>> SlotsPerLayout() {
    // Starting from kStages empty maps means that without a config the popup still gets four
    // headers, just with no slots in them.
    std::vector<std::map<ItemType, int32_t>> slots(kStages);
    const WinterTrinketsLayoutConfig* config = WinterTrinketsLayoutConfig::Instance();
    if (!config) return slots;
    for (const WinterTrinketsLayoutSet& set : config->winterTrinketsLayoutSet)
        for (size_t i = 0; i < set.winterTrinketsLayouts.size(); ++i) {
            if (i >= slots.size()) slots.resize(i + 1);
            // Counted afresh for each layout, since the merge below needs the number per layout
            // and not a running sum.
            std::map<ItemType, int32_t> count;
            for (const WinterTrinketsGem& gem : set.winterTrinketsLayouts[i].winterTrinketsGems) ++count[gem.itemType];
            // Sets are alternatives, so the larger count wins and nothing is added up. If layout 0
            // has two balls in one set and one ball plus one wreath in another, its header gets
            // two ball slots and one wreath slot.
            for (const auto& [type, n] : count) slots[i][type] = std::max(slots[i][type], n);
        }
    return slots;
}

// Builds one ice block. The root carries the button and a clear graphic at full size, while the
// visible parts are children that can be switched off without removing the button.
void BuildBlock(GameObject& root) {
    auto* hit = root.AddComponent<platform::Image>();
    hit->SetColor(kClear);
    auto* button = root.AddComponent<platform::Button>();
    button->SetTargetGraphic(hit);
    // Added before the ice so that it is drawn behind it, and shifted by 4 to show at the lower
    // right. Both are 110 - 6 = 104 wide, which leaves a narrow gap between neighbouring blocks.
    GameObject* shadow = UiTemplate::Child(root, "Shadow", {4, -4}, {kBlockSize - 6, kBlockSize - 6});
    shadow->AddComponent<platform::Image>()->SetColor(kShadow);
    GameObject* ice = UiTemplate::Child(root, "Ice", {0, 0}, {kBlockSize - 6, kBlockSize - 6});
    auto* iceImage = ice->AddComponent<platform::Image>();
    iceImage->SetColor(kIce);
    iceImage->SetSprite("WinterTrinkets/Ice");
    iceImage->SetRaycastTarget(false);
    auto* block = root.AddComponent<WinterTrinketsBlock>();
    block->blockObject = ice;
    block->blockShadowObject = shadow;
    block->btnBlock = button;
}

// Builds the hidden header of one layout, with its slots in the map's order: grouped by type, then
// by copy. The index also selects the header picture's sprite.
WinterTrinketsHeader* BuildHeader(GameObject& parent, int32_t index, const std::map<ItemType, int32_t>& slots) {
    GameObject* root = Hidden(UiTemplate::Child(parent, "Header_" + std::to_string(index), {0, 0}, kHeaderSize));
    auto* header = root->AddComponent<WinterTrinketsHeader>();
    platform::Image* tree = Picture(*root, "Tree", {0, 0}, kHeaderSize, {1, 1, 1, 1});
    tree->SetSprite("WinterTrinkets/Header_" + std::to_string(index));
    header->headerImages.emplace_back(tree);
    GameObject* mask = Hidden(UiTemplate::Child(*root, "Mask", {0, 0}, {0, 0}));
    mask->AddComponent<platform::Image>()->SetColor({1, 1, 1, 1});
    header->maskHeader = UiTemplate::RectOf(*mask);
    GameObject* winAt = UiTemplate::Child(*root, "WinVfxPos", {0, 60}, {10, 10});
    header->winStageVfxPos = &winAt->transform();
    GameObject* glow = UiTemplate::Child(*root, "Glow", {0, 0}, kHeaderSize);
    header->vfxs.emplace_back(glow);

    int32_t total = 0;
    for (const auto& [type, n] : slots) total += n;
    const float step = kSlotSize + 10.f;
    // Centres the row on x = 0. With three slots and a step of 100 the first sits at -100, then 0
    // and 100. The max keeps an empty header at zero. Nine slots take 890 of the 900 width; a
    // tenth would stick out.
    float x = -static_cast<float>(std::max(total - 1, 0)) * step / 2.f;
    for (const auto& [type, n] : slots)
        for (int32_t k = 0; k < n; ++k, x += step) {
            const std::string name = std::string("Slot_") + ItemTypeName(type) + "_" + std::to_string(k);
            GameObject* slot = UiTemplate::Child(*root, name, {x, -120}, {kSlotSize, kSlotSize});
            platform::Image* gem = Picture(*slot, "Gem", {0, 0}, {kSlotSize, kSlotSize}, kTrinket);
            gem->SetSprite(std::string("WinterTrinkets/") + ItemTypeName(type));
            // Only the picture is hidden. The slot object stays active and keeps its place in the
            // row, so it can serve as a position before its trinket is collected.
            gem->gameObject().SetActive(false);
            GemSlot entry;
            entry.gemType = type;
            entry.slotTrans = &slot->transform();
            entry.gemObject = &gem->gameObject();
            header->gemSlots.push_back(entry);
        }
    return header;
}

// Creates the object tree and fills in the popup's references along the way. Children added later
// are drawn over earlier ones, so the order of the sections below is part of the layout.
void BuildPopup(GameObject& root) {
    auto* popup = root.AddComponent<WinterTrinketsPopup>();
    L::Apply(root, L::Fill("", {0, 0}, L::Colored({0.10f, 0.20f, 0.38f, 1.f})));
    GameObject* panel = UiTemplate::Child(root, "Panel", {0, 0}, {1080, 1920});

    platform::Image* bg = Picture(*panel, "GameplayBg", {0, -200}, {1000, 1000}, {1, 1, 1, 1});
    popup->gameplayBg = bg;
    popup->gameplayBgSprites = {"WinterTrinkets/Bg_0", "WinterTrinkets/Bg_1"};
    popup->gameplayBgShadow = Picture(*panel, "GameplayBgShadow", {0, -210}, {1000, 1000}, kShadow);
    // Runs parallel to gameplayBgSprites: entry 0 is the shadow of background 0, so both lists
    // must keep the same length and order.
    popup->gameplayBgShadowSprites = {"WinterTrinkets/BgShadow_0", "WinterTrinkets/BgShadow_1"};

    // The headers, one per layout.
    GameObject* headers = UiTemplate::Child(*panel, "Headers", {0, 520}, kHeaderSize);
    // The position in this list is the layout index, and headers are appended in that order, so
    // winterTrinketsHeaders can be indexed by layout.
    const auto slots = SlotsPerLayout();
    for (int32_t i = 0; i < static_cast<int32_t>(slots.size()); ++i)
        popup->winterTrinketsHeaders.emplace_back(BuildHeader(*headers, i, slots[i]));

    // The board area: the board itself (blocks over the pictures) and its stand-in for the slide.
    GameObject* area = UiTemplate::Child(*panel, "BoardArea", {0, -300}, {1000, 1000});
    GameObject* temp = Hidden(UiTemplate::Child(*area, "GridTemp", {0, 0}, {880, 880}));
    popup->gridTempBgShadow = Picture(*temp, "Shadow", {0, 0}, {880, 880}, kShadow);
    popup->gridTemp = UiTemplate::RectOf(*temp);
    // The offset is read from the popup's field once, at build time; changing the field afterwards
    // does not move this object by itself.
    GameObject* board = UiTemplate::Child(*area, "BlockGrid", {0, popup->blockGridOffset}, {880, 880});
    popup->blockGridRect = UiTemplate::RectOf(*board);
    // Added before Content so that the trinket pictures lie beneath whatever is placed in the grid
    // content.
    GameObject* items = UiTemplate::Child(*board, "Items", {0, 0}, {880, 880});
    popup->itemsHolder = &items->transform();
    GameObject* content = UiTemplate::Child(*board, "Content", {0, 0}, {880, 880});
    popup->gridContent = UiTemplate::RectOf(*content);
    // Must equal the size BuildBlock used for its children, otherwise the spacing of the grid and
    // the drawn blocks no longer agree.
    popup->blockSize = kBlockSize;

    // One trinket template per type, parked hidden under the pictures' holder.
    for (int32_t t = static_cast<int32_t>(ItemType::Item_1x1_Ball); t <= static_cast<int32_t>(ItemType::Item_3x3_Wreath);
         ++t) {
        // The loop relies on the enum values being contiguous from the ball to the wreath. A type
        // added outside that range would get no template here.
        const auto type = static_cast<ItemType>(t);
        // Every template starts one cell large, 110 by 110, including the types that cover several
        // cells.
        GameObject* object = Hidden(UiTemplate::Child(*items, ItemTypeName(type), {0, 0}, {kBlockSize, kBlockSize}));
        platform::Image* picture = Picture(*object, "Image", {0, 0}, {kBlockSize, kBlockSize}, kTrinket);
        picture->SetSprite(std::string("WinterTrinkets/") + ItemTypeName(type));
        popup->itemObjects.push_back(ItemObjectUI{ItemTypeName(type), type, object});
    }

    // The hidden parent keeps all prefabs below out of sight while their own active flags stay on,
    // so a copy placed under a visible holder does not inherit a hidden state.
    GameObject* templates = Hidden(UiTemplate::Child(root, "Templates"));
    popup->winterTrinketsBlockPref = platform::Templates::Build(kBlockTemplate, &templates->transform(), true);
    GameObject* axes = UiTemplate::Child(*templates, "Axes", {0, 0}, {140, 140});
    Picture(*axes, "Pickaxe", {0, 0}, {140, 140}, {0.8f, 0.6f, 0.3f, 1.f})->SetSprite("WinterTrinkets/Pickaxe");
    popup->axes = axes;
    popup->vfxIcePref = UiTemplate::Child(*templates, "VfxIce", {0, 0}, {120, 120});
    popup->vfxCollectPref = UiTemplate::Child(*templates, "VfxCollect", {0, 0}, {120, 120});

    // Added after the board and centred on the panel at the same size, so effects are drawn above
    // the blocks and positions under the holders match panel positions.
    GameObject* effects = UiTemplate::Child(*panel, "Effects", {0, 0}, {1080, 1920});
    popup->pickaxesHolder = &UiTemplate::Child(*effects, "Pickaxes", {0, 0}, {1080, 1920})->transform();
    popup->vfxIceHolder = &UiTemplate::Child(*effects, "IceVfx", {0, 0}, {1080, 1920})->transform();
    popup->vfxHolder = &UiTemplate::Child(*effects, "CollectVfx", {0, 0}, {1080, 1920})->transform();
    // The y of 520 is that of the headers, and the -300 of the next two is that of the board area;
    // moving either section means moving its effects too.
    popup->winStageVfx = Hidden(UiTemplate::Child(*effects, "WinStageVfx", {0, 520}, {400, 400}));
    popup->portalStageVfx = Hidden(UiTemplate::Child(*effects, "PortalStageVfx", {0, -300}, {200, 200}));
    popup->startStageVfx = Hidden(UiTemplate::Child(*effects, "StartStageVfx", {0, -300}, {600, 600}));
    popup->trinketsChangeScene = Hidden(UiTemplate::Child(*effects, "ChangeScene", {0, 0}, {1080, 1920}));

    // The stage row and its progress bar.
    GameObject* row = UiTemplate::Child(*panel, "Stages", {0, 250}, {1000, 140});
    // Created before the buttons so that it runs behind them. At 800 wide it reaches from -400 to
    // 400, past the outer button centres at -300 and 300.
    popup->progressFill = Picture(*row, "ProgressFill", {0, 0}, {800, 24}, P::Coin);
    for (int32_t i = 0; i < kStages; ++i) {
        // Gives -300, -100, 100 and 300 for the four stages, which is symmetric only for a count
        // of four.
        const float x = -300.f + static_cast<float>(i) * 200.f;
        KitButton* button = UiTemplate::KitButtonChild(*row, "Stage_" + std::to_string(i), {x, 0}, {120, 120},
                                                      std::to_string(i + 1));
        // Buttons, highlights and ticks are appended once per pass, so the same stage index is
        // valid in all three lists.
        popup->buttonStages.emplace_back(button);
        popup->highlightStages.emplace_back(Hidden(UiTemplate::Child(button->gameObject(), "Highlight", {0, 0}, {140, 140})));
        popup->tickedObjects.emplace_back(Hidden(UiTemplate::Child(button->gameObject(), "Tick", {40, -40}, {50, 50})));
    }

    // The top bar.
    GameObject* top = UiTemplate::Child(*panel, "Top", {0, 880}, {1080, 160});
    GameObject* counter = UiTemplate::Child(*top, "PickaxesBg", {-330, 0}, {300, 100});
    L::Apply(*counter, L::Paint("", L::Colored(P::Bar)));
    popup->pickaxesAmountText = UiTemplate::TextChild(*counter, "TxtPickaxes", {0, 0}, {280, 90}, "0");
    popup->timeContainerBg = UiTemplate::Child(*top, "TimeContainer", {120, 0}, {300, 100});
    popup->btnTutorial = UiTemplate::KitButtonChild(*top, "BtnTutorial", {340, 0}, {100, 100}, "?");
    popup->btnClose = UiTemplate::KitButtonChild(*top, "BtnClose", {470, 0}, {100, 100}, "X");

    // Sits at the board area's position and is drawn over it. The continue button is its child, so
    // it appears and disappears with this view.
    GameObject* finished = Hidden(UiTemplate::Child(*panel, "Finished", {0, -300}, {900, 600}));
    UiTemplate::TextChild(*finished, "TxtFinished", {0, 120}, {800, 120}, "Finished");
    popup->btnContinue = UiTemplate::KitButtonChild(*finished, "BtnContinue", {0, -150}, {360, 120}, "Continue");
    popup->finishedObject = finished;

    GameObject* dim = Hidden(UiTemplate::Child(*panel, "MaskBlack", {0, 0}, {1080, 1920}));
    auto* dimImage = dim->AddComponent<platform::Image>();
    // Starts fully transparent, so showing the object does not darken the screen until its alpha
    // is raised.
    dimImage->SetColor({0, 0, 0, 0});
    popup->maskBlackImg = dimImage;
    // The blocker covers the whole screen, close included, while a stage changes.
    GameObject* blocker = Hidden(UiTemplate::Child(*panel, "MaskBlockInput", {0, 0}, {1080, 1920}));
    blocker->AddComponent<platform::Image>()->SetColor({0, 0, 0, 0});
    popup->maskBlockInput = blocker;
    // Last child of the panel, so the hand is drawn above everything else. Its image comes from
    // Picture and ignores raycasts, which leaves the block it points at tappable.
    GameObject* hand = Hidden(UiTemplate::Child(*panel, "HandTutorial", {0, 0}, {120, 120}));
    Picture(*hand, "Hand", {0, 0}, {120, 120}, {1, 1, 1, 1})->SetSprite("WinterTrinkets/Hand");
    popup->handTutorial = hand;

    // These entries address children by path, so this has to run after they are created, and
    // renaming one above means changing its path here.
    L::Apply(root, {
        L::Paint("Panel/Top", L::Colored({0.08f, 0.14f, 0.30f, 1.f})),
        L::Paint("Panel/Top/BtnClose", L::Colored(P::Close)),
        L::Paint("Panel/Top/PickaxesBg/TxtPickaxes", L::Label(56)),
        L::Paint("Panel/Finished/TxtFinished", L::Label(72, P::Coin)),
    });
    // The finished popup is left inactive, so building it does not put it on screen.
    root.SetActive(false);
}

}  // namespace

// Both builders are registered together because BuildPopup requests the block template by name
// while it runs; the block must be known by the time a popup is built.
void WinterTrinketsPopup::RegisterTemplates() {
    UiTemplate::RegisterOnce(kBlockTemplate, &BuildBlock);
    UiTemplate::RegisterOnce(TemplateName, &BuildPopup);
}
