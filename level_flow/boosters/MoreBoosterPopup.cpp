/*
 * Sells the chosen booster for coins or for a rewarded advertisement, then uses it at once or adds
 * it to the stock. Init fixes the type, mode, counts and unit cost, and RefreshUI draws them. The
 * buy methods charge or wait for the reward and pass the count to Deliver, which acts after the
 * hide. Stocked boosters are saved first and then shown by a flight coroutine; a run number
 * decides which delivery owns the shared flying flag. The price helpers compute in 64 bits and
 * clamp to the coin range at the end.
 */
#include "level_flow/boosters/MoreBoosterPopup.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "ads/RuzIRE.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "gameplay/TempData.h"
#include "gameplay/level/GameManager.h"
#include "ui_kit/widgets/ResourcesBar.h"
#include "level_flow/boosters/BoosterManager.h"
#include "level_flow/boosters/BoosterTextTerms.h"
#include "level_flow/boosters/BoosterToggleConfig.h"
#include "level_flow/tutorials/TutorialSequenceController.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Time.h"
#include "platform/text/Rounding.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "player_data/record/ResourceEvents.h"
#include "remote_config/CV_Data.h"
#include "remote_config/Configs.h"
#include "remote_config/UserSegmentUtils.h"
#include "shop/ContinueBannerArea.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/haptics/VibrationConstant.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

constexpr int32_t kBundleUserCount = 3;
constexpr float kVibrationFrequency = 220.f;

std::string Localized(const std::string& term) {
    std::string text = TMPLocalizeUtils::GetLocalizedString(term);
    // A term without a translation is shown as it is, so a missing text can be seen instead of
    // leaving a blank label.
    return text.empty() ? term : text;
}

template <class T>
void SetShown(const platform::Ref<T>& component, bool shown) {
    // Unassigned references are skipped, so a layout may leave out parts it doesn't have.
    if (auto* c = component.Get()) c->gameObject().SetActive(shown);
}
void SetShown(const platform::Ref<platform::GameObject>& object, bool shown) {
    if (auto* go = object.Get()) go->SetActive(shown);
}

void SetText(const platform::Ref<platform::Text>& text, const std::string& value) {
    if (auto* t = text.Get()) t->SetText(value);
}


// The source the out-of-coin offers report; the two newer boosters have none.
std::string OutOfCoinSource(BoosterType type) {
    switch (type) {
        case BoosterType::AddSlot: return "hammer";
        case BoosterType::Clean: return "broom";
        case BoosterType::MagicBox: return "scissors";
        default: return "";
    }
}

// "coin_booster_..." / "ads_booster_..." for the three first boosters; the newer two send none.
void SendPurchaseEvent(const char* prefix, BoosterType type) {
    const char* suffix = nullptr;
    switch (type) {
        case BoosterType::MagicBox: suffix = "magic_box"; break;
        case BoosterType::Clean: suffix = "clean"; break;
        case BoosterType::AddSlot: suffix = "add_hole"; break;
        default: break;
    }
    if (suffix) RuzIRE::AddTrackingEventFirebase(std::string(prefix) + suffix);
}

int32_t ClampToCoins(int64_t value) {
    // Negative values become 0 and anything above 2147483647 becomes that maximum; a plain cast
    // could turn a huge price into a small or negative one.
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, std::numeric_limits<int32_t>::max()));
}

void Earned(BoosterType type, const char* reason) {
    // Reports a single booster; a larger bundle's remainder is passed to StackBooster instead.
    ResourceEvents::PushEventResourceEarn(ResourceType::booster, MoreBoosterPopup::BoosterMetricoveName(type), 1,
                                          reason, MoreBoosterPopup::DeliveryPlacement);
}
void SpentOnUse(BoosterType type) {
    ResourceEvents::PushEventResourceSpend(ResourceType::booster, MoreBoosterPopup::BoosterMetricoveName(type), 1,
                                           "use", "use_booster");
}

// ---- delivery ----

// The delivery under way: the latest one owns TempData::IsBoosterFlying.
uint64_t deliveryRun = 0;
// Kept so that CancelBoosterDelivery can stop the routine from outside.
platform::RoutineHandle deliveryRoutine;

