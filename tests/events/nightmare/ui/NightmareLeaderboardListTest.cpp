// The board's list on a popup laid out by hand (a canvas, a scroll view whose viewport is masked,
// rows in a vertical layout group, the shipped row as template and sticky row): rows made and
// reused, row sizing, the sticky row following or pinned with the mask widened, the reserve under
// the last rows, drags on the sticky row, and the fit above the purchase banner.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ads/MediationManager.h"
#include "events/nightmare/ui/NightmareLeaderboardPopupBase.h"
#include "events/nightmare/ui/NightmareLeaderboardRow.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Mask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTestSupport.h"
#include "shop/deals/pick_your_poison/ui/NightmareIapBanner.h"

namespace {

using namespace platform;
using namespace platform::uitest;

// The list alone: the board, timer, milestone and animation parts of the popup stay out.
template <class Base>
class ListOnly final : public Base {
  public:
    // Sets the protected scroll view by hand, since the OnCreated below does nothing. The `this->`
    // is required: Base is a template parameter, so a plain `_scrollRect` would not be looked up
    // in it.
    void Wire(ScrollRect* scroll) { this->_scrollRect = scroll; }
    // With every engine callback emptied, a tick lays out the scene but runs none of the popup's
    // own code. A test sees only the steps it calls itself, such as RefreshRows or
    // UpdateStickyRow.
    void OnCreated() override {}
    void OnLateFrame() override {}
    void Update() override {}
    void LateUpdate() override {}
    void OnDisable() override {}
};
using ListPopup = ListOnly<NightmareLeaderboardPopupBase>;
using BoardPopup = ListOnly<NightmareLeaderboardPopup>;

constexpr float ViewportHeight = 640.f;
constexpr float Spacing = 10.f;
// Six rows have five gaps between them: (640 - 5 * 10) / 6 = 98.333.
constexpr float RowHeight = (ViewportHeight - 5 * Spacing) / 6;  // six rows fill the viewport

// Builds the popup around the list and owns it for one test. The popup type is a parameter because
// the banner test needs NightmareLeaderboardPopup, while the others manage with the base class.
template <class Popup>
struct ListScene : UiScene {
    Popup* popup = nullptr;
    GameObject* area = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* viewport = nullptr;
    RectTransform* content = nullptr;
    VerticalLayoutGroup* group = nullptr;
    // Tells whether the row template was registered before this scene, which decides whether the
    // destructor may unregister it.
    bool hadTemplate = false;

    // Read in the initialiser list, before the body builds any row, so that it records the
    // registry as the scene found it.
    ListScene() : hadTemplate(Templates::Has(NightmareLeaderboardRow::TemplateName)) {
        GameObject* root = MakeRect("Popup", canvasGo, {1080, 1920});
        popup = root->AddComponent<Popup>();
        area = MakeRect("ListArea", root, {600, 1200});
        GameObject* view = MakeImage("Scroll", area, {600, ViewportHeight});
        // Anchor and pivot both at the top centre, so a change of height moves only the lower
        // edge. The view hangs 100 under the top of a parent 1200 high: its top is at 500 and its
        // bottom at 500 - 640 = -140.
        RT(view).SetAnchors({0.5f, 1}, {0.5f, 1});
        RT(view).SetPivot({0.5f, 1});
        RT(view).SetAnchoredPosition({0, -100});
        scroll = view->AddComponent<ScrollRect>();
        scroll->SetHorizontal(false);
        // Clamped and without inertia, the list stays exactly where a test puts it and does not
        // glide on after a drag.
        scroll->SetMovementType(ScrollRect::MovementType::Clamped);
        scroll->SetInertia(false);
        GameObject* port = MakeRect("Viewport", view, {0, 0});
        // Stretched over the scroll view with no size of its own, so the viewport is 640 high as
        // well.
        RT(port).SetAnchors({0, 0}, {1, 1});
        viewport = &RT(port);
        scroll->SetViewport(viewport);
        popup->scrollMask = port->AddComponent<RectMask2D>();
        // The bottom padding starts at 4 rather than 0, so the tests can tell padding that is
        // added to the template's value from padding that replaces it.
        popup->scrollMask->SetPadding({0, 4, 0, 0});
        // Only x is soft at first. The 20 must survive when the vertical softness is switched on
        // and off.
        popup->scrollMask->SetSoftness({20, 0});
        GameObject* rows = MakeRect("Content", port, {0, 0});
        RT(rows).SetAnchors({0, 1}, {1, 1});
        // Pinned at its top edge, the content grows downwards as rows are added, and scrolling
        // down raises it.
        RT(rows).SetPivot({0.5f, 1});
        content = &RT(rows);
        scroll->SetContent(content);
        group = rows->AddComponent<VerticalLayoutGroup>();
        group->SetSpacing(Spacing);
        // The group sets the height of each row from its layout values and, with expansion off,
        // shares out no spare height. The fitter below then makes the content as high as rows,
        // gaps and padding together, which gives the scroll range.
        group->SetChildControlHeight(true);
        group->SetChildForceExpandHeight(false);
        rows->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);

