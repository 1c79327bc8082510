#include "HostShop.h"

#include "Host.h"
#include "HostHome.h"
#include "HostMasterPassShop.h"
#include "HostSupport.h"

#include <string>
#include <utility>
#include <vector>

#include "analytics/Metricove.h"
#include "boot/GameEntry.h"
#include "ui_kit/frames/FrameManager.h"
#include "home/widgets/MenuBarButton.h"
#include "home/widgets/MenuBarManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "shop/ButtonIAPSupport.h"
#include "shop/HomeShop.h"
#include "shop/ShopPopup.h"

namespace tanglory {
namespace {

// Every buy button the page shows has the store's price (the catalogue's list price stands in
// until the store's fetch has answered).
bool StorePriced(HomeShop& shop) {
    for (const ButtonIAPSupport* support : shop.GetComponentsInChildren<ButtonIAPSupport>())
        if (support->gameObject().activeInHierarchy() && !support->HasStorePrice()) return false;
    return true;
}

bool Showing(const HomeShop* shop) {
    return shop && shop->gameObject().activeInHierarchy() && shop->isActiveAndEnabled();
}

// The shop of the menu bar's Shop page while it shows.
HomeShop* PageShop() {
    const MenuBarManager* bar = MenuBarManager::Instance();
    platform::RectTransform* page = bar ? bar->rectShop.Get() : nullptr;
    HomeShop* shop = page ? page->gameObject().GetComponentInChildren<HomeShop>(true) : nullptr;
    return Showing(shop) ? shop : nullptr;
}

}  // namespace

struct ShopSession::Impl {
    HomeArrival home;
    platform::Ref<ShopPopup> popup;
};

ShopSession::ShopSession(bool popup) : impl_(std::make_unique<Impl>()), popup_(popup) {}
ShopSession::~ShopSession() = default;

void ShopSession::SceneLoaded(const std::string& name) {
    if (name == GameEntry::HomeScene) impl_->home.Arrived();
}

HomeShop* ShopSession::Shown() const {
    if (!popup_) return PageShop();
    // The popup's own shop, once the popup shows it.
    const ShopPopup* popup = impl_->popup.Get();
    HomeShop* shop = popup && popup->gameObject().activeInHierarchy() ? popup->CurrentShop() : nullptr;
    return Showing(shop) ? shop : nullptr;
}

void ShopSession::Fail(const std::string& line) {
    Print(line);
    done_ = failed_ = true;
}

void ShopSession::PrintPage() {
    const HomeShop* shop = Shown();
    Print(std::string("shop: ") + IAPPlacementName(shop->Placement()));
    for (const HomeShop::GroupInfo& group : shop->Describe()) {
        Print("shop group: " + group.name);
        for (const HomeShop::CardInfo& card : group.cards)
            Print("shop card: " + (card.name.empty() ? card.productId : card.name) + " (" +
                  (card.price.empty() ? std::string("no price") : card.price) + ")");
    }
    if (const std::string pass = MasterPassShopLine(*shop); !pass.empty()) Print(pass);
}

void ShopSession::Poll() {
    if (done_) return;
    const double now = platform::Time::timeAsDouble();
    const std::string scene = platform::SceneManager::GetActiveScene().name;
    switch (state_) {
        case State::ToHome: {
            // What the screen's entry opens is answered first, as a player would before the shop.
            const HomeVisit::Step step =
                scene == GameEntry::HomeScene ? impl_->home.Poll(now) : HomeVisit::Step::Busy;
            if (step == HomeVisit::Step::Failed) {
                Fail(impl_->home.Failure());
                break;
            }
            const bool ready = step == HomeVisit::Step::Ready;
            if (ready && popup_) {
                // As every coin shortfall opens it: by its name, through the popup manager.
                FrameManager* manager = FrameManager::Instance();
                ShopPopup* popup = manager ? manager->Push<ShopPopup>(ShopPopup::TemplateName) : nullptr;
                if (!popup) {
                    Fail("tanglory: shop: the shop popup cannot be opened");
                    break;
                }
                Print("home: shop popup");
                impl_->popup = popup;
                state_ = State::Tapped;
                since_ = now;
            } else if (ready) {
                MenuBarManager* bar = MenuBarManager::Instance();
                if (!bar) {
                    Fail("tanglory: shop: the home screen has no menu bar");
                    break;
                }
                MenuBarButton* tab = bar->buttonShop.Get();
                if (!tab) {
                    // A bar without its tab buttons: the host runs the Shop tab's action itself.
                    Print("home: Shop (the bar's Shop action: it shows no tab button)");
                    bar->OpenShop();
                    state_ = State::Tapped;
                    since_ = now;
                    break;
                }
                if (!platform::UIPointer::IsReachable(tab->gameObject())) {
                    if (now - since_ > kBetweenLevelsBoundSeconds)
                        Fail("tanglory: shop: the Shop tab stayed covered" + std::string(" within ") +
                             std::to_string(int(kBetweenLevelsBoundSeconds)) + " s");
                    break;
                }
                Print("home: Shop");
                if (!platform::UIPointer::Click(&tab->gameObject())) {
                    Fail("tanglory: shop: the tap did not reach the Shop tab");
                    break;
                }
                state_ = State::Tapped;
                since_ = now;
            } else if (GameEntry* entry = BootEntry();
                       scene == GameEntry::GameplayScene && !askedHome_ && entry && entry->IsBootFinished()) {
                // A player the boot sends to a level: the shop is at "Home".
                askedHome_ = true;
                entry->ChangeScene(GameEntry::HomeScene, false);
            } else if (now - since_ > kBetweenLevelsBoundSeconds) {
                Fail("tanglory: shop: the home screen did not show and end its entry work within " +
                     std::to_string(int(kBetweenLevelsBoundSeconds)) + " s");
            }
            break;
        }
        case State::Tapped: {
            // The page slides in; it is read once it stands and every shown card has its store price.
            HomeShop* shop = Shown();
            const MenuBarManager* bar = MenuBarManager::Instance();
            // The cards are filled on the page's first frame: one frame after it shows at the earliest.
            const bool priced = shop && now > since_ && StorePriced(*shop);
            const bool still = popup_ || (bar && bar->OptionMenu() == MenuBarOption::Shop && !MenuBarManager::IsContentMoving());
            if (shop && still && priced) {
                PrintPage();
                done_ = true;
            } else if (now - since_ > kPricesBoundSeconds) {
                if (!shop)
                    Fail(std::string("tanglory: shop: the ") + (popup_ ? "shop popup" : "Shop tab") +
                         " showed no shop page within " +
                         std::to_string(int(kPricesBoundSeconds)) + " s");
                else {
                    // The page as it stands, then the fault: a card without the store's price.
                    PrintPage();
                    Fail("tanglory: shop: not every card showed the store's price within " +
                         std::to_string(int(kPricesBoundSeconds)) + " s");
                }
            }
            break;
        }
    }
}

}  // namespace tanglory
