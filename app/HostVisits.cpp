#include "HostVisits.h"

#include <fmt/format.h>

#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "Host.h"
#include "HostBuy.h"
#include "HostCardsLook.h"
#include "HostMix.h"
#include "HostOffers.h"
#include "HostPackTooltip.h"
#include "HostRedeem.h"
#include "HostSupport.h"
#include "analytics/Metricove.h"
#include "events/cards/CardAlbumData.h"
#include "events/cards/CardConfig.h"
#include "events/cards/CardPackInforButton.h"
#include "events/cards/DynamicCardInforButton.h"
#include "events/cards/ToolTipIAPBonusReward.h"
#include "events/cards/ui/CardAlbumItem.h"
#include "events/cards/ui/CardAlbumPopUpManager.h"
#include "events/cards/ui/CardAlbumPopup.h"
#include "events/cards/ui/CardStarChestPopup.h"
#include "events/cards/ui/HomeCardAlbum.h"
#include "events/cards/ui/PanelBuyStarChest.h"
#include "events/cards/ui/StarChestRewardPopup.h"
#include "home/account/ProviderLoginButton.h"
#include "home/account/SaveProgressPopup.h"
#include "home/account/SaveProgressSucceededPopup.h"
#include "home/gift_code/RedeemCodePopUp.h"
#include "home/gift_code/RuviGiftCodeHandler.h"
#include "home/language/LanguagePopup.h"
#include "home/profile/BadgeInforPopup.h"
#include "home/profile/ChangeNamePopup.h"
#include "home/profile/ProfileConfig.h"
#include "home/profile/ProfileItem.h"
#include "home/profile/ProfilePopup.h"
#include "home/screen/HomeFrame.h"
#include "home/settings/SettingHomePopup.h"
#include "home/widgets/AvatarController.h"
#include "home/widgets/MenuBarButton.h"
#include "home/widgets/MenuBarManager.h"
#include "platform/android/EmbeddedAndroidBridge.h"
#include "platform/engine/Application.h"
#include "platform/engine/Browser.h"
#include "platform/engine/Clipboard.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SystemInfo.h"
#include "platform/input/Input.h"
#include "platform/services/Services.h"
#include "platform/services/auth/EmbeddedAuthService.h"
#include "platform/services/store/ProductButton.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollSnap.h"
#include "platform/ui/Selectable.h"
#include "player_data/account/AuthService.h"
#include "player_data/record/GameData.h"
#include "remote_config/Configs.h"
#include "shop/ButtonIAPSupport.h"
#include "shop/HomeShop.h"
#include "shop/IAPManager.h"
#include "shop/ShopPopup.h"
#include "shop/offers/rotation/RotationIAPShopItem.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/frames/WaitingResponseManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/KitTooltipManager.h"