// Clears the flying flag however the delivery ends (finished, stopped, its host gone), unless a
// newer delivery has taken the flag over; an icon flight still under way stops with it.
struct FlyingFlagGuard {
    // The run number this delivery was started with; it is compared with deliveryRun when the
    // guard dies.
    uint64_t run;
    platform::Ref<GameManager> host;
    platform::RoutineHandle flight;
    ~FlyingFlagGuard() {
        if (flight.IsRunning())
            if (GameManager* gm = host.Get()) gm->StopCoroutine(flight);
        // If delivery 2 starts while delivery 1 is still flying, deliveryRun is 2 when guard 1
        // ends, so the flag stays set for delivery 2.
        if (deliveryRun == run) TempData::IsBoosterFlying = false;
    }
};

// The arguments are taken by value and the objects through references that notice destruction,
// because the coroutine goes on over later frames, when the caller's variables are gone.
platform::Routine FlyAndLand(BoosterType type, platform::Ref<TutorialSequenceController> controller,
                             platform::Ref<GameManager> host, uint64_t run) {
    // Lives in the coroutine's frame, so its destructor also runs when the routine is stopped
    // halfway. It must exist before the flight starts, or a stop could leave the flag set.
    FlyingFlagGuard guard{run, host, {}};
    if (GameManager* gm = host.Get())
        if (MoreBoosterPopup::FlyBoughtBooster) guard.flight = gm->StartCoroutine(
            MoreBoosterPopup::FlyBoughtBooster(type, controller.Get()));
    // An upper limit for the wait: a flight that never ends would otherwise keep the flying flag
    // set for good.
    const float deadline = platform::Time::time() + MoreBoosterPopup::MaxFlightSeconds;
    platform::RoutineHandle flight = guard.flight;
    platform::WaitUntil landed{[flight, deadline] {
        return !flight.IsRunning() || platform::Time::time() >= deadline;
    }};
    co_await landed;
    // Still running here means the deadline ended the wait; the guard stops the flight when this
    // routine returns.
    if (guard.flight.IsRunning())
        platform::Debug::LogWarning("[Booster] the bought booster's icon flight did not land in time");
    SettingManager::Vibrate(VibrationConstant::_lightAmplitude, kVibrationFrequency, VibrationConstant::_lightDuration);
}

}  // namespace

// ------------------------------------------------------------------ rules

int32_t MoreBoosterPopup::DiscountedPrice(int64_t fullPrice, float factor) {
    // Works in tens of coins, so the result is a multiple of 10. A factor of 0.8 on 1140 gives
    // 91.2, which is cut to 91 and becomes 910.
    const float scaled = factor * static_cast<float>(fullPrice) / 10.f;
    // Rounding to two decimals before the cut removes float noise: 90.99999 becomes 91 and yields
    // 910, where a direct cut would give 900.
    const float rounded = platform::Round(scaled, 2, platform::MidpointRounding::ToEven);
    // NaN, infinity, zero and negative results all give a price of 0.
    if (!std::isfinite(rounded) || rounded <= 0.f) return 0;
    const double tens = std::trunc(static_cast<double>(rounded));
    // The limit of 1e12 keeps both the cast and the multiplication by 10 inside 64 bits;
    // ClampToCoins then brings the value into the coin range.
    return ClampToCoins(static_cast<int64_t>(std::min(tens, 1e12)) * 10);
}

int32_t MoreBoosterPopup::ResolveMultipleCount(bool useImmediately, bool coinOption) {
    const UserSegmentType segment = UserSegmentUtils::CurrentSegmentType();
    const bool bundleUser = segment == UserSegmentType::PayerDolphin || segment == UserSegmentType::PayerWhale;
    // With the coin option on, the bundle has its own button, so the normal button is given a
    // remote count of 1 instead of the bundling count.
    const int32_t remoteCount = coinOption ? 1 : Configs::BOOSTER_BUNDLING_COUNT();
    return Configs::GetMoreBoosterPurchaseCount(useImmediately, bundleUser, remoteCount, kBundleUserCount);
}

std::string MoreBoosterPopup::BoosterMetricoveName(BoosterType type) {
    // The names the analytics know the boosters by.
    switch (type) {
        case BoosterType::AddSlot: return "add_hole";
        case BoosterType::Clean: return "clean";
        // One booster type reports under two names, depending on the toggle at the moment of the
        // call; events sent before and after a change of the toggle carry different names.
        case BoosterType::MagicBox: return BoosterToggleConfig::IsScissorsNewActive() ? "scissors_new" : "magic_box";
        case BoosterType::KnitPicker: return "knit_picker";
        case BoosterType::PaintBrush: return "paint_brush";
    }
    // Reached only by a value outside the cases above, which is reported as its number.
    return std::to_string(static_cast<int32_t>(type));
}

