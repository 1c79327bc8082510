// The "skip the ad" label on rewarded buttons: when it shows, what it says, how it lays out the
// button, and what it leaves alone (a template's own label, an icon that was already hidden).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ads/AdsTestSupport.h"
#include "ads/RvTicketConfigSO.h"
#include "ads/rules/RvTicketSkipLabel.h"
#include "framework/events/GameConst.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"

namespace {

using platform::GameObject;
using platform::RectTransform;
using platform::Text;
using platform::Vector2;

// Gives null for an object without a RectTransform; the helpers below use the result unchecked, so
// they must be given UI objects.
RectTransform* RectOf(GameObject* object) { return dynamic_cast<RectTransform*>(&object->transform()); }

// A null parent makes a root object, as for the button itself.
GameObject* MakeRect(const std::string& name, platform::Transform* parent, Vector2 size, Vector2 at = {0.f, 0.f}) {
    GameObject* object = GameObject::CreateWith<RectTransform>(name, parent);
    RectOf(object)->SetSizeDelta(size);
    RectOf(object)->SetAnchoredPosition(at);
    return object;
}

// A rewarded button 200 x 100: its own text (size 18, off centre), an ad icon that hides while
// the label shows, one already switched off by its screen, and a badge that moves with the text.
class RvTicketSkipLabelTest : public test::AdsTest {
  protected:
    // The listeners are counted before any label is attached, so TearDown compares with a count
    // that holds none of this test's labels.
    void SetUp() override {
        AdsTest::SetUp();
        InstallPlayer();
        listenersBefore = GameConst::OnRvTicketChanged.Count();
        BuildButton();
    }
    // Kept apart from SetUp because the layout test destroys the button and builds a new one for
    // each row. No label is attached here: each test first sets its tickets and extra components,
    // which Attach then finds in place.
    void BuildButton() {
        host = MakeRect("btnNextAds", nullptr, {200.f, 100.f});
        title = MakeRect("Title", &host->transform(), {120.f, 40.f}, {10.f, 20.f})->AddComponent<Text>();
        title->SetFontSize(18.f);
        title->SetFont("Rounded");
        adIcon = MakeRect("AdIcon", &host->transform(), {30.f, 30.f})->AddComponent<RvTicketHideOnSkip>();
        offIcon = MakeRect("OffIcon", &host->transform(), {30.f, 30.f})->AddComponent<RvTicketHideOnSkip>();
        offIcon->gameObject().SetActive(false);
        badge = MakeRect("Badge", &host->transform(), {20.f, 20.f}, {5.f, 5.f})->AddComponent<RvTicketShiftWithLabel>();
    }
    // The host goes first, since its label must have stopped listening before the counts are
    // compared. The sprite catalog is process-wide, so it is cleared here to keep the icon out of
    // the next test.
    void TearDown() override {
        if (host) GameObject::DestroyImmediate(host);
        EXPECT_EQ(GameConst::OnRvTicketChanged.Count(), listenersBefore) << "a destroyed label stops listening";
        platform::SpriteCatalog::Clear();
        AdsTest::TearDown();
    }
    // Writes the stock directly instead of going through a grant or a spend, so the tests follow
    // it with Attach or Refresh to bring the label up to date.
    void Tickets(int32_t count) { GameData::Instance()->rvTicket = count; }
    Vector2 At(platform::Component* c) { return dynamic_cast<RectTransform*>(&c->transform())->anchoredPosition(); }
    // The sprite is 200 x 100, and that aspect of 2 is what the layout test's icon sizes rest on.
    // A test that does not call this gets a label without an icon.
    void WriteTicketAsset() {
        std::filesystem::create_directories(resources.path() / "Configs");
        std::ofstream(resources.path() / "Configs/RvTicketConfig.json") << R"({"icon": "rv_ticket"})";
        platform::SpriteCatalog::Register("rv_ticket", {200.f, 100.f});
    }

