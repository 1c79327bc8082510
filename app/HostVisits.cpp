#include "HostVisits.h"

#include <fmt/format.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "Host.h"
#include "HostSupport.h"
#include "analytics/Metricove.h"
#include "home/language/LanguagePopup.h"
#include "home/profile/ProfileItem.h"
#include "home/profile/ProfilePopup.h"
#include "home/screen/HomeFrame.h"
#include "home/settings/SettingHomePopup.h"
#include "home/widgets/AvatarController.h"
#include "home/widgets/MenuBarButton.h"
#include "home/widgets/MenuBarManager.h"
#include "platform/engine/GameObject.h"
#include "platform/services/store/ProductButton.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "player_data/record/GameData.h"
#include "shop/ButtonIAPSupport.h"
#include "shop/HomeShop.h"
#include "shop/IAPManager.h"
#include "ui_kit/kit/KitButton.h"

namespace tanglory {

VisitPlan PlanVisits(int day, int slot, int perDay, bool whale) {
    VisitPlan plan;
    const int second = perDay > 1 ? 1 : 0;
    plan.settings = slot == second;
    if (day % 3 == 2 && slot == perDay - 1) plan.profile = plan.language = true;
    if (day % 2 == 1 && slot == 0) {
        plan.shop = true;
        plan.shopBuy = whale;
    }
    return plan;
}

std::string PlanText(const VisitPlan& plan) {
    std::string text;
    auto add = [&text](bool on, const char* name) {
        if (on) text += (text.empty() ? "" : ", ") + std::string(name);
    };
    add(plan.settings, "settings");
    add(plan.language, "language");
    add(plan.profile, "profile");
    add(plan.shop, plan.shopBuy ? "shop buy" : "shop");
    return text.empty() ? "none" : text;
}

namespace {

template <class T>
T* ShownObject() {
    T* object = platform::FindObjectOfType<T>();
    return object && object->gameObject().activeInHierarchy() ? object : nullptr;
}

platform::GameObject* ButtonObject(const platform::Ref<platform::Button>& ref) {
    platform::Button* button = ref.Get();
    return button ? &button->gameObject() : nullptr;
}

platform::GameObject* KitObject(const platform::Ref<KitButton>& ref) {
    KitButton* kit = ref.Get();
    return kit && kit->UiButton() ? &kit->UiButton()->gameObject() : nullptr;
}

// The menu bar's shop while its page shows.
HomeShop* PageShop() {
    const MenuBarManager* bar = MenuBarManager::Instance();
    platform::RectTransform* page = bar ? bar->rectShop.Get() : nullptr;
    HomeShop* shop = page ? page->gameObject().GetComponentInChildren<HomeShop>(true) : nullptr;
    return shop && shop->gameObject().activeInHierarchy() && shop->isActiveAndEnabled() ? shop : nullptr;
}

bool StorePriced(HomeShop& shop) {
    for (const ButtonIAPSupport* support : shop.GetComponentsInChildren<ButtonIAPSupport>())
        if (support->gameObject().activeInHierarchy() && !support->HasStorePrice()) return false;
    return true;
}

// The page's first coin pack: the first buy button (page order) of a plain coin product.
platform::ProductButton* FirstCoinPack(HomeShop& shop) {
    for (platform::ProductButton* product : shop.GetComponentsInChildren<platform::ProductButton>()) {
        if (product->buttonType != platform::ProductButtonType::Purchase) continue;
        const std::string& id = product->productId;
        const size_t dot = id.rfind('.');
        const std::string tail = dot == std::string::npos ? id : id.substr(dot + 1);
        if (tail.rfind("coin", 0) != 0 || tail.rfind("coinshower", 0) == 0) continue;
        if (product->gameObject().activeInHierarchy()) return product;
    }
    return nullptr;
}

}  // namespace

struct MenuVisits::Impl {
    // One step of a visit: Busy until it is done; a failure sets failure.
    struct Action {
        std::string what;  // for the bound's line: "the settings popup did not open"
        std::function<Step(double now)> run;
    };