int64_t MoreBoosterPopup::NormalPrice() const {
    // Widened before the multiplication: 2000000000 * 3 is 6000000000, which doesn't fit in 32
    // bits.
    return static_cast<int64_t>(_boosterUnitCost) * multipleCountBooster;
}

int64_t MoreBoosterPopup::BundleFullPrice() const {
    return static_cast<int64_t>(_boosterUnitCost) * _quantityMore;
}

// ------------------------------------------------------------------ lifecycle

void MoreBoosterPopup::Awake() {
    BoosterPurchasePopupBase::Awake();
    if (auto* button = btnBuyCoin.Get()) button->onClick.AddListener(this, &MoreBoosterPopup::BuyPowerCoin);
    if (auto* button = btnCoinMore.Get()) button->onClick.AddListener(this, &MoreBoosterPopup::BuyBoosterOptionCoin);
    if (auto* button = btnBuyAds.Get()) button->onClick.AddListener(this, &MoreBoosterPopup::BuyPowerAds);
    if (auto* button = btnBuyAdsCount.Get()) button->onClick.AddListener(this, &MoreBoosterPopup::BuyPowerAdsCount);
}

void MoreBoosterPopup::Init(BoosterType boosterType, bool useImmediately) {
    // A remote bundle below 2 is one booster: a 0 or negative bundle would sell nothing, or
    // "sell" a negative count for negative coins.
    _quantityMore = Configs::BOOSTER_BUNDLING_COUNT();
    // Read before ResolveMultipleCount below, which needs it; RefreshUI uses the same stored
    // value, so count and layout agree.
    _isBoosterCoinOption = CV_Data::GetBoolData("booster_coin_option");
    // Looked up only while unset. The level manager's own controller is preferred, and the scene
    // is searched when there is no manager or it has none.
    if (!_sequenceController) {
        const GameManager* gm = GameManager::Instance();
        _sequenceController = gm && gm->tutorialSequenceController ? gm->tutorialSequenceController.Get()
                                                                   : platform::FindObjectOfType<TutorialSequenceController>();
    }
    // The parameter hides the field of the same name, so this-> is required.
    this->useImmediately = useImmediately;

    multipleCountBooster = ResolveMultipleCount(useImmediately, _isBoosterCoinOption);

    const std::string get = Localized(GetTerm) + " x1";
    for (const auto& text : txtsGet) SetText(text, get);
    SetText(txtQuantity, "x" + std::to_string(multipleCountBooster));

    SetUpOfferBanner();
    BeginShowing();
    // Back to a normal purchase at full price, whatever an earlier showing left behind.
    _isMultipleCountBoosterOption = false;
    _salePercent = 1.f;
    _currentBoosterType = boosterType;
    // The unit cost and the counts must be set before RefreshUI, which multiplies them for the
    // labels; the buy methods use the same fields for the charge.
    _boosterUnitCost = Configs::GetBoosterCost(static_cast<int32_t>(boosterType));

    SetUpHeader();
    RefreshUI();
}

void MoreBoosterPopup::SetUpHeader() {
    // The nightmare header counts only when it is assigned; a layout without one keeps the normal
    // header even on a nightmare level.
    const bool nightmare = TempData::IsNightmareLevel && objHeaderNightmare;
    SetShown(objHeaderNightmare, nightmare);
    SetShown(objHeaderNormal, !nightmare);
}