namespace tanglory {

namespace {

// The menu bar's shop while its page shows.
HomeShop* PageShop() {
    const MenuBarManager* bar = MenuBarManager::Instance();
    platform::RectTransform* page = bar ? bar->rectShop.Get() : nullptr;
    HomeShop* shop = page ? page->gameObject().GetComponentInChildren<HomeShop>(true) : nullptr;
    return shop && shop->gameObject().activeInHierarchy() && shop->isActiveAndEnabled() ? shop : nullptr;
}

bool StorePriced(HomeShop& shop) {
    for (const ButtonIAPSupport* support : shop.GetComponentsInChildren<ButtonIAPSupport>()) {
        if (!support->gameObject().activeInHierarchy() || support->HasStorePrice()) continue;
        // A button that names no product is never priced (the hard level kit's fourth pack can
        // show so): the page stands without it.
        const auto* product = support->gameObject().GetComponent<platform::ProductButton>();
        if (product && product->productId.empty()) continue;
        return false;
    }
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

// The page's coin cards and bundles that show, in page order (coin cards first): the cards a
// whale's seeded buy picks among.
std::vector<platform::ProductButton*> CoinCardsAndBundles(HomeShop& shop) {
    std::vector<platform::ProductButton*> cards;
    for (platform::ProductButton* product : shop.GetComponentsInChildren<platform::ProductButton>()) {
        if (product->buttonType != platform::ProductButtonType::Purchase || !product->gameObject().activeInHierarchy())
            continue;
        const std::string& id = product->productId;
        const size_t dot = id.rfind('.');
        const std::string tail = dot == std::string::npos ? id : id.substr(dot + 1);
        if (tail.rfind("coin", 0) == 0 && tail.rfind("coinshower", 0) != 0) cards.push_back(product);
    }
    if (platform::GameObject* group = shop.objPackBundleGroup.Get(); group && group->activeInHierarchy())
        for (platform::ProductButton* product : group->GetComponentsInChildren<platform::ProductButton>()) {
            const std::string& id = product->productId;
            if (product->buttonType == platform::ProductButtonType::Purchase && id.ends_with("bundle") &&
                !id.ends_with("noadsbundle") && product->gameObject().activeInHierarchy())
                cards.push_back(product);
        }
    return cards;
}

// The page's first bundle: the first buy button (page order) of its bundles' group, while it shows
// (the no-ads bundle is the no-ads offer's, bought once, not one of these).
platform::ProductButton* FirstBundle(HomeShop& shop) {
    platform::GameObject* group = shop.objPackBundleGroup.Get();
    if (!group || !group->activeInHierarchy()) return nullptr;
    for (platform::ProductButton* product : group->GetComponentsInChildren<platform::ProductButton>()) {
        const std::string& id = product->productId;
        if (product->buttonType != platform::ProductButtonType::Purchase || !id.ends_with("bundle") ||
            id.ends_with("noadsbundle"))
            continue;
        if (product->gameObject().activeInHierarchy()) return product;
    }
    return nullptr;
}

// The notice of a card page on which no album runs: which of its texts shows.
const char* AlbumNotice(const HomeCardAlbum& page) {
    auto shows = [](const platform::Ref<platform::GameObject>& text) { return text && text->activeInHierarchy(); };
    if (shows(page.txtLevelUnlock)) return "level lock";
    if (shows(page.txtCommingSoon)) return "coming soon";
    if (shows(page.txtStayTune)) return "stay tuned";
    if (shows(page.txtUpdateGame)) return "update the game";
    return "not running";
}

// The uid the embedded server gives this device's Google account. The server draws a new
// account's uid at random; a month must repeat for its seed, so the uid is drawn from the device
// id instead (simulate seeds it), as the store's transaction ids are drawn from the seed.
constexpr const char* kDeviceAccountEmail = "month.player@tanglory.example";

std::string DeviceAccountUid() {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    uint64_t state = 1469598103934665603ull;  // FNV-1a over the device id, then splitmix64
    for (const unsigned char c : platform::SystemInfo::deviceUniqueIdentifier()) state = (state ^ c) * 1099511628211ull;
    std::string uid;
    while (uid.size() < 28) uid += kAlphabet[NextDraw(state) % 62];
    return uid;
}

// The input field focused by a finger's tap (re-tapped while it is not): true once focused.
bool FocusedField(platform::InputField* field, const std::function<bool(platform::GameObject*)>& tap) {
    if (!field) return false;
    if (field->isFocused()) return true;
    tap(&field->gameObject());
    return false;
}

// The offer buttons of the home screen's left column a finger reaches, in the column's order: the
// daily reward's (the home visit claims it) and the community's (it leaves the game for the
// browser, a settings visit of its own) aside.
std::vector<platform::Button*> HomeOfferButtons(HomeFrame& home) {
    std::vector<platform::Button*> buttons;
    platform::Transform* column = FindNamed(home.transform(), "LeftButtons");
    if (!column) return buttons;
    for (platform::Button* button : column->gameObject().GetComponentsInChildren<platform::Button>()) {
        const std::string& name = button->gameObject().name();
        if (name == "BtnDaily" || name == "BtnDailyGray" || name == "BtnFacebookJoin") continue;
        if (Pressable(button)) buttons.push_back(button);
    }
    return buttons;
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
    // When the last scroll toward a covered shop pack was made.
    std::optional<double> scrolledAt;
    // The shop card the seeded buy drew, once the page showed.
    platform::Ref<platform::ProductButton> drawnCard;
    // When the last swipe toward the rotation offer's card was made.
    std::optional<double> swipedAt;
    // The session's one look at a card-pack tooltip, shared with the home flow's popups (none: the
    // shop's look is the only one).
    std::shared_ptr<PackTooltipOnce> packTooltipOnce;
    std::string failure;
    bool settled = true;
    // The shop's buy: the product tapped and whether the store has answered it (processed, or
    // refused: a phone without network never reaches the store's sheet).
    std::string buying;
    bool bought = false;
    platform::Delegate<const IAPManager::PurchaseReport&> processed{[this](const IAPManager::PurchaseReport& report) {
        if (!buying.empty() && report.productId == buying) bought = true;
    }};
    platform::IStoreService* store = nullptr;
    platform::Delegate<const platform::StoreProduct&, const platform::PurchaseFailureDescription&> refused{
        [this](const platform::StoreProduct& product, const platform::PurchaseFailureDescription& failure) {
            const std::string& id = product.Id().empty() ? failure.productId : product.Id();
            if (!buying.empty() && id == buying) bought = true;
        }};
    // The card-treasures visit's buy button, while it stands.
    platform::Ref<platform::GameObject> cardTreasuresButton;
    // The avatar cell the profile visit picked (its place in the avatar tab), -1 before.
    int profileCell = -1;
    // The album visit: where its way back starts (past a shut Card tab), the first page read.
    size_t albumEnd = 0;
    double cardTabTappedAt = 0;
    static constexpr double kCardTabAnswerSeconds = 1.0;
    std::string albumPages;
    bool albumPrinted = false;
    std::optional<double> standingSince;
    // The star chest panel the album visit buys (-1: none affordable, -2 before it looked).
    int starPanel = -2;
    // The frame cell the frame visit picked, -1 before.
    int frameCell = -1;
    // The avatar cell the ad visit picked, -1 before; its ads watched before the tap.
    int adCell = -1;
    int32_t adsBefore = 0;
    // The avatar and frame cells the coin purchases picked, -1 before; the coins before the price
    // button's tap, and the price it showed.
    int coinCell = -1;
    int frameCoinCell = -1;
    int32_t coinsBefore = 0;
    int32_t priceTapped = 0;
    // The tooltips shown before the ad button's tap: one the tap brought is the game's answer.
    size_t tooltipsBefore = 0;
    // The badge cell the badge visit tapped, -1 before.
    int badgeCell = -1;
    // The sign-in: the provider button tapped and whether its flow has started.
    platform::Ref<ProviderLoginButton> signingIn;
    bool signInStarted = false;
    // The support mail: whether the game has lost its focus to the mail app since the tap.
    bool supportAway = false;
    // The copy-uid button was tapped; a community claim's presentation was seen.
    bool copyTapped = false;
    bool rewardSeen = false;
    // The gift code's answer, as the handler showed it.
    platform::Ref<RuviGiftCodeHandler> giftHandler;
    std::optional<GiftCodeOutcome> giftOutcome;
    // The home offer look: the button tapped, the popups shown since the tap (latest last), the
    // tooltips shown before it and when the tap was made.
    platform::Ref<platform::GameObject> offerButton;
    std::string offerName;
    std::vector<platform::Ref<FrameBase>> offerPopups;
    bool watchingPopups = false;
    size_t offerTooltipsBefore = 0;
    double offerTappedAt = 0;
    bool offerTooltip = false;
    platform::Delegate<FrameBase*> frameShown{[this](FrameBase* frame) {
        if (!watchingPopups || !frame || platform::detail::IsA<HomeFrame>(*frame)) return;
        std::erase_if(offerPopups, [frame](const platform::Ref<FrameBase>& ref) { return !ref || ref.Get() == frame; });
        offerPopups.emplace_back(frame);
    }};
    platform::Delegate<const GiftCodeOutcome&> claimFinished{[this](const GiftCodeOutcome& outcome) {
        if (!giftOutcome) giftOutcome = outcome;
    }};

    Impl() {
        IAPManager::PurchaseProcessed.Add(processed);
        // The run's purchase lines have made this engine's store already.
        store = &platform::Services::Store();
        store->PurchaseFailed().Add(refused);
        FrameBase::OnFrameShown.Add(frameShown);
    }
    ~Impl() {
        FrameBase::OnFrameShown.Remove(frameShown);
        IAPManager::PurchaseProcessed.Remove(processed);
        store->PurchaseFailed().Remove(refused);
        if (RuviGiftCodeHandler* handler = giftHandler.Get()) handler->OnClaimFinished.Remove(claimFinished);
    }

    Step Fail(const std::string& why) {
        failure = "tanglory: visit: " + why;
        return Step::Failed;
    }

    // Whether the object has been reachable by a finger a moment (kSteadySeconds).
    bool Steady(platform::GameObject* target, double now) { return SteadySince(reachableSince, target, now); }
    // The same on a clock of its own, so a popup's standing does not restart the tap clock.
    static bool SteadySince(std::optional<double>& since, platform::GameObject* target, double now) {
        return tanglory::SteadySince(since, target, now, kSteadySeconds);
    }

    // Taps the object through the input once it has been reachable a moment; true once tapped.
    bool Tap(platform::GameObject* target, double now) {
        if (!Steady(target, now)) return false;
        reachableSince.reset();
        return platform::UIPointer::Click(target);
    }

    void Add(std::string what, std::function<Step(double)> run) { actions.push_back({std::move(what), std::move(run)}); }

    // The popup T closed with its close button (tapped until it is gone).
    template <class T>
    void AddClose(std::string what, std::function<platform::GameObject*(T&)> closeButton) {
        Add(std::move(what), [this, closeButton = std::move(closeButton)](double now) {
            T* popup = ActiveObject<T>();
            if (!popup) return Step::Done;
            Tap(closeButton(*popup), now);
            return Step::Busy;
        });
    }

    // The game back in focus after the tap that sent the player away (the mail app, the browser):
    // done once it lost the focus and has it again, and back where wanted.
    Step BackFromAway(const std::function<bool()>& back) {
        if (!platform::Application::isFocused()) supportAway = true;
        if (!supportAway || !platform::Application::isFocused()) return Step::Busy;
        return back() ? Step::Done : Step::Busy;
    }

    // The settings popup usable again (its close reachable by a finger).
    static bool SettingsUsable(SettingHomePopup& popup) {
        platform::Button* close = popup.btnClose.Get();
        return close && platform::UIPointer::IsReachable(close->gameObject());
    }

    // The first profile cell a finger reaches that is not the worn one (unlocked only, if asked),
    // as its place in the list; -1 when there is none.
    static int PickCell(const std::vector<platform::Ref<ProfileItem>>& cells, const ProfileItem* worn, bool unlockedOnly) {
        for (size_t i = 0; i < cells.size(); ++i) {
            ProfileItem* cell = cells[i].Get();
            if (cell && cell->gameObject().activeInHierarchy() && cell != worn && (!unlockedOnly || !cell->IsLocked()) &&
                cell->btnItem && platform::UIPointer::IsReachable(cell->btnItem->gameObject()))
                return int(i);
        }
        return -1;
    }

    // A switch of the settings popup, off and then on again: tapped, then its setting waited for.
    // The music switch is not offered in one remote music mode: the vibration one is then.
    void AddSwitch(bool music) {
        for (const bool wanted : {false, true}) {
            auto tapped = std::make_shared<bool>(false);
            Add(fmt::format("the {} switch did not turn {}", music ? "music (or vibration)" : "sound", wanted ? "on" : "off"),
                [this, tapped, wanted, music](double now) {
                    SettingHomePopup* popup = ActiveObject<SettingHomePopup>();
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

    void AddOpenSettings() {
        Add("the settings button could not be tapped", [this](double now) {
            HomeFrame* home = ActiveObject<HomeFrame>();
            if (!home || !Tap(ButtonObject(home->btnSetting), now)) return Step::Busy;
            Print("visit: settings");
            return Step::Done;
        });
        Add("the settings popup did not open", [](double) {
            return ActiveObject<SettingHomePopup>() ? Step::Done : Step::Busy;
        });
    }

    // The settings popup on screen again when a popup before closed it (a granted gift code's
    // presentation, the language popup): the home screen's settings button.
    void AddSettingsShown() {
        Add("the settings popup could not be opened again", [this](double now) {
            if (SettingHomePopup* popup = ActiveObject<SettingHomePopup>())
                return SettingsUsable(*popup) ? Step::Done : Step::Busy;
            if (HomeFrame* home = ActiveObject<HomeFrame>()) Tap(ButtonObject(home->btnSetting), now);
            return Step::Busy;
        });
    }

    // The vibration switch off and on again, where the popup offers it.
    void AddVibration() {
        for (const bool wanted : {false, true}) {
            auto tapped = std::make_shared<bool>(false);
            Add(fmt::format("the vibration switch did not turn {}", wanted ? "on" : "off"),
                [this, tapped, wanted](double now) {
                    SettingHomePopup* popup = ActiveObject<SettingHomePopup>();
                    GameData* data = GameData::Instance();
                    if (!popup || !data) return Step::Busy;
                    platform::Button* button = popup->btnVibrate.Get();
                    if (!button || !button->gameObject().activeInHierarchy()) {
                        if (!wanted) Print("settings: no vibration switch");
                        return Step::Done;
                    }
                    if (data->IsEnableVibra() == wanted) {
                        if (wanted) Print("visit: vibration");
                        return Step::Done;
                    }
                    if (!*tapped) *tapped = Tap(&button->gameObject(), now);
                    return Step::Busy;
                });
        }
    }

    // The support button: the phone's mail app takes the support mail, and the player comes back
    // to the game (and its settings popup) kSupportAwaySeconds later without sending it.
    void AddSupport() {
        Add("the support button could not be tapped", [this](double now) {
            SettingHomePopup* popup = ActiveObject<SettingHomePopup>();
            platform::GameObject* target = popup ? ButtonObject(popup->btnSupport) : nullptr;
            if (!Steady(target, now)) return Step::Busy;
            platform::Browser::ScriptFocus(platform::BrowserFocus::Take, "mailto:", kSupportAwaySeconds);
            if (!Tap(target, now)) return Step::Busy;
            supportAway = false;
            Print("visit: support");
            return Step::Done;
        });
        Add("the game did not come back from the support mail", [this](double) {
            return BackFromAway([] { return ActiveObject<SettingHomePopup>() != nullptr; });
        });
    }

    // The gift-code button: the code typed into the field, redeem, the answer read (the reward
    // presentation, which closes both popups, or the error tooltip), the code popup closed.
    void AddGiftCode(const std::string& typed) {
        Add("the gift-code button could not be tapped", [this](double now) {
            SettingHomePopup* popup = ActiveObject<SettingHomePopup>();
            if (!popup || !Tap(ButtonObject(popup->btnRedeemCode), now)) return Step::Busy;
            return Step::Done;
        });
        Add("the gift-code popup did not take the code", [this, typed](double now) {
            RedeemCodePopUp* popup = ActiveObject<RedeemCodePopUp>();
            platform::InputField* field = popup ? popup->inputField.Get() : nullptr;
            if (!FocusedField(field, [this, now](platform::GameObject* target) { return Tap(target, now); }))
                return Step::Busy;
            field->SimulateTyping(typed);
            return Step::Done;
        });
        Add("the gift code could not be redeemed", [this](double now) {
            RedeemCodePopUp* popup = ActiveObject<RedeemCodePopUp>();
            platform::GameObject* target = popup ? KitButtonObject(popup->redeemButton) : nullptr;
            if (!Steady(target, now)) return Step::Busy;
            if (!giftHandler) {
                giftHandler = RuviGiftCodeHandler::Instance();
                if (giftHandler) giftHandler->OnClaimFinished.Add(claimFinished);
            }
            giftOutcome.reset();
            return Tap(target, now) ? Step::Done : Step::Busy;
        });
        Add("the gift code got no answer", [this](double) {
            if (!giftOutcome) return Step::Busy;
            const std::string shown = RedeemSession::OutcomeLine(*giftOutcome).substr(std::string("redeem: ").size());
            if (giftOutcome->messageTerm.empty()) {
                Print("visit: gift_code " + shown);
                return Step::Done;
            }
            // A refusal is read off its tooltip, as the player reads it.
            if (!KitTooltipManager::IsShowing()) return Step::Busy;
            Print("visit: gift_code " + shown + ", tooltip \"" + KitTooltipManager::CurrentText() + "\"");
            return Step::Done;
        });
        AddClose<RedeemCodePopUp>("the gift-code popup did not close",
                                  [](RedeemCodePopUp& popup) { return KitButtonObject(popup.closeButton); });
        // Back in the settings popup once it can be used again (it faded out under the code popup);
        // a granted code's presentation closed it instead.
        Add("the settings popup did not come back after the gift code", [](double) {
            SettingHomePopup* popup = ActiveObject<SettingHomePopup>();
            return !popup || SettingsUsable(*popup) ? Step::Done : Step::Busy;
        });
    }

    // The user id's copy button, shown while signed in: the uid on the clipboard.
    void AddCopyUid() {
        Add("the user id could not be copied", [this](double now) {
            SettingHomePopup* popup = ActiveObject<SettingHomePopup>();
            if (!popup) return Step::Busy;
            platform::Button* copy = popup->btnCopyUserId.Get();
            if (!popup->AccountRowSignedIn() || !copy || !copy->gameObject().activeInHierarchy()) {
                Print("settings: no user id to copy (signed out)");
                return Step::Done;
            }
            if (!Tap(&copy->gameObject(), now)) return Step::Busy;
            copyTapped = true;
            return Step::Done;
        });
        Add("the copied user id did not reach the clipboard", [this](double) {
            if (!copyTapped) return Step::Done;
            SettingHomePopup* popup = ActiveObject<SettingHomePopup>();
            if (!popup || platform::Clipboard::GetText() != popup->AccountRowUid()) return Step::Busy;
            Print("visit: copy_uid");
            return Step::Done;
        });
    }

    // A community button: the browser takes its page and the player comes back; the first time,
    // its coins' presentation (which closes the settings) is answered by the session.
    void AddCommunity(bool group) {
        Add(fmt::format("the community {} button could not be tapped", group ? "group" : "page"),
            [this, group](double now) {
                SettingHomePopup* popup = ActiveObject<SettingHomePopup>();
                platform::GameObject* target = popup ? ButtonObject(group ? popup->btnJoinFb : popup->btnLikeFb) : nullptr;
                if (!Steady(target, now)) return Step::Busy;
                platform::Browser::ScriptFocus(platform::BrowserFocus::Take,
                                               group ? Configs::FACEBOOK_GROUP_URL : Configs::FACEBOOK_FANPAGE_URL,
                                               kSupportAwaySeconds);
                if (!Tap(target, now)) return Step::Busy;
                supportAway = false;
                rewardSeen = false;
                Print(std::string("visit: community ") + (group ? "group" : "page"));
                return Step::Done;
            });
        Add("the game did not come back from the community page", [this](double) {
            return BackFromAway([this] {
                SettingHomePopup* popup = ActiveObject<SettingHomePopup>();
                if (ActiveObject<PurchaseSuccessPopup>()) rewardSeen = true;
                // No coins owed (claimed before): the settings popup stays.
                if (popup && !popup->IsClicked() && !popup->WaitingForCommunityReturn()) return true;
                // The coins' presentation shown and answered, the settings gone.
                return rewardSeen && !popup && !ActiveObject<PurchaseSuccessPopup>() && settled;
            });
        });
    }

    // Save progress: the Google button signs in and syncs the cloud copy; the success popup's
    // continue, then the save-progress popup's close. A player already signed in with Google
    // only looks and closes it (the same button would sign out).
    void AddAccount() {
        Add("the save-progress button could not be tapped", [this](double now) {
            SettingHomePopup* popup = ActiveObject<SettingHomePopup>();
            if (!popup || !Tap(ButtonObject(popup->btnSaveProgress), now)) return Step::Busy;
            return Step::Done;
        });
        Add("the save-progress popup did not open with its Google button (it needs network)", [this](double now) {
            SaveProgressPopup* popup = ActiveObject<SaveProgressPopup>();
            if (!popup) return Step::Busy;
            AuthService& auth = AuthService::Instance();
            if (auth.IsSignedIn() && auth.HasProvider(LoginProvider::Google)) {
                Print("visit: account (signed in with Google)");
                next += 2;  // past the answer and the success popup, to the close
                return Step::Done;
            }
            ProviderLoginButton* google = nullptr;
            for (const auto& ref : popup->providerButtons)
                if (ProviderLoginButton* button = ref.Get(); button && button->Provider() == LoginProvider::Google)
                    google = button;
            platform::GameObject* target = google ? KitButtonObject(google->button) : nullptr;
            if (!Steady(target, now)) return Step::Busy;
            auto& server = platform::Services::EmbeddedAuth();
            const auto credential =
                platform::AuthCredential::Google(platform::EmbeddedAndroidBridge::kDefaultGoogleIdToken);
            // A Google account always comes with its address, which the game keeps for the ad
            // network's user data when the consent allows it.
            if (!server.AccountFor(credential)) server.AddAccount(credential, DeviceAccountUid(), kDeviceAccountEmail);
            if (!Tap(target, now)) return Step::Busy;
            signingIn = google;
            signInStarted = false;
            Print("visit: account sign-in Google");
            return Step::Done;
        });
        Add("the sign-in with Google gave no answer", [this](double) {
            // The Google plugin answers from a thread of its own: the answer is in the main
            // thread's queue before the next frame, so it lands on the same frame in every run.
            platform::Services::EmbeddedAndroid().WaitForCallbacks(std::chrono::seconds(5));
            ProviderLoginButton* button = signingIn.Get();
            if (button && button->IsBusy()) signInStarted = true;
            if (!signInStarted) return Step::Busy;
            WaitingResponseManager* waiting = WaitingResponseManager::I();
            if (button && (button->IsBusy() || (waiting && waiting->ActiveCount() > 0))) return Step::Busy;
            if (!AuthService::Instance().IsSignedIn()) return Fail("the sign-in with Google did not succeed");
            Print("account: signed in with Google");
            return Step::Done;
        });
        Add("the sign-in's success popup did not show (the cloud copy is not up to date)", [this](double now) {
            SaveProgressSucceededPopup* popup = ActiveObject<SaveProgressSucceededPopup>();
            if (!popup) return Step::Busy;
            const bool reload = popup->HasContinueAction();
            if (!Tap(KitButtonObject(popup->btnContinue), now)) return Step::Busy;
            if (reload) Print("account: continue (reloads the restored progress)");
            return Step::Done;
        });
        AddClose<SaveProgressPopup>("the save-progress popup did not close",
                                    [](SaveProgressPopup& popup) { return KitButtonObject(popup.btnClose); });
    }

    void AddSettings(const VisitPlan& plan) {
        AddOpenSettings();
        AddSwitch(false);
        AddSwitch(true);
        if (plan.vibration) AddVibration();
        if (plan.support) AddSupport();
        if (plan.giftCode) AddGiftCode(plan.giftCodeTyped);
        if (plan.copyUid) AddCopyUid();
        if (plan.joinGroup) AddCommunity(true);
        if (plan.likePage) AddCommunity(false);
        const bool mayHaveClosed = plan.giftCode || plan.joinGroup || plan.likePage;
        if (plan.language) {
            if (mayHaveClosed) AddSettingsShown();
            Add("the language button could not be tapped", [this](double now) {
                SettingHomePopup* popup = ActiveObject<SettingHomePopup>();
                if (!popup || !Tap(ButtonObject(popup->btnLanguage), now)) return Step::Busy;
                Print("visit: language");
                return Step::Done;
            });
            Add("the language popup did not open", [](double) {
                LanguagePopup* popup = ActiveObject<LanguagePopup>();
                return popup && !popup->Rows().empty() ? Step::Done : Step::Busy;
            });
            AddClose<LanguagePopup>("the language popup did not close",
                                    [](LanguagePopup& popup) { return KitButtonObject(popup.btnClose); });
        }
        if (plan.account) {
            // The language popup's close does not bring the settings back: they are opened again.
            if (plan.language || mayHaveClosed) AddSettingsShown();
            AddAccount();
        }
        // The settings popup closed (the language popup's close does not bring it back; if it
        // shows again, it is closed).
        AddClose<SettingHomePopup>("the settings popup did not close",
                                   [](SettingHomePopup& popup) { return ButtonObject(popup.btnClose); });
    }

    void AddProfile(const VisitPlan& plan) {
        Add("the home avatar could not be tapped", [this](double now) {
            HomeFrame* home = ActiveObject<HomeFrame>();
            AvatarController* avatar = home ? home->GetComponentInChildren<AvatarController>(true) : nullptr;
            if (!avatar) avatar = ActiveObject<AvatarController>();
            if (!avatar || !Tap(&avatar->gameObject(), now)) return Step::Busy;
            return Step::Done;
        });
        Add("the profile popup did not open with its avatars", [this](double now) {
            ProfilePopup* popup = ActiveObject<ProfilePopup>();
            if (!popup || popup->VisibleTab() != ProfilePopup::Tab::Avatar || popup->listAvatarItem.empty())
                return Step::Busy;
            // The first unlocked avatar that is not the one worn; none unlocked, the first other one
            // (previewed only: it costs coins or an advertisement to obtain).
            if (profileCell < 0) {
                // Once the popup stands: its close button has been reachable a moment. Only cells
                // a finger reaches count (the tab scrolls: the others are out of view).
                if (!SteadySince(standingSince, ButtonObject(popup->btnClose), now)) return Step::Busy;
                for (const bool unlockedOnly : {true, false})
                    if (profileCell < 0)
                        profileCell = PickCell(popup->listAvatarItem, popup->oldAvatarItem.Get(), unlockedOnly);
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
            ProfilePopup* popup = ActiveObject<ProfilePopup>();
            if (!popup) return Step::Busy;
            if (popup->currentAvatarItem.Get() != popup->listAvatarItem[size_t(profileCell)].Get()) return Step::Busy;
            // An unlocked avatar is applied (the button then shows it worn); a locked one is only
            // previewed: its price or advertisement shows.
            if (popup->CurrentApplyState() != ProfilePopup::ApplyState::Apply) return Step::Done;
            Tap(ButtonObject(popup->btnApply), now);
            return Step::Busy;
        });
        if (plan.profileAd) AddAvatarAd();
        if (plan.profileCoins) AddCoinItem(ProfilePopup::Tab::Avatar, coinCell, plan.coinsShortTap);
        if (plan.profileFrameCoins) {
            AddProfileTab(ProfilePopup::Tab::Frame, "the frame tab could not be tapped");
            AddCoinItem(ProfilePopup::Tab::Frame, frameCoinCell, plan.coinsShortTap);
        }
        if (plan.profileFrame) AddFrame();
        if (plan.profileName) AddName();
        if (plan.profileBadge) AddBadge();
        AddClose<ProfilePopup>("the profile popup did not close",
                               [](ProfilePopup& popup) { return ButtonObject(popup.btnClose); });
    }

    // A tab of the profile popup as the scripted player reads it: its cells, the one worn, the one
    // previewed, and each cell's price and catalogue from the configuration.
    struct ProfileTab {
        std::vector<platform::Ref<ProfileItem>>* cells = nullptr;
        const ProfileItem* worn = nullptr;
        const ProfileItem* current = nullptr;
        size_t rewards = 0;
        std::function<ProfileRewardCatalog(size_t)> catalog;
        std::function<int32_t(size_t)> price;
        std::function<bool(size_t)> unlocked;
    };
    static std::optional<ProfileTab> TabOf(ProfilePopup& popup, ProfilePopup::Tab tab) {
        const ProfileConfig* config = ProfileConfig::Instance();
        const GameData* data = GameData::Instance();
        if (!config || !data || popup.VisibleTab() != tab) return std::nullopt;
        ProfileTab view;
        if (tab == ProfilePopup::Tab::Avatar) {
            view.cells = &popup.listAvatarItem;
            view.worn = popup.oldAvatarItem.Get();
            view.current = popup.currentAvatarItem.Get();
            view.rewards = config->listAvatarRewards.size();
            view.catalog = [config](size_t i) { return config->listAvatarRewards[i].profileRewardCatalog; };
            view.price = [config](size_t i) { return config->listAvatarRewards[i].amountToUnlock; };
            view.unlocked = [config, data](size_t i) {
                return data->IsAvatarUnlock(config->listAvatarRewards[i].avatarType);
            };
        } else if (tab == ProfilePopup::Tab::Frame) {
            view.cells = &popup.listFrameItem;
            view.worn = popup.oldFrameItem.Get();
            view.current = popup.currentFrameItem.Get();
            view.rewards = config->listFrameRewards.size();
            view.catalog = [config](size_t i) { return config->listFrameRewards[i].profileRewardCatalog; };
            view.price = [config](size_t i) { return config->listFrameRewards[i].amountToUnlock; };
            view.unlocked = [config, data](size_t i) {
                return data->IsFrameUnlock(config->listFrameRewards[i].frameType);
            };
        } else {
            return std::nullopt;
        }
        return view;
    }

    // The profile popup's `tab` shown (its tab button tapped until it is).
    void AddProfileTab(ProfilePopup::Tab tab, const char* what) {
        Add(what, [this, tab](double now) {
            ProfilePopup* popup = ActiveObject<ProfilePopup>();
            if (!popup) return Step::Busy;
            if (popup->VisibleTab() == tab) return Step::Done;
            Tap(ButtonObject(tab == ProfilePopup::Tab::Avatar  ? popup->btnTabAvatar
                             : tab == ProfilePopup::Tab::Frame ? popup->btnTabFrame
                                                               : popup->btnTabBadge),
                now);
            return Step::Busy;
        });
    }

    // In `tab` (avatars or frames): the first locked item sold by `catalog` that a finger reaches
    // (kept in `picked`) is previewed; none such, `none` is printed and the `skip` steps after this
    // one are passed over.
    void AddLockedPreview(ProfilePopup::Tab tab, ProfileRewardCatalog catalog, int& picked, const char* what,
                          const char* none, size_t skip) {
        Add(what, [this, tab, catalog, &picked, none, skip](double now) {
            ProfilePopup* popup = ActiveObject<ProfilePopup>();
            const std::optional<ProfileTab> view = popup ? TabOf(*popup, tab) : std::nullopt;
            if (!view) return Step::Busy;
            std::vector<platform::Ref<ProfileItem>>& cells = *view->cells;
            if (picked < 0) {
                for (size_t i = 0; i < cells.size() && i < view->rewards; ++i) {
                    ProfileItem* cell = cells[i].Get();
                    if (view->catalog(i) == catalog && cell && cell->gameObject().activeInHierarchy() &&
                        cell->IsLocked() && cell->btnItem) {
                        picked = int(i);
                        break;
                    }
                }
                if (picked < 0) {
                    Print(none);
                    next += skip;
                    return Step::Done;
                }
            }
            ProfileItem* cell = cells[size_t(picked)].Get();
            platform::GameObject* target = cell ? ButtonObject(cell->btnItem) : nullptr;
            if (!target) return Step::Busy;
            // Locked items come last: one out of view is scrolled up to where the worn one stands,
            // as a player would, at most once a second while it stays out of reach.
            const ProfileItem* worn = view->worn;
            if (!platform::UIPointer::IsReachable(*target) && worn && worn->btnItem &&
                (!scrolledAt || now - *scrolledAt >= 1.0 - 1e-9)) {
                const auto from = platform::UIPointer::ScreenCenterOf(worn->btnItem->gameObject());
                const auto to = platform::UIPointer::ScreenCenterOf(*target);
                if (from && to) {
                    platform::UIPointer::Drag(*from, {from->x, from->y + (from->y - to->y)}, 10);
                    scrolledAt = now;
                }
            }
            if (!Tap(target, now)) return Step::Busy;
            return Step::Done;
        });
    }

    // Still in the avatar tab: the first locked avatar sold for advertisements that a finger
    // reaches is previewed and its button watches one rewarded ad; done once the ad's count (or
    // the unlock its last ad brings) shows. No such avatar, or no ad ready: only looked at.
    void AddAvatarAd() {
        AddLockedPreview(ProfilePopup::Tab::Avatar, ProfileRewardCatalog::Ads, adCell,
                         "the avatar sold for ads could not be tapped", "visit: avatar_ad (none locked)", 2);
        Add("the avatar's ad button could not be tapped", [this](double now) {
            ProfilePopup* popup = ActiveObject<ProfilePopup>();
            const GameData* data = GameData::Instance();
            if (!popup || !data || popup->currentAvatarItem.Get() != popup->listAvatarItem[size_t(adCell)].Get())
                return Step::Busy;
            if (popup->CurrentApplyState() != ProfilePopup::ApplyState::Ads) {
                Print(fmt::format("visit: avatar_ad {} (no ad ready)", adCell + 1));
                ++next;  // past the ad
                return Step::Done;
            }
            const AvatarSaveData* record = data->GetAvatar(popup->currentAvatarReward->avatarType);
            adsBefore = record ? record->amountToUnlock : 0;
            tooltipsBefore = KitTooltipManager::Shown().size();
            if (!Tap(ButtonObject(popup->btnApply), now)) return Step::Busy;
            return Step::Done;
        });
        Add("the avatar's rewarded ad did not count", [this](double) {
            const ProfileConfig* config = ProfileConfig::Instance();
            const GameData* data = GameData::Instance();
            if (!config || !data) return Step::Busy;
            const AvatarReward& reward = config->listAvatarRewards[size_t(adCell)];
            const AvatarSaveData* record = data->GetAvatar(reward.avatarType);
            const int32_t watched = record ? record->amountToUnlock : 0;
            const bool unlocked = data->IsAvatarUnlock(reward.avatarType);
            // No ad came (a phone without network loads none): the game says so in its tooltip, and
            // the player reads it and goes on without the ad.
            if (watched <= adsBefore && !unlocked && KitTooltipManager::Shown().size() > tooltipsBefore) {
                Print(fmt::format("visit: avatar_ad {} (no ad: tooltip \"{}\")", adCell + 1,
                                  KitTooltipManager::Shown().back()));
                return Step::Done;
            }
            if (watched <= adsBefore && !unlocked) return Step::Busy;
            Print(fmt::format("visit: avatar_ad {} {}/{}{}", adCell + 1, watched, reward.amountToUnlock,
                              unlocked ? " (unlocked)" : ""));
            return Step::Done;
        });
    }

    // In `tab` (avatars or frames): a player with coins to spare buys the first locked item sold for
    // coins a finger reaches: previewed, its price button tapped once the player keeps at least
    // kCoinItemReserve coins after it, and done once the item is unlocked and the coins gone
    // ("visit: avatar_coins 3 -500 coins (unlocked)"). A player short of the price who taps it
    // anyway (tapShort) is sent to the shop, closes it and is back in the profile popup ("visit:
    // frame_coins 3 short of 300 coins (the shop)"); otherwise the item is only looked at ("visit:
    // avatar_coins 3 (keeps its coins)").
    static constexpr int32_t kCoinItemReserve = 2000;
    void AddCoinItem(ProfilePopup::Tab tab, int& picked, bool tapShort) {
        const bool avatar = tab == ProfilePopup::Tab::Avatar;
        const char* kind = avatar ? "avatar_coins" : "frame_coins";
        AddLockedPreview(tab, ProfileRewardCatalog::Coin, picked,
                         avatar ? "the avatar sold for coins could not be tapped"
                                : "the frame sold for coins could not be tapped",
                         avatar ? "visit: avatar_coins (none locked)" : "visit: frame_coins (none locked)",
                         4);
        Add(avatar ? "the avatar's price button could not be tapped"
                   : "the frame's price button could not be tapped",
            [this, tab, &picked, kind, tapShort](double now) {
                ProfilePopup* popup = ActiveObject<ProfilePopup>();
                const std::optional<ProfileTab> view = popup ? TabOf(*popup, tab) : std::nullopt;
                const GameData* data = GameData::Instance();
                if (!view || !data || view->current != (*view->cells)[size_t(picked)].Get())
                    return Step::Busy;
                const int32_t price = view->price(size_t(picked));
                const bool priced = popup->CurrentApplyState() == ProfilePopup::ApplyState::Coin;
                const bool short_ = data->Coin() < price;
                if (!priced || (short_ ? !tapShort : data->Coin() < price + kCoinItemReserve)) {
                    Print(fmt::format("visit: {} {} (keeps its coins)", kind, picked + 1));
                    ++next;  // past the purchase; no shop to close
                    return Step::Done;
                }
                coinsBefore = data->Coin();
                priceTapped = price;
                if (!Tap(ButtonObject(popup->btnApply), now)) return Step::Busy;
                return Step::Done;
            });
        Add(avatar ? "the avatar bought for coins was not unlocked (nor the shop opened)"
                   : "the frame bought for coins was not unlocked (nor the shop opened)",
            [this, tab, &picked, kind](double) {
                ProfilePopup* popup = ActiveObject<ProfilePopup>();
                const GameData* data = GameData::Instance();
                if (!data) return Step::Busy;
                if (ActiveObject<ShopPopup>()) {
                    // The game's answer to a price the coins do not reach: the shop, over the profile.
                    Print(fmt::format("visit: {} {} short of {} coins (the shop)", kind, picked + 1,
                                      priceTapped - coinsBefore));
                    return Step::Done;
                }
                const std::optional<ProfileTab> view = popup ? TabOf(*popup, tab) : std::nullopt;
                if (!view || !view->unlocked(size_t(picked))) return Step::Busy;
                Print(fmt::format("visit: {} {} -{} coins (unlocked)", kind, picked + 1,
                                  coinsBefore - data->Coin()));
                next += 1;  // no shop to close
                return Step::Done;
            });
        AddClose<ShopPopup>("the shop opened from the profile did not close",
                            [](ShopPopup& shop) { return KitButtonObject(shop.btnClose); });
        Add("the profile popup did not come back after the shop", [this](double now) {
            ProfilePopup* popup = ActiveObject<ProfilePopup>();
            return popup && !ActiveObject<ShopPopup>() && Steady(ButtonObject(popup->btnClose), now)
                       ? Step::Done
                       : Step::Busy;
        });
    }

    // The frame tab: the first unlocked frame that is not the one worn (a finger reaches it), and
    // apply. None unlocked, the tab was only looked at.
    void AddFrame() {
        AddProfileTab(ProfilePopup::Tab::Frame, "the frame tab could not be tapped");
        Add("the frame tab did not show its frames", [this](double now) {
            ProfilePopup* popup = ActiveObject<ProfilePopup>();
            if (!popup || popup->VisibleTab() != ProfilePopup::Tab::Frame || popup->listFrameItem.empty())
                return Step::Busy;
            if (frameCell < 0) {
                frameCell = PickCell(popup->listFrameItem, popup->oldFrameItem.Get(), true);
                if (frameCell < 0) {
                    Print("visit: frame (no other unlocked)");
                    ++next;  // past the apply
                    return Step::Done;
                }
            }
            ProfileItem* cell = popup->listFrameItem[size_t(frameCell)].Get();
            if (!cell || !Tap(ButtonObject(cell->btnItem), now)) return Step::Busy;
            Print(fmt::format("visit: frame {}", frameCell + 1));
            return Step::Done;
        });
        Add("the picked frame was not applied", [this](double now) {
            ProfilePopup* popup = ActiveObject<ProfilePopup>();
            if (!popup || popup->currentFrameItem.Get() != popup->listFrameItem[size_t(frameCell)].Get())
                return Step::Busy;
            if (popup->CurrentApplyState() != ProfilePopup::ApplyState::Apply) return Step::Done;
            Tap(ButtonObject(popup->btnApply), now);
            return Step::Busy;
        });
    }

    // The badge tab: the first badge cell a finger reaches (locked or not) shows its information
    // popup, which is looked at and closed. No cell reached, the tab was only looked at.
    void AddBadge() {
        Add("the badge tab could not be tapped", [this](double now) {
            ProfilePopup* popup = ActiveObject<ProfilePopup>();
            if (!popup) return Step::Busy;
            if (popup->VisibleTab() == ProfilePopup::Tab::Badge) return Step::Done;
            Tap(ButtonObject(popup->btnTabBadge), now);
            return Step::Busy;
        });
        Add("the badge tab did not show its badges", [this](double now) {
            ProfilePopup* popup = ActiveObject<ProfilePopup>();
            if (!popup || popup->VisibleTab() != ProfilePopup::Tab::Badge || popup->listBadgeItem.empty())
                return Step::Busy;
            if (badgeCell < 0) {
                // Once the tab stands (its rows laid out): its close button reachable a moment.
                if (!SteadySince(standingSince, ButtonObject(popup->btnClose), now)) return Step::Busy;
                badgeCell = PickCell(popup->listBadgeItem, nullptr, false);
                if (badgeCell < 0) {
                    Print("visit: badge (no badge reached)");
                    next += 2;  // past the information popup and its close
                    return Step::Done;
                }
            }
            ProfileItem* cell = popup->listBadgeItem[size_t(badgeCell)].Get();
            if (!cell || !Tap(ButtonObject(cell->btnItem), now)) return Step::Busy;
            return Step::Done;
        });
        Add("the badge information popup did not open", [this](double now) {
            BadgeInforPopup* info = ActiveObject<BadgeInforPopup>();
            if (!info || !Steady(ButtonObject(info->btnClose), now)) return Step::Busy;
            const ProfilePopup* popup = ActiveObject<ProfilePopup>();
            const ProfileItem* cell = popup ? popup->listBadgeItem[size_t(badgeCell)].Get() : nullptr;
            Print(fmt::format("visit: badge {}{}", badgeCell + 1, cell && cell->IsLocked() ? " (locked)" : ""));
            return Step::Done;
        });
        AddClose<BadgeInforPopup>("the badge information popup did not close",
                                  [](BadgeInforPopup& info) { return ButtonObject(info.btnClose); });
    }

    // The change-name button: the field emptied and kPlayerName typed, save; back in the profile
    // popup with the name shown.
    void AddName() {
        Add("the change-name button could not be tapped", [this](double now) {
            ProfilePopup* popup = ActiveObject<ProfilePopup>();
            if (!popup || !Tap(ButtonObject(popup->btnChangeName), now)) return Step::Busy;
            return Step::Done;
        });
        Add("the name popup did not take the name", [this](double now) {
            ChangeNamePopup* popup = ActiveObject<ChangeNamePopup>();
            platform::InputField* field = popup ? popup->inputFieldName.Get() : nullptr;
            if (!FocusedField(field, [this, now](platform::GameObject* target) { return Tap(target, now); }))
                return Step::Busy;
            field->SimulateBackspace(int(field->text().size()));
            field->SimulateTyping(kPlayerName);
            return Step::Done;
        });
        Add("the name was not saved", [this](double now) {
            ChangeNamePopup* popup = ActiveObject<ChangeNamePopup>();
            GameData* data = GameData::Instance();
            if (!popup && data && data->PlayerName() == kPlayerName) {
                Print(std::string("visit: name ") + kPlayerName);
                return Step::Done;
            }
            if (popup) Tap(ButtonObject(popup->btnSave), now);
            return Step::Busy;
        });
    }

    // The set shown on the album pager now, as "set 1 2/4".
    static std::string AlbumPageText(const CardAlbumPopUpManager& pager) {
        CardAlbumData* set = pager.CurrentSet();
        CardConfigSO* config = CardConfig::Config();
        if (!set || !config) return "no set";
        return fmt::format("set {} {}/{}", config->cardCollectionAlbum.GetIndexCardAlbum(set) + 1,
                           set->CountAchieveCard(), set->CardUnitDatas().size());
    }

    static CardAlbumPopUpManager* ShownPager() {
        FrameManager* frames = FrameManager::Instance();
        CardAlbumPopUpManager* pager = frames ? frames->CheckShowingFrame<CardAlbumPopUpManager>() : nullptr;
        return pager && pager->gameObject().activeInHierarchy() ? pager : nullptr;
    }

    void AddAlbum(uint64_t cardDraw) {
        Add("the Card tab could not be tapped", [this](double now) {
            MenuBarManager* bar = MenuBarManager::Instance();
            MenuBarButton* tab = bar ? bar->buttonCard.Get() : nullptr;
            if (!tab || !tab->gameObject().activeInHierarchy()) {
                // No Card tab on this home screen: nothing to visit.
                Print("visit: album (no Card tab)");
                next = albumEnd - 1;  // Poll moves on past this step, to the way back
                return Step::Done;
            }
            if (MenuBarManager::IsContentMoving() || !Tap(&tab->gameObject(), now)) return Step::Busy;
            cardTabTappedAt = now;
            return Step::Done;
        });
        Add("the Card tab showed no album page", [this](double now) {
            const MenuBarManager* bar = MenuBarManager::Instance();
            if (!bar || MenuBarManager::IsContentMoving()) return Step::Busy;
            // The tap reaches the tab through the input on a later frame: a moment to take it.
            if (bar->OptionMenu() != MenuBarOption::Card && now - cardTabTappedAt < kCardTabAnswerSeconds)
                return Step::Busy;
            if (bar->OptionMenu() != MenuBarOption::Card) {
                // The tab stayed shut (a season flow runs, or the season ended): back home.
                Print("visit: album (the Card tab is shut)");
                next = albumEnd - 1;  // Poll moves on past this step, to the way back
                return Step::Done;
            }
            HomeCardAlbum* page = ActiveObject<HomeCardAlbum>();
            if (page && page->groupBlock && page->groupBlock->activeInHierarchy()) {
                // The page stands, but no album runs: its notice says why (below the unlock level,
                // coming soon, or the season over). Nothing to open: back home.
                Print(std::string("visit: album (") + AlbumNotice(*page) + ")");
                next = albumEnd - 1;
                return Step::Done;
            }
            CardAlbumItem* tile = page && !page->cardAlbumItems.empty() ? page->cardAlbumItems.front().Get() : nullptr;
            KitButton* open = tile ? tile->btnOpen.Get() : nullptr;
            if (!open || !Tap(&open->gameObject(), now)) return Step::Busy;
            return Step::Done;
        });
        if (cardDraw)
            Add("the album card look did not end", [look = std::make_shared<AlbumCardLook>(cardDraw)](double now) {
                return look->Poll(now) == AlbumCardLook::Step::Done ? Step::Done : Step::Busy;
            });
        Add("the album pager did not open", [this](double now) {
            CardAlbumPopUpManager* pager = ShownPager();
            KitButton* nextButton = pager ? pager->nextBtn.Get() : nullptr;
            if (!nextButton || !Steady(&nextButton->gameObject(), now)) return Step::Busy;
            albumPages = AlbumPageText(*pager);
            if (!Tap(&nextButton->gameObject(), now)) return Step::Busy;
            return Step::Done;
        });
        Add("the album page could not be closed", [this](double now) {
            CardAlbumPopUpManager* pager = ShownPager();
            if (!pager) return Step::Done;
            CardAlbumPopup* page = pager->CurrentPage();
            KitButton* close = page ? page->btnClose.Get() : nullptr;
            if (!close || !Steady(&close->gameObject(), now)) return Step::Busy;
            if (!albumPrinted) {
                Print("visit: album " + albumPages + ", " + AlbumPageText(*pager));
                albumPrinted = true;
            }
            Tap(&close->gameObject(), now);
            return Step::Busy;
        });
        AddStarChest();
        albumEnd = actions.size();
        AddBackHome(" after the album", /*skipWhenHome=*/true);
    }

    // Back on the album page: its star button, the star chest popup; the first chest the player's
    // stars buy (panel order) is bought and its reward popup continued, else the chests are only
    // looked at and the popup closed.
    void AddStarChest() {
        Add("the album page's star button could not be tapped", [this](double now) {
            HomeCardAlbum* page = ActiveObject<HomeCardAlbum>();
            KitButton* star = page ? page->btnStarChest.Get() : nullptr;
            if (!star || !Tap(&star->gameObject(), now)) return Step::Busy;
            return Step::Done;
        });
        Add("the star chest popup did not open with its chests", [this](double now) {
            FrameManager* frames = FrameManager::Instance();
            CardStarChestPopup* popup = frames ? frames->CheckShowingFrame<CardStarChestPopup>() : nullptr;
            if (!popup || popup->panels.empty() || !Steady(KitButtonObject(popup->btnClose), now)) return Step::Busy;
            const GameData* data = GameData::Instance();
            const int stars = data ? data->Star() : 0;
            starPanel = -1;
            for (size_t i = 0; i < popup->panels.size() && starPanel < 0; ++i) {
                const PanelBuyStarChest* panel = popup->panels[i].Get();
                const StarChestUnit* unit = panel ? panel->Unit() : nullptr;
                if (unit && stars >= unit->starRequire && panel->btnBuy && panel->btnBuy->gameObject().activeInHierarchy())
                    starPanel = int(i);
            }
            if (starPanel < 0) {
                Print(fmt::format("visit: star chest {} stars (none affordable)", stars));
                next += 2;  // past the buy and the reward, to the close
            } else {
                Print(fmt::format("visit: star chest {} stars, buys chest {} ({} stars)", stars, starPanel + 1,
                                  popup->panels[size_t(starPanel)]->Unit()->starRequire));
            }
            return Step::Done;
        });
        Add("the star chest was not bought", [this](double now) {
            FrameManager* frames = FrameManager::Instance();
            if (frames && frames->CheckShowingFrame<StarChestRewardPopup>()) return Step::Done;
            CardStarChestPopup* popup = frames ? frames->CheckShowingFrame<CardStarChestPopup>() : nullptr;
            PanelBuyStarChest* panel = popup ? popup->panels[size_t(starPanel)].Get() : nullptr;
            if (panel) Tap(KitButtonObject(panel->btnBuy), now);
            return Step::Busy;
        });
        Add("the star chest reward popup did not continue", [this](double now) {
            FrameManager* frames = FrameManager::Instance();
            StarChestRewardPopup* reward = frames ? frames->CheckShowingFrame<StarChestRewardPopup>() : nullptr;
            if (!reward) return Step::Done;
            Tap(KitButtonObject(reward->btnContinue1), now);
            return Step::Busy;
        });
        Add("the star chest popup did not close", [this](double now) {
            FrameManager* frames = FrameManager::Instance();
            CardStarChestPopup* popup = frames ? frames->CheckShowingFrame<CardStarChestPopup>() : nullptr;
            if (!popup || !popup->gameObject().activeInHierarchy()) return Step::Done;
            Tap(KitButtonObject(popup->btnClose), now);
            return Step::Busy;
        });
    }

    // The card-pack cell's information button tapped, its tooltip awaited and read, then closed by
    // a tap on a bare spot. A page without a reachable pack cell is left alone, and so is any page
    // once the session has had its look (a popup of the home flow may have taken it).
    void AddPackTooltip() {
        auto look = std::make_shared<PackTooltipLook>();
        Add("the card-pack button could not be tapped", [this, look](double now) {
            HomeShop* shop = PageShop();
            const std::optional<PackButton> info =
                shop && (!packTooltipOnce || packTooltipOnce->pending) ? ReachablePackButton(shop->gameObject())
                                                                       : std::nullopt;
            if (!info) {
                next += 2;  // past the tooltip's waits
                return Step::Done;
            }
            if (!Tap(info->button, now)) return Step::Busy;
            look->Tapped(*info);
            if (packTooltipOnce) packTooltipOnce->pending = false;
            return Step::Done;
        });
        Add("the card-pack tooltip did not show", [look](double) { return look->Shown() ? Step::Done : Step::Busy; });
        Add("the card-pack tooltip did not close on a tap elsewhere",
            [look](double now) { return look->Closed(now) ? Step::Done : Step::Busy; });
    }

    // The rotation pack's card in the limited-offer carousel: a swipe to the next panel, at most
    // once a second, until the card is the one in view (the carousel also turns on its own), then
    // its line. A page without the card says so and the visit goes on.
    void AddRotationCard() {
        Add("the rotation offer did not come into view in the shop's carousel", [this](double now) {
            HomeShop* shop = PageShop();
            if (!shop) return Step::Busy;
            RotationIAPShopItem* card = shop->FindInLimitedOffer<RotationIAPShopItem>();
            platform::GameObject* group = shop->objLimitedOffer.Get();
            platform::ScrollSnap* snap = group ? group->GetComponentInChildren<platform::ScrollSnap>() : nullptr;
            if (!card || !card->gameObject().activeInHierarchy() || !snap) {
                Print("shop: no rotation offer");
                return Step::Done;
            }
            const std::vector<platform::RectTransform*> panels = snap->panels();
            const int page = snap->currentPage();
            const bool inView = page >= 0 && page < static_cast<int>(panels.size()) &&
                                panels[static_cast<size_t>(page)] == &card->transform();
            if (inView && !snap->isSnapping() && !snap->isDragging()) {
                Print("shop: rotation offer " + card->placement);
                return Step::Done;
            }
            if (!swipedAt || now - *swipedAt >= 1.0 - 1e-9) {
                if (const auto centre = platform::UIPointer::ScreenCenterOf(snap->gameObject())) {
                    // Leftwards by a third of the screen: past the swipe distance, on to the next panel.
                    const float half = platform::Screen::width() / 6.f;
                    platform::UIPointer::Drag({centre->x + half, centre->y}, {centre->x - half, centre->y}, 4);
                    swipedAt = now;
                }
            }
            return Step::Busy;
        });
    }

    void AddShop(std::optional<StoreAnswer> buy, bool packTooltip, bool bundle, bool rotationCard, uint64_t draw) {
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
        if (packTooltip) AddPackTooltip();
        if (rotationCard) AddRotationCard();
        if (buy) {
            Add("the shop's first coin pack could not be bought", [this, answer = *buy, bundle, draw](double now) {
                HomeShop* shop = PageShop();
                platform::ProductButton* product = nullptr;
                if (shop && draw != 0) {
                    // The card is drawn once, while the page shows, and kept through the scrolls (the draw's
                    // lowest bit is always set: the higher ones pick).
                    if (!drawnCard) {
                        const std::vector<platform::ProductButton*> cards = CoinCardsAndBundles(*shop);
                        if (!cards.empty()) drawnCard = cards[size_t((draw >> 1) % cards.size())];
                    }
                    product = drawnCard.Get();
                } else if (shop) {
                    product = bundle ? FirstBundle(*shop) : FirstCoinPack(*shop);
                }
                if (!product) {
                    Print(bundle ? "shop: no bundle to buy" : "shop: no coin pack to buy");  // not a visit of its own: the page's line was printed
                    ++next;  // past the purchase's wait
                    return Step::Done;
                }
                // A pack the menu bar covers is scrolled up to the page's middle, as a player would,
                // at most once a second while it stays covered.
                if (!platform::UIPointer::IsReachable(product->gameObject()) &&
                    (!scrolledAt || now - *scrolledAt >= 1.0 - 1e-9)) {
                    if (const auto centre = platform::UIPointer::ScreenCenterOf(product->gameObject())) {
                        // The finger goes down in the page's lower part, clear of the carousel on top.
                        const float middle = platform::Screen::height() / 2.f;
                        const platform::Vector2 from{platform::Screen::width() / 2.f, middle / 2.f};
                        platform::UIPointer::Drag(from, {from.x, from.y + (middle - centre->y)}, 10);
                        scrolledAt = now;
                    }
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
        AddBackHome("", /*skipWhenHome=*/false);
    }
    // The Home tab tapped (not when skipWhenHome and Home already shows), then the home page awaited.
    void AddBackHome(const std::string& when, bool skipWhenHome) {
        Add("the Home tab could not be tapped" + when, [this, skipWhenHome](double now) {
            MenuBarManager* bar = MenuBarManager::Instance();
            if (skipWhenHome && bar && bar->OptionMenu() == MenuBarOption::Home) return Step::Done;
            MenuBarButton* tab = bar ? bar->buttonHome.Get() : nullptr;
            if (!tab || MenuBarManager::IsContentMoving() || !Tap(&tab->gameObject(), now)) return Step::Busy;
            return Step::Done;
        });
        Add("the Home tab did not bring the home page back" + when, [](double) {
            const MenuBarManager* bar = MenuBarManager::Instance();
            return bar && bar->OptionMenu() == MenuBarOption::Home && !MenuBarManager::IsContentMoving() ? Step::Done
                                                                                                         : Step::Busy;
        });
    }
    // A popup's template name: a copy's object carries the engine's copy suffix.
    static std::string PopupName(const FrameBase& popup) {
        std::string name = popup.gameObject().name();
        if (name.ends_with("(Clone)")) name.resize(name.size() - std::string_view("(Clone)").size());
        return name;
    }

    // The latest popup shown since the home offer's tap that is still on screen, else none.
    FrameBase* OfferPopupShown() const {
        for (auto it = offerPopups.rbegin(); it != offerPopups.rend(); ++it)
            if (FrameBase* frame = it->Get(); frame && frame->gameObject().activeInHierarchy()) return frame;
        return nullptr;
    }

    // One of the home screen's offer buttons tapped (the pick among those a finger reaches); what it
    // opens read once it stands, then closed through its close path (with anything else the tap
    // opened), back at the home screen.
    void AddHomeOffer(uint64_t pick) {
        Add("the home offer button could not be tapped", [this, pick](double now) {
            platform::GameObject* target = offerButton.Get();
            if (!target) {
                HomeFrame* home = ActiveObject<HomeFrame>();
                if (!home) return Step::Busy;
                const std::vector<platform::Button*> buttons = HomeOfferButtons(*home);
                // No offer shows on the screen: nothing to look at.
                if (buttons.empty()) {
                    offerNone = true;
                    return Step::Done;
                }
                offerButton = target = &buttons[pick % buttons.size()]->gameObject();
                // An icon whose face is a button of its own ("Content") goes by the icon's name.
                offerName = target->name() == "Content" ? target->transform().parent()->gameObject().name()
                                                        : target->name();
            }
            offerTooltipsBefore = KitTooltipManager::Shown().size();
            watchingPopups = true;
            offerPopups.clear();
            if (!Tap(target, now)) {
                watchingPopups = false;
                return Step::Busy;
            }
            offerTappedAt = now;
            return Step::Done;
        });
        Add("the home offer's popup did not stand", [this](double now) {
            if (offerNone) return Step::Done;
            if (FrameBase* popup = OfferPopupShown()) {
                platform::Button* close = CloseButton(*popup);
                if (!Steady(close ? &close->gameObject() : &popup->gameObject(), now)) return Step::Busy;
                Print("visit: home_offer " + offerName + " " + PopupName(*popup));
                return Step::Done;
            }
            // A popup the home visit answers whoever opened it (the VIP pass's) may be gone already.
            if (!offerPopups.empty() && offerPopups.front()) {
                Print("visit: home_offer " + offerName + " " + PopupName(*offerPopups.front()));
                return Step::Done;
            }
            if (KitTooltipManager::Shown().size() > offerTooltipsBefore) {
                Print("visit: home_offer " + offerName + ", tooltip \"" + KitTooltipManager::Shown().back() + "\"");
                offerTooltip = true;
                return Step::Done;
            }
            // A tap that opens nothing is a button that fails the player: the run says so.
            if (now - offerTappedAt > kOfferAnswerSeconds)
                return Fail("the home offer button " + offerName + " opened nothing within " +
                            std::to_string(int(kOfferAnswerSeconds)) + " s");
            return Step::Busy;
        });
        Add("the home offer's popup did not close", [this](double now) {
            if (offerNone) return Step::Done;
            // A tooltip goes by itself: the screen is the player's again once it has.
            if (offerTooltip) return KitTooltipManager::IsShowing() ? Step::Busy : Step::Done;
            FrameBase* popup = OfferPopupShown();
            if (!popup) {
                watchingPopups = false;
                return Step::Done;
            }
            // Once a popup's close was asked, it is given its hide before the next try.
            if (now < offerCloseAt) return Step::Busy;
            offerCloseAt = now + kOfferCloseGapSeconds;
            if (CloseOfferPopup(*popup)) return Step::Busy;
            if (platform::Button* close = CloseButton(*popup)) {
                if (Pressable(close)) platform::UIPointer::Click(&close->gameObject());
                return Step::Busy;
            }
            popup->Hide();
            return Step::Busy;
        });
    }
    double offerCloseAt = 0;
    bool offerNone = false;  // no offer button showed
    static constexpr double kOfferAnswerSeconds = 2.0;
    static constexpr double kOfferCloseGapSeconds = 1.0;

    // The popup's own close button ("BtnClose"), where it shows.
    static platform::Button* CloseButton(const FrameBase& popup) {
        for (platform::Button* button : popup.gameObject().GetComponentsInChildren<platform::Button>())
            if (button->gameObject().name() == "BtnClose" && button->gameObject().activeInHierarchy()) return button;
        return nullptr;
    }

    // The card-treasures package bought at the home screen through the store: its Amethyst pack
    // stamps the stamp card. Planned only for a session that buys it: the store answers with a success.
    void AddCardTreasures() {
        Add("the card-treasures package could not be bought", [this](double now) {
            platform::GameObject* holder = cardTreasuresButton.Get();
            if (!holder) {
                platform::Button* button = MakeHomeBuyButton(kCardTreasuresProduct, "HostCardTreasuresBuy");
                if (!button) return Step::Busy;
                cardTreasuresButton = &button->gameObject();
                return Step::Busy;
            }
            if (!Steady(holder, now)) return Step::Busy;
            if (std::string error; !ScriptNextStoreAnswer(StoreAnswer::Success, &error))
                return Fail("the store cannot be scripted: " + error);
            if (!Tap(holder, now)) return Step::Busy;
            buying = kCardTreasuresProduct;
            bought = false;
            Print(std::string("visit: card_treasures ") + kCardTreasuresProduct);
            return Step::Done;
        });
        // Answered once processed: what the pack then opens (its pack screen, the stamp card's
        // popup, a claim's presentation) is answered at the home screen as the flow's popups are.
        Add("the card-treasures purchase was not answered", [this](double) {
            if (!bought) return Step::Busy;
            if (platform::GameObject* button = cardTreasuresButton.Get())
                platform::Object::Destroy(&button->transform().parent()->gameObject());
            return Step::Done;
        });
    }
};

MenuVisits::MenuVisits(const VisitPlan& plan, std::optional<StoreAnswer> storeAnswer,
                       std::shared_ptr<PackTooltipOnce> packTooltip)
    : impl_(std::make_unique<Impl>()) {
    impl_->packTooltipOnce = std::move(packTooltip);
    if (plan.Settings()) impl_->AddSettings(plan);
    if (plan.Profile()) impl_->AddProfile(plan);
    if (plan.shop)
        impl_->AddShop(plan.shopBuy ? storeAnswer : std::nullopt, plan.shopPackTooltip, plan.shopBundle,
                       plan.shopRotationCard, plan.shopDraw);
    if (plan.album) impl_->AddAlbum(plan.albumCard);
    if (plan.stampCard)
        impl_->Add("the stamp card's button did not open its popup", [look = std::make_shared<StampCardLook>()](double now) {
            return look->Poll(now) == StampCardLook::Step::Done ? Step::Done : Step::Busy;
        });
    if (plan.homeOffer != 0) impl_->AddHomeOffer(plan.homeOffer);
    if (plan.cardTreasures) impl_->AddCardTreasures();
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