    std::vector<Action> actions;
    size_t next = 0;
    double since = -1;
    std::optional<double> reachableSince;
    std::string failure;
    bool settled = true;
    // The shop's buy: the product tapped and whether its purchase was processed.
    std::string buying;
    bool bought = false;
    platform::Delegate<const IAPManager::PurchaseReport&> processed{[this](const IAPManager::PurchaseReport& report) {
        if (!buying.empty() && report.productId == buying) bought = true;
    }};
    // The avatar cell the profile visit picked (its place in the avatar tab), -1 before.
    int profileCell = -1;
    std::optional<double> standingSince;

    Impl() { IAPManager::PurchaseProcessed.Add(processed); }
    ~Impl() { IAPManager::PurchaseProcessed.Remove(processed); }

    Step Fail(const std::string& why) {
        failure = "tanglory: visit: " + why;
        return Step::Failed;
    }

    // Whether the object has been reachable by a finger a moment (kSteadySeconds).
    bool Steady(platform::GameObject* target, double now) {
        if (!target || !target->activeInHierarchy() || !platform::UIPointer::IsReachable(*target)) {
            reachableSince.reset();
            return false;
        }
        if (!reachableSince) reachableSince = now;
        return now - *reachableSince >= kSteadySeconds - 1e-9;
    }

    // Taps the object through the input once it has been reachable a moment; true once tapped.
    bool Tap(platform::GameObject* target, double now) {
        if (!Steady(target, now)) return false;
        reachableSince.reset();
        return platform::UIPointer::Click(target);
    }

    void Add(std::string what, std::function<Step(double)> run) { actions.push_back({std::move(what), std::move(run)}); }

    // A switch of the settings popup, off and then on again: tapped, then its setting waited for.
    // The music switch is not offered in one remote music mode: the vibration one is then.
    void AddSwitch(bool music) {
        for (const bool wanted : {false, true}) {
            auto tapped = std::make_shared<bool>(false);
            Add(fmt::format("the {} switch did not turn {}", music ? "music (or vibration)" : "sound", wanted ? "on" : "off"),
                [this, tapped, wanted, music](double now) {
                    SettingHomePopup* popup = ShownObject<SettingHomePopup>();
                    GameData* data = GameData::Instance();
                    if (!popup || !data) return Step::Busy;
                    platform::Button* bgm = popup->btnBGM.Get();
                    const bool musicOffered = bgm && bgm->gameObject().activeInHierarchy();
                    platform::Button* button = !music ? popup->btnSFX.Get() : musicOffered ? bgm : popup->btnVibrate.Get();
                    const bool on = !music ? data->IsEnableSound() : musicOffered ? data->IsEnableMusic() : data->IsEnableVibra();
                    if (on == wanted) return Step::Done;
                    if (!*tapped) *tapped = Tap(button ? &button->gameObject() : nullptr, now);
                    return Step::Busy;
                });
        }
    }

    void AddSettings(bool language) {
        Add("the settings button could not be tapped", [this](double now) {
            HomeFrame* home = ShownObject<HomeFrame>();
            if (!home || !Tap(ButtonObject(home->btnSetting), now)) return Step::Busy;
            Print("visit: settings");
            return Step::Done;
        });
        Add("the settings popup did not open", [](double) {
            return ShownObject<SettingHomePopup>() ? Step::Done : Step::Busy;
        });
        AddSwitch(false);
        AddSwitch(true);
        if (language) {
            Add("the language button could not be tapped", [this](double now) {
                SettingHomePopup* popup = ShownObject<SettingHomePopup>();
                if (!popup || !Tap(ButtonObject(popup->btnLanguage), now)) return Step::Busy;
                Print("visit: language");
                return Step::Done;
            });
            Add("the language popup did not open", [](double) {
                LanguagePopup* popup = ShownObject<LanguagePopup>();
                return popup && !popup->Rows().empty() ? Step::Done : Step::Busy;
            });
            Add("the language popup did not close", [this](double now) {
                LanguagePopup* popup = ShownObject<LanguagePopup>();
                if (!popup) return Step::Done;
                Tap(KitObject(popup->btnClose), now);
                return Step::Busy;
            });
        }
        // The settings popup closed (the language popup's close does not bring it back; if it
        // shows again, it is closed).
        Add("the settings popup did not close", [this](double now) {
            SettingHomePopup* popup = ShownObject<SettingHomePopup>();
            if (!popup) return Step::Done;
            Tap(ButtonObject(popup->btnClose), now);
            return Step::Busy;
        });
    }