void MoreBoosterPopup::RefreshUI() {
    // The type's number is the index into the three lists, so their order must follow the enum.
    // Past a list's end the title falls back to the type name, the picture is hidden and the
    // description lookup gets an empty term.
    const auto index = static_cast<size_t>(_currentBoosterType);
    SetText(txtCost, std::to_string(ClampToCoins(NormalPrice())));

    const std::string title =
        index < listStrTitle.size() ? Localized(listStrTitle[index]) : std::string(BoosterTextTerms::TypeName(_currentBoosterType));
    SetText(txtTitle, title);
    SetText(txtTitleNightmare, title);

    if (auto* image = imgContent.Get()) {
        const bool has = index < listSprContent.size() && !listSprContent[index].empty();
        image->gameObject().SetActive(has);
        if (has) {
            image->SetSprite(listSprContent[index]);
            // Sprites may differ in size, so the image takes the size of the one just set.
            image->SetNativeSize();
        }
    }
    const std::string descTerm =
        BoosterTextTerms::Desc(_currentBoosterType, index < listStrContent.size() ? listStrContent[index] : "");
    SetText(txtContent, descTerm.empty() ? std::string() : Localized(descTerm));

    // The normal layout is restored first, because the popup can be opened again with other
    // settings; the coin option below then changes what it needs.
    SetShown(btnCoinMore, false);
    SetShown(groupQuantityBtnCoinNormal, false);
    SetShown(txtQuantity, true);
    ApplyAdLayout(NormalPrice());

    if (_isBoosterCoinOption) {
        // Must come after ApplyAdLayout, which could otherwise show an advertisement button again
        // in the place of the bundle button.
        HideAdButtons();
        SetShown(txtQuantity, false);
        SetShown(btnCoinMore, true);
        SetShown(groupQuantityBtnCoinNormal, true);
        SetText(txtQuantityBtnCoinMore, "x" + std::to_string(_quantityMore));
        PlaceCoinButton(BoosterAdOffer::CoinPosition::Template);
        const int64_t full = BundleFullPrice();
        // The full bundle price beside the reduced one: a unit cost of 380 and a bundle of 3 give
        // 1140 here.
        SetText(txtCoinValueCoinMoreReal, std::to_string(ClampToCoins(full)));
        // Uses DiscountedPrice's default factor, while the purchase passes BundleSaleFactor; the
        // two must stay equal or the label and the charge differ.
        SetText(txtCoinValueCoinMore, std::to_string(DiscountedPrice(full)));
    }
}

// ------------------------------------------------------------------ buttons

void MoreBoosterPopup::BuyBoosterOptionCoin() {
    // The two fields act as arguments for BuyPowerCoin, which reads them before it returns. They
    // are reset right afterwards, so code that runs after the hide must not depend on them; the
    // count is handed to Deliver by value.
    _isMultipleCountBoosterOption = true;
    _salePercent = BundleSaleFactor;
    BuyPowerCoin();
    _isMultipleCountBoosterOption = false;
    _salePercent = 1.f;
}

void MoreBoosterPopup::BuyPowerCoin() {
    GameData* data = GameData::Instance();
    if (!data) return;
    const bool bundle = _isMultipleCountBoosterOption;
    const int64_t full = bundle ? BundleFullPrice() : NormalPrice();
    // A factor of exactly 1 skips DiscountedPrice, which cuts to tens: 385 stays 385 here but
    // would become 380 there.
    const int64_t price = _salePercent != 1.f ? DiscountedPrice(full, _salePercent) : full;
    // Compared with the unclamped 64-bit price, so the check doesn't work on a value already cut
    // to the coin range. It also comes before the click flag, which stays free when the offers
    // open.
    if (data->Coin() < price) {
        RunOutOfCoinChain(OutOfCoinSource(_currentBoosterType));
        return;
    }
    if (_isClicked) return;
    // Blocks a second tap from charging again while the popup hides; it is released below only
    // when the spend is refused.
    _isClicked = true;
    SendPurchaseEvent("coin_booster_", _currentBoosterType);
    // The balance was checked above; a spend the record still refuses hands out nothing.
    if (!data->ConsumeCoin(ClampToCoins(price), "purchase", "buy_" + BoosterMetricoveName(_currentBoosterType))) {
        _isClicked = false;
        return;
    }
    // The larger bundle is what its button shows and charges: _quantityMore boosters.
    const int32_t count = bundle ? _quantityMore : multipleCountBooster;
    // The false tells Deliver that no earn has been reported yet.
    Deliver(count, "exchange", false);
}

void MoreBoosterPopup::BuyPowerAds() {
    RequestRewarded(false, [this] {
        SendPurchaseEvent("ads_booster_", _currentBoosterType);
        // Reported here only for immediate use; in the other case StackBooster passes the reason
        // on to AddCount with the boosters.
        if (useImmediately) Earned(_currentBoosterType, "use_reward_ads");
        // One advertisement gives one booster, whatever multipleCountBooster says. The true keeps
        // Deliver from reporting the earn a second time.
        Deliver(1, "use_reward_ads", true);
    });
}

// Grants the same as BuyPowerAds; only the flag given to RequestRewarded differs, so a change to
// one reward has to be made in both.
void MoreBoosterPopup::BuyPowerAdsCount() {
    RequestRewarded(true, [this] {
        SendPurchaseEvent("ads_booster_", _currentBoosterType);
        if (useImmediately) Earned(_currentBoosterType, "use_reward_ads");
        Deliver(1, "use_reward_ads", true);
    });
}

