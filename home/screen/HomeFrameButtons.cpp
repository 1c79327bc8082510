// The home screen's feature buttons: which show, and what their taps do. A button is shown
// exactly when its scene object is active.
//
// Only the no-ads button is on the screen so far. The buttons of the other features (daily
// reward, offers, live-ops events, passes, kits) come with those features and their rules with
// them; until then their checks have nothing to decide, and those of the switched-off events
// (Christmas, Black Friday, Dazzling Drop, Valentine, women's day, spring day) only ever hide.
#include "ads/RuzIRE.h"
#include "home/frames/FrameManager.h"
#include "home/screen/HomeFrame.h"
#include "home/widgets/AvatarController.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Selectable.h"
#include "player_data/record/GameData.h"
#include "remote_config/CV_Data.h"

namespace {

// The no-ads pass's remote switch comes with the pass; until then it is off.
bool NoAdsVipPassRemoteEnabled() {
    return false;
}

}  // namespace

void HomeFrame::CheckShowNoAdsButton(bool withLevelTest) {
    if (!btnNoAds) return;
    bool show = !RuzIRE::IsNoAds() && !NoAdsVipPassRemoteEnabled();
    if (show && withLevelTest) {
        const GameData* data = GameData::Instance();
        const int32_t level = data ? data->Level() : 1;
        show = level >= CV_Data::GetIntData("lv_no_ads_eligible");
    }
    btnNoAds->gameObject().SetActive(show);
}

void HomeFrame::OnClickBtnNoAds() {
    // The purchase placement "home_icon_pack" comes with the analytics placements.
    if (FrameManager* manager = FrameManager::Instance()) manager->Push<FrameBase>("NoAdsPopup");
}

void HomeFrame::RefreshProfile() {
    if (AvatarController* avatar = FindAvatarController()) avatar->ForceApplyAvatar();
}

// Buttons of features that do not exist yet: nothing to decide.
void HomeFrame::CheckBtnJoin() {}
void HomeFrame::CheckShowDailyIcon() {}
void HomeFrame::RefreshDaily() {}
void HomeFrame::RefreshLocalizeTextDaily() {}
void HomeFrame::CheckShowCoinOffersIcon() {}
void HomeFrame::RefreshStatusButtonSpecialDeal() {}
void HomeFrame::CheckShowChainOfferButton() {}
void HomeFrame::RefreshChainOfferButton() {}
void HomeFrame::CheckShowThanksGivingButton() {}
void HomeFrame::CheckShowUmbrellaButton() {}
void HomeFrame::CheckShowButtonIAPRotationOdd() {}
void HomeFrame::CheckShowButtonIAPRotationEven() {}
void HomeFrame::CheckShowButtonCardGuaranteedPack() {}
void HomeFrame::CheckShowButtonHallowWeen() {}
void HomeFrame::CheckShowButtonHalloweenIAP() {}
void HomeFrame::CheckShowButtonChristmas() {}
void HomeFrame::CheckShowButtonChristmasIapWishlist() {}
void HomeFrame::CheckShowChristmasEndlessButton() {}
void HomeFrame::CheckShowButtonWinterTrinkets() {}
void HomeFrame::CheckShowButtonMasterPass() {}
void HomeFrame::CheckShowButtonBlackFriday() {}
void HomeFrame::CheckShowButtonPiggyBank() {}
void HomeFrame::CheckShowButtonDazzlingDrop() {}
void HomeFrame::CheckShowButtonAnniversary() {}
void HomeFrame::CheckShowSOOC() {}
void HomeFrame::CheckShowButtonValentineIap() {}
void HomeFrame::CheckShowButtonWomenDayIap() {}
void HomeFrame::CheckShowHardLevelKitButtons() {}
void HomeFrame::CheckShowButtonWinStreak() {}
void HomeFrame::CheckShowButtonSpringDayIap() {}
void HomeFrame::CheckShowButtonStarterPackIap() {}
void HomeFrame::CheckShowButtonRecurring1Plus1Iap() {}
void HomeFrame::CheckShowButtonRecurringOneOrAll() {}
void HomeFrame::CheckShowButtonSecretDeal() {}
void HomeFrame::CheckShowButtonSummerOffer1() {}
void HomeFrame::CheckShowButtonSummerOffer2() {}
