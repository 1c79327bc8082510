/*
 * Prints a line for purchase reports and store answers, and drives a scripted purchase from the
 * home screen through to its last popup. PurchaseLines turns events of IAPManager and the store
 * into text and remembers the first outcome for the product it was told to expect. BuySession is a
 * state machine polled once per frame: it reaches the home scene, puts a buy button there, taps
 * it, reads the outcome from PurchaseLines and waits until the popups are quiet. The two share no
 * data except through Expect and Answer, so Expect has to come before the tap. Waits are measured
 * in game time, and running out of one ends the session as failed.
 */
#include "HostBuy.h"

#include "HostRewards.h"
#include "HostSupport.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "ui_kit/rewards/Reward.h"
#include "boot/GameEntry.h"
#include "ui_kit/widgets/LabelFonts.h"
#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "framework/events/GameConst.h"
#include "HostHome.h"
#include "home/screen/HomeFrame.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/services/Services.h"
#include "platform/services/store/ProductButton.h"
#include "platform/services/store/ProductCatalog.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "shop/ButtonIAPSupport.h"
#include "shop/IAPManager.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"

namespace tanglory {

// A value that matches none of the cases drops out of the switch and prints as its number, so the
// result is not empty even for a value cast from data. There is no default label, which lets a
// compiler with switch warnings point out an enumerator that has no name here.
std::string RewardTypeName(Reward::Type type) {
    switch (type) {
        case Reward::Type::Coins: return "Coins";
        case Reward::Type::HeartTime: return "HeartTime";
        case Reward::Type::AddSlot: return "AddSlot";
        case Reward::Type::Clean: return "Clean";
        case Reward::Type::MagicBox: return "MagicBox";
        case Reward::Type::NoAd: return "NoAd";
        case Reward::Type::Event: return "Event";
        case Reward::Type::HeartBonus: return "HeartBonus";
        case Reward::Type::Avatar: return "Avatar";
        case Reward::Type::AddBoxTime: return "AddBoxTime";
        case Reward::Type::DoubleToken: return "DoubleToken";
        case Reward::Type::Star: return "Star";
        case Reward::Type::Badge: return "Badge";
        case Reward::Type::CASilver: return "CASilver";
        case Reward::Type::CAAmethyst: return "CAAmethyst";
        case Reward::Type::CARainbow: return "CARainbow";
        case Reward::Type::CABronze: return "CABronze";
        case Reward::Type::CAEmerald: return "CAEmerald";
        case Reward::Type::CARuby: return "CARuby";
        case Reward::Type::CAGold: return "CAGold";
        case Reward::Type::Unknown: return "Unknown";
        case Reward::Type::Frame: return "Frame";
        case Reward::Type::NoAdTime: return "NoAdTime";
        case Reward::Type::RvTicket: return "RvTicket";
        case Reward::Type::NightmareDoubleToken: return "NightmareDoubleToken";
    }
    return std::to_string(static_cast<int32_t>(type));
}

namespace {

// The purchase route of the pass products.
constexpr int kPassRoute = 4;

// Joins the rewards in their given order, with the event id in brackets where there is one: Coins
// 100 followed by Event 2 with id "x" gives "Coins 100, Event 2 (x)". An empty list gives
// "nothing", so the sentence built around it stays complete.
std::string GrantedText(const std::vector<Reward>& granted) {
    if (granted.empty()) return "nothing";
    std::string text;
    for (const Reward& reward : granted) {
        if (!text.empty()) text += ", ";
        text += RewardTypeName(reward.type) + " " + std::to_string(reward.amount);
        if (!reward.eventId.empty()) text += " (" + reward.eventId + ")";
    }
    return text;
}

// Maps the outcome string to a sentence. An outcome that is not listed is printed as it stands
// after the product id, so a new one still shows up in the output. The strings are the same ones
// Heard stores and BuySession::Poll compares, so renaming one means changing all these places.
std::string ReportLine(const IAPManager::PurchaseReport& report) {
    const std::string head = "purchase " + report.productId + ": ";
    const std::string& outcome = report.outcome;
    if (outcome == "granted") {
        // A grant left to the screen that started the purchase comes later: say who makes it.
        const std::string what = report.granted.empty() && !report.grantedBy.empty()
                                     ? "by " + report.grantedBy
                                     : GrantedText(report.granted);
        return head + "route " + std::to_string(report.route) + ", granted " + what;
    }
    if (outcome == "restored") return head + "restored, granted " + GrantedText(report.granted);
    if (outcome == "duplicate") return head + "duplicate (already granted), granted nothing";
    if (outcome == "refused") return head + "refused (the receipt is not valid), granted nothing";
    if (outcome == "unknown") return head + "unknown product";
    if (outcome == "ignored") return head + "restore ignored (not a no-ads product)";
    return head + outcome;
}

// After a pass product's grant: which pass the player now has, whether stage 0's premium reward
// counts as collected, and what the purchase granted.
std::string PassLine(const IAPManager::PurchaseReport& report) {
    // The payload is read at the time of the call, so this describes the pass as it stands once
    // the grant has been made. A missing payload and a pass without its premium purchase give the
    // same "not bought" text.
    const MasterPassPayload* pass = MasterPassService::FindPayload();
    if (!pass || !pass->purchasePremiumPass) return "pass: not bought, granted " + GrantedText(report.granted);
    const auto claimed = [](const std::vector<int32_t>& stages) {
        return std::find(stages.begin(), stages.end(), 0) != stages.end();
    };
    // Stage 0 counts as claimed when its index is in either list; the two lists are alternatives
    // here, and finding it in one is enough.
    const bool stageZero = claimed(pass->premiumStageClaimed) || claimed(pass->premiumStageClaimedAfterStartCardAlbum);
    return std::string("pass: ") +
           (MasterPassConfigManagement::IsUltimatePassIAP(pass, report.productId) ? "ultimate" : "premium") +
           ", stage 0 " + (stageZero ? "claimed" : "not claimed") + ", granted " + GrantedText(report.granted);
}

}  // namespace

// Reads the catalogue from the resource folder on each call and looks the id up in it, without
// asking the running store. The error text is built only when the caller passes a string for it.
bool IsSoldProduct(const std::filesystem::path& resources, const std::string& productId, std::string* error) {
    const std::filesystem::path file = resources / (std::string(platform::ProductCatalog::ResourcePath) + ".json");
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // A file that cannot be opened is passed on as empty text, so a missing file and a catalogue
    // without products are both handled by the checks below.
    const platform::ProductCatalog catalog = platform::ProductCatalog::FromJson(in ? text.str() : std::string());
    if (catalog.Find(productId)) return true;
    // The check for an empty product list picks the message and also guards front(), which must
    // not be called on an empty vector.
    if (error) {
        // An id of more than 96 characters is cut for the message: one of 200 prints as its first
        // 96 characters and "...". The lookup above used the full id.
        const std::string shown = productId.size() > 96 ? productId.substr(0, 96) + "..." : productId;
        *error = catalog.allProducts.empty()
                     ? "no product catalogue in " + file.string()
                     : "unknown product '" + shown + "': the store sells the " +
                           std::to_string(catalog.allProducts.size()) + " products of " + file.string() +
                           " (such as " + catalog.allProducts.front().id + ")";
    }
    return false;
}

// ---------------------------------------------------------------- purchase lines

struct PurchaseLines::Impl {
    // Set in the constructor and used again in the destructor, so both work on the same store
    // object.
    platform::IStoreService* store = nullptr;
    // The delegates are members because the objects given to Add in the constructor are given
    // again to Remove in the destructor.
    platform::Delegate<const IAPManager::PurchaseReport&> report;
    platform::Delegate<const platform::StoreProduct&> pending;
    platform::Delegate<const platform::StoreProduct&, const platform::PurchaseFailureDescription&> failed;
};

// The three handlers capture this, which holds because the class can be neither copied nor moved.
// Each prints its line first and then calls Heard, so by the time Answer has a value the text for
// it is already out.
PurchaseLines::PurchaseLines() : impl_(std::make_unique<Impl>()) {
    impl_->report = [this](const IAPManager::PurchaseReport& report) {
        Print(ReportLine(report));
        // The pass line follows fresh grants on the pass route; a "restored" or "duplicate" report
        // on the same route gets the first line alone.
        if (report.route == kPassRoute && report.outcome == "granted") Print(PassLine(report));
        Heard(report.productId, report.outcome);
    };
    impl_->pending = [this](const platform::StoreProduct& product) {
        Print("purchase " + product.Id() + ": pending");
        Heard(product.Id(), "pending");
    };
    impl_->failed = [this](const platform::StoreProduct& product, const platform::PurchaseFailureDescription& failure) {
        // The product can come without an id, and then the id in the failure description is used.
        // Without this fallback, Heard could not match the failure to the expected product and the
        // session would wait until its time ran out.
        const std::string& id = product.Id().empty() ? failure.productId : product.Id();
        Print("purchase " + id + ": failed (" + platform::PurchaseFailureReasonName(failure.reason) + ")");
        Heard(id, "failed");
    };
    IAPManager::PurchaseProcessed.Add(impl_->report);
    // The store of this engine, made now when the game has not asked for it yet (it keeps its files
    // in the data directory either way).
    impl_->store = &platform::Services::Store();
    impl_->store->PurchasePending().Add(impl_->pending);
    impl_->store->PurchaseFailed().Add(impl_->failed);
}

PurchaseLines::~PurchaseLines() {
    // The handlers have to be taken off while impl_ still exists: they point at this object, and
    // an event raised after its destruction would otherwise call into freed memory.
    IAPManager::PurchaseProcessed.Remove(impl_->report);
    impl_->store->PurchasePending().Remove(impl_->pending);
    impl_->store->PurchaseFailed().Remove(impl_->failed);
}

// Clearing the old answer lets the same product be bought twice in one run, since the second wait
// must not end on the first purchase's outcome.
void PurchaseLines::Expect(const std::string& productId) {
    expected_ = productId;
    answer_.reset();
}

void PurchaseLines::Heard(const std::string& productId, const std::string& outcome) {
    // The first outcome stays. If a purchase is delivered twice and reported as "granted" and then
    // "duplicate", Answer keeps "granted", while both lines are printed. Outcomes for other
    // products, or before any Expect, are not recorded.
    if (expected_ && !answer_ && productId == *expected_) answer_ = outcome;
}

// ---------------------------------------------------------------- buy session

struct BuySession::Impl {
    HomeArrival home;
    // Held as references that are asked with Get() at each use, because the button lives in the
    // scene and can be gone by a later frame.
    platform::Ref<platform::GameObject> button;
    platform::Ref<platform::Text> price;
};

// The two line printers are kept by reference, so both must outlive the session.
BuySession::BuySession(std::string productId, StoreAnswer answer, PurchaseLines& lines, SuccessPopupLines& popups)
    : productId_(std::move(productId)),
      storeAnswer_(answer),
      lines_(lines),
      popups_(popups),
      impl_(std::make_unique<Impl>()) {}

// Defined here rather than in the header because unique_ptr needs the complete Impl to delete it.
BuySession::~BuySession() = default;

void BuySession::SceneLoaded(const std::string& name) {
    // Each load of the home scene tells impl_->home about the arrival; Poll then asks it whether
    // the home screen is ready. Other scenes are ignored.
    if (name == GameEntry::HomeScene) {
        impl_->home.Arrived();
    }
}

// Sets both flags together, so a failed session is also a done one and the next Poll returns at
// once.
void BuySession::Fail(const std::string& line) {
    Print(line);
    done_ = failed_ = true;
}

// A buy button as the shop's templates make one: an image and a Button, the store's product button
// bound to the product and the game's companion, with a price label in the label font. It goes
// last on the home canvas, over the home screen's own content.
platform::Button* MakeHomeBuyButton(const std::string& productId, const std::string& holderName, platform::Text** price) {
    // The home frame is used to find the canvas, as the root of its transform. Without one nothing
    // has been created yet, so returning nullptr leaves nothing to remove.
    auto* frame = platform::FindObjectOfType<HomeFrame>();
    if (!frame) return nullptr;
    platform::GameObject& canvas = frame->transform().root()->gameObject();
    auto* holder = UiTemplate::Child(canvas, holderName);
    // Inactive while it is put together: the components wake with their fields set.
    holder->SetActive(false);
    platform::Button* button = UiTemplate::ButtonChild(*holder, "BuyButton");
    platform::Text* label = UiTemplate::TextChild(button->gameObject(), "Price");
    label->SetFont(LabelFonts::DefaultFontName);
    auto* product = button->gameObject().AddComponent<platform::ProductButton>();
    product->productId = productId;
    auto* support = button->gameObject().AddComponent<ButtonIAPSupport>();
    support->_txtPrice = label;
    // The answers the template binds to the companion.
    product->onProductFetched.Add(platform::Delegate<const platform::StoreProduct&>(support, &ButtonIAPSupport::OnProuctFetChed));
    product->onPurchaseComplete.Add(
        platform::Delegate<const platform::StoreProduct&>(support, &ButtonIAPSupport::OnPurchaseComplete));
    product->onPurchaseFailed.Add(
        platform::Delegate<const platform::StoreProduct&, const platform::PurchaseFailureDescription&>(
            support, &ButtonIAPSupport::OnPurchaseFailed));
    // The layout paths start at the canvas, so they repeat the names given to the objects above.
    // Renaming "BuyButton" or "Price" in one place only would separate the layout from its object.
    const std::string buttonPath = holderName + "/BuyButton", pricePath = buttonPath + "/Price";
    UiLayout::Apply(canvas, {
        UiLayout::Fill(holderName.c_str()),
        UiLayout::At(buttonPath.c_str(), UiLayout::Center, {0, -300}, {480, 150}, UiLayout::Colored(UiPalette::Play)),
        UiLayout::Fill(pricePath.c_str(), {0, 0}, UiLayout::Label(52)),
    });
    holder->transform().SetAsLastSibling();
    // Activation comes last, after the product id, the price label, the three handlers and the
    // layout are in place.
    holder->SetActive(true);
    if (price) *price = label;
    return button;
}

// When no home frame is found the references stay empty. Poll still moves on to State::Button, and
// its next call there ends the session with the "went away" line.
void BuySession::MakeButton() {
    platform::Text* price = nullptr;
    platform::Button* button = MakeHomeBuyButton(productId_, "HostBuy", &price);
    if (!button) return;
    impl_->button = &button->gameObject();
    impl_->price = price;
}

// Runs the one state the session is in, so a change of state takes effect on the next call. since_
// holds the time the current state began and is what the time bounds are compared with.
void BuySession::Poll() {
    if (done_) return;
    const double now = platform::Time::timeAsDouble();
    const std::string scene = platform::SceneManager::GetActiveScene().name;
    switch (state_) {
        // since_ is still 0 in this state, so its bound is measured from the zero point of game
        // time, not from the session's construction. Asking for the home scene does not restart
        // it.
        case State::ToHome:
            if (scene == GameEntry::HomeScene) {
                const HomeVisit::Step step = impl_->home.Poll(now);
                if (step == HomeVisit::Step::Failed) {
                    Fail("tanglory: buy: " + impl_->home.Failure());
                    break;
                }
                if (step == HomeVisit::Step::Ready) {
                    MakeButton();
                    state_ = State::Button;
                    since_ = now;
                    break;
                }
            }
            // The request for the home scene waits for the boot to finish and is made once,
            // guarded by askedHome_, since the gameplay scene can stay active for further frames
            // after it. The time bound is checked in the other frames, including those where home
            // is loaded but not ready.
            if (GameEntry* entry = BootEntry();
                scene == GameEntry::GameplayScene && !askedHome_ && entry && entry->IsBootFinished()) {
                // A player the boot sends to a level: the shop is at "Home".
                askedHome_ = true;
                entry->ChangeScene(GameEntry::HomeScene, false);
            } else if (now - since_ > kBetweenLevelsBoundSeconds) {
                Fail("tanglory: buy: the home screen did not show and end its entry work" +
                     std::string(" within ") + std::to_string(int(kBetweenLevelsBoundSeconds)) + " s");
            }
            break;
        case State::Button: {
            platform::GameObject* button = impl_->button.Get();
            if (!button) {
                Fail("tanglory: buy: the buy button went away before its tap");
                break;
            }
            // Started (a frame after it was made) and not covered by a popup.
            if (now > since_ && platform::UIPointer::IsReachable(*button)) {
                // The store is scripted right before the tap because the setting applies to its
                // next purchase. If that fails the button is not tapped, as the purchase would not
                // get the answer that was asked for.
                if (std::string error; !ScriptNextStoreAnswer(storeAnswer_, &error)) {
                    Fail("tanglory: buy: the store cannot be scripted: " + error);
                    break;
                }
                const platform::Text* price = impl_->price.Get();
                Print("home: buy " + productId_ + " (" + (price && !price->text().empty() ? price->text() : "no price") + ")");
                // Expect and the popup count both come before the click, because an answer or
                // popup may arrive while the click is still being handled. With 2 popups shown at
                // the tap, a count of 3 later means this purchase opened one.
                lines_.Expect(productId_);
                popupsAtTap_ = popups_.Shown();
                if (!platform::UIPointer::Click(button)) {
                    Fail("tanglory: buy: the tap did not reach the buy button");
                    break;
                }
                state_ = State::Answer;
                since_ = now;
            } else if (now - since_ > kBetweenLevelsBoundSeconds) {
                Fail("tanglory: buy: the buy button stayed covered within " +
                     std::to_string(int(kBetweenLevelsBoundSeconds)) + " s");
            }
            break;
        }
        case State::Answer:
            // Any outcome ends this wait, a failure or a pending purchase too; whether it counts
            // against the run is decided at the end of State::Settle.
            if (lines_.Answer()) {
                state_ = State::Settle;
                since_ = quietSince_ = now;
            } else if (now - since_ > kPurchaseBoundSeconds) {
                Fail("tanglory: purchase " + productId_ + ": no answer within " +
                     std::to_string(int(kPurchaseBoundSeconds)) + " s");
            }
            break;
        case State::Settle: {
            // A popup of this purchase that shows or flies its coins, or one a grant is still to
            // show: the settle time counts from when it is over.
            const bool popupOpen = popups_.Shown() > popupsAtTap_ && !popups_.Settled();
            // A popup is expected after "granted" alone, and for 3 seconds at most. With a grant
            // seen at 10.0 and no popup, quietSince_ keeps moving until 13.0 and the settle time
            // runs from about there; after "pending" it runs from the answer itself, unless a
            // popup opens.
            const bool popupDue = *lines_.Answer() == "granted" && popups_.Shown() == popupsAtTap_ &&
                                  now - since_ < kPopupWaitSeconds;
            if (popupOpen || popupDue) {
                quietSince_ = now;
                // Only an open popup can reach this bound, since the wait for one that is still
                // due ends after 3 seconds.
                if (now - since_ > kPopupBoundSeconds)
                    Fail("tanglory: buy: the purchase-success popup did not close and land its coins within " +
                         std::to_string(int(kPopupBoundSeconds)) + " s");
                break;
            }
            // The small tolerance absorbs rounding in the subtraction of two doubles, which could
            // otherwise cost one more frame when the exact time has passed.
            if (now - quietSince_ >= kPurchaseSettleSeconds - 1e-9) {
                done_ = true;
                // A paid purchase the game could not grant is a fault of the run.
                const std::string& answer = *lines_.Answer();
                // "failed", "pending" and "duplicate" finish as a successful run, because the
                // caller can script the store to answer that way.
                failed_ = answer == "refused" || answer == "unknown";
            }
            break;
        }
    }
}

// The match is exact and case-sensitive: "twice" is accepted, while "Twice" or an empty text gives
// nullopt, which leaves the error message to the caller.
std::optional<StoreAnswer> ParseStoreAnswer(std::string_view text) {
    if (text == "success") return StoreAnswer::Success;
    if (text == "fail") return StoreAnswer::Fail;
    if (text == "cancel") return StoreAnswer::Cancel;
    if (text == "pending") return StoreAnswer::Pending;
    if (text == "twice") return StoreAnswer::Twice;
    return std::nullopt;
}

// Turns exceptions from the embedded store into a false result with their text, so Poll can end
// the session with a readable line instead of being unwound.
bool ScriptNextStoreAnswer(StoreAnswer answer, std::string* error) {
    try {
        auto& store = platform::Services::EmbeddedStore();
        switch (answer) {
            // Success sets nothing on the store; the other answers each set one option for its
            // next purchase.
            case StoreAnswer::Success: break;
            case StoreAnswer::Fail: store.FailNext(); break;
            case StoreAnswer::Cancel: store.CancelNext(); break;
            case StoreAnswer::Pending: store.PendNext(); break;
            case StoreAnswer::Twice: store.DeliverTwiceNext(); break;
        }
        return true;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
}

}  // namespace tanglory
