/*
 * Builds the win-streak bar, with its reach effect and tooltip, as a tree of objects under the
 * Play button, and registers that work with the home screen. Building goes in two passes: first
 * the objects, their components and the references between them, then places, sizes and colours
 * through L::Apply, which names each object by its path below the Play button. A name given in the
 * first pass must therefore match its path in the second. The registered entry carries two
 * callbacks, one that builds the bar and one that wakes a hidden bar at a home join.
 */
#include "events/cards/chest_drop/ui/ChestDropHomeEntries.h"

#include <algorithm>
#include <string>
#include <utility>

#include "events/cards/chest_drop/CardChestDropConfig.h"
#include "events/cards/chest_drop/ChestDropService.h"
#include "events/cards/chest_drop/ui/ProgressBarWinStreak.h"
#include "events/cards/chest_drop/ui/StreakAnimProgress.h"
#include "events/cards/chest_drop/ui/TooltipChestDropPanel.h"
#include "events/cards/chest_drop/ui/WinStreakProgress.h"
#include "home/screen/HomeEntries.h"
#include "home/screen/HomeFrame.h"
#include "home/widgets/ButtonPlayHome.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using platform::GameObject;
using L = UiLayout;
using P = UiPalette;

// Both registering and unregistering use this key, so the entry that was added is the one taken
// away.
constexpr const char* EntryId = "chest_drop";
// After the win streak's join (1800): the bar comes back before the screen's processing.
constexpr int32_t JoinOrder = 1900;
// The bar holds at least this many cells (the shipped tiers' longest needs six wins).
constexpr int32_t MinCells = 6;
// The most tiers a day has (one chest per star level, 1 to 5).
constexpr int32_t MaxTiers = 5;
// Used for the height as well, since cells are square. The width of the whole bar is worked out
// from this and the spacing.
constexpr float CellWidth = 74;
constexpr float CellSpacing = 8;

// Makes a child that shows an image but lets touches through, so decorations never block the
// buttons.
GameObject* Picture(GameObject& parent, const char* name) {
    GameObject* made = UiTemplate::Child(parent, name);
    made->AddComponent<platform::Image>()->SetRaycastTarget(false);
    return made;
}

// Position and size are left at zero here because the layout pass at the end of the build sets
// them by path.
platform::Text* Label(GameObject& parent, const char* name, const std::string& text = {}) {
    platform::Text* made = UiTemplate::TextChild(parent, name, {0, 0}, {0, 0}, text);
    made->SetRaycastTarget(false);
    return made;
}

// Takes the largest win requirement among the tiers, but never less than MinCells: tiers needing
// 2, 4 and 8 wins give 8 cells, while 2, 3 and 5 still give 6. Without a config the minimum
// stands. The bar asks once, while it is being built, so a config that changes later does not
// alter its number of cells.
int32_t CellCount() {
    int32_t cells = MinCells;
    if (const CardChestDropConfig* config = ChestDropService::ResolveChestDropConfig())
        for (const ChestDropTierData& tier : config->dataTier) cells = std::max(cells, tier.requiredWinStreak);
    return cells;
}

// One row of the tooltip: the frame, the name, the wins needed, its stars, the lock and the
// completed mark.
ChestDropTierItemView* BuildRow(GameObject& parent, int32_t index) {
    // The index ends up in the object's name, and the layout pass finds the row by that same name.
    GameObject* row = UiTemplate::Child(parent, "Row" + std::to_string(index));
    auto* view = row->AddComponent<ChestDropTierItemView>();
    view->frameImage = row->AddComponent<platform::Image>();
    view->frameImage->SetRaycastTarget(false);
    view->txtName = Label(*row, "TxtName");
    view->txtWinStreakRequired = Label(*row, "TxtWinStreakRequired");
    GameObject* stars = UiTemplate::Child(*row, "Stars");
    auto* layout = stars->AddComponent<platform::HorizontalLayoutGroup>();
    layout->SetSpacing(4);
    // The group only spaces the stars out. With control and expansion off, each star keeps the
    // size it is given below.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    view->frameValueRect = UiTemplate::RectOf(*stars);
    // Every row gets the full five stars, whatever its tier. Together they take 5 * 28 + 4 * 4 =
    // 156, which fits the 170 given to the holder in the layout pass.
    for (int32_t s = 0; s < MaxTiers; ++s) {
        GameObject* star = Picture(*stars, ("Star" + std::to_string(s)).c_str());
        if (platform::RectTransform* rect = UiTemplate::RectOf(*star)) rect->SetSizeDelta({28, 28});
        view->listStarRarity.emplace_back(star);
    }
    // The holder goes into the list as one entry, so hiding it takes all five stars with it.
    view->listHideWhenCompleted.emplace_back(stars);
    view->objectLock = Picture(*row, "Lock");
    view->objectCompleted = Picture(*row, "Completed");
    view->txtComplete = Picture(*row, "TxtComplete");
    // The template starts with no state shown: neither locked nor completed.
    view->objectLock->SetActive(false);
    view->objectCompleted->SetActive(false);
    view->txtComplete->SetActive(false);
    return view;
}

