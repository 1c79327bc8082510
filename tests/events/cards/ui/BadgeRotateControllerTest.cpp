// The turnable badge on the fixed step (Δ = 0.02 s, stepped by hand so each step is exact), and
// the profile's badge information popup with the card collection's hooks filled as at boot: the
// badge model it shows and the tooltip of a locked badge.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "events/cards/ui/BadgeRotateController.h"
#include "events/cards/ui/CardRewardScreenHooks.h"
#include "home/profile/BadgeInforPopup.h"
#include "home/profile/ProfileConfig.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitTooltip.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "../CardsFixture.h"

namespace cards_test {
namespace {

constexpr float Dt = 0.02f;

// Only type 1 names a 3D model. Type 2 has just a sprite, so it exercises the flat model that
// stands in for a missing one. Both fixtures in this file use this catalogue.
const char* Catalogue = R"({"listBadgeRewards": [
    {"badgeType": 0, "badgeSprite": "badge_snow"},
    {"badgeType": 1, "badgeSprite": "badge_ca_normal", "badge3DObject": "Test/BadgeModel"},
    {"badgeType": 2, "badgeSprite": "badge_ca_grand"}]})";

class BadgeRotateControllerTest : public CardsFixture {
  protected:
    void SetUp() override {
        CardsFixture::SetUp();
        WriteResource("Configs/ProfileConfig", Catalogue);
        // The template is not unregistered after a test, so later tests find it already there.
        if (!platform::Templates::Has("Test/BadgeModel"))
            platform::Templates::Register("Test/BadgeModel", [](platform::GameObject&) {});
        platform::GameObject* root = platform::GameObject::Create("Holder");
        // The position and angles are deliberately not zero, so a test can tell whether the badge
        // keeps its starting pose or overwrites it.
        root->transform().SetLocalPosition({1, 2, 3});
        root->transform().SetLocalEulerAngles({10, 0, 5});
        badge = root->AddComponent<BadgeRotateController>();
        badge->Init(ProfileConfig::Instance(), BadgeType::CANormal, true);
    }
    // n fixed steps from game time t (returned advanced).
    void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            // The step gets the time before it is advanced. After Steps returns, the last step
            // therefore ran at now - Dt, which the swing expectations below depend on.
            badge->Step(Dt, now);
            now += Dt;
        }
    }
    void Press() {
        platform::PointerEventData e;
        badge->OnPointerDown(e);
    }
    void Release() {
        platform::PointerEventData e;
        badge->OnPointerUp(e);
    }

    BadgeRotateController* badge = nullptr;
    float now = 0.f;
};

TEST_F(BadgeRotateControllerTest, DraggingTurnsAgainstTheFingerAndAReversalStopsTheTurn) {
    struct Case {
        std::vector<float> drags;
        float velocity;  // after the drags, before any step
    };
    // The plain rows are 0.2 times the movement with the sign turned: 10 gives -2. A movement of
    // 200 would give -40 and is held at -15. In the reversal rows the first movement back only
    // stops the badge, and the second one sets the new direction.
    for (const Case& c : {
             Case{{10.f}, -2.f},                // right: toward negative angles, 0.2 per unit
             Case{{-10.f}, 2.f},                // left: positive
             Case{{10.f, 10.f}, -4.f},          // the same way adds up
             Case{{10.f, -10.f}, 0.f},          // a reversal stops the turn
             Case{{10.f, -10.f, -10.f}, 2.f},   // and then it turns the other way
             Case{{200.f}, -15.f},              // one movement turns at most maxVelocity
             Case{{0.005f}, 0.f},               // a tremor does nothing
         }) {
        badge->Init(ProfileConfig::Instance(), BadgeType::CANormal, true);
        // The last direction is cleared by hand; otherwise a row that starts against the end of
        // the row before would count as a reversal and yield 0.
        badge->lastDirection = 0.f;
        Press();
        for (float dx : c.drags) badge->Drag(dx);
        EXPECT_FLOAT_EQ(badge->velocityY, c.velocity) << c.drags.size() << " drags from " << c.drags[0];
    }
    // The turn follows, damped by clamp(Δ × damping) each step: −2 × 0.9 after one step.
    badge->Init(ProfileConfig::Instance(), BadgeType::CANormal, true);
    badge->lastDirection = 0.f;
    Press();
    badge->Drag(10.f);
    Steps(1);
    EXPECT_FLOAT_EQ(badge->rotY, -1.8f);
    // The transform reports angles from 0 to 360, so a turn of -1.8 is read back as 358.2.
    EXPECT_NEAR(badge->transform().localEulerAngles().y, 360.f - 1.8f, 1e-3f);
}