void MoreBoosterPopup::Deliver(int32_t count, const std::string& reason, bool byAds) {
    // The values are copied before the hide, because the callback runs later, when the popup may
    // be gone; adding to the stock then needs nothing from it.
    const BoosterType type = _currentBoosterType;
    const bool now = useImmediately;
    platform::Ref<TutorialSequenceController> controller = _sequenceController;
    platform::Ref<MoreBoosterPopup> self(this);
    HideThen([self, type, now, count, reason, byAds, controller] {
        if (!now) {
            StackBooster(type, count, reason, controller.Get());
            return;
        }
        // Only a coin purchase reports its earn here, and it does so before the use, so the
        // booster is earned before it is spent.
        if (!byAds) Earned(type, "exchange");
        MoreBoosterPopup* popup = self.Get();
        // The use is reported only when the booster was handed to its manager; when
        // DoBoosterAction puts it in the stock instead, nothing has been spent.
        if (popup && popup->DoBoosterAction()) SpentOnUse(type);
        // One booster runs now; the rest of a larger bundle joins the stock rather than vanish.
        if (count > 1) StackBooster(type, count - 1, reason, controller.Get());
    });
}

bool MoreBoosterPopup::DoBoosterAction() {
    if (BoosterManager* boosters = BoosterManager::Instance()) {
        boosters->UsePlayerBooster(_currentBoosterType);
        // Means that the manager was asked to run the booster; what came of it isn't examined
        // here.
        return true;
    }
    // Nothing can run it: the paid booster goes to the stock instead of being lost.
    platform::Debug::LogWarning("[Booster] no booster manager to run the bought booster; it joins the stock");
    if (GameData* data = GameData::Instance())
        (void)data->AddCount(_currentBoosterType, 1, "exchange", DeliveryPlacement);
    return false;
}

// ------------------------------------------------------------------ delivery

void MoreBoosterPopup::StackBooster(BoosterType type, int32_t count, const std::string& reason,
                                    TutorialSequenceController* controller) {
    // Nothing to add: a count of 0 or less would otherwise reach the stock and start a flight.
    if (count < 1) return;
    // The stock first: a flight cut short (scene change, level load, app killed) must not take
    // the bought boosters with it.
    if (GameData* data = GameData::Instance()) (void)data->AddCount(type, count, reason, DeliveryPlacement);
    // Without the level's manager, or with no icon to fly, the boosters are simply there.
    GameManager* gm = GameManager::Instance();
    if (!gm || !FlyBoughtBooster) return;
    // Set before the coroutine starts: if it ended within StartCoroutine, its guard would clear
    // the flag first and a later assignment would leave it set.
    TempData::IsBoosterFlying = true;
    // The new number takes the flag away from any earlier delivery, whose guard no longer matches
    // and leaves the flag alone.
    const uint64_t run = ++deliveryRun;
    deliveryRoutine = gm->StartCoroutine(FlyAndLand(type, controller, gm, run));
}

void MoreBoosterPopup::CancelBoosterDelivery() {
    // Stops only the flight; the boosters were added to the stock before it began and stay there.
    if (deliveryRoutine.IsRunning())
        if (GameManager* gm = GameManager::Instance()) gm->StopCoroutine(deliveryRoutine);
    deliveryRoutine = {};
    // Makes the run number of any remaining guard out of date, so a guard destroyed later can't
    // clear the flag of a delivery started after this call.
    ++deliveryRun;
    TempData::IsBoosterFlying = false;
}

// ------------------------------------------------------------------ template