        popup->rowContainer = &rows->transform();
        popup->rowTemplate = NightmareLeaderboardRow::BuildTemplateRow(*root, "RowTemplate");
        popup->rowTemplate->gameObject().SetActive(false);
        popup->myRow = NightmareLeaderboardRow::BuildTemplateRow(*root, "MyRow");
        popup->rankUpFx = &RT(MakeRect("RankUpFx", root, {10, 10}));
        popup->rankFinishFx = &RT(MakeRect("RankFinishFx", root, {10, 10}));
        // Added to the mask's bottom padding while the sticky row is pinned: 4 + 98.333 + 6 =
        // 108.333.
        popup->stickyMaskBottomOffset = 6.f;
        popup->Wire(scroll);
        // Must come after the scroll view, the rows and the effects are assigned: it moves the
        // sticky row beside the scroll view and hands it both rank effects.
        popup->SetupStickyRow();
        // One tick lays everything out before a test measures it.
        engine.Tick();
    }

    ~ListScene() {
        // Leaves a template that someone else registered in place for later tests.
        if (!hadTemplate) Templates::Unregister(NightmareLeaderboardRow::TemplateName);
    }

    // Ranks run from 1 to count with falling tokens. A playerRank outside that range, such as 0,
    // gives a board without the player.
    static std::vector<DizivUdedaruveLeaderboardEntry> Board(int count, int playerRank) {
        std::vector<DizivUdedaruveLeaderboardEntry> board;
        for (int rank = 1; rank <= count; ++rank) {
            DizivUdedaruveLeaderboardEntry entry;
            entry.Rank = rank;
            entry.Name = rank == playerRank ? "Me" : "Rival " + std::to_string(rank);
            entry.Tokens = 1000 - rank;
            entry.IsPlayer = rank == playerRank;
            board.push_back(entry);
        }
        return board;
    }
    // Shows the board as the popup does: rows, then the sticky row bound to the player's entry.
    void Show(int count, int playerRank) {
        // Kept in a local until the end, because `player` below points into it.
        const auto board = Board(count, playerRank);
        popup->RefreshRows(board);
        // Stays null when no entry is the player's, which is how the sticky row gets hidden.
        const DizivUdedaruveLeaderboardEntry* player = nullptr;
        for (const auto& entry : board)
            if (entry.IsPlayer) player = &entry;
        popup->RefreshPlayer(player);
    }
    // Position 1 is the top of the list and 0 the bottom. The sticky row has to be updated by hand
    // here, since LateUpdate is empty in this popup.
    void ScrollTo(float position) {
        scroll->SetVerticalNormalizedPosition(position);
        popup->UpdateStickyRow();
    }
    // Centre of a row in the viewport's space.
    Vector2 InViewport(NightmareLeaderboardRow* row) {
        // Goes through world space, because a list row and the sticky row have different parents.
        // Only in the viewport's space can their positions be compared with each other and with
        // its edges.
        auto& rect = RT(&row->gameObject());
        const Vector2 c = rect.rect().center();
        const Vector3 p = viewport->InverseTransformPoint(rect.TransformPoint({c.x, c.y, 0}));
        return {p.x, p.y};
    }
    // In the mask's padding, y is the bottom edge.
    float MaskBottom() const { return popup->scrollMask->padding().y; }
};