    size_t listenersBefore = 0;
    GameObject* host = nullptr;
    Text* title = nullptr;
    RvTicketHideOnSkip* adIcon = nullptr;
    RvTicketHideOnSkip* offIcon = nullptr;
    RvTicketShiftWithLabel* badge = nullptr;
};

// Follows one label through its whole life: two tickets, two spends, a refresh that hides it, and
// a grant that brings it back. Hiding must undo all that showing did, both visibility and
// positions.
TEST_F(RvTicketSkipLabelTest, TheLabelFollowsTheStockButKeepsShowingAfterTheLastSpendUntilItsScreenRefreshes) {
    Tickets(2);
    RvTicketSkipLabel* skip = RvTicketSkipLabel::Attach(host);
    ASSERT_NE(skip, nullptr);
    EXPECT_EQ(RvTicketSkipLabel::Attach(static_cast<platform::Component*>(&host->transform())), skip) << "one label per host";
    // The cast picks the GameObject overload; a bare nullptr would fit both overloads and not
    // compile.
    EXPECT_EQ(RvTicketSkipLabel::Attach(static_cast<GameObject*>(nullptr)), nullptr);
    ASSERT_TRUE(skip->IsShowing());
    // The first number is the stock and falls with each spend below; the second stays 1.
    EXPECT_EQ(skip->label->text(), "Skip Ad 2/1");
    EXPECT_FALSE(adIcon->gameObject().activeSelf());
    EXPECT_EQ(skip->ticket.Get(), nullptr) << "no asset, no icon: text only";
    // With h = 100 the title goes from (10, 20) to (0, -14), a displacement of (-10, -34).
    EXPECT_EQ(At(title), (Vector2{0.f, -14.f})) << "the title's centre sits h * (0, -0.14) from the host's centre";
    // So the badge goes from (5, 5) to (-5, -29).
    EXPECT_EQ(At(badge), (Vector2{5.f - 10.f, 5.f - 34.f})) << "the badge moves by the title's displacement";

    // Refresh is not called around the two spends, so the new text has to come from the spend
    // itself.
    ASSERT_TRUE(GameData::Instance()->TryConsumeRvTicket("level_win"));
    EXPECT_EQ(skip->label->text(), "Skip Ad 1/1");
    ASSERT_TRUE(GameData::Instance()->TryConsumeRvTicket("level_win"));
    EXPECT_TRUE(skip->IsShowing()) << "the button that spent the last ticket keeps its label";
    EXPECT_EQ(skip->label->text(), "Skip Ad 0/1");
    EXPECT_FALSE(adIcon->gameObject().activeSelf());

    // Refresh decides afresh from the stock, now 0, so the label hides and the title and badge
    // return to where they were built.
    skip->Refresh();  // the screen is shown again
    EXPECT_FALSE(skip->IsShowing());
    EXPECT_TRUE(adIcon->gameObject().activeSelf()) << "what the label hid comes back";
    EXPECT_FALSE(offIcon->gameObject().activeSelf()) << "what was already off stays off";
    EXPECT_EQ(At(title), (Vector2{10.f, 20.f}));
    EXPECT_EQ(At(badge), (Vector2{5.f, 5.f}));

    GameData::Instance()->AddRvTicket(1, "reward", "shop");
    EXPECT_TRUE(skip->IsShowing()) << "a grant shows it again at once";
    // Offsets added to the current position would drift with each show and hide.
    EXPECT_EQ(At(title), (Vector2{0.f, -14.f})) << "moved from its origin, not from where it was";

    offIcon->gameObject().SetActive(true);  // its screen switches it on while the label shows
    // The label is up, so the icon is switched off again at once, and the flag now records that
    // the label did it.
    EXPECT_FALSE(offIcon->gameObject().activeSelf());
    EXPECT_TRUE(offIcon->hiddenBySkip);
}

// Each row builds a new button, changes one thing about it and attaches a label. The band and the
// icon depend on the button's size alone, so their expected values are the same in every row.
TEST_F(RvTicketSkipLabelTest, TheLayoutTakesTheButtonsSizeItsMainTextAndTheOverride) {
    struct Case {
        const char* name;
        float titleSize;
        bool titleInLayoutGroup;
        // 0 means that no override component is added.
        float fixedLabelSize;  // RvTicketSkipLayoutOverride's labelFontSize
        bool autoSize;
        float labelSize;  // auto-size ceiling, or the fixed size
        bool titleMoves;
    };
    // The ceiling is 0.55 of the title's size but at least 12: 18 gives 9.9 and is raised to 12,
    // while 40 gives 22.
    const Case cases[] = {
        {"small title: ceiling raised to 12", 18.f, false, 0.f, true, 12.f, true},
        {"large title: ceiling 0.55 of it", 40.f, false, 0.f, true, 22.f, true},
        {"title in a layout group stays put", 18.f, true, 0.f, true, 12.f, false},
        {"fixed size turns auto-size off", 18.f, false, 20.f, false, 20.f, true},
    };
    WriteTicketAsset();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the button from SetUp or from the row before; the last one built is left in host
        // for TearDown.
        GameObject::DestroyImmediate(host);
        BuildButton();
        title->SetFontSize(c.titleSize);
        // A layout group places its children itself, so the label must not move a title inside
        // one.
        if (c.titleInLayoutGroup) host->AddComponent<platform::HorizontalLayoutGroup>();
        // Added before Attach, because the label is laid out during that call.
        if (c.fixedLabelSize > 0.f) host->AddComponent<RvTicketSkipLayoutOverride>()->layout.labelFontSize = c.fixedLabelSize;
        Tickets(1);
        RvTicketSkipLabel* skip = RvTicketSkipLabel::Attach(host);
        ASSERT_TRUE(skip->IsShowing());
        EXPECT_EQ(skip->label->enableAutoSizing(), c.autoSize);
        EXPECT_FLOAT_EQ(c.autoSize ? skip->label->fontSizeMax() : skip->label->fontSize(), c.labelSize);
        EXPECT_EQ(skip->label->font(), "Rounded") << "the label takes the main text's font";
        EXPECT_EQ(At(title) != (Vector2{10.f, 20.f}), c.titleMoves);

        const RectTransform* band = dynamic_cast<RectTransform*>(&skip->label->transform());
        // On a 200 x 100 button this band is 176 wide and runs from 58 to 96 up its height, above
        // the lowered title.
        EXPECT_EQ(band->anchorMin(), (Vector2{0.06f, 0.58f}));
        EXPECT_EQ(band->anchorMax(), (Vector2{0.94f, 0.96f}));
        ASSERT_NE(skip->ticket.Get(), nullptr);
        // 0.44 of the height 100 is 44, and the icon's aspect of 2 makes the width 88.
        EXPECT_EQ(skip->ticket->sizeDelta(), (Vector2{88.f, 44.f})) << "aspect 2 of the icon, 0.44 h high";
        EXPECT_EQ(skip->ticket->anchoredPosition(), (Vector2{31.f, 0.f}));
        EXPECT_FLOAT_EQ(skip->ticket->localEulerAngles().z, 12.f);
    }
    RectOf(host)->SetSizeDelta({400.f, 200.f});
    // Attach returns the label already on the host but lays it out for the new size: 0.44 x 200 =
    // 88 high and 176 wide.
    EXPECT_EQ(RvTicketSkipLabel::Attach(host)->ticket->sizeDelta(), (Vector2{176.f, 88.f}))
        << "a resized button lays the label out again";
}

