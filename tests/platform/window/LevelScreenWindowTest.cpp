// The level screen as a player sees it in a window of a phone's size, checked by where the
// renderers report they drew each thing (not by golden images): ropes end at their slots, boxes
// stand apart and show their filled slots, each waiting slot and its occupant shows, the locked
// place and the plus button have a look, every HUD sprite is drawn as an icon in its button, the
// play area spans the screen over the level's backdrop and the add-box bonus shows its countdown
// under its box.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "boot/GameEntry.h"
#include "boot/KitEntryScene.h"
#include "gameplay/level/AutoPlayer.h"
#include "home/widgets/ButtonPlayHome.h"
#include "level_flow/outcome/WinPopup.h"
#include "platform/ui/Selectable.h"
#include "gameplay/boosters/BoosterItem.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level_data/LevelTemplates.h"
#include "gameplay/level/GameUIController.h"
#include "gameplay/model/Rope.h"
#include "gameplay/model/RuviRopeController.h"
#include "gameplay/play_area/AddBoxTimeTag.h"
#include "gameplay/play_area/AddWaitingSlotButton.h"
#include "gameplay/play_area/BackgroundScaler.h"
#include "gameplay/play_area/Box.h"
#include "gameplay/play_area/BoxManager.h"
#include "gameplay/play_area/BoxUnlockButton.h"
#include "gameplay/play_area/Slot.h"
#include "gameplay/play_area/WaitingAreaManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/SystemInfo.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/time/DateTime.h"
#include "platform/ui/Text.h"
#include "platform/ui/Image.h"
#include "platform/window/FrameRenderer.h"
#include "platform/window/SceneRenderer.h"
#include "platform/window/UiRenderer.h"
#include "platform/window/Window.h"
#include "platform/window/GameWindowTestSupport.h"
#include "platform/window/WindowTestSupport.h"
#include "ui_kit/kit/KitButton.h"
#include "player_data/record/GameData.h"

namespace platform::window {
// Failure messages print where a renderer was drawn.
inline std::ostream& operator<<(std::ostream& os, const SceneRenderer::Drawn& d) {
    return os << d.x0 << ".." << d.x1 << " x " << d.y0 << ".." << d.y1 << " from " << d.firstX << "," << d.firstY;
}
}  // namespace platform::window