// The panel component sits on the holder and the visible parts sit in a group below it. Only the
// group and the close button are switched off here, so the component itself starts on an active
// object.
TooltipChestDropPanel* BuildTooltip(GameObject& parent) {
    GameObject* holder = UiTemplate::Child(parent, "TooltipChestDrop");
    auto* panel = holder->AddComponent<TooltipChestDropPanel>();
    GameObject* group = Picture(*holder, "Group");
    panel->group = group;
    panel->txtDescription = Label(*group, "TxtDescription");
    panel->txtTimeToNextReset = Label(*group, "TxtTimeToNextReset");
    GameObject* rows = UiTemplate::Child(*group, "Rows");
    auto* layout = rows->AddComponent<platform::VerticalLayoutGroup>();
    layout->SetSpacing(6);
    // The column sets the width of its rows but not their height. That is why a row is sized {0,
    // 64} below: the zero is replaced by the column's width, the 64 stays.
    layout->SetChildControlWidth(true);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(true);
    layout->SetChildForceExpandHeight(false);
    for (int32_t i = 0; i < MaxTiers; ++i) {
        ChestDropTierItemView* row = BuildRow(*rows, i);
        if (platform::RectTransform* rect = UiTemplate::RectOf(row->gameObject())) rect->SetSizeDelta({0, 64});
        panel->tierItems.emplace_back(row);
    }
    panel->btnClose = UiTemplate::KitButtonChild(*group, "BtnClose", {0, 0}, {64, 64}, "X");
    // Opened above the bar's button, clear of the Play button.
    panel->offset = {0, 330, 0};
    group->SetActive(false);
    // The button has its own active flag besides the group's, so showing the group alone leaves it
    // hidden. Whatever opens the tooltip has to switch on both.
    panel->btnClose->gameObject().SetActive(false);
    return panel;
}

}  // namespace