TEST_F(BadgeRotateControllerTest, ABadgeLeftAt200DegreesTurnsBackTheShortWayAndSwings) {
    Press();
    // The angle and velocity are set directly instead of being dragged there, so the return starts
    // from an exact, resting pose.
    badge->rotY = 200.f;
    badge->velocityY = 0.f;
    Release();
    // Not before idleResetDelay (1 s = 50 steps; the summed steps may fall a hair short).
    Steps(49);
    EXPECT_EQ(badge->currentState, BadgeState::Inertia);
    Steps(1);
    // One spare step, because the summed floats may reach the delay a step late.
    if (badge->currentState == BadgeState::Inertia) Steps(1);
    ASSERT_EQ(badge->currentState, BadgeState::Returning);
    // 200 degrees are rewritten as 200 - 360 = -160, the same pose, from which the way to 0 is 160
    // degrees instead of 200.
    EXPECT_FLOAT_EQ(badge->rotY, -160.f);
    // Back toward 0 from below, faster and faster, never past it.
    float before = badge->rotY;
    float lastVelocity = 0.f;
    int steps = 0;
    // The step limit turns a return that never arrives into a failed ASSERT below rather than an
    // endless loop.
    while (badge->currentState == BadgeState::Returning && steps < 2000) {
        Steps(1);
        ++steps;
        // The step that arrives sets both the angle and the velocity to 0. The velocity check
        // below would fail on it, so the loop leaves first.
        if (badge->currentState != BadgeState::Returning) break;
        EXPECT_GT(badge->rotY, before);
        EXPECT_LE(badge->rotY, 0.f);
        EXPECT_GE(badge->velocityY, lastVelocity);
        before = badge->rotY;
        lastVelocity = badge->velocityY;
    }
    ASSERT_EQ(badge->currentState, BadgeState::Swinging) << "stopped at the zero crossing";
    EXPECT_EQ(badge->rotY, 0.f);
    EXPECT_EQ(badge->velocityY, 0.f);
    EXPECT_FLOAT_EQ(badge->swingStartTime, now - Dt);
    // Swinging: 10° × sin(elapsed × 3) about 0.
    Steps(25);
    // 25 steps after the swing began, elapsed is 25 × 0.02 = 0.5 s, so the badge should show 10 ×
    // sin(1.5), about 9.97 degrees.
    const float elapsed = now - Dt - badge->swingStartTime;
    EXPECT_NEAR(badge->finalDisplayedRotY, 10.f * std::sin(elapsed * 3.f), 1e-4f);
}

TEST_F(BadgeRotateControllerTest, WithoutControlItOnlyFloatsAndDisablingFacesItForward) {
    badge->CanControl = false;
    const platform::Vector3 angles = badge->transform().localEulerAngles();
    Press();
    badge->Drag(50.f);
    EXPECT_EQ(badge->velocityY, 0.f) << "touch is ignored";
    // A time away from zero, so the floating is visible: 2 + 0.1 × sin(0.5) is about 2.048,
    // measured from the height at which the holder was placed.
    now = 0.25f;
    Steps(1);
    EXPECT_NEAR(badge->transform().localPosition().y, 2.f + 0.1f * std::sin(0.25f * 2.f), 1e-5f);
    EXPECT_NEAR(badge->transform().localEulerAngles().x, angles.x, 1e-3f);
    EXPECT_NEAR(badge->transform().localEulerAngles().y, angles.y, 1e-3f);

    // Control is given back first, so the expectation after disabling shows that disabling itself
    // takes it away. The rotation must then be the identity, with w at 1, and no longer the
    // holder's starting angles.
    badge->CanControl = true;
    Steps(10);
    badge->SetEnabled(false);
    EXPECT_FALSE(badge->CanControl);
    const platform::Quaternion q = badge->transform().localRotation();
    EXPECT_FLOAT_EQ(q.w, 1.f);
}

TEST_F(BadgeRotateControllerTest, EachInitReplacesTheModel) {
    // Held as a Ref, which turns false once its object is destroyed; a raw pointer could not show
    // that the old model is gone.
    platform::Ref<platform::GameObject> first = badge->Model();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->transform().parent(), &badge->transform());
    // A badge without a model of its own gets a flat one of its sprite.
    badge->Init(ProfileConfig::Instance(), BadgeType::CAGrand, false);
    EXPECT_FALSE(first) << "the model made before is destroyed";
    ASSERT_NE(badge->Model(), nullptr);
    EXPECT_EQ(badge->Model()->GetComponent<platform::Image>()->sprite(), "badge_ca_grand");
    EXPECT_EQ(badge->currentState, BadgeState::Swinging);
    EXPECT_TRUE(badge->CanControl) << "control stays as it was unless given at once";
}

