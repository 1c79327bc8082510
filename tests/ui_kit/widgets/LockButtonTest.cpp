/*
 * Runs the lock widgets of the shop on a hand-ticked engine and checks what is shown, what can be
 * pressed, which sounds play and when. The fixture builds a LockButtonContainer with a locked
 * button, an unlocked button, a tick and an animator whose state lengths are known, so the
 * expected times can be worked out. SetLockedState() switches at once, while UpdateLockedState()
 * plays a sequence that SecondsUntil() follows tick by tick. Tooltips and purchase hooks are
 * static state, so they are set up and undone around each test. The last tests cover the separate
 * shaking lock and the coming-soon button.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "ui_kit/frames/FrameManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/services/store/StoreService.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "shop/presentation/PurchaseSuccessKitHooks.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/widgets/LockButtonContainer.h"
#include "ui_kit/widgets/LockCommingSoonBtn.h"
#include "ui_kit/widgets/LockShake.h"

namespace {

using platform::GameObject;
using Desc = platform::AnimatorControllerDescription;

// The unlock state lasts 1 s, so the locked button fades from 0.7 s after the animator enters it.
constexpr float kUnlockStateSeconds = 1.f;

class LockButtonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Tooltips are static state, so one left by an earlier test would show up in this one's
        // checks. TearDown resets them again for whatever runs next.
        KitTooltipManager::ResetForTests();
        // The unlock's wait for the purchase popup, as the boot installs it.
        InstallPurchaseSuccessKitHooks();
        audio = GameObject::Create("Audio")->AddComponent<SettingManager>();
        // Built inactive, as a template is: the fields are set before the container wakes.
        root = GameObject::CreateWith<platform::RectTransform>("Lock");
        root->SetActive(false);
        locked = MakeButton("Locked", "$4.99");
        lockedGroup = locked->gameObject().AddComponent<platform::CanvasGroup>();
        unlocked = MakeButton("Unlocked", "Buy");
        GameObject* tick = GameObject::Create("Tick", &root->transform());
        animator = root->AddComponent<platform::Animator>();
        // Each trigger reaches its state from any other. No transition leads out of the two shake
        // states by time, so the animator returns to Idle only when "reset" is fired.
        Desc desc;
        desc.parameters = {{"shakeThenUnlock"}, {"shake"}, {"reset"}};
        desc.layers = {Desc::Layer({Desc::State::WithLength("Idle", 1.f, true),
                                    Desc::State::WithLength("shakeThenUnlock", kUnlockStateSeconds),
                                    Desc::State::WithLength("shakeOnly", 0.5f)},
                                   {Desc::Transition("Any", "shakeThenUnlock", {{"shakeThenUnlock"}}),
                                    Desc::Transition("Any", "shakeOnly", {{"shake"}}),
                                    Desc::Transition("Any", "Idle", {{"reset"}})})};
        animator->SetRuntimeAnimatorController(platform::RuntimeAnimatorController::Create(desc));
        container = root->AddComponent<LockButtonContainer>();
        container->lockedButton = locked;
        container->unlockedButton = unlocked;
        container->tick = tick;
        container->lockAnimator = animator;
        // Wakes the container now that its fields are set and both buttons have their label
        // children, which is where it finds the texts.
        root->SetActive(true);
    }
    void TearDown() override {
        UninstallPurchaseSuccessKitHooks();
        KitTooltipManager::ResetForTests();
    }

    // The label is a child object, not part of the button itself, so the container has to search
    // below the button for its text.
    KitButton* MakeButton(const std::string& name, const std::string& label) {
        GameObject* object = GameObject::CreateWith<platform::RectTransform>(name, &root->transform());
        object->AddComponent<platform::Button>();
        auto* button = object->AddComponent<KitButton>();
        GameObject::CreateWith<platform::RectTransform>("Label", &object->transform())
            ->AddComponent<platform::Text>()
            ->SetText(label);
        return button;
    }
    bool LockedInteractable() const { return locked->UiButton()->interactable(); }
    bool Shown(KitButton* button) const { return button->gameObject().activeSelf(); }
    bool TickShown() const { return container->tick->activeSelf(); }
    // Ticks until the condition holds; the game time it took, or -1 within the bound.
    template <class F>
    float SecondsUntil(F condition, float bound = 5.f) {
        // Time is measured in engine time, so results are exact to about one tick, and the
        // callers' tolerances allow for that.
        const float start = platform::Time::time();
        while (platform::Time::time() - start < bound) {
            // Checked before ticking, so a condition that already holds gives 0 and moves no time.
            if (condition()) return platform::Time::time() - start;
            engine.Tick();
        }
        // Looks once more after the last tick. The -1 cannot be mistaken for an elapsed time,
        // which is never negative, so a timeout also fails the EXPECT_NEAR checks.
        return condition() ? platform::Time::time() - start : -1.f;
    }
    // The played list mixes every sound, so only the unlock sound is counted.
    size_t UnlockSounds() const {
        const auto& played = audio->PlayedSounds();
        return static_cast<size_t>(std::count(played.begin(), played.end(), EnumAudio::chain_offer_unlock));
    }

    platform::ScopedLogCapture log;
    platform::Engine engine;
    SettingManager* audio = nullptr;
    GameObject* root = nullptr;
    KitButton* locked = nullptr;
    KitButton* unlocked = nullptr;
    platform::CanvasGroup* lockedGroup = nullptr;
    platform::Animator* animator = nullptr;
    LockButtonContainer* container = nullptr;
};

// Each state shows exactly one of the three parts. A hidden button is made interactable too, so it
// is ready when a later state shows it.
TEST_F(LockButtonTest, EachStateShowsOnlyItsPartAndTheInstantFormMakesBothButtonsInteractable) {
    EXPECT_EQ(container->GetLockedButtonTMP()->text(), "$4.99");
    EXPECT_EQ(container->GetUnlockedButtonTMP()->text(), "Buy");
    struct Case {
        LockButtonState state;
        bool locked, unlocked, tick;
    };
    const Case cases[] = {{LockButtonState::Locked, true, false, false},
                          {LockButtonState::Unlocked, false, true, false},
                          {LockButtonState::Completed, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        // Both are switched off first, so the true values checked below must come from this
        // SetLockedState() call and not from the previous case.
        locked->UiButton()->SetInteractable(false);
        unlocked->UiButton()->SetInteractable(false);
        container->SetLockedState(c.state);
        EXPECT_EQ(Shown(locked), c.locked);
        EXPECT_EQ(Shown(unlocked), c.unlocked);
        EXPECT_EQ(TickShown(), c.tick);
        EXPECT_TRUE(LockedInteractable());
        EXPECT_TRUE(unlocked->UiButton()->interactable());
    }
}

// With t = 0 at the start of the shake, the unlock sound comes at 0.5 s, the fade runs from 0.7 s
// to 0.9 s, and then the locked button is hidden. The delay before t = 0 is UnlockDelaySeconds.
// The unlocked button is shown from the first call on, underneath the sequence.
TEST_F(LockButtonTest, UnlockWaitsASecondThenPlaysTheStateLessItsTailAndFadesTheLockedButton) {
    container->SetLockedState(LockButtonState::Locked);
    lockedGroup->SetAlpha(1.f);
    container->UpdateLockedState(LockButtonState::Unlocked);
    EXPECT_TRUE(Shown(locked));
    EXPECT_TRUE(Shown(unlocked));
    EXPECT_FALSE(TickShown());

    // The locked button stops being interactable when the wait is over, which makes that the
    // visible sign that the sequence has begun.
    const float started = SecondsUntil([&] { return !LockedInteractable(); });
    EXPECT_NEAR(started, LockButtonContainer::UnlockDelaySeconds, 0.05f);
    EXPECT_EQ(UnlockSounds(), 0u) << "the unlock sound comes 0.5 s after the shake starts";
    EXPECT_NEAR(SecondsUntil([&] { return UnlockSounds() == 1; }), 0.5f, 0.05f);

    // Fade from (state length - 0.3 s) after the trigger, for 0.2 s: hidden about 0.9 s after it.
    const float hidden = SecondsUntil([&] { return !Shown(locked); });
    // The time was measured from the sound, 0.5 s after the trigger, so adding 0.5 gives the time
    // since the trigger: about 0.4 + 0.5 = 0.9 s.
    EXPECT_NEAR(hidden + 0.5f, kUnlockStateSeconds - 0.3f + 0.2f, 0.08f);
    EXPECT_TRUE(Shown(unlocked));
    EXPECT_FLOAT_EQ(lockedGroup->alpha(), 1.f) << "a later Locked state must show the button again";
    // The trigger takes effect only when the animator next updates, so one tick is needed before
    // reading the state.
    engine.Tick();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle")) << "\"reset\" was fired";

    // The sequence took away both visibility and interactability, so going back to Locked has to
    // restore both.
    container->SetLockedState(LockButtonState::Locked);
    EXPECT_TRUE(Shown(locked));
    EXPECT_TRUE(LockedInteractable());
}

TEST_F(LockButtonTest, UnlockWaitsWhileAPurchaseSuccessPopupIsOpen) {
    GameObject* popupObject = GameObject::CreateWith<platform::RectTransform>("PurchaseSuccessPopup");
    popupObject->SetActive(false);
    auto* popup = popupObject->AddComponent<PurchaseSuccessPopup>();
    // Adds the popup to the frame manager's list by hand, as this test does not open it through
    // the manager. It is activated only after that.
    FrameManager::Instance()->lstFrameReleases.emplace_back(popup);
    popupObject->SetActive(true);

    container->UpdateLockedState(LockButtonState::Unlocked);
    // The 3 s bound is well beyond the normal delay, so reaching it shows that the popup is what
    // holds the unlock back.
    EXPECT_EQ(SecondsUntil([&] { return !LockedInteractable(); }, 3.f), -1.f) << "held by the open popup";
    // Deactivating the popup is enough to count as closed, although it stays in the list. The
    // unlock then starts almost at once, so the delay is not served a second time.
    popupObject->SetActive(false);
    EXPECT_LE(SecondsUntil([&] { return !LockedInteractable(); }, 1.f), 0.05f);
}

// The triggers exist but no state answers them, so the animator stays in Idle. The container gives
// up waiting after StateEnterTimeoutSeconds and goes straight to the 0.2 s fade, which makes the
// total the 1 s delay plus the timeout plus 0.2 s.
TEST_F(LockButtonTest, AControllerWithoutTheUnlockStateStillHidesTheLockedButton) {
    Desc desc;
    desc.parameters = {{"shakeThenUnlock"}, {"shake"}, {"reset"}};
    desc.layers = {Desc::Layer({Desc::State::WithLength("Idle", 1.f, true)})};
    animator->SetRuntimeAnimatorController(platform::RuntimeAnimatorController::Create(desc));
    container->UpdateLockedState(LockButtonState::Unlocked);
    const float hidden = SecondsUntil([&] { return !Shown(locked); }, 6.f);
    EXPECT_NEAR(hidden, 1.f + LockButtonContainer::StateEnterTimeoutSeconds + 0.2f, 0.1f);
    EXPECT_TRUE(log->Contains("never entered \"shakeThenUnlock\""));
}

TEST_F(LockButtonTest, PressingTheLockedButtonShakesAndExplainsInTheCurrentLanguage) {
    platform::LocalizationManager shipped;
    ASSERT_GT(shipped.LoadFrom(), 0u);
    // A missing translation in any enabled language fails here, before the press is tested in
    // English alone.
    for (const std::string& language : shipped.EnabledLanguages())
        for (const char* term : {LockButtonContainer::LockedTooltipTerm, LockCommingSoonBtn::TooltipTerm})
            EXPECT_TRUE(shipped.HasTranslation(term, language)) << term << " in " << language;
    platform::LocalizationManager::SetInstance(&shipped);
    // Gone before the tables are: nothing may reach them once this test ends.
    struct Restore {
        // Being a destructor, this also runs when the ASSERT below leaves the test early, so the
        // static instance does not keep pointing at a local that is gone.
        ~Restore() { platform::LocalizationManager::SetInstance(nullptr); }
    } restore;
    ASSERT_TRUE(shipped.SetCurrentLanguage("English"));

    container->SetLockedState(LockButtonState::Locked);
    locked->UiButton()->Press();
    engine.Tick();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("shakeOnly"));
    EXPECT_EQ(KitTooltipManager::CurrentText(), "Buy the first pack to unlock this one!");
    EXPECT_NEAR(SecondsUntil([] { return !KitTooltipManager::IsShowing(); }), LockButtonContainer::LockedTooltipSeconds,
                0.05f);
}

// The price goes to the locked button only; the unlocked one keeps its own label.
TEST_F(LockButtonTest, TheFetchedPriceGoesOnTheLockedButton) {
    platform::StoreProduct product;
    product.hasMetadata = true;
    product.metadata.localizedPriceString = "$1.99";
    product.metadata.isoCurrencyCode = "USD";
    container->OnProductFetched(product);
    EXPECT_EQ(container->GetLockedButtonTMP()->text(), "$1.99");
    EXPECT_EQ(container->GetUnlockedButtonTMP()->text(), "Buy");

    // The metadata strings still hold "$1.99", so the empty label shows that the flag decides and
    // that an old price is not left standing.
    product.hasMetadata = false;  // the store answered without price data
    container->OnProductFetched(product);
    EXPECT_EQ(container->GetLockedButtonTMP()->text(), "");
}

// The locked button has no text child and the unlocked button is not set at all. Both cases are
// reported when the object wakes, and later calls must work without either text.
TEST_F(LockButtonTest, AButtonWithoutATextIsReported) {
    GameObject* bare = GameObject::Create("Bare");
    bare->SetActive(false);
    bare->AddComponent<platform::Button>();
    auto* button = bare->AddComponent<KitButton>();
    auto* other = bare->AddComponent<LockButtonContainer>();
    other->lockedButton = button;
    bare->SetActive(true);
    EXPECT_TRUE(log->Contains("lockedTMP not found"));
    EXPECT_TRUE(log->Contains("unlockedTMP not found"));
    platform::StoreProduct product;
    other->OnProductFetched(product);  // nothing to write to: no crash
    other->SetLockedState(LockButtonState::Completed);
}

TEST_F(LockButtonTest, AShakeRunsToItsEndWithOneSoundAndLeavesTheLockUpright) {
    GameObject* lock = GameObject::Create("Lock icon");
    auto* shake = lock->AddComponent<LockShake>();
    auto lockSounds = [&] {
        const auto& played = audio->PlayedSounds();
        return std::count(played.begin(), played.end(), EnumAudio::chain_offer_lock);
    };
    shake->Shake();
    // These 15 ticks take about 0.25 s, half of the 0.5 s shake. If the second call restarted the
    // shake, 0.5 s would remain and not the 0.25 s expected below.
    for (int i = 0; i < 15; ++i) engine.Tick();
    shake->Shake();  // neither restarts nor sounds again
    EXPECT_EQ(lockSounds(), 1);
    EXPECT_TRUE(shake->IsShaking());
    EXPECT_NEAR(SecondsUntil([&] { return !shake->IsShaking(); }), 0.25f, 0.04f) << "ends 0.5 s after the first";
    const platform::Quaternion upright = lock->transform().rotation();
    // A unit quaternion with w of 1 or -1 is no rotation at all, as both signs mean the same
    // orientation, hence the absolute value.
    EXPECT_NEAR(std::fabs(upright.w), 1.f, 1e-6f);
    shake->Shake();
    EXPECT_EQ(lockSounds(), 2) << "a finished shake can start again";
}

TEST_F(LockButtonTest, TheComingSoonButtonExplainsThenShakesItsLock) {
    GameObject* object = GameObject::Create("Soon");
    object->SetActive(false);
    auto* button = object->AddComponent<platform::Button>();
    auto* soon = object->AddComponent<LockCommingSoonBtn>();
    // The padlock is created under the inactive button and assigned before the button wakes.
    soon->lockShake = GameObject::Create("Padlock", &object->transform())->AddComponent<LockShake>();
    object->SetActive(true);
    button->Press();
    // One press must give exactly one tooltip. SetUp cleared earlier ones, so the count belongs to
    // this press.
    ASSERT_EQ(KitTooltipManager::Shown().size(), 1u);
    EXPECT_TRUE(soon->lockShake->IsShaking());
}

}  // namespace