TEST(NightmareLeaderboardList, TheStickyRowLiesOverTheListAndTakesDragsForIt) {
    ListScene<ListPopup> s;
    NightmareLeaderboardRow* sticky = s.popup->myRow.Get();
    ASSERT_NE(sticky, nullptr);
    EXPECT_EQ(sticky->transform().parent(), &s.area->transform()) << "beside the scroll view";
    // The next sibling after the scroll view is drawn over it and is hit first by the pointer.
    EXPECT_EQ(sticky->transform().GetSiblingIndex(), s.scroll->transform().GetSiblingIndex() + 1);
    EXPECT_EQ(RT(&sticky->gameObject()).pivot(), Vector2(0.5f, 0.5f));
    auto* element = sticky->gameObject().GetComponent<LayoutElement>();
    ASSERT_NE(element, nullptr);
    // Its place comes from UpdateStickyRow, so a layout group must not move it.
    EXPECT_TRUE(element->ignoreLayout());
    EXPECT_EQ(sticky->objRankUpFx.Get(), &s.popup->rankUpFx->gameObject());
    EXPECT_EQ(sticky->objRankFinishFx.Get(), &s.popup->rankFinishFx->gameObject());

    // At the top, the row of rank 3 lies 216.67 to 315 under the upper edge, well inside the
    // viewport.
    s.Show(30, 3);
    s.ScrollTo(1.f);
    ASSERT_TRUE(sticky->gameObject().activeInHierarchy());
    const Vector2 start = UiScene::ScreenOf(&sticky->gameObject());
    // Makes sure the press really lands on the sticky row's plate. If it hit the list beneath, the
    // drag would scroll without any forwarding and prove nothing.
    ASSERT_EQ(UIPointer::TopmostAt(start), &sticky->transform().Find("Plate")->gameObject());
    // Dragging upwards raises the content, so the normalized position falls from 1.
    UIPointer::Drag(start, start + Vector2(0, 300), 5);
    s.engine.RunFrames(3);
    const float dragged = s.scroll->verticalNormalizedPosition();
    EXPECT_LT(dragged, 0.99f) << "a drag that starts on the pinned row scrolls";

    // Without the forwarder the same drag stops at the row.
    s.ScrollTo(1.f);
    // The sticky row is a sibling of the scroll view, not a child, so its drags do not reach the
    // scroll view through its parents. Removed at once rather than at the end of the frame, so
    // that the next drag already goes without it.
    Object::DestroyImmediate(sticky->gameObject().GetComponent<NightmareLeaderboardDragForwarder>());
    UIPointer::Drag(start, start + Vector2(0, 300), 5);
    s.engine.RunFrames(3);
    EXPECT_FLOAT_EQ(s.scroll->verticalNormalizedPosition(), 1.f);
}

TEST(NightmareLeaderboardList, ARowTemplateUnderTheContainerIsKeptOutOfTheList) {
    ListScene<ListPopup> s;
    // Puts the template where the rows go and switches it on, the state that ClearTemplateRows has
    // to put right: it must switch the template off but not destroy it, as it does with other
    // children.
    s.popup->rowTemplate->transform().SetParent(s.content, false);
    s.popup->rowTemplate->gameObject().SetActive(true);
    s.popup->ClearTemplateRows();
    s.engine.Tick();
    ASSERT_EQ(s.content->childCount(), 1);
    EXPECT_FALSE(s.popup->rowTemplate->gameObject().activeSelf()) << "an active template takes the first slot";

    s.Show(6, 2);
    int active = 0;
    // Each activeSelf adds 0 or 1. An active template would make the sum 7.
    for (int i = 0; i < s.content->childCount(); ++i) active += s.content->GetChild(i)->gameObject().activeSelf();
    EXPECT_EQ(active, 6);
}

