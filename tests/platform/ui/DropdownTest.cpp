#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTestSupport.h"

using namespace platform;
using namespace platform::uitest;

namespace {

// A dropdown at the canvas centre with its caption and a hidden option list below it, and a
// button the open list hangs over.
struct DropdownScene : UiScene {
    Dropdown* dropdown = nullptr;
    Text* caption = nullptr;
    GameObject* list = nullptr;
    Button* below = nullptr;
    std::vector<int> changes;

    DropdownScene() {
        GameObject* go = MakeImage("RemoteKey", canvasGo, {420, 70});
        dropdown = go->AddComponent<Dropdown>();
        caption = MakeRect("Caption", go, {392, 60})->AddComponent<Text>();
        dropdown->SetCaptionText(caption);
        list = MakeImage("Template", go, {420, 168}, {0, -35 - 4 - 84});
        list->SetActive(false);
        dropdown->SetTemplate(&RT(list));
        // Drawn after the dropdown, so without its own canvas the list would lie under it.
        below = MakeImage("Below", canvasGo, {420, 300}, {0, -170})->AddComponent<Button>();
        dropdown->onValueChanged.AddListener([this](int value) { changes.push_back(value); });
    }
};

// The value moves only within the options; the notification only on a change and never for the
// quiet set; the caption shows the chosen option's text.
TEST(Dropdown, ValueCaptionAndNotifications) {
    DropdownScene scene;
    Dropdown& dropdown = *scene.dropdown;
    EXPECT_EQ(dropdown.value(), 0);
    EXPECT_EQ(scene.caption->text(), "") << "no options: nothing chosen";

    dropdown.AddOptions(std::vector<std::string>{"ads_interval", "ads_interval_level_based"});
    dropdown.AddOptions(std::vector<Dropdown::OptionData>{{"geo_tier_list", ""}});
    ASSERT_EQ(dropdown.options().size(), 3u);
    EXPECT_EQ(scene.caption->text(), "ads_interval");

    struct Step {
        bool notify;
        int set;
        int value;
        std::vector<int> changes;
    };
    const Step steps[] = {
        {false, 2, 2, {}},   // quiet
        {true, 2, 2, {}},    // unchanged
        {true, 1, 1, {1}},   // changed
        {true, 9, 2, {1, 2}},  // clamped to the last option
        {true, -4, 0, {1, 2, 0}},
        {false, 1, 1, {1, 2, 0}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.set);
        if (step.notify) {
            dropdown.SetValue(step.set);
        } else {
            dropdown.SetValueWithoutNotify(step.set);
        }
        EXPECT_EQ(dropdown.value(), step.value);
        EXPECT_EQ(scene.caption->text(), dropdown.options()[static_cast<size_t>(step.value)].text);
        EXPECT_EQ(scene.changes, step.changes);
    }

    // Options replaced under a value they no longer have: the last one, quietly.
    dropdown.SetOptions({{"inter_no_ads_daily_count", ""}});
    EXPECT_EQ(dropdown.value(), 0);
    EXPECT_EQ(dropdown.selectedText(), "inter_no_ads_daily_count");
    EXPECT_EQ(scene.caption->text(), "inter_no_ads_daily_count");
    dropdown.ClearOptions();
    EXPECT_EQ(scene.caption->text(), "");
    EXPECT_EQ(scene.changes, (std::vector<int>{1, 2, 0}));
}

// A tap opens the list over what lies below it, one row per option with the chosen one on; a tap
// on a row chooses it, notifies and closes; a second tap on the dropdown closes it unchanged.
TEST(Dropdown, TheTemplateListOpensOverTheControlsAndChooses) {
    DropdownScene scene;
    Dropdown& dropdown = *scene.dropdown;
    dropdown.AddOptions(std::vector<std::string>{"one", "two", "three"});
    dropdown.SetValueWithoutNotify(1);
    int belowClicks = 0;
    scene.below->onClick.AddListener([&] { ++belowClicks; });

    ASSERT_TRUE(UIPointer::Click(&dropdown.gameObject()));
    scene.engine.RunFrames(2);
    ASSERT_TRUE(dropdown.IsExpanded());
    EXPECT_TRUE(scene.list->activeSelf());
    const std::vector<Toggle*> rows = dropdown.items();
    ASSERT_EQ(rows.size(), 3u);
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->isOn(), i == 1);
        EXPECT_EQ(rows[i]->gameObject().transform().Find("Item Label")->gameObject().GetComponent<Text>()->text(),
                  dropdown.options()[i].text);
        EXPECT_EQ(RT(&rows[i]->gameObject()).anchoredPosition().y, -56.f * static_cast<float>(i));
    }
    EXPECT_EQ(rows[2]->gameObject().name(), "Item 2: three");
    EXPECT_TRUE(UIPointer::IsReachable(rows[2]->gameObject())) << "the open list lies over the button below";

    ASSERT_TRUE(UIPointer::Click(&rows[2]->gameObject()));
    scene.engine.RunFrames(2);
    EXPECT_EQ(belowClicks, 0);
    EXPECT_EQ(dropdown.value(), 2);
    EXPECT_EQ(scene.changes, std::vector<int>{2});
    EXPECT_EQ(scene.caption->text(), "three");
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_FALSE(scene.list->activeSelf());
    EXPECT_TRUE(dropdown.items().empty());

    // Open and close again: the rows are made afresh, never doubled.
    ASSERT_TRUE(UIPointer::Click(&dropdown.gameObject()));
    scene.engine.RunFrames(2);
    EXPECT_EQ(dropdown.items().size(), 3u);
    ASSERT_TRUE(UIPointer::Click(&dropdown.gameObject()));
    scene.engine.RunFrames(2);
    EXPECT_FALSE(dropdown.IsExpanded());
    scene.engine.RunFrames(1);
    EXPECT_EQ(scene.list->transform().children().size(), 0u);
    EXPECT_EQ(scene.changes, std::vector<int>{2});

    // Disabled with the list open: it closes.
    dropdown.Show();
    ASSERT_TRUE(dropdown.IsExpanded());
    dropdown.gameObject().SetActive(false);
    EXPECT_FALSE(dropdown.IsExpanded());
}