    void AddProfile() {
        Add("the home avatar could not be tapped", [this](double now) {
            HomeFrame* home = ShownObject<HomeFrame>();
            AvatarController* avatar = home ? home->GetComponentInChildren<AvatarController>(true) : nullptr;
            if (!avatar) avatar = ShownObject<AvatarController>();
            if (!avatar || !Tap(&avatar->gameObject(), now)) return Step::Busy;
            return Step::Done;
        });
        Add("the profile popup did not open with its avatars", [this](double now) {
            ProfilePopup* popup = ShownObject<ProfilePopup>();
            if (!popup || popup->VisibleTab() != ProfilePopup::Tab::Avatar || popup->listAvatarItem.empty())
                return Step::Busy;
            // The first unlocked avatar that is not the one worn; none unlocked, the first other one
            // (previewed only: it costs coins or an advertisement to obtain).
            if (profileCell < 0) {
                // Once the popup stands: its close button has been reachable a moment. Only cells
                // a finger reaches count (the tab scrolls: the others are out of view).
                platform::GameObject* close = ButtonObject(popup->btnClose);
                if (!close || !platform::UIPointer::IsReachable(*close)) {
                    standingSince.reset();
                    return Step::Busy;
                }
                if (!standingSince) standingSince = now;
                if (now - *standingSince < kSteadySeconds - 1e-9) return Step::Busy;
                for (const bool unlockedOnly : {true, false})
                    for (size_t i = 0; i < popup->listAvatarItem.size() && profileCell < 0; ++i) {
                        ProfileItem* cell = popup->listAvatarItem[i].Get();
                        if (cell && cell->gameObject().activeInHierarchy() && cell != popup->oldAvatarItem.Get() &&
                            (!unlockedOnly || !cell->IsLocked()) && cell->btnItem &&
                            platform::UIPointer::IsReachable(cell->btnItem->gameObject()))
                            profileCell = int(i);
                    }
                if (profileCell < 0) {
                    Print("visit: profile (no other avatar)");
                    ++next;  // past the apply, to the close
                    return Step::Done;
                }
            }
            ProfileItem* cell = popup->listAvatarItem[size_t(profileCell)].Get();
            if (!cell || !Tap(ButtonObject(cell->btnItem), now)) return Step::Busy;
            Print(fmt::format("visit: profile avatar {}{}", profileCell + 1, cell->IsLocked() ? " (locked: previewed)" : ""));
            return Step::Done;
        });
        Add("the picked avatar was not applied", [this](double now) {
            ProfilePopup* popup = ShownObject<ProfilePopup>();
            if (!popup) return Step::Busy;
            if (popup->currentAvatarItem.Get() != popup->listAvatarItem[size_t(profileCell)].Get()) return Step::Busy;
            // An unlocked avatar is applied (the button then shows it worn); a locked one is only
            // previewed: its price or advertisement shows.
            if (popup->CurrentApplyState() != ProfilePopup::ApplyState::Apply) return Step::Done;
            Tap(ButtonObject(popup->btnApply), now);
            return Step::Busy;
        });
        Add("the profile popup did not close", [this](double now) {
            ProfilePopup* popup = ShownObject<ProfilePopup>();
            if (!popup) return Step::Done;
            Tap(ButtonObject(popup->btnClose), now);
            return Step::Busy;
        });
    }

