// The reward and custom items of the purchase-success popups, and the title and token widgets
// they use.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "boot/wiring/Wiring.h"
#include "events/cards/CardConfig.h"
#include "events/cards/CardPurchaseSuccessHooks.h"
#include "events/cards/MoreCardPackPurchaseSuccessIcon.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/haptics/Vibrator.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shop/presentation/PurchaseCustomItem.h"
#include "shop/presentation/PurchaseSuccessItem.h"
#include "support/TempDir.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/EventTokenIcon.h"
#include "ui_kit/widgets/TitleAnimation.h"

namespace {

// SetUp registers both names and the tests instantiate by the same constants, so a template is
// reached through its string alone.
constexpr const char* kItemTemplate = "Test/PurchaseItems/RewardItem";
constexpr const char* kCustomTemplate = "Test/PurchaseItems/CustomItem";
// Used twice: as the size of the item's Icon rect and as the registered size of "ic_template". The
// template picture's native size therefore equals its rect, and a return to 180x180 can be checked
// after another picture has resized it.
constexpr platform::Vector2 kIconSize{180, 180};
// Resting heights of the amount text and the icon. The layout tests derive their numbers from
// them: text moved from -60 to -88 drops by 28, so an icon that follows it goes from 40 to 12.
constexpr platform::Vector2 kTextPos{0, -60};
constexpr platform::Vector2 kIconPos{0, 40};

// A reward item as the popup templates build it: visual root, picture, amount text, effects,
// more-card-pack icon and fallback picture.
void BuildItem(platform::GameObject& root) {
    auto* visual = UiTemplate::Child(root, "Visual", {0, 0}, {250, 250});
    auto* iconObject = UiTemplate::Child(*visual, "Icon", kIconPos, kIconSize);
    auto* icon = iconObject->AddComponent<platform::Image>();
    icon->SetSprite("ic_template");
    auto* text = UiTemplate::TextChild(*visual, "Quantity", kTextPos, {250, 60}, "");
    auto* more = UiTemplate::Child(*visual, "MoreCardPack")->AddComponent<MoreCardPackPurchaseSuccessIcon>();
    // The badge is a child of the extra icon's own object, so tests can look at its active state
    // separately from the icon's.
    more->badge = UiTemplate::Child(more->gameObject(), "Badge");
    auto* fxPop = UiTemplate::Child(*visual, "FxPop")->AddComponent<platform::ParticleSystem>();
    auto* fxLoop = UiTemplate::Child(*visual, "FxLoop")->AddComponent<platform::ParticleSystem>();
    auto* item = root.AddComponent<PurchaseSuccessItem>();
    item->visualRoot = UiTemplate::RectOf(*visual);
    item->imgIcon = icon;
    item->txtQuantity = text;
    item->fxPop = fxPop;
    item->fxLoop = fxLoop;
    // Last choice when neither the season nor the album gives a picture for a card pack. One test
    // clears it to reach the state with no picture at all.
    item->cardPackFallbackSprite = "ic_pack_fallback";
}

// Wired by hand like the reward item, but with no loop effect or extra card pack icon. The icon
// rect is 230x230 instead of 180x180, and the 230 is the base for the sizes expected when no limit
// is passed.
void BuildCustom(platform::GameObject& root) {
    auto* visual = UiTemplate::Child(root, "Visual", {0, 0}, {250, 250});
    auto* icon = UiTemplate::Child(*visual, "Icon", kIconPos, {230, 230})->AddComponent<platform::Image>();
    auto* text = UiTemplate::TextChild(*visual, "Text", kTextPos, {300, 60}, "");
    auto* fxPop = UiTemplate::Child(*visual, "FxPop")->AddComponent<platform::ParticleSystem>();
    auto* item = root.AddComponent<PurchaseCustomItem>();
    item->visualRoot = UiTemplate::RectOf(*visual);
    item->imgIcon = icon;
    item->tmp = text;
    item->fxPop = fxPop;
}

// Gives each test a new engine, an empty card config and one reward item under a popup root. Tests
// that need a custom item instantiate it themselves under the same root. Hooks, sprites and
// vibration records live outside the fixture, so TearDown has to undo them or they would reach the
// next test.
class PurchaseItemsTest : public ::testing::Test {
  protected:
    // Hooks are wired first, then the engine is built, and templates and sprites are registered
    // before the item is instantiated from them. It runs again for each test, which is why the
    // templates go through RegisterOnce while the sprites, cleared in TearDown, are registered
    // anew.
    void SetUp() override {
        // The foundation's hooks into the features, as the boot wires them.
        wiring::Foundation();
        // The card album's pack pictures, as the boot installs them.
        InstallCardPurchaseSuccessHooks();
        platform::EngineOptions options;
        options.dataDir = data.path();
        engine = std::make_unique<platform::Engine>(options);
        // The device is shared between tests, so its records are emptied here for Pulses() to
        // count from zero.
        platform::Vibrator::Device().Clear();
        UiTemplate::RegisterOnce(kItemTemplate, &BuildItem);
        UiTemplate::RegisterOnce(kCustomTemplate, &BuildCustom);
        platform::SpriteCatalog::Register("ic_template", kIconSize);
        // 120x90 differs from the template's 180x180 in both directions, so a missed resize or a
        // missed restore shows up in the size checks.
        platform::SpriteCatalog::Register("token_halloween", {120, 90});
        platform::SpriteCatalog::Register("avatar_wide", {400, 200});
        platform::SpriteCatalog::Register("avatar_tall", {50, 200});
        // Parent of the items, and also the transform passed to PlayHideAnim as the new home of
        // the detached pop effect.
        popupRoot = UiTemplate::Child(*platform::GameObject::CreateWith<platform::RectTransform>("Popup"), "Root");
        config = platform::ScriptableObject::CreateInstance<CardConfigSO>();
        item = platform::Instantiate(kItemTemplate, &popupRoot->transform())->GetComponent<PurchaseSuccessItem>();
        // The item and the fixture refer to the same config object, so a test can add album
        // pictures after this point and the item's next SetVisual finds them.
        item->cardConfig = config;
    }
    // Global state is undone while the engine still exists; the engine goes last.
    void TearDown() override {
        UninstallCardPurchaseSuccessHooks();
        wiring::UnwireFoundation();
        platform::SpriteCatalog::Clear();
        platform::Vibrator::Device().Clear();
        engine.reset();
    }
    std::string Sprite() const { return item->imgIcon->sprite(); }
    bool TextShown() const { return item->txtQuantity->gameObject().activeSelf(); }
    platform::Vector3 Scale(const platform::Transform& t) const { return t.localScale(); }
    // Counts only records of kind Pulse since the last Clear, so other vibration kinds don't
    // affect the result.
    int Pulses() const {
        const auto records = platform::Vibrator::Device().Records();
        return static_cast<int>(std::count_if(records.begin(), records.end(), [](const auto& r) {
            return r.kind == platform::VibrationKind::Pulse;
        }));
    }