// Fills the bar's references while it creates the objects. Tier groups, cells and tooltip rows are
// appended in index order, so entry i of a list is the object whose name ends in i. The layout
// pass must stay last, as its paths point at objects that have to exist by then.
ProgressBarWinStreak* BuildChestDropBar(GameObject& play) {
    GameObject* root = UiTemplate::Child(play, "ChestDropBar");
    auto* bar = root->AddComponent<ProgressBarWinStreak>();
    GameObject* groups = UiTemplate::Child(*root, "TierGroups");
    for (int32_t i = 0; i < MaxTiers; ++i) {
        GameObject* tierGroup = Picture(*groups, ("TierGroup" + std::to_string(i)).c_str());
        tierGroup->SetActive(false);
        bar->tierGroups.emplace_back(tierGroup);
    }
    GameObject* cells = UiTemplate::Child(*root, "Cells");
    auto* layout = cells->AddComponent<platform::HorizontalLayoutGroup>();
    layout->SetSpacing(CellSpacing);
    layout->SetChildAlignment(platform::TextAnchor::MiddleLeft);
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    // Kept in a local because the cells, the bar's width and the painting loop must agree on one
    // number.
    const int32_t count = CellCount();
    for (int32_t i = 0; i < count; ++i) {
        GameObject* cellObject = Picture(*cells, ("Cell" + std::to_string(i)).c_str());
        if (platform::RectTransform* rect = UiTemplate::RectOf(*cellObject)) rect->SetSizeDelta({CellWidth, CellWidth});
        auto* cell = cellObject->AddComponent<WinStreakProgress>();
        cell->imgPos = Picture(*cellObject, "ImgPos");
        cell->imgprogress = Picture(*cellObject, "ImgProgress");
        cell->imgStreak = Picture(*cellObject, "ImgStreak");
        cell->txtIndex = Label(*cellObject, "TxtIndex");
        // This second label hangs under ImgStreak, so it appears and disappears with that picture,
        // while TxtIndex belongs to the cell itself.
        cell->txtIndex2 = Label(*cell->imgStreak, "TxtIndex2");
        // A fresh cell shows just its background and TxtIndex until one of these pictures is
        // switched on.
        for (GameObject* part : {cell->imgPos.Get(), cell->imgprogress.Get(), cell->imgStreak.Get()}) part->SetActive(false);
        bar->winStreakProgressItems.emplace_back(cell);
    }
    GameObject* chest = Picture(*root, "ChestIcon");
    // Picture has already put the image on the object, so it is fetched here rather than added
    // again.
    bar->chestIconCurrentTier = chest->GetComponent<platform::Image>();
    bar->extraShakeTargets.emplace_back(UiTemplate::RectOf(*chest));
    // A child of the chest, so the badge moves along when the chest does.
    bar->noti = Picture(*chest, "Noti");
    bar->noti->SetActive(false);
    // The whole bar opens the tooltip; its picture takes the touch.
    bar->buttonOpenTooltip = UiTemplate::ButtonChild(*root, "BtnOpenTooltip");
    // Made transparent rather than disabled, because the image still has to be there to receive
    // the touch.
    bar->buttonOpenTooltip->gameObject().GetComponent<platform::Image>()->SetColor(platform::Color::clear());

    GameObject* effectObject = UiTemplate::Child(*root, "AchieveEffect");
    auto* effect = effectObject->AddComponent<StreakAnimProgress>();
    effect->txtIndex = Label(*Picture(*effectObject, "Badge"), "TxtIndex");
    effect->effectScaleUp = Picture(*effectObject, "EffectScaleUp");
    effect->effectScaleDone = Picture(*effectObject, "EffectScaleDone");
    // Both start off under a parent that is switched off too. Activating the effect object
    // therefore brings up the badge alone, and each of these needs its own switch.
    effect->effectScaleUp->SetActive(false);
    effect->effectScaleDone->SetActive(false);
    effect->scaleStart = 0.6f;
    effectObject->SetActive(false);
    bar->achieveEffect = effect;

    bar->tooltipPanel = BuildTooltip(*root);

    // There is one gap fewer than there are cells: six cells give 6 * 74 + 5 * 8 = 484. The bar
    // adds 160 to that, 16 before the cells and 144 after them for the chest.
    const float cellsWidth = count * CellWidth + (count - 1) * CellSpacing;
    // Paths start below the Play button, hence the ChestDropBar prefix. The cells' offset of 13
    // centres them in the bar's height: (100 - 74) / 2.
    L::Apply(play, {
        L::At("ChestDropBar", L::Top, {0, 130}, {cellsWidth + 160, 100}, L::Colored(P::Bar)),
        L::Fill("ChestDropBar/TierGroups"),
        L::At("ChestDropBar/Cells", L::TopLeft, {16, -13}, {cellsWidth, CellWidth}),
        L::At("ChestDropBar/ChestIcon", {1, 0.5f}, {-14, 0}, {110, 110}, L::Colored(P::Coin)),
        L::At("ChestDropBar/ChestIcon/Noti", L::TopRight, {8, 8}, {32, 32}, L::Colored(P::Badge)),
        L::Fill("ChestDropBar/BtnOpenTooltip"),
        L::At("ChestDropBar/AchieveEffect", L::Center, {0, 0}, {90, 90}),
        L::Fill("ChestDropBar/AchieveEffect/Badge", {0, 0}, L::Colored(P::Coin)),
        L::Fill("ChestDropBar/AchieveEffect/Badge/TxtIndex", {0, 0}, L::Label(40, P::Dark)),
        L::Fill("ChestDropBar/AchieveEffect/EffectScaleUp", {-10, -10}, L::Colored(P::Light)),
        L::Fill("ChestDropBar/AchieveEffect/EffectScaleDone", {-10, -10}, L::Colored(P::Light)),
        L::At("ChestDropBar/TooltipChestDrop", L::Center, {0, 0}, {0, 0}),
        L::At("ChestDropBar/TooltipChestDrop/Group", L::Center, {0, 0}, {640, 520}, L::Colored(P::Panel)),
        L::At("ChestDropBar/TooltipChestDrop/Group/TxtDescription", L::Top, {0, -16}, {580, 70},
              L::Label(28, P::Dark)),
        L::At("ChestDropBar/TooltipChestDrop/Group/Rows", L::Top, {0, -96}, {580, 340}),
        L::At("ChestDropBar/TooltipChestDrop/Group/TxtTimeToNextReset", L::Bottom, {0, 16}, {300, 56},
              L::Label(36, P::Dark)),
        L::At("ChestDropBar/TooltipChestDrop/Group/BtnClose", L::TopRight, {20, 20}, {64, 64},
              L::Colored(P::Close)),
    });
    // Cells are painted in a loop because their number depends on the config. Paint sets no place,
    // as the row's layout group positions them.
    for (int32_t i = 0; i < count; ++i) {
        const std::string cell = "ChestDropBar/Cells/Cell" + std::to_string(i);
        // The joined paths are temporaries that live until this statement ends. Build the list
        // inside the call: pointers from c_str() kept in a variable beforehand would dangle.
        L::Apply(play, {
            L::Paint(cell.c_str(), L::Colored(P::Dark)),
            L::Fill((cell + "/ImgPos").c_str(), {6, 6}, L::Colored(P::Secondary)),
            L::Fill((cell + "/ImgProgress").c_str(), {6, 6}, L::Colored(P::Play)),
            L::Fill((cell + "/ImgStreak").c_str(), {0, 0}, L::Colored(P::Coin)),
            L::Fill((cell + "/ImgStreak/TxtIndex2").c_str(), {0, 0}, L::Label(36, P::Dark)),
            L::Fill((cell + "/TxtIndex").c_str(), {0, 0}, L::Label(32)),
        });
    }
    // Rows get their place from the column, so only their colour is set here, while the parts
    // inside a row are placed against the row itself.
    for (int32_t i = 0; i < MaxTiers; ++i) {
        const std::string row = "ChestDropBar/TooltipChestDrop/Group/Rows/Row" + std::to_string(i);
        L::Apply(play, {
            L::Paint(row.c_str(), L::Colored(P::Light)),
            L::At((row + "/TxtName").c_str(), {0, 0.5f}, {16, 0}, {220, 56}, L::Label(28, P::Dark, platform::TextAlignment::Left)),
            L::At((row + "/Stars").c_str(), {0.5f, 0.5f}, {40, 0}, {170, 30}),
            L::At((row + "/TxtWinStreakRequired").c_str(), {1, 0.5f}, {-16, 0}, {80, 56}, L::Label(30, P::Dark)),
            L::At((row + "/Lock").c_str(), {1, 0.5f}, {-100, 0}, {40, 40}, L::Colored(P::Lock)),
            L::At((row + "/Completed").c_str(), {1, 0.5f}, {-16, 0}, {48, 48}, L::Colored(P::Play)),
            L::At((row + "/TxtComplete").c_str(), {1, 0.5f}, {-76, 0}, {40, 40}, L::Colored(P::Play)),
        });
        for (int32_t s = 0; s < MaxTiers; ++s)
            L::Apply(play, {L::Paint((row + "/Stars/Star" + std::to_string(s)).c_str(), L::Colored(P::Coin))});
    }
    return bar;
}

namespace {

// Adapts the builder to the entry's callback shape. The returned bar can be dropped because
// ShowBarAgain looks it up through ProgressBarWinStreak::Live.
void BuildBar(GameObject& play, ButtonPlayHome&) {
    BuildChestDropBar(play);
}

// A bar that hid itself (the card collection was off) comes back once the collection runs; its
// showing joins the day.
void ShowBarAgain(HomeFrame&) {
    // With no bar, or with one already showing, there is nothing to do, and the feature check is
    // reached only for a hidden bar.
    ProgressBarWinStreak* bar = ProgressBarWinStreak::Live();
    if (!bar || bar->gameObject().activeSelf()) return;
    if (ChestDropService::IsFeatureUnlocked(ChestDropService::ResolveCardConfig())) bar->gameObject().SetActive(true);
}

}  // namespace

void RegisterChestDropHomeEntries() {
    HomeEntry entry;
    // The two callbacks depend on each other in order: the join can only wake a bar that the build
    // step has made.
    entry.buildOnPlay = &BuildBar;
    entry.join = {JoinOrder, &ShowBarAgain};
    HomeEntries::Register(EntryId, std::move(entry));
}

void UnregisterChestDropHomeEntries() {
    HomeEntries::Unregister(EntryId);
}
