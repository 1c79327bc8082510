/*
 * Shows the player's segment and its metrics on a developer page and lets two buttons raise the
 * counts behind them. BuildPage creates the controls and binds them. From then on the text is
 * redrawn on enable, on a tap of the segment button and on UserSegmentData::OnChangeData, to which
 * the panel is subscribed while enabled. The metrics are read afresh at each redraw, so the panel
 * holds no copy that could go stale.
 */
#include "devtools/TestSegmentGroup.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/text/NumberFormat.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "remote_config/UserSegmentData.h"
#include "remote_config/UserSegmentUtils.h"
#include "devtools/ScenePageControls.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using scene_page::CaptionedButton;
using scene_page::kButtonSize;

}  // namespace

void TestSegmentGroup::BuildPage(platform::GameObject& root) {
    auto* panel = root.AddComponent<TestSegmentGroup>();
    panel->btnUserSegment = CaptionedButton(root, "BtnUserSegment", {0, 300}, "Segment");
    panel->btnAddRewardSegment = CaptionedButton(root, "BtnAddRewardSegment", {-170, 200}, "+1 rewarded ad");
    panel->btnAddDayLoginSegment = CaptionedButton(root, "BtnAddDayLoginSegment", {170, 200}, "+1 login day");
    platform::GameObject* detail = UiTemplate::Child(root, "DetailUserSegment", {0, -150}, {660, 600});
    panel->txtDetailUserSegment = UiTemplate::TextChild(*detail, "TxtDetailUserSegment", {0, 0}, {660, 600}, "");
    panel->Bind();
    // Shown before its controls existed: show them now.
    if (panel->isActiveAndEnabled()) panel->ShowUserSegment();
}

// A second call returns at once; otherwise one tap would run its handler twice and count two ads
// or two days.
void TestSegmentGroup::Bind() {
    if (bound_) return;
    bound_ = true;
    if (btnUserSegment) btnUserSegment->onClick.AddListener([this] { ShowUserSegment(); });
    // The two counting handlers do not redraw; the text follows through OnChangeData.
    if (btnAddRewardSegment) btnAddRewardSegment->onClick.AddListener([] { UserSegmentData::LogWatchAdReward(); });
    if (btnAddDayLoginSegment) btnAddDayLoginSegment->onClick.AddListener([] { UserSegmentData::NewDay(); });
}

void TestSegmentGroup::OnEnable() {
    // The flag keeps a repeated enable from adding a second subscription.
    if (!subscribed_) {
        UserSegmentData::OnChangeData.Add(this, &TestSegmentGroup::ShowUserSegment);
        subscribed_ = true;
    }
    // Changes made while the panel was disabled were not delivered to it, so the text is redrawn
    // on each enable.
    ShowUserSegment();
}

void TestSegmentGroup::OnDisable() {
    if (!subscribed_) return;
    // Removes the same object and method pair that OnEnable added, so no change reaches a disabled
    // panel.
    UserSegmentData::OnChangeData.Remove(this, &TestSegmentGroup::ShowUserSegment);
    subscribed_ = false;
}

std::string TestSegmentGroup::DetailText() {
    using platform::ToString;
    const GameData* data = GameData::Instance();
    // The 14-day average comes from the player record, unlike the other metrics, and shows as 0
    // while there is no record.
    const float spend14 = data ? data->GetAverageCoinSpendInLastDays(14) : 0.f;
    return "Total reward: " + ToString(UserSegmentData::TotalAdRewardWatched()) +
           "\nTotal login: " + ToString(UserSegmentData::TotalDayLogin()) +
           "\nAvg reward($): " + ToString(UserSegmentData::AvgAdRewardPerDay()) +
           "\nTotal iap ($): " + ToString(UserSegmentData::TotalRevenueIAP()) +
           "\nHighest iap ($): " + ToString(UserSegmentData::HighestRevenueIAP()) +
           "\nRecent iap($): " + ToString(UserSegmentData::LastestRevenueIAP()) +
           "\nAvg purchase: " + ToString(UserSegmentData::AvgRevenueIAP()) +
           "\nTotal purchase: " + ToString(UserSegmentData::TotalPurchaseIAP()) +
           "\nAVG coin spend 1d: " + ToString(UserSegmentData::AvgCoinSpendLast1Day()) +
           "\nAVG coin spend 3d: " + ToString(UserSegmentData::AvgCoinSpendLast3Days()) +
           "\nAVG coin spend 7d: " + ToString(UserSegmentData::AvgCoinSpendLast7Days()) +
           "\nAVG coin spend 14d: " + ToString(spend14);
}

void TestSegmentGroup::ShowUserSegment() {
    // Caption and detail text are handled apart: a missing button or caption does not stop the
    // metrics from being written.
    if (btnUserSegment)
        if (auto* caption = btnUserSegment->gameObject().GetComponentInChildren<platform::Text>(true))
            caption->SetText(std::string(ToString(UserSegmentUtils::CurrentSegmentType())));
    if (!txtDetailUserSegment) return;
    txtDetailUserSegment->SetText(DetailText());
    if (platform::Transform* parent = txtDetailUserSegment->transform().parent()) parent->gameObject().SetActive(true);
}