TEST(NightmareLeaderboardList, RowsAreMadeOnDemandReusedAndSizedSoSixFillTheViewport) {
    ListScene<ListPopup> s;
    // The template's own rows under the container go at creation.
    MakeRect("Placeholder1", &s.content->gameObject(), {10, 10});
    MakeRect("Placeholder2", &s.content->gameObject(), {10, 10});
    // Neither placeholder is the row template, so both are removed, whereas the template itself
    // would only be switched off.
    s.popup->ClearTemplateRows();
    s.engine.Tick();
    EXPECT_EQ(s.content->childCount(), 0);

    s.Show(20, 9);
    ASSERT_EQ(s.popup->Rows().size(), 20u);
    EXPECT_EQ(s.popup->ActiveRowCount(), 20);
    // The same value as RowHeight, written out so that a mistake in the constant's formula would
    // show.
    EXPECT_NEAR(s.popup->RowHeight(), 98.333f, 1e-3f);
    for (NightmareLeaderboardRow* row : s.popup->Rows())
        EXPECT_NEAR(RT(&row->gameObject()).rect().height, RowHeight, 1e-3f);
    // Rows are indexed from 0 and ranks from 1, so rank 9 is row 8.
    EXPECT_EQ(s.popup->PlayerListRow(), s.popup->Rows()[8]);
    EXPECT_EQ(s.popup->Rows()[3]->txtName->text(), "Rival 4");

    // The player's list row only keeps the place; the sticky row shows the player.
    auto* holder = s.popup->Rows()[8]->gameObject().GetComponent<CanvasGroup>();
    ASSERT_NE(holder, nullptr);
    // Invisible and open to clicks, but still active: an inactive row would drop out of the layout
    // and the rows under it would move up.
    EXPECT_EQ(holder->alpha(), 0.f);
    EXPECT_FALSE(holder->blocksRaycasts());
    EXPECT_EQ(s.popup->myRow->txtNameYou->text(), "Me");
    EXPECT_EQ(s.popup->Rows()[0]->gameObject().GetComponent<CanvasGroup>(), nullptr) << "added only when needed";

    // A smaller board keeps the rows for later; the former space holder shows again.
    s.Show(5, 2);
    EXPECT_EQ(s.popup->Rows().size(), 20u);
    EXPECT_EQ(s.popup->ActiveRowCount(), 5);
    EXPECT_FALSE(s.popup->Rows()[5]->gameObject().activeSelf());
    EXPECT_FALSE(s.popup->Rows()[19]->gameObject().activeSelf());
    s.Show(20, 2);
    EXPECT_EQ(s.popup->Rows().size(), 20u) << "no new rows";
    // Row 8 held the player's place on the first board. Reused for a rival, it must get back both
    // its alpha and its raycasts, or rank 9 would be a blank gap.
    EXPECT_EQ(holder->alpha(), 1.f);
    EXPECT_TRUE(holder->blocksRaycasts());
    EXPECT_TRUE(s.popup->Rows()[8]->gameObject().activeSelf());

    // Sizing again does not feed the reserve under the list into the row height.
    s.popup->ApplyVisibleRowHeight();
    s.popup->ApplyVisibleRowHeight();
    EXPECT_NEAR(s.popup->RowHeight(), RowHeight, 1e-3f);

    // Geometry helpers: only whole rows in the viewport count as visible.
    s.ScrollTo(1.f);
    // At the top, row 4 ends at 5 * 98.333 + 4 * 10 = 531.67 and is whole, while row 6 starts at 6
    // * 108.333 = 650, beyond the 640 of the viewport.
    EXPECT_TRUE(NightmareLeaderboardUi::IsFullyVisible(&RT(&s.popup->Rows()[0]->gameObject()), s.scroll));
    EXPECT_TRUE(NightmareLeaderboardUi::IsFullyVisible(&RT(&s.popup->Rows()[4]->gameObject()), s.scroll));
    EXPECT_FALSE(NightmareLeaderboardUi::IsFullyVisible(&RT(&s.popup->Rows()[6]->gameObject()), s.scroll));
    EXPECT_EQ(NightmareLeaderboardUi::GetCenteredNormalizedPosition(&RT(&s.popup->Rows()[0]->gameObject()),
                                                                    s.scroll, 0.f),
              1.f)
        << "the first row cannot be centred: the top";
    // Centring the last row would take the content 1787.5 up, more than it can scroll, so the
    // result stops at the bottom, 0.
    EXPECT_FLOAT_EQ(NightmareLeaderboardUi::GetCenteredNormalizedPosition(&RT(&s.popup->Rows()[19]->gameObject()),
                                                                          s.scroll, 0.f),
                    0.f);

    // Without a scroll view or with no visible rows nothing is sized.
    const std::vector<NightmareLeaderboardRow*> rows = s.popup->Rows();
    EXPECT_EQ(NightmareLeaderboardUi::ApplyVisibleRowHeight(rows, s.content, nullptr, 6, 640), 0.f);
    EXPECT_EQ(NightmareLeaderboardUi::ApplyVisibleRowHeight(rows, s.content, s.scroll, 0, 640), 0.f);
    // Five gaps of 10 need 50, more than the 40 given, so no height is left for the rows and the
    // result is 0.
    EXPECT_EQ(NightmareLeaderboardUi::ApplyVisibleRowHeight(rows, s.content, s.scroll, 6, 40), 0.f);
    // The refused calls must also leave the rows as they were.
    EXPECT_NEAR(RT(&rows[0]->gameObject()).rect().height, RowHeight, 1e-3f);
}