namespace {

using platform::GameObject;
using Ui = UiTemplate;

void BuildMoreBoosterPopup(GameObject& root) {
    root.AddComponent<platform::CanvasGroup>();
    auto* popup = root.AddComponent<MoreBoosterPopup>();
    // The order of this list and the two below is the order of the booster type values, since
    // RefreshUI uses the type as index; a new booster needs an entry at the same place in each.
    popup->listStrTitle = {"TITLE_BOOSTER_HAMMER", "TITLE_BOOSTER_BROOM", "TITLE_BOOSTER_SCISSORS",
                           "TITLE_BOOSTER_KNIT_PICKER", "TITLE_BOOSTER_PAINT_BRUSH"};
    popup->listStrContent = {"DESC_BOOSTER_HAMMER", "DESC_BOOSTER_BROOM", "DESC_BOOSTER_SCISSORS",
                             "DESC_BOOSTER_KNIT_PICKER", "DESC_BOOSTER_PAINT_BRUSH"};
    popup->listSprContent = {"booster_hammer", "booster_broom", "booster_scissors", "booster_knit_picker",
                             "booster_paint_brush"};

    GameObject* banner = Ui::Child(root, "BannerArea", {0, 560}, {900, 360});
    popup->bannerArea = banner->AddComponent<ContinueBannerArea>();
    popup->posYOffer = -120.f;
    popup->posYNoOffer = 0.f;

    GameObject* panel = Ui::Child(root, "Panel", {0, 0}, {900, 1100});
    popup->objPanel = panel;
    GameObject* header = Ui::Child(*panel, "HeaderNormal", {0, 470}, {900, 140});
    popup->objHeaderNormal = header;
    popup->txtTitle = Ui::TextChild(*header, "TxtTitle", {0, 0}, {700, 120}, "");
    GameObject* headerNightmare = Ui::Child(*panel, "HeaderNightmare", {0, 470}, {900, 140});
    popup->objHeaderNightmare = headerNightmare;
    popup->txtTitleNightmare = Ui::TextChild(*headerNightmare, "TxtTitle", {0, 0}, {700, 120}, "");
    // Both headers have the same place, so this one stays hidden until SetUpHeader chooses.
    headerNightmare->SetActive(false);

    GameObject* picture = Ui::Child(*panel, "ImgContent", {0, 180}, {300, 300});
    popup->imgContent = picture->AddComponent<platform::Image>();
    popup->txtContent = Ui::TextChild(*panel, "TxtContent", {0, -40}, {760, 160}, "");
    popup->txtQuantity = Ui::TextChild(*panel, "TxtQuantity", {120, 80}, {160, 80}, "x1");

    popup->btnBuyCoin = Ui::ButtonChild(*panel, "BtnBuyCoin", {-200, -330}, {340, 140});
    popup->txtCost = Ui::TextChild(popup->btnBuyCoin->gameObject(), "TxtCost", {30, 0}, {200, 100}, "0");
    // An empty group above the coin button's label; RefreshUI shows it only with the coin option.
    popup->groupQuantityBtnCoinNormal = Ui::Child(popup->btnBuyCoin->gameObject(), "Quantity", {0, 60}, {160, 60});
    popup->txtsGet.push_back(Ui::TextChild(popup->btnBuyCoin->gameObject(), "TxtGet", {0, -50}, {200, 60}, "GET x1"));

    popup->btnCoinMore = Ui::ButtonChild(*panel, "BtnCoinMore", {200, -330}, {340, 140});
    GameObject& more = popup->btnCoinMore->gameObject();
    popup->txtQuantityBtnCoinMore = Ui::TextChild(more, "TxtQuantity", {0, 60}, {160, 60}, "x1");
    popup->txtCoinValueCoinMore = Ui::TextChild(more, "TxtCoinValue", {30, 0}, {200, 100}, "0");
    popup->txtCoinValueCoinMoreReal = Ui::TextChild(more, "TxtCoinValueReal", {30, -50}, {200, 60}, "0");
    // Shares its place with the advertisement buttons below, so it starts hidden; RefreshUI shows
    // it after hiding them.
    more.SetActive(false);

    popup->btnBuyAds = Ui::ButtonChild(*panel, "BtnBuyAds", {200, -330}, {340, 140});
    popup->btnBuyAdsCount = Ui::ButtonChild(*panel, "BtnBuyAdsCount", {200, -330}, {340, 140});
    popup->txtAdsCount = Ui::TextChild(popup->btnBuyAdsCount->gameObject(), "TxtAdsCount", {0, -50}, {200, 60}, "");
    popup->btnBuyAdsGray = Ui::ButtonChild(*panel, "BtnBuyAdsGray", {200, -330}, {340, 140});
    popup->txtAdsCountGray =
        Ui::TextChild(popup->btnBuyAdsGray->gameObject(), "TxtAdsCountGray", {0, -50}, {200, 60}, "");
    popup->btnClose = Ui::ButtonChild(*panel, "BtnClose", {390, 490}, {100, 100});

    // The bar belongs to the root and not to the panel, so moving or hiding the panel doesn't take
    // it along.
    popup->coinBar = ResourcesBar::BuildPopupCoinBar(root);

    // Pushed popups start hidden; the framework shows them.
    root.SetActive(false);
}

}  // namespace

void MoreBoosterPopup::RegisterTemplates() {
    // Registration only stores the builder under the template name; the objects are made when the
    // builder is run with a root.
    UiTemplate::RegisterOnce(TemplateName, BuildMoreBoosterPopup);
}