    // Declared before the engine, so it is destroyed after it: the data directory outlives the
    // engine that was given its path.
    test::TempDir data;
    std::unique_ptr<platform::Engine> engine;
    platform::ScopedLogCapture logs;
    // Plain pointers, set in SetUp and not deleted by the fixture.
    platform::GameObject* popupRoot = nullptr;
    CardConfigSO* config = nullptr;
    PurchaseSuccessItem* item = nullptr;
};

TEST_F(PurchaseItemsTest, SetVisualShowsHidesAndPicksTheCardPackPicture) {
    struct Case {
        const char* name;
        Reward::Type type;
        int32_t quantity;
        const char* albumSprite;  // nullptr: the album has none
        bool shown;
        const char* sprite;
        bool amountShown;
        const char* warning;  // nullptr: no warning
    };
    // The rows run in order on one item. In the hidden row amountShown has no effect, because the
    // loop leaves before it is read.
    const Case cases[] = {
        {"no quantity hides", Reward::Type::Coins, 0, nullptr, false, "ic_template", true, nullptr},
        {"a frame shows no amount", Reward::Type::Frame, 9, nullptr, true, "ic_template", false, nullptr},
        {"coins show their amount", Reward::Type::Coins, 250, nullptr, true, "ic_template", true, nullptr},
        {"album picture of the pack", Reward::Type::CAGold, 2, "album_gold", true, "album_gold", true, nullptr},
        {"no season or album picture: fallback", Reward::Type::CAGold, 2, nullptr, true, "ic_pack_fallback", true,
         "Purchase success item is using the fallback sprite for card pack CAGold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logs->Clear();
        // Without this the album entry pushed for the fourth row would still be there for the
        // fifth, which has the same type, CAGold, and expects the fallback picture.
        config->cardCollectionAlbum.rewardCardAlbumSpriteData.clear();
        if (c.albumSprite) config->cardCollectionAlbum.rewardCardAlbumSpriteData.push_back({c.type, c.albumSprite});
        item->ResetVisual();
        item->SetVisual(c.type, c.quantity, true);
        EXPECT_EQ(item->gameObject().activeSelf(), c.shown);
        EXPECT_EQ(item->HasReward(), c.shown);
        EXPECT_EQ(Sprite(), c.sprite);
        // Amount, scale and warnings are checked only for items that are shown.
        if (!c.shown) continue;
        EXPECT_EQ(TextShown(), c.amountShown);
        // The expected text comes from the same formatter, so this pins the type and quantity
        // handed to it and not the format itself.
        if (c.amountShown) { EXPECT_EQ(item->txtQuantity->text(), RewardUtils::FormatAmount(c.type, c.quantity)); }
        EXPECT_EQ(Scale(item->VisualTarget()), platform::Vector3(0, 0, 0));  // ready to pop in
        if (c.warning)
            EXPECT_TRUE(logs->Contains(platform::LogType::Warning, c.warning));
        else
            EXPECT_EQ(logs->Count(platform::LogType::Warning), 0);
    }

    // The pack's picture is not kept for the next reward: coins show the template picture again.
    item->SetVisual(Reward::Type::Coins, 10, false);
    // The last row left the fallback picture on the item, and no ResetVisual was called in
    // between, so SetVisual itself has to put the template picture back.
    EXPECT_EQ(Sprite(), "ic_template");
    EXPECT_FALSE(dynamic_cast<MoreCardPackPurchaseSuccessIcon*>(item->MoreCardPackIcon())->HasReward());
}

TEST_F(PurchaseItemsTest, ACardPackWithoutAnyPictureStaysHiddenWithAWarning) {
    // The config is new for this test and has no album entries, so clearing the fallback takes
    // away the remaining source of a picture.
    item->cardPackFallbackSprite.clear();
    item->SetVisual(Reward::Type::CASilver, 1, true);
    EXPECT_FALSE(item->gameObject().activeSelf());
    EXPECT_FALSE(item->HasReward());
    EXPECT_TRUE(logs->Contains(platform::LogType::Warning,
                               "Purchase success item is missing the sprite for card pack CASilver"));
    // Hidden items do not pop: the completion runs at once and nothing vibrates.
    bool done = false;
    // No frames are run between this call and the check of done, so the callback must have run
    // inside PlayHideAnim.
    item->PlayHideAnim(0.36f, platform::Ease::InQuad, &popupRoot->transform(), [&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_EQ(Pulses(), 0);
}

TEST_F(PurchaseItemsTest, EventTokensShowTheEventsIconExceptTheKeyCollection) {
    // This component is never handed to the item; Init finds it without help from the test.
    auto* icons = platform::GameObject::Create("Icons")->AddComponent<EventTokenIcon>();
    // The key "hallo_ween" appears twice on purpose: the first entry wins, so "token_halloween" is
    // returned and "second" is not.
    icons->entries = {{"winter", "token_winter"}, {"hallo_ween", "token_halloween"}, {"hallo_ween", "second"}};
    EXPECT_EQ(icons->GetIcon("hallo_ween"), "token_halloween");
    EXPECT_EQ(icons->GetIcon("missing"), "");

    item->Init(Reward::Type::Event, 3, "hallo_ween");
    EXPECT_EQ(Sprite(), "token_halloween");
    EXPECT_EQ(item->imgIcon->rectTransform()->sizeDelta(), platform::Vector2(120, 90));  // native size
    EXPECT_EQ(item->txtQuantity->text(), RewardUtils::FormatAmount(Reward::Type::Event, 3));

    // Run on the item that just took the token's 120x90 size, so Init has to restore both the
    // picture and the 180x180 rect.
    item->Init(Reward::Type::Event, 3, "token_collection");
    EXPECT_EQ(Sprite(), "ic_template");
    EXPECT_EQ(item->imgIcon->rectTransform()->sizeDelta(), kIconSize);  // the template's size again
}

TEST_F(PurchaseItemsTest, PopInToTheShowScaleAndPopOutWithTheEffectDetached) {
    // Set before the show animation, whose end value it becomes: the visual grows from 0 to 0.664
    // instead of to 1.
    item->SetShowScale(0.664f);
    item->SetVisual(Reward::Type::Coins, 100, true);
    bool shown = false;
    item->PlayShowAnim(0.36f, platform::Ease::OutQuad, [&] { shown = true; });
    EXPECT_TRUE(item->fxPop->isPlaying());
    EXPECT_TRUE(item->fxLoop->isPlaying());
    // Half a second covers the 0.36 second animation with room to spare, so the callback and the
    // final scale are both due.
    engine->RunSeconds(0.5);
    EXPECT_TRUE(shown);
    EXPECT_NEAR(item->VisualTarget().localScale().x, 0.664f, 1e-4f);

    // Parent and position are taken before the hide, which moves the effect to another parent and
    // shrinks the visual to zero.
    platform::Transform* fxParent = item->fxPop->transform().parent();
    const platform::Vector3 visualAt = item->VisualTarget().position();
    bool hidden = false;
    item->PlayHideAnim(0.36f, platform::Ease::InQuad, &popupRoot->transform(), [&] { hidden = true; });
    // Checked before a frame has run, and on emission rather than on isPlaying.
    EXPECT_FALSE(item->fxLoop->isEmitting());  // the loop stops at once
    engine->RunSeconds(0.5);
    EXPECT_TRUE(hidden);
    EXPECT_EQ(item->VisualTarget().localScale(), platform::Vector3(0, 0, 0));
    // Nothing has cleared the records since SetUp, so the single pulse is the total for the show
    // and the hide together.
    EXPECT_EQ(Pulses(), 1);
    ASSERT_TRUE(item->IsFxDetached());
    EXPECT_EQ(item->fxPop->transform().parent(), &popupRoot->transform());
    // World positions are compared because the effect now has a different parent; it must stay
    // where the visual stood when the hide began.
    const platform::Vector3 fxAt = item->fxPop->transform().position();
    EXPECT_NEAR(fxAt.x, visualAt.x, 1e-4f);
    EXPECT_NEAR(fxAt.y, visualAt.y, 1e-4f);
    EXPECT_TRUE(item->fxPop->isPlaying());

    // The effect stays with the popup root until this call, which returns it to its old parent at
    // local position zero, ready for another showing.
    item->RestorePopFxParent();
    EXPECT_FALSE(item->IsFxDetached());
    EXPECT_EQ(item->fxPop->transform().parent(), fxParent);
    EXPECT_EQ(item->fxPop->transform().localPosition(), platform::Vector3(0, 0, 0));
    EXPECT_TRUE(item->gameObject().activeSelf());  // a reward item stays

    // A scale of zero is not stored as such, since the item would then pop in to nothing; it reads
    // back as 1.
    item->SetShowScale(0);
    EXPECT_FLOAT_EQ(item->ShowScale(), 1.f);
}

// No reward is set here, so the layout is shown to work on the rects alone, whatever the item
// holds.
TEST_F(PurchaseItemsTest, ASharedRowCardPackSitsSmallerWithItsTextLevelWithTheOthers) {
    auto* icon = item->imgIcon->rectTransform();
    auto* text = item->txtQuantity->rectTransform();
    item->SetSharedRowLayout(true);
    EXPECT_NEAR(item->imgIcon->transform().localScale().x, PurchaseSuccessItem::SharedRowCardIconScale, 1e-6f);
    EXPECT_FLOAT_EQ(text->anchoredPosition().y, -88.f);
    // The icon moves by the same distance as the text: -88 - (-60) is -28, and 40 - 28 gives 12.
    EXPECT_FLOAT_EQ(icon->anchoredPosition().y, kIconPos.y + (-88.f - kTextPos.y));
    item->SetSharedRowLayout(true);  // not compounded
    // A second call that multiplied the current scale again would give the square of the constant.
    EXPECT_NEAR(item->imgIcon->transform().localScale().x, PurchaseSuccessItem::SharedRowCardIconScale, 1e-6f);
    item->SetSharedRowLayout(false);
    EXPECT_FLOAT_EQ(item->imgIcon->transform().localScale().x, 1.f);
    // Exact equality: switching the layout off goes back to the template's positions.
    EXPECT_EQ(icon->anchoredPosition(), kIconPos);
    EXPECT_EQ(text->anchoredPosition(), kTextPos);
}

TEST_F(PurchaseItemsTest, CustomPicturesAreSizedByTheLargerFactorOrForcedSquare) {
    auto* custom = platform::Instantiate(kCustomTemplate, &popupRoot->transform())->GetComponent<PurchaseCustomItem>();
    struct Case {
        const char* sprite;
        // Zero means not given for both. A forced value makes a square of that side; otherwise the
        // limit, or the template's 230 when it is zero, is the box the picture is scaled against.
        float forced, limit;
        platform::Vector2 pivot;
        platform::Vector2 size, expectedPivot;
    };
    // First row: 230/400 is 0.575 and 230/200 is 1.15; the larger factor wins, so 400x200 becomes
    // 460x230 and overflows the box in width. Second row: forced 150 ignores the proportions.
    // Third row: 100/50 is 2 and 100/200 is 0.5, so 50x200 becomes 100x400. A pivot of {0, 0} is
    // taken as the centre, while {0.5, 0} is kept.
    const Case cases[] = {
        {"avatar_wide", 0, 0, {0, 0}, {460, 230}, {0.5f, 0.5f}},
        {"avatar_wide", 150, 0, {0, 0}, {150, 150}, {0.5f, 0.5f}},
        {"avatar_tall", 0, 100, {0.5f, 0.f}, {100, 400}, {0.5f, 0.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sprite) + " forced " + std::to_string(c.forced));
        // One item is reused for the three rows, so Init must not build on the size or pivot left
        // by the row before.
        custom->Init(c.sprite, "AVATAR", c.forced, c.limit, false, c.pivot);
        auto* rect = custom->imgIcon->rectTransform();
        EXPECT_NEAR(rect->sizeDelta().x, c.size.x, 1e-3f);
        EXPECT_NEAR(rect->sizeDelta().y, c.size.y, 1e-3f);
        EXPECT_EQ(rect->pivot(), c.expectedPivot);
        EXPECT_TRUE(custom->gameObject().activeSelf());
        EXPECT_EQ(custom->VisualTarget().localScale(), platform::Vector3(0, 0, 0));
        EXPECT_EQ(custom->tmp->text(), "AVATAR");
    }

    // Aligned with the reward items only the heights move; unaligned they come back.
    custom->Init("avatar_wide", "", 0, 0, true, {0, 0});
    // The two heights move by different amounts: the icon drops 15, from 40 to 25, and the text
    // drops 28, from -60 to -88. A reward item's icon in the shared row drops the full 28 instead.
    EXPECT_EQ(custom->imgIcon->rectTransform()->anchoredPosition(), platform::Vector2(kIconPos.x, 25));
    EXPECT_EQ(custom->tmp->rectTransform()->anchoredPosition(), platform::Vector2(kTextPos.x, -88));
    custom->ApplyAlignment(false);
    EXPECT_EQ(custom->imgIcon->rectTransform()->anchoredPosition(), kIconPos);
    EXPECT_EQ(custom->tmp->rectTransform()->anchoredPosition(), kTextPos);

    custom->Init("", "", 0, 0, false, {0, 0});
    EXPECT_FALSE(custom->HasReward());
    EXPECT_FALSE(custom->gameObject().activeSelf());
}

TEST_F(PurchaseItemsTest, RestoringACustomItemsEffectPutsTheItemAway) {
    auto* custom = platform::Instantiate(kCustomTemplate, &popupRoot->transform())->GetComponent<PurchaseCustomItem>();
    custom->Init("avatar_wide", "", 0, 0, false, {0, 0});
    // A null completion is accepted here and in the hide below; both animations run to their end
    // without one.
    custom->PlayShowAnim(0.36f, platform::Ease::OutQuad, nullptr);
    engine->RunSeconds(0.5);
    custom->PlayHideAnim(0.36f, platform::Ease::InQuad, &popupRoot->transform(), nullptr);
    engine->RunSeconds(0.5);
    ASSERT_TRUE(custom->IsFxDetached());
    // The end of the hide animation does not deactivate the item. That happens in
    // RestorePopFxParent, so a caller that skips it leaves the item active with its effect still
    // under the popup root.
    EXPECT_TRUE(custom->gameObject().activeSelf());
    custom->RestorePopFxParent();
    EXPECT_FALSE(custom->IsFxDetached());
    EXPECT_EQ(custom->fxPop->transform().parent(), &custom->VisualTarget());
    EXPECT_FALSE(custom->gameObject().activeSelf());
}

TEST_F(PurchaseItemsTest, TheMoreCardPackIconIsBoundToTheShownPackAndClearedOnReset) {
    // The item hands the icon out as a more general type, so the cast is needed to reach the card
    // pack state, and the assert stops the test if the cast fails.
    auto* icon = dynamic_cast<MoreCardPackPurchaseSuccessIcon*>(item->MoreCardPackIcon());
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->IsListening());  // the item turns it off at creation
    config->cardCollectionAlbum.rewardCardAlbumSpriteData.push_back({Reward::Type::CARuby, "album_ruby"});
    item->SetVisual(Reward::Type::CARuby, 1, false);
    EXPECT_TRUE(icon->HasReward());
    EXPECT_EQ(icon->Type(), Reward::Type::CARuby);
    // The extra icon gets the picture found for this pack in the album, not the item's own
    // "ic_pack_fallback".
    EXPECT_EQ(icon->FallbackSprite(), "album_ruby");
    item->ResetVisual();
    EXPECT_FALSE(icon->HasReward());
    EXPECT_FALSE(icon->badge->activeSelf());
}

TEST_F(PurchaseItemsTest, TheTitleSetsEveryTextWithItsLineBreaksNormalised) {
    // In the first pair the input holds a backslash followed by the letter n, two characters, as
    // opposed to a real line break. In the second, the carriage return and line feed pair must
    // become one break and not two.
    const std::pair<const char*, const char*> breaks[] = {
        {"Big\\nReward", "Big\nReward"}, {"Big\r\nReward", "Big\nReward"}, {"Big\rReward", "Big\nReward"},
        {"Congratulations!", "Congratulations!"}};
    for (const auto& [in, out] : breaks) EXPECT_EQ(TitleAnimation::NormalizeLineBreaks(in), out) << in;

    auto* titleObject = UiTemplate::Child(*popupRoot, "Title");
    auto* title = titleObject->AddComponent<TitleAnimation>();
    // With no texts assigned the call returns without counting a play, so the count of 1 at the
    // end comes from the second call alone.
    title->SetTextAndPlay("Nothing");
    EXPECT_EQ(title->PlayCount(), 0);  // no texts: nothing

    auto* face = UiTemplate::TextChild(*titleObject, "Face");
    auto* shadow = UiTemplate::TextChild(*titleObject, "Shadow");
    // Both texts get the same normalised string, and the play count rises once per call, not once
    // per text.
    title->texts = {face, shadow};
    title->SetTextAndPlay("Big\\nReward");
    EXPECT_EQ(face->text(), "Big\nReward");
    EXPECT_EQ(shadow->text(), "Big\nReward");
    EXPECT_EQ(title->PlayCount(), 1);
}

}  // namespace