TEST(NightmareLeaderboardList, TheStickyRowIsPinnedAtTheBottomWhileThePlayersRowIsOutOfView) {
    ListScene<ListPopup> s;
    NightmareLeaderboardRow* sticky = s.popup->myRow.Get();
    // The viewport's lower edge in its own space, the same space InViewport answers in.
    const float bottomEdge = s.viewport->rect().yMin();

    s.Show(30, 15);
    NightmareLeaderboardRow* listRow = s.popup->PlayerListRow();
    ASSERT_NE(listRow, nullptr);
    // Opened centred on the player's row: the sticky row sits on it and the mask is the template's.
    EXPECT_NEAR(s.InViewport(listRow).y, s.viewport->rect().center().y, 0.5f);
    EXPECT_FALSE(s.popup->StickyOutOfView());
    EXPECT_VEC2(s.InViewport(sticky), s.InViewport(listRow), 0.01f);
    // Equal size as well as equal place, so the sticky row covers its list row exactly.
    EXPECT_EQ(RT(&sticky->gameObject()).rect().size(), RT(&listRow->gameObject()).rect().size());
    EXPECT_FLOAT_EQ(s.MaskBottom(), 4.f);

    struct Case {
        const char* name;
        // A negative value stands for the centred position read below, which is known only once
        // the board is shown.
        float position;
        bool pinned;
    } cases[] = {
        {"scrolled to the top: the row is below", 1.f, true},
        {"back on the row", -1.f, false},
        {"scrolled to the bottom: the row is above", 0.f, true},
        {"back again", -1.f, false},
    };
    // Read before the loop, whose first case scrolls away from it.
    const float centred = s.scroll->verticalNormalizedPosition();
    for (const Case& c : cases) {
        s.ScrollTo(c.position < 0 ? centred : c.position);
        EXPECT_EQ(s.popup->StickyOutOfView(), c.pinned) << c.name;
        EXPECT_NEAR(s.InViewport(sticky).x, s.InViewport(listRow).x, 0.01f) << c.name;
        if (c.pinned) {
            // Pinned means at the lower edge whichever way the player's row has gone, so the
            // centre is half a row above that edge.
            EXPECT_NEAR(s.InViewport(sticky).y, bottomEdge + RowHeight / 2, 0.01f) << c.name;
            // The mask gives up the strip the pinned row takes, on top of the template's 4: 4 +
            // 98.333 + 6 = 108.333.
            EXPECT_NEAR(s.MaskBottom(), 4.f + RowHeight + 6.f, 1e-3f) << c.name;
        } else {
            EXPECT_NEAR(s.InViewport(sticky).y, s.InViewport(listRow).y, 0.01f) << c.name;
            // The padding goes back to exactly 4. If each pinning added to the last value instead,
            // the repeated cases would show it growing.
            EXPECT_FLOAT_EQ(s.MaskBottom(), 4.f) << c.name;
        }
    }

    // A row just touching the edge (within half a unit) is still in view.
    s.ScrollTo(1.f);
    // The row is 30 by 15, far under the viewport here, and InViewport gives its centre, so half a
    // height is added for the top.
    const float rowTop = s.InViewport(listRow).y + RowHeight / 2;
    const float lift = bottomEdge - (rowTop - RowHeight) - 0.4f;  // lower edge 0.4 below the viewport
    // Moves the content directly, because the test needs an exact distance rather than a share of
    // the scroll range. A larger y raises the rows.
    s.content->SetAnchoredPosition(s.content->anchoredPosition() + Vector2(0, lift));
    s.popup->UpdateStickyRow();
    EXPECT_FALSE(s.popup->StickyOutOfView());

    // No player on the board: no sticky row, no extra mask padding.
    s.Show(30, 0);
    EXPECT_FALSE(sticky->gameObject().activeSelf());
    EXPECT_FALSE(s.popup->StickyOutOfView());
    EXPECT_FLOAT_EQ(s.MaskBottom(), 4.f);
}