TEST(Dropdown, WithoutATemplateNothingOpensAndTheReasonIsLogged) {
    DropdownScene scene;
    ScopedLogCapture log;
    scene.dropdown->SetTemplate(nullptr);
    scene.dropdown->AddOptions(std::vector<std::string>{"one"});
    scene.dropdown->Show();
    EXPECT_FALSE(scene.dropdown->IsExpanded());
    EXPECT_TRUE(log->Contains("[Dropdown] RemoteKey: no option list to open"));
}

// The height a text needs at a width: more text, or a narrower width, more lines; margins count;
// wrapping off or a width within the margins leaves the lines unwrapped.
TEST(Text, PreferredHeightAtAWidth) {
    Engine engine;
    GameObject* go = MakeRect("Report", nullptr, {856, 180});
    auto* text = go->AddComponent<Text>();
    text->SetFontSize(20);  // 10 units a character, 24 a line
    struct Case {
        const char* text;
        float width;
        float height;
    };
    const Case cases[] = {
        {"", 100, 0},
        {"aaaa bbbb", 140, 24},
        {"aaaa bbbb cccc", 140, 24},  // 140 wide: just fits
        {"aaaa bbbb cccc dd", 140, 48},  // more text at the same width
        {"aaaa bbbb cccc", 90, 48},   // narrower: more lines
        {"aaaa bbbb cccc", 40, 72},
        {"one\ntwo", 1000, 48},
        {"aaaa bbbb", 0, 24},  // no width to wrap to
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.width));
        text->SetText(c.text);
        EXPECT_FLOAT_EQ(text->GetPreferredHeight(c.width), c.height);
    }
    EXPECT_EQ(RT(go).sizeDelta(), Vector2(856, 180)) << "measuring resizes nothing";

    // A new text is measured afresh at every width, never answered from the old text's measures.
    text->SetText("aaaa");
    EXPECT_FLOAT_EQ(text->GetPreferredHeight(40), 24);
    EXPECT_FLOAT_EQ(text->GetPreferredHeight(1000), 24);
    text->SetText("aaaa bbbb cccc");
    EXPECT_FLOAT_EQ(text->GetPreferredHeight(1000), 24);
    EXPECT_FLOAT_EQ(text->GetPreferredHeight(40), 72);
    EXPECT_FLOAT_EQ(text->preferredHeight(), 24) << "its own rectangle is 856 wide";

    text->SetText("aaaa bbbb");
    text->SetMargin({5, 2, 5, 4});
    EXPECT_FLOAT_EQ(text->GetPreferredHeight(100), 24 + 6) << "90 wide inside the margins: fits";
    EXPECT_FLOAT_EQ(text->GetPreferredHeight(99), 48 + 6);
    EXPECT_FLOAT_EQ(text->GetPreferredHeight(10), 24 + 6) << "no room inside the margins";
    text->SetEnableWordWrapping(false);
    EXPECT_FLOAT_EQ(text->GetPreferredHeight(40), 24 + 6);
}

}  // namespace