namespace {

using Drawn = platform::window::SceneRenderer::Drawn;

// The first level a won level leaves for the home screen: the boot goes home, and Play enters it.
constexpr int32_t kLevel = WinPopup::LastInPlaceLevel + 1;

struct Size {
    int width, height;
};

std::string SizeName(const testing::TestParamInfo<Size>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

class LevelScreenWindowTest : public window_test::GameWindowTest, public testing::WithParamInterface<Size> {
  protected:
    void SetUp() override {}  // each test starts its game at its own level
    // A player at this level, with boosters to show counts; booted to the home screen and then
    // into the level, as the host enters it.
    // With bonusSeconds, the timed add-box bonus runs that long from the moment Play is pressed.
    void StartLevel(int32_t level, int64_t bonusSeconds = 0) {
        const Size size = GetParam();
        SetUpGame(level, 5, 0, size.width, size.height);
        if (IsSkipped() || HasFatalFailure()) return;
        platform::Random::InitState(3);  // the same deal of box colours in every run

        GameEntry& entry = BootGame();
        ASSERT_TRUE(engine->RunUntil([&] { return ActiveScene() == "Home" && !entry.IsLoadingScreenShowing(); },
                                     60 * 20))
            << "at " << ActiveScene();
        if (bonusSeconds > 0)
            GameData::Instance()->_endAddBoxUnixTime = platform::DateTime::UtcNow().ToUnixTimeSeconds() + bonusSeconds;
        // Play, as a player enters the level.
        platform::Button* face = window_test::ShownPlayFace();
        ASSERT_NE(face, nullptr);
        ASSERT_NO_FATAL_FAILURE(Click(face->gameObject()));
        ASSERT_NO_FATAL_FAILURE(WaitForLevel(entry));
        // The intro over (the boxes flown in, the screen shown) once the level takes taps.
        ASSERT_TRUE(engine->RunUntil([] { return AutoPlayer::CanTap(); }, 60 * 30)) << "the level takes taps";
        engine->RunSeconds(0.5);
    }
    // A frame drawn with the scene's report on.
    void Draw(const std::string& shot) {
        renderer->scene()->SetRecording(true);
        renderer->ui()->SetRecording(true);
        window->BindFramebuffer();
        renderer->Draw(window->width(), window->height());
        window->Present();
        const Size size = GetParam();
        lastFrame = window->ReadPixels();
        window_test::KeepShot(shot + "_" + std::to_string(size.width), size.width, size.height, lastFrame);
    }
    std::vector<uint8_t> lastFrame;  // the pixels of the last Draw
    const Drawn* DrawnOf(const platform::Renderer* r) const {
        if (!r) return nullptr;
        for (const Drawn& d : renderer->scene()->drawn())
            if (d.rendererId == r->GetInstanceID()) return &d;
        return nullptr;
    }
    // Taps pieces the automatic player would take until a rope runs, a few at most.
    void TapUntilRopes(int taps) {
        for (int i = 0; i < taps; ++i) {
            ASSERT_TRUE(engine->RunUntil([] { return AutoPlayer::CanTap(); }, 60 * 5));
            RuviPart* part = AutoPlayer::ChoosePiece();
            const std::optional<platform::Vector2> at = part ? AutoPlayer::ScreenPointOf(*part) : std::nullopt;
            ASSERT_TRUE(at) << "a piece is in sight";
            ASSERT_NO_FATAL_FAILURE(window_test::ClickThroughQueue(*window, *engine, *at));
            engine->RunFrames(3);
        }
    }
};

bool Inside(float x, float y, const Drawn& r, float slack = 1.5f) {
    return x >= r.x0 - slack && x <= r.x1 + slack && y >= r.y0 - slack && y <= r.y1 + slack;
}
bool Within(const Drawn& inner, const Drawn& outer) {
    return Inside(inner.x0, inner.y0, outer) && Inside(inner.x1, inner.y1, outer);
}
bool Overlap(const Drawn& a, const Drawn& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// Pieces taken and their ropes still running: the play area as a player reads it.
TEST_P(LevelScreenWindowTest, RopesEndAtTheirSlotsAndTheBoxesAndWaitingSlotsShowWhatTheyHold) {
    ASSERT_NO_FATAL_FAILURE(StartLevel(kLevel));
    ASSERT_NO_FATAL_FAILURE(TapUntilRopes(5));
    engine->RunFrames(15);
    Draw("level_ropes");
    const Size size = GetParam();

    // Every running rope's upper end is inside what it runs to: its box, or its waiting slot.
    auto* ropes = RuviRopeController::Instance();
    ASSERT_NE(ropes, nullptr);
    int checked = 0;
    for (const auto& ref : ropes->LiveRopes()) {
        Rope* rope = ref.Get();
        if (!rope || !rope->slot || !rope->slot->gameObject().activeInHierarchy()) continue;
        const Drawn* line = DrawnOf(rope->mr.Get());
        if (!line) continue;  // not drawn yet (its first frame)
        const Slot& slot = *rope->slot;
        const Drawn* target = slot.ParentBox ? DrawnOf(slot.ParentBox->basketMesh.Get()) : DrawnOf(slot.slotRenderer.Get());
        ASSERT_NE(target, nullptr) << "the rope's slot is drawn";
        EXPECT_TRUE(Inside(line->firstX, line->firstY, *target))
            << (slot.ParentBox ? "box" : "waiting") << " rope ends at " << line->firstX << "," << line->firstY
            << ", its target is drawn at " << *target;
        ++checked;
    }
    EXPECT_GT(checked, 0) << "ropes were running";

    // The boxes: on the screen, apart from each other, each filled slot showing its rings inside
    // the box and each empty one not.
    std::vector<const Drawn*> boxes;
    int filled = 0;
    for (const auto& ref : BoxManager::Instance()->ActiveBoxes()) {
        const Box* box = ref.Get();
        if (!box || !box->gameObject().activeInHierarchy()) continue;
        const Drawn* basket = DrawnOf(box->basketMesh.Get());
        ASSERT_NE(basket, nullptr);
        EXPECT_TRUE(basket->x0 >= 0 && basket->x1 <= size.width && basket->y0 >= 0 && basket->y1 <= size.height)
            << "box on the screen: " << *basket;
        for (const Drawn* other : boxes) EXPECT_FALSE(Overlap(*basket, *other)) << *basket << " and " << *other;
        boxes.push_back(basket);
        for (const auto& slot : box->slots)
            for (const auto& ring : slot->allRings) {
                const Drawn* drawn = DrawnOf(ring.Get());
                if (slot->IsFilled) {
                    ASSERT_NE(drawn, nullptr) << "a filled slot shows its rings";
                    EXPECT_TRUE(Within(*drawn, *basket)) << *drawn << " in " << *basket;
                    ++filled;
                } else {
                    EXPECT_EQ(drawn, nullptr) << "an empty slot shows no rings";
                }
            }
    }
    EXPECT_GE(boxes.size(), 2u);

    // The waiting slots: each drawn, side by side, an occupant's rings inside its slot.
    std::vector<const Drawn*> waiting;
    for (const auto& slot : WaitingAreaManager::Instance()->GetWaitingSlots()) {
        const Drawn* base = DrawnOf(slot->slotRenderer.Get());
        ASSERT_NE(base, nullptr) << "each waiting slot is drawn";
        for (const Drawn* other : waiting) EXPECT_FALSE(Overlap(*base, *other)) << *base << " and " << *other;
        waiting.push_back(base);
        if (!slot->IsFilled) continue;
        for (const auto& ring : slot->allRings) {
            const Drawn* drawn = DrawnOf(ring.Get());
            ASSERT_NE(drawn, nullptr) << "a waiting piece shows";
            EXPECT_TRUE(Within(*drawn, *base)) << *drawn << " in " << *base;
            ++filled;
        }
    }
    EXPECT_GE(waiting.size(), 5u);
    EXPECT_GT(filled, 0) << "some slot holds a piece";
}

// The HUD's sprites are icons drawn inside their buttons: the boosters' tools and the corner buttons.
TEST_P(LevelScreenWindowTest, EachHudButtonShowsItsIconInsideIt) {
    ASSERT_NO_FATAL_FAILURE(StartLevel(kLevel));
    Draw("level_hud");
    auto* ui = platform::FindObjectOfType<GameUIController>();
    ASSERT_NE(ui, nullptr);
    std::vector<std::pair<const platform::GameObject*, const platform::Image*>> buttons;
    for (const auto& item : ui->boosterItems)
        if (item && item->buttonBooster) buttons.emplace_back(&item->buttonBooster->gameObject(), item->iconActive.Get());
    for (const KitButton* corner : {ui->btnSetting.Get(), ui->btnRemoveAds.Get()})
        if (corner) buttons.emplace_back(&corner->gameObject(), corner->gameObject().GetComponent<platform::Image>());
    int shown = 0;
    for (const auto& entry : buttons) {
        const auto& button = entry.first;
        const auto& image = entry.second;
        if (!button->activeInHierarchy() || !image) continue;
        const window_test::ScreenBox box = window_test::ScreenBoxOf(*button);
        const auto& icons = renderer->ui()->drawnIcons();
        const auto icon = std::find_if(icons.begin(), icons.end(),
                                       [&](const auto& d) { return d.objectId == image->gameObject().GetInstanceID(); });
        ASSERT_NE(icon, icons.end()) << "\"" << image->sprite() << "\" on " << button->name() << " is drawn as an icon";
        EXPECT_TRUE(icon->x0 >= box.x0 - 1 && icon->x1 <= box.x1 + 1 && icon->y0 >= box.y0 - 1 && icon->y1 <= box.y1 + 1)
            << icon->sprite << " at " << icon->x0 << ".." << icon->x1 << " x " << icon->y0 << ".." << icon->y1
            << " in its button " << box;
        ++shown;
    }
    EXPECT_GE(shown, 4) << "the booster bar and the settings button show";
}

// The play area as the player reads it: the box row and the waiting slots take a fair share of the
// width (not a strip in the middle), and the bonus box carries the countdown of the timed add-box
// bonus just under it, apart from every box.
TEST_P(LevelScreenWindowTest, ThePlayAreaSpansTheScreenAndTheBonusBoxShowsItsCountdown) {
    ASSERT_NO_FATAL_FAILURE(StartLevel(kLevel, 600));
    auto* tag = platform::FindObjectOfType<AddBoxTimeTag>();
    ASSERT_NE(tag, nullptr);
    ASSERT_TRUE(engine->RunUntil([&] { return tag->content && tag->content->activeInHierarchy(); }, 60 * 5))
        << "the bonus box arrives and its tag shows";
    Draw("level_fit");
    const Size size = GetParam();
    const float width = static_cast<float>(size.width);

    float rowLeft = 1e9f, rowRight = -1e9f;
    std::vector<const Drawn*> baskets;
    const Drawn* bonusBasket = nullptr;
    for (const auto& ref : BoxManager::Instance()->ActiveBoxes()) {
        const Box* box = ref.Get();
        if (!box || !box->gameObject().activeInHierarchy()) continue;
        const Drawn* basket = DrawnOf(box->basketMesh.Get());
        ASSERT_NE(basket, nullptr);
        EXPECT_GE(basket->x1 - basket->x0, 0.1f * width) << "a box is big enough to read: " << *basket;
        rowLeft = std::min(rowLeft, basket->x0);
        rowRight = std::max(rowRight, basket->x1);
        baskets.push_back(basket);
        if (box->transform().parent() == tag->boxAnchor.Get()) bonusBasket = basket;
    }
    ASSERT_GE(baskets.size(), 3u) << "two boxes and the bonus box";
    // Three of the row's four places: near half the width (a strip of a third before).
    EXPECT_GE(rowRight - rowLeft, 0.45f * width) << "the box row spans " << rowLeft << ".." << rowRight;
    EXPECT_TRUE(rowLeft >= 0 && rowRight <= width);

    float slotsLeft = 1e9f, slotsRight = -1e9f;
    for (const auto& slot : WaitingAreaManager::Instance()->GetWaitingSlots()) {
        const Drawn* base = DrawnOf(slot->slotRenderer.Get());
        ASSERT_NE(base, nullptr);
        slotsLeft = std::min(slotsLeft, base->x0);
        slotsRight = std::max(slotsRight, base->x1);
    }
    EXPECT_GE(slotsRight - slotsLeft, 0.3f * width) << "the waiting slots span " << slotsLeft << ".." << slotsRight;

    // The countdown: on the screen, centred under the bonus box, over no box, in its own colour.
    ASSERT_NE(bonusBasket, nullptr) << "the bonus box stands at the tag's place";
    const window_test::ScreenBox box = window_test::ScreenBoxOf(*tag->content);
    EXPECT_TRUE(box.Inside(width, static_cast<float>(size.height))) << box;
    EXPECT_NEAR(box.centre().x, (bonusBasket->x0 + bonusBasket->x1) / 2, (bonusBasket->x1 - bonusBasket->x0) / 2);
    EXPECT_LE(box.y1, bonusBasket->y0 + 2.f) << box << " under " << *bonusBasket;
    for (const Drawn* basket : baskets)
        EXPECT_FALSE(box.x0 < basket->x1 && basket->x0 < box.x1 && box.y0 < basket->y1 && basket->y0 < box.y1)
            << box << " over " << *basket;
    const std::string text = tag->countdown->text();
    EXPECT_TRUE(text.size() >= 4 && text[text.size() - 3] == ':') << text;
    const window_test::Pixel pill = window_test::PixelAt(lastFrame, size.width, size.height,
                                                         static_cast<int>(box.x0 + 4), static_cast<int>(box.centre().y));
    EXPECT_TRUE(pill.g > pill.r + 40 && pill.g > pill.b + 40) << "the tag's green at its edge: " << pill;
}

// The backdrop fills the whole screen and is drawn first, so the model and the play area lie over
// it; the screen's edge halfway up shows its clear middle, its top the light band of its picture.
TEST_P(LevelScreenWindowTest, TheBackdropFillsTheScreenBehindTheModelAndThePlayArea) {
    ASSERT_NO_FATAL_FAILURE(StartLevel(kLevel));
    Draw("level_backdrop");
    const Size size = GetParam();
    auto* scaler = platform::FindObjectOfType<BackgroundScaler>();
    ASSERT_NE(scaler, nullptr);
    const Drawn* backdrop = DrawnOf(scaler->GetComponent<platform::SpriteRenderer>());
    ASSERT_NE(backdrop, nullptr) << "the backdrop is drawn";
    EXPECT_TRUE(backdrop->x0 <= 0.5f && backdrop->x1 >= size.width - 0.5f && backdrop->y0 <= 0.5f &&
                backdrop->y1 >= size.height - 0.5f)
        << *backdrop;
    EXPECT_EQ(backdrop->cameraIndex, 0) << "drawn before anything else";
    for (const auto& ref : BoxManager::Instance()->ActiveBoxes())
        if (const Box* box = ref.Get(); box && box->gameObject().activeInHierarchy())
            if (const Drawn* basket = DrawnOf(box->basketMesh.Get())) {
                EXPECT_GT(basket->cameraIndex, 0);
            }
    for (const auto& part : platform::FindObjectsOfType<platform::MeshRenderer>())
        if (part->gameObject().layer() == LevelTemplates::PieceLayer)
            if (const Drawn* drawn = DrawnOf(part)) {
                EXPECT_GT(drawn->cameraIndex, 0);
            }
    const window_test::Pixel middle = window_test::PixelAt(lastFrame, size.width, size.height, 1, size.height / 2);
    EXPECT_NEAR(middle.r, 97, 3) << middle;
    EXPECT_NEAR(middle.g, 163, 3) << middle;
    EXPECT_NEAR(middle.b, 214, 3) << middle;
    const window_test::Pixel top = window_test::PixelAt(lastFrame, size.width, size.height, 1, size.height - 2);
    EXPECT_GT(top.r, middle.r + 30) << "the light band at the top: " << top;
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, LevelScreenWindowTest, testing::Values(Size{720, 1280}, Size{1080, 2400}),
                         SizeName);

}  // namespace