    void AddShop(std::optional<StoreAnswer> buy) {
        Add("the Shop tab could not be tapped", [this](double now) {
            MenuBarManager* bar = MenuBarManager::Instance();
            MenuBarButton* tab = bar ? bar->buttonShop.Get() : nullptr;
            if (!tab || MenuBarManager::IsContentMoving() || !Tap(&tab->gameObject(), now)) return Step::Busy;
            return Step::Done;
        });
        Add("the Shop tab showed no priced shop page", [](double) {
            HomeShop* shop = PageShop();
            const MenuBarManager* bar = MenuBarManager::Instance();
            if (!shop || !bar || bar->OptionMenu() != MenuBarOption::Shop || MenuBarManager::IsContentMoving() ||
                !StorePriced(*shop))
                return Step::Busy;
            Print(std::string("visit: shop ") + IAPPlacementName(shop->Placement()));
            return Step::Done;
        });
        if (buy) {
            Add("the shop's first coin pack could not be bought", [this, answer = *buy](double now) {
                HomeShop* shop = PageShop();
                platform::ProductButton* product = shop ? FirstCoinPack(*shop) : nullptr;
                if (!product) {
                    Print("shop: no coin pack to buy");  // not a visit of its own: the page's line was printed
                    ++next;  // past the purchase's wait
                    return Step::Done;
                }
                if (!Steady(&product->gameObject(), now)) return Step::Busy;
                // The store's answer is scripted just before the tap it answers.
                if (std::string error; !ScriptNextStoreAnswer(answer, &error)) return Fail("the store cannot be scripted: " + error);
                if (!Tap(&product->gameObject(), now)) return Step::Busy;
                buying = product->productId;
                bought = false;
                Print("visit: shop buy " + buying);
                return Step::Done;
            });
            Add("the coin pack's purchase was not answered", [this](double) {
                return bought && settled ? Step::Done : Step::Busy;
            });
        }
        Add("the Home tab could not be tapped", [this](double now) {
            MenuBarManager* bar = MenuBarManager::Instance();
            MenuBarButton* tab = bar ? bar->buttonHome.Get() : nullptr;
            if (!tab || MenuBarManager::IsContentMoving() || !Tap(&tab->gameObject(), now)) return Step::Busy;
            return Step::Done;
        });
        Add("the Home tab did not bring the home page back", [](double) {
            const MenuBarManager* bar = MenuBarManager::Instance();
            return bar && bar->OptionMenu() == MenuBarOption::Home && !MenuBarManager::IsContentMoving() ? Step::Done
                                                                                                         : Step::Busy;
        });
    }
};

MenuVisits::MenuVisits(const VisitPlan& plan, std::optional<StoreAnswer> storeAnswer)
    : impl_(std::make_unique<Impl>()) {
    if (plan.settings || plan.language) impl_->AddSettings(plan.language);
    if (plan.profile) impl_->AddProfile();
    if (plan.shop) impl_->AddShop(plan.shopBuy ? storeAnswer : std::nullopt);
}

MenuVisits::~MenuVisits() = default;

bool MenuVisits::Started() const { return impl_->since >= 0; }

bool MenuVisits::Finished() const { return impl_->next >= impl_->actions.size() || !impl_->failure.empty(); }

const std::string& MenuVisits::Failure() const { return impl_->failure; }

MenuVisits::Step MenuVisits::Poll(double now, bool settled) {
    Impl& d = *impl_;
    if (!d.failure.empty()) return Step::Failed;
    d.settled = settled;
    while (d.next < d.actions.size()) {
        if (d.since < 0) d.since = now;
        const size_t at = d.next;
        const Step step = d.actions[at].run(now);
        if (step == Step::Failed) return Step::Failed;
        if (step == Step::Busy) {
            if (now - d.since > kVisitStepBoundSeconds)
                return d.Fail(d.actions[at].what + " within " + std::to_string(int(kVisitStepBoundSeconds)) + " s");
            return Step::Busy;
        }
        // Done: the next step starts at once (a tap waits for its own steadiness).
        ++d.next;
        d.since = now;
        d.reachableSince.reset();
        // One tap a frame: a step that tapped ends the frame's work.
        return d.next < d.actions.size() ? Step::Busy : Step::Done;
    }
    return Step::Done;
}

}  // namespace tanglory