TEST_F(RvTicketSkipLabelTest, ATemplatesOwnLabelIsNeverRebuiltAndAPlainObjectGetsNothing) {
    // The template set its own label up: it keeps its place; showing, text and tagged elements work.
    GameObject* own = MakeRect("OwnLabel", &host->transform(), {50.f, 20.f}, {70.f, 40.f});
    Text* ownText = MakeRect("OwnText", &own->transform(), {50.f, 20.f})->AddComponent<Text>();
    auto* skip = host->AddComponent<RvTicketSkipLabel>();
    // Setting root and label by hand is what marks the label as the template's own; Attach must
    // then find this component and build nothing.
    skip->root = own;
    skip->label = ownText;
    const float ceilingBefore = ownText->fontSizeMax();
    Tickets(4);
    ASSERT_EQ(RvTicketSkipLabel::Attach(host), skip);
    skip->Refresh();
    EXPECT_FALSE(skip->autoBuilt);
    EXPECT_TRUE(skip->IsShowing());
    EXPECT_EQ(ownText->text(), "Skip Ad 4/1");
    EXPECT_EQ(RectOf(own)->anchoredPosition(), (Vector2{70.f, 40.f}));
    EXPECT_EQ(ownText->fontSizeMax(), ceilingBefore) << "no auto-size ceiling from the layout";
    // The true also takes in inactive children, so a built label that was merely hidden would
    // still be found.
    for (auto* child : host->GetComponentsInChildren<RectTransform>(true))
        EXPECT_NE(child->gameObject().name(), RvTicketSkipLabel::LabelName) << "nothing built";
    EXPECT_EQ(At(title), (Vector2{10.f, 20.f})) << "the main text is not looked for";
    // With no title moved there is no displacement to copy, so only y changes: 5 - 14 = -9,
    // against (-5, -29) for a built label.
    EXPECT_EQ(At(badge), (Vector2{5.f, -9.f})) << "tagged elements still move by h * (0, -0.14)";
    EXPECT_FALSE(adIcon->gameObject().activeSelf());
    // Hiding works on the template's root as it does on a built one, and the badge goes back to
    // its origin.
    Tickets(0);
    skip->Refresh();
    EXPECT_FALSE(own->activeSelf());
    EXPECT_EQ(At(badge), (Vector2{5.f, 5.f}));

    GameObject* plain = GameObject::Create("infoAds");  // not a UI rectangle
    Tickets(3);
    RvTicketSkipLabel* none = RvTicketSkipLabel::Attach(plain);
    // The component is still added, but it has nowhere to build a label, so it stays hidden even
    // with three tickets.
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->root.Get(), nullptr);
    EXPECT_FALSE(none->IsShowing());
    // This object is not under host, so it is destroyed here; otherwise its label could still be
    // listening when TearDown counts.
    GameObject::DestroyImmediate(plain);
}

}  // namespace