TEST(NightmareLeaderboardList, SpaceIsReservedUnderTheListUnlessThePlayerIsLast) {
    ListScene<ListPopup> s;
    // Layout padding is a whole number, so one row and one gap are rounded up: 98.333 + 10 gives
    // 109.
    const int reserve = static_cast<int>(std::ceil(RowHeight + Spacing));
    struct Case {
        int count, playerRank, reserved;
    } cases[] = {{30, 15, reserve}, {30, 30, 0}, {30, 1, reserve}, {5, 5, 0}, {30, 0, 0}};
    for (const Case& c : cases) {
        s.Show(c.count, c.playerRank);
        EXPECT_EQ(s.popup->ReservedSpace(), c.reserved) << c.count << "/" << c.playerRank;
        EXPECT_EQ(s.group->padding().bottom, c.reserved) << c.count << "/" << c.playerRank;
    }
    // The last row can scroll clear above the pinned sticky row.
    s.Show(30, 15);
    // The content takes in the new padding only when it is laid out, and the scroll to the bottom
    // depends on its height.
    s.engine.Tick();
    s.ScrollTo(0.f);
    const Vector2 last = s.InViewport(s.popup->Rows()[29]);
    // At the bottom, the last row ends 109 above the viewport's lower edge and the pinned row
    // takes 98.333 of that, so the two do not overlap.
    EXPECT_GE(last.y - RowHeight / 2, s.viewport->rect().yMin() + RowHeight - 0.5f);
}

TEST(NightmareLeaderboardList, TheMaskSoftensVerticallyOnlyWhileShown) {
    ListScene<ListPopup> s;
    s.popup->ApplyMaskSoftness(true);
    // Only y changes; the template's horizontal 20 is kept.
    EXPECT_EQ(s.popup->scrollMask->softness(), Vector2(20, 150));
    s.popup->ApplyMaskSoftness(false);
    EXPECT_EQ(s.popup->scrollMask->softness(), Vector2(20, 0));
}

TEST(NightmareLeaderboardList, TheListEndsAboveTheBannerOrTheAdvertisingSpace) {
    ListScene<BoardPopup> s;
    // The banner's container at the bottom of the list's parent (-600..-450), the banner at its top.
    GameObject* holder = MakeRect("BannerHolder", s.area, {600, 150}, {0, -525});
    GameObject* bannerObject = MakeRect("Banner", holder, {600, 100}, {0, 25});  // -550..-450
    // Inactive at first; each case below sets whether it shows.
    bannerObject->SetActive(false);
    s.popup->lbBanner = bannerObject->AddComponent<NightmareIapBanner>();
    // The rect whose height FitListAboveBanner sets. Its top stays at 500, so each height expected
    // below is 500 minus the new lower edge.
    RectTransform& list = RT(&s.scroll->gameObject());
    const float listTop = 600.f - 100.f;  // the scroll view hangs 100 below the parent's top

    auto* ads = MediationManager::Instance();
    ASSERT_NE(ads, nullptr);
    struct Case {
        const char* name;
        bool banner, bannerActive, adsLoaded;
        // The cases give 500 + 438 = 938, 500 + 400 = 900, 500 + 530 = 1030 and the unchanged 640.
        float height;
    } cases[] = {
        {"the banner shows: 12 above it", true, true, false, listTop - (-450.f + 12.f)},
        {"hidden, an advertising banner: 200 above the container", true, false, true, listTop - (-600.f + 200.f)},
        {"hidden, no advertising banner: 70", true, false, false, listTop - (-600.f + 70.f)},
        {"no banner: the template's height", false, false, false, ViewportHeight},
    };
    for (const Case& c : cases) {
        bannerObject->SetActive(c.bannerActive);
        ads->IsAdsBannerLoaded = c.adsLoaded;
        EXPECT_EQ(NightmareLeaderboardPopup::IsAdsBannerShown(), c.adsLoaded);
        // Never set back, so the case without a banner has to stay last.
        if (!c.banner) s.popup->lbBanner = nullptr;
        s.popup->FitListAboveBanner();
        EXPECT_NEAR(list.rect().height, c.height, 1e-3f) << c.name;
        // Rows keep the height they have at the template's list height.
        EXPECT_NEAR(s.popup->GetRowViewportHeight(), ViewportHeight, 1e-3f) << c.name;
        s.popup->ApplyVisibleRowHeight();
        s.Show(10, 4);
        EXPECT_NEAR(s.popup->RowHeight(), RowHeight, 1e-3f) << c.name;
    }
    // The manager is shared by the whole process, so the flag must not stay set for later tests.
    ads->IsAdsBannerLoaded = false;
}

}  // namespace