class BadgeInforPopupCardTest : public CardsFixture {
  protected:
    void SetUp() override {
        CardsFixture::SetUp();
        WriteResource("Configs/ProfileConfig", Catalogue);
        // The hooks are shared state that the profile popup draws on for the badge model and the
        // locked badge's tooltip. They are filled before any popup opens and removed again in
        // TearDown.
        RegisterCardRewardScreenHooks();
        platform::GameObject::CreateWith<platform::RectTransform>("Popups")->AddComponent<FrameManager>();
        KitTooltipManager::CreateDefault();
        BadgeInforPopup::RegisterTemplate();
        engine->Tick();
        Game().LoadProfileData();
    }
    void TearDown() override {
        UnregisterCardRewardScreenHooks();
        KitTooltipManager::ResetForTests();
        CardsFixture::TearDown();
    }
    BadgeInforPopup* Open(BadgeType type) {
        // Init runs in Push's callback, on the popup that Push provides, so a popup that is used
        // again gets its new badge the same way as a new one.
        return FrameManager::Instance()->Push<BadgeInforPopup>(
            [type](BadgeInforPopup* popup) { popup->Init(type, [] {}, [] {}, nullptr); });
    }
};

TEST_F(BadgeInforPopupCardTest, ALockedBadgeTellsHowToEarnItTallerForGrandBadges) {
    struct Case {
        BadgeType type;
        float height;
    };
    for (const Case& c : {Case{BadgeType::CAGrand, 210.f}, Case{BadgeType::CANormal, 150.f},
                          Case{BadgeType::FallGrand, 210.f}, Case{BadgeType::FallNormal, 150.f}}) {
        // Drops the tooltip of the row before, which would otherwise satisfy IsShowing and supply
        // the wrong height.
        KitTooltipManager::ResetForTests();
        BadgeInforPopup* popup = Open(c.type);
        ASSERT_NE(popup, nullptr);
        // Only a locked badge answers the equip button with a tooltip, so the row is worthless
        // unless the badge is locked.
        ASSERT_FALSE(popup->CanEquip());
        popup->OnClickEquip();
        ASSERT_TRUE(KitTooltipManager::IsShowing()) << static_cast<int>(c.type);
        auto* rect = KitTooltipManager::Instance()->currentItem->gameObject().GetComponent<platform::RectTransform>();
        ASSERT_NE(rect, nullptr);
        EXPECT_EQ(rect->sizeDelta().y, c.height) << static_cast<int>(c.type);
        EXPECT_TRUE(popup->gameObject().activeSelf()) << "a locked badge's equip keeps the popup";
    }
}

TEST_F(BadgeInforPopupCardTest, ThePopupShowsTheBadgeTurnableWithItsGlow) {
    BadgeInforPopup* popup = Open(BadgeType::CAGrand);
    ASSERT_NE(popup, nullptr);
    auto* holder = popup->targetModelRoot->GetComponent<BadgeRotateController>();
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(holder->CanControl);
    ASSERT_NE(holder->Model(), nullptr);
    EXPECT_EQ(holder->Model()->GetComponent<platform::Image>()->sprite(), "badge_ca_grand");
    EXPECT_TRUE(popup->fxBadgeCAGrand->activeSelf());
    EXPECT_FALSE(popup->fxBadgeCANormal->activeSelf());
    EXPECT_EQ(popup->btnEquip->gameObject().GetComponent<platform::Image>()->material(), popup->disableMat);
    // The same popup for another badge: one holder, a new model.
    Open(BadgeType::HobbyNormal);
    // The first popup pointer is read again after the second Open, so this also relies on the
    // popup being reused. Adding a second controller to its model root would leave two of them
    // driving one badge.
    EXPECT_EQ(popup->targetModelRoot->GetComponents<BadgeRotateController>().size(), 1u);
    EXPECT_FALSE(popup->fxBadgeCAGrand->activeSelf());
    // The glow follows the normal or grand rank and not the collection: HobbyNormal lights the
    // same effect that carries CANormal in its name.
    EXPECT_TRUE(popup->fxBadgeCANormal->activeSelf());
}

}  // namespace
}  // namespace cards_test
