#include "ui_kit/widgets/ResourcesBar.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "analytics/Metricove.h"
#include "framework/events/GameConst.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/frames/PresentationHolds.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/text/Culture.h"
#include "platform/text/NumberFormat.h"
#include "platform/text/Rounding.h"
#include "platform/tween/Tween.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "player_data/record/GameData.h"
#include "ui_kit/kit/GameplayUIOptionConfig.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/KitSafeArea.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/EffectUIManager.h"

namespace {

constexpr const char* kShopPopupName = "ShopPopup";

// Equal within a float's precision: the count's end test.
bool Approximately(float a, float b) {
    const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                     std::numeric_limits<float>::denorm_min() * 8.f);
    return std::fabs(b - a) < tolerance;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// The integer nearest to the running value, halves to even. A float near the largest count can
// round above it (2147483647 reads as 2^31), which no int holds: such a value is the largest count.
int32_t NearestCoin(float value) {
    const double rounded = platform::Round(static_cast<double>(value), platform::MidpointRounding::ToEven);
    if (rounded >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(rounded);
}

std::string ActiveSceneName() {
    return platform::SceneManager::GetActiveScene().name;
}

}  // namespace

std::string ResourcesBar::FormatCoin(int32_t value) {
    // The short forms are read by the player, so they follow the device's number format.
    const platform::CultureInfo& culture = platform::CultureInfo::CurrentCulture();
    const double v = value;
    if (value < 1'000) return std::to_string(value);
    if (value < 10'000) return platform::ToString(v / 1'000.0, "0.##", culture) + "K";
    if (value < 1'000'000) return platform::ToString(v / 1'000.0, "0", culture) + "K";
    if (value < 1'000'000'000) return platform::ToString(v / 1'000'000.0, "0.#", culture) + "M";
    return platform::ToString(v / 1'000'000'000.0, "0.#", culture) + "B";
}

void ResourcesBar::Awake() {
    if (KitButton* button = btnAddCoin.Get()) button->OnClicked.Add(this, &ResourcesBar::OnClickPlus);
    _rectTransform = coinIcon;
    SetPlusImage();
}

platform::RectTransform* ResourcesBar::Icon() {
    // A bar made outside a template wakes before its icon is set: it takes the icon when it is first needed.
    if (!_rectTransform) _rectTransform = coinIcon;
    return _rectTransform.Get();
}

void ResourcesBar::OnDestroy() {
    if (KitButton* button = btnAddCoin.Get()) button->OnClicked.Remove(this, &ResourcesBar::OnClickPlus);
    Listen(false);
    if (platform::RectTransform* icon = _rectTransform.Get()) platform::DOKill(icon);
}

void ResourcesBar::OnEnable() {
    if (platform::RectTransform* icon = Icon()) _oriAchoredPos = icon->anchoredPosition();
    if (!CheckOnEnable) return;
    RefreshData();
    Listen(true);
}

void ResourcesBar::OnDisable() {
    Listen(false);
}

void ResourcesBar::Listen(bool on) {
    if (on == listening_) return;
    if (on)
        GameConst::OnChangeCoin.Add(this, &ResourcesBar::OnChangeCoin);
    else
        GameConst::OnChangeCoin.Remove(this, &ResourcesBar::OnChangeCoin);
    listening_ = on;
}

void ResourcesBar::RefreshData() {
    if (const GameData* data = GameData::Instance()) coinTarget = coin = data->Coin();
    // A refresh shows the total as it is: a count under way has nothing left to do.
    _isAnimatingCoin = false;
    ShowCoin();
    if (platform::GameObject* plus = objPlus.Get()) plus->SetActive(isPlus);
    if (KitButton* button = btnAddCoin.Get())
        if (platform::Button* ui = button->UiButton()) ui->SetInteractable(isPlus);
}

void ResourcesBar::ShowCoin() {
    if (platform::Text* text = txtCoin.Get()) text->SetText(FormatCoin(coin));
}

void ResourcesBar::OnChangeCoin(ChangeCoinArgs args) {
    if (!autoRefreshDataIfChangeCoin_) return;
    if (args.IsAddition)
        SetCoinTarget(args.CurrentCoin);
    else
        RefreshData();
}

void ResourcesBar::SetCoinTarget(int32_t value) {
    coinTarget = value;
    if (coinTarget == coin) return;
    _isAnimatingCoin = true;
    // Speed from the whole difference: every count lasts the same time, large or small.
    _coinAnimSpeed = static_cast<float>(std::fabs(static_cast<double>(coinTarget) - coin)) / COIN_ANIM_DURATION;
    _coinFloat = static_cast<float>(coin);
}

void ResourcesBar::Update() {
    if (coinTarget == coin || PresentationHolds::IsPauseUpdateCoinBar || !_isAnimatingCoin) return;
    const float target = static_cast<float>(coinTarget);
    _coinFloat = MoveTowards(_coinFloat, target, _coinAnimSpeed * platform::Time::deltaTime());
    coin = NearestCoin(_coinFloat);
    ShowCoin();
    // The rounded count can land on the target before the float does; the count is over then,
    // or the bar would report a count that never ends.
    if (coin == coinTarget || Approximately(_coinFloat, target)) {
        _isAnimatingCoin = false;
        coin = coinTarget;
        ShowCoin();
    }
}

void ResourcesBar::ShowVFX() {
    ++vfxPlayed_;
    if (platform::RectTransform* icon = Icon()) {
        // From the remembered place every time, so bumps in a row never drift.
        icon->SetAnchoredPosition(_oriAchoredPos);
        platform::DOKill(icon);
        const platform::Vector2 home = _oriAchoredPos;
        platform::Ref<platform::RectTransform> target(icon);
        platform::DOAnchorPos(icon, {home.x, home.y + BumpHeight}, BumpSeconds).OnComplete([target, home] {
            if (platform::RectTransform* rect = target.Get()) platform::DOAnchorPos(rect, home, BumpSeconds);
        });
    }
    if (platform::GameObject* object = ObjCoin())
        if (EffectUIManager* effects = EffectUIManager::Find()) effects->ShowGetCoinEffect(object->transform().position());
}

void ResourcesBar::OnClickPlus() {
    if (!isPlus) return;
    const std::string scene = ActiveSceneName();
    if (scene == "Home") {
        Metricove::Data().IAPPlacement = IAPPlacement::home_coin_display;
        if (!openHomeShop || !openHomeShop())
            platform::Debug::LogError("ResourcesBar: no menu bar to open the shop from");
    } else if (scene == "Gameplay") {
        Metricove::Data().IAPPlacement = IAPPlacement::ingame_coin_display;
        if (FrameManager* manager = FrameManager::Instance()) manager->Push<FrameBase>(kShopPopupName);
    }
}

void ResourcesBar::SetPlusImage() {
    platform::Image* image = btnPlusUI.Get();
    if (!image) return;
    image->SetSprite(GameplayUIOptionConfig::iconPlusNewSprite);
    image->SetNativeSize();
    if (platform::RectTransform* rect = image->rectTransform()) {
        const platform::Vector2 offset = ActiveSceneName() == "Home" ? platform::Vector2{0, 0} : platform::Vector2{0, -2};
        const platform::Vector2 at = rect->anchoredPosition();
        rect->SetAnchoredPosition({at.x + offset.x, at.y + offset.y});
    }
}

ResourcesBar* ResourcesBar::BuildPopupCoinBar(platform::GameObject& popupRoot, bool inSafeAreaHolder) {
    // The bar sits in a holder that fills the safe area, so it stays out of a notch while the
    // popup's dim still covers the whole screen.
    platform::GameObject* holder = &popupRoot;
    if (inSafeAreaHolder) {
        platform::Transform* found = popupRoot.transform().Find(SafeAreaHolderName);
        holder = found ? &found->gameObject() : UiTemplate::Child(popupRoot, SafeAreaHolderName);
        if (!found) {
            UiLayout::Apply(*holder, UiLayout::Fill(""));
            holder->AddComponent<KitSafeArea>();
        }
    }
    platform::GameObject* object = UiTemplate::Child(*holder, "CoinBar", {0, 880}, {360, 100});
    auto* bar = object->AddComponent<ResourcesBar>();
    bar->coinIcon = UiTemplate::RectOf(*UiTemplate::Child(*object, "CoinIcon", {-130, 0}, {80, 80}));
    bar->txtCoin = UiTemplate::TextChild(*object, "TxtCoin", {40, 0}, {200, 80}, "0");
    UiLayout::Apply(*object, {
        UiLayout::Paint("", UiLayout::Colored(UiPalette::Bar)),
        UiLayout::Paint("CoinIcon", UiLayout::Colored(UiPalette::Coin)),
        UiLayout::Paint("TxtCoin", UiLayout::Label(52)),
    });
    return bar;
}
