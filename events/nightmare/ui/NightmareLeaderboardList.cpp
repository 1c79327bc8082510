// The board's list: rows on demand, the sticky player row, row sizing, the mask, and the fit above
// the purchase banner.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "ads/MediationManager.h"
#include "events/nightmare/ui/NightmareLeaderboardPopupBase.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Templates.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

using platform::RectTransform;
using platform::Vector2;
using platform::Vector3;

namespace {

// Null when the component is null or its transform is not a RectTransform, so callers need only
// one test.
RectTransform* RectOf(platform::Component* component) {
    return component ? dynamic_cast<RectTransform*>(&component->transform()) : nullptr;
}

RectTransform* RectOf(platform::Transform* transform) { return dynamic_cast<RectTransform*>(transform); }

platform::VerticalLayoutGroup* GroupOf(platform::Transform* container) {
    return container ? container->gameObject().GetComponent<platform::VerticalLayoutGroup>() : nullptr;
}

// Equal within float rounding: a relative 1e-6, or a few of the smallest float steps near 0.
bool Approximately(float a, float b) {
    // Near 100 the tolerance is 0.0001, so 100 and 100.00005 count as equal while 100 and 100.5 do
    // not. The fixed floor matters when both values are 0: the relative part is then 0, and the
    // strict comparison would call them different.
    const float scale = std::max(std::abs(a), std::abs(b));
    return std::abs(a - b) < std::max(1e-6f * scale, 8.f * std::numeric_limits<float>::min());
}

// The point of the rectangle's own space, in another rectangle's space.
Vector3 PointIn(const RectTransform& space, const RectTransform& of, Vector2 local) {
    // The way through world space makes this work for rectangles with different parents, scales or
    // pivots.
    return space.InverseTransformPoint(of.TransformPoint({local.x, local.y, 0}));
}

// A row of the list that only keeps the sticky row's place: invisible and not touchable.
void SetSpaceHolder(NightmareLeaderboardRow& row, bool holder) {
    // The row is made transparent and not deactivated, because the layout must keep its slot:
    // UpdateStickyRow reads the place and size of that slot. Rows are reused, so one that held the
    // player before is restored here, and a row without a group was never a holder.
    auto* group = row.gameObject().GetComponent<platform::CanvasGroup>();
    if (holder) {
        if (!group) group = row.gameObject().AddComponent<platform::CanvasGroup>();
        group->SetAlpha(0.f);
        group->SetInteractable(false);
        group->SetBlocksRaycasts(false);
    } else if (group) {
        group->SetAlpha(1.f);
        group->SetInteractable(true);
        group->SetBlocksRaycasts(true);
    }
}

}  // namespace

// Empties the container of the rows placed there in the template, so that the list holds only the
// copies RefreshRows makes. It runs before SetupStickyRow, while the sticky row may still lie
// among them.
void NightmareLeaderboardPopupBase::ClearTemplateRows() {
    platform::Transform* container = rowContainer.Get();
    if (!container) return;
    // The row template and the sticky row are references the list still needs, should the
    // template keep them under the container.
    const platform::Transform* keepTemplate = rowTemplate ? &rowTemplate->transform() : nullptr;
    const platform::Transform* keepSticky = myRow ? &myRow->transform() : nullptr;
    // Going from the end keeps the indices still to visit valid should a child leave the
    // container.
    for (int i = container->childCount() - 1; i >= 0; --i) {
        platform::Transform* child = container->GetChild(i);
        if (!child || child == keepSticky) continue;
        if (child == keepTemplate) {
            // Kept, but out of the list: an active template would take the first slot. Copies
            // are activated as they are bound.
            child->gameObject().SetActive(false);
            continue;
        }
        // Deactivated first, so the row leaves the layout at once, whenever its destruction takes
        // effect.
        child->gameObject().SetActive(false);
        platform::Object::Destroy(&child->gameObject());
    }
}

// Places the player's own row beside the scroll rect instead of inside its content, so that it
// does not scroll along and UpdateStickyRow can position it freely. Needs _scrollRect, which
// OnCreated looks up beforehand.
void NightmareLeaderboardPopupBase::SetupStickyRow() {
    platform::ScrollRect* scroll = _scrollRect.Get();
    if (myRow && scroll) {
        platform::Transform* parent = scroll->transform().parent();
        if (!parent) parent = &scroll->transform();
        if (!myRow->transform().IsChildOf(&transform())) {
            // A reference to a row outside the popup: the popup shows its own copy.
            NightmareLeaderboardRow* copy = platform::Instantiate(myRow.Get(), parent);
            if (!copy) {
                // Never take the outside row over: the board goes without a sticky row.
                platform::Debug::LogError("[DizivUdedaruve] the leaderboard's sticky row could not be copied");
                // With myRow empty, RefreshRows leaves the player's list row visible instead of
                // turning it into a space holder, so the player still appears on the board.
                myRow = nullptr;
                return;
            }
            myRow = copy;
        }
        NightmareLeaderboardRow* row = myRow.Get();
        row->transform().SetParent(parent, false);
        if (RectTransform* rect = RectOf(row)) {
            rect->SetPivot({0.5f, 0.5f});
            // With both anchors in one point the row's size no longer depends on its parent's, and
            // the sizes set in UpdateStickyRow hold.
            rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        }
        // Later siblings draw on top, so the place right after the scroll rect puts the row over
        // the list but still under whatever follows the list. If the scroll rect itself had to
        // serve as parent, the last place does the same.
        if (parent == scroll->transform().parent())
            row->transform().SetSiblingIndex(scroll->transform().GetSiblingIndex() + 1);
        else
            row->transform().SetAsLastSibling();
        auto* element = row->gameObject().GetComponent<platform::LayoutElement>();
        if (!element) element = row->gameObject().AddComponent<platform::LayoutElement>();
        // A layout group on the parent would otherwise move the row away from where
        // UpdateStickyRow puts it.
        element->SetIgnoreLayout(true);
        // The row covers part of the list without being inside it, so it needs the scroll rect as
        // the target for drags that begin on it.
        auto* forwarder = row->gameObject().GetComponent<NightmareLeaderboardDragForwarder>();
        if (!forwarder) forwarder = row->gameObject().AddComponent<NightmareLeaderboardDragForwarder>();
        forwarder->Target = scroll;
    }
    // The rank effects are attached even without a scroll rect, and either of them may be null.
    if (NightmareLeaderboardRow* row = myRow.Get())
        row->AttachRankFx(rankUpFx ? &rankUpFx->gameObject() : nullptr,
                          rankFinishFx ? &rankFinishFx->gameObject() : nullptr);
}

// Binds the entries to pooled rows in their given order. The pool grows but does not shrink: with
// 50 rows from an earlier board and 30 entries now, the first 30 are bound, the other 20 are
// deactivated and _activeRowCount becomes 30.
void NightmareLeaderboardPopupBase::RefreshRows(const std::vector<DizivUdedaruveLeaderboardEntry>& entries) {
    // Cleared before the early return, so the sticky row does not go on following a row of the
    // former board.
    _playerListRow = nullptr;
    platform::Transform* container = rowContainer.Get();
    if (!rowTemplate || !container) return;
    size_t used = 0;
    for (const DizivUdedaruveLeaderboardEntry& entry : entries) {
        if (used >= _rows.size()) {
            NightmareLeaderboardRow* copy = platform::Instantiate(rowTemplate.Get(), container);
            if (!copy) break;  // the copy's failure is logged; the board shows the rows it has
            _rows.push_back(copy);
        }
        NightmareLeaderboardRow* row = _rows[used++];
        row->gameObject().SetActive(true);
        row->Bind(entry);
        // Called for every bound row, not just the player's, because a reused row may still be a
        // space holder from the last board. Without a sticky row the player's list row stays
        // visible.
        SetSpaceHolder(*row, entry.IsPlayer && myRow);
        if (entry.IsPlayer && !_playerListRow) _playerListRow = row;
    }
    for (size_t i = used; i < _rows.size(); ++i) _rows[i]->gameObject().SetActive(false);
    _activeRowCount = static_cast<int32_t>(used);
    // Comes last: the space reserved for the sticky row depends on the player's row and the active
    // count set above.
    ApplyVisibleRowHeight();
}

// Binds the sticky row and scrolls the list so that the player's row is centred. RefreshRows must
// have run before, as it sets _playerListRow. Without a player the sticky row keeps its old
// content, but UpdateStickyRow hides it.
void NightmareLeaderboardPopupBase::RefreshPlayer(const DizivUdedaruveLeaderboardEntry* player) {
    if (NightmareLeaderboardRow* row = myRow.Get(); row && player) row->Bind(*player);
    // The centred position is computed from the rows' rectangles, which would still be those of
    // the former layout without this rebuild.
    if (RectTransform* container = RectOf(rowContainer.Get()))
        platform::LayoutRebuilder::ForceRebuildLayoutImmediate(container);
    platform::ScrollRect* scroll = _scrollRect.Get();
    if (scroll && _playerListRow) {
        const float position =
            NightmareLeaderboardUi::GetCenteredNormalizedPosition(RectOf(_playerListRow), scroll, 0.f);
        // Movement left over from a swipe would carry the list away from the new position.
        scroll->StopMovement();
        scroll->SetVerticalNormalizedPosition(position);
    }
    UpdateStickyRow();
}

void NightmareLeaderboardPopupBase::ApplyVisibleRowHeight() {
    if (platform::VerticalLayoutGroup* group = GroupOf(rowContainer.Get())) {
        platform::RectOffset padding = group->padding();
        // Taken once, before any reserve was added. A negative value means not captured yet.
        if (_baseBottomPadding < 0) _baseBottomPadding = padding.bottom;
        // The reserve of the previous board is removed before measuring, so that the row height is
        // computed with the template's own padding.
        if (padding.bottom != _baseBottomPadding) {
            padding.bottom = _baseBottomPadding;
            group->SetPadding(padding);
        }
    }
    _rowHeight = NightmareLeaderboardUi::ApplyVisibleRowHeight(_rows, rowContainer.Get(), _scrollRect.Get(),
                                                               visibleRowCount, GetRowViewportHeight());
    // No reserve equals -1, so the call below writes the padding again even when the reserve is
    // the same as before; it was just reset above.
    _reservedSpace = -1;
    ReserveStickyRowSpace();
}

// Adds bottom padding worth one row to the list. With a row height of 120.5, a spacing of 10 and a
// base padding of 20, the reserve is rounded up to 131 and the padding becomes 151. With 50 active
// rows and the player at index 49 nothing is reserved, because the sticky row then covers its own
// slot at the end.
void NightmareLeaderboardPopupBase::ReserveStickyRowSpace() {
    platform::VerticalLayoutGroup* group = GroupOf(rowContainer.Get());
    if (!group || _baseBottomPadding < 0) return;
    int32_t reserve = 0;
    if (myRow && _rowHeight > 0.f && _playerListRow) {
        const auto at = std::find(_rows.begin(), _rows.end(), _playerListRow);
        const auto position = static_cast<int32_t>(at - _rows.begin());
        // The last rows need room to scroll above the pinned row, unless the player's is last.
        if (at != _rows.end() && _activeRowCount != position + 1)
            reserve = static_cast<int32_t>(std::ceil(_rowHeight + group->spacing()));
    }
    // Unchanged space must not trigger another layout pass.
    if (reserve == _reservedSpace) return;
    _reservedSpace = reserve;
    platform::RectOffset padding = group->padding();
    padding.bottom = _baseBottomPadding + reserve;
    group->SetPadding(padding);
    if (RectTransform* container = RectOf(rowContainer.Get())) platform::LayoutRebuilder::MarkLayoutForRebuild(container);
}

// Lays the sticky row exactly over the player's slot while that slot is fully in view, and pins it
// to the viewport's bottom edge otherwise. It runs after every frame's updates and on each scroll
// event, so it changes the objects only where a value differs.
void NightmareLeaderboardPopupBase::UpdateStickyRow() {
    NightmareLeaderboardRow* sticky = myRow.Get();
    if (!sticky) return;
    platform::ScrollRect* scroll = _scrollRect.Get();
    NightmareLeaderboardRow* listRow = _playerListRow;
    const bool show = scroll && listRow && listRow->gameObject().activeInHierarchy();
    if (sticky->gameObject().activeSelf() != show) sticky->gameObject().SetActive(show);
    RectTransform* stickyRect = RectOf(sticky);
    RectTransform* listRect = show ? RectOf(listRow) : nullptr;
    RectTransform* viewport = show ? NightmareLeaderboardUi::GetViewport(scroll) : nullptr;
    // The mask goes back to its own padding, or the strip cut away for a pinned row would stay
    // empty with no row in it.
    if (!stickyRect || !listRect || !viewport) {
        _stickyOutOfView = false;
        SetMaskExtraBottomPadding(0.f);
        return;
    }

    // The slot's size can change with the row height, and the copy has to match it to cover it.
    const Vector2 size = listRect->rect().size();
    if (stickyRect->rect().size() != size) {
        stickyRect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.x);
        stickyRect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.y);
    }

    // Everything is compared in the viewport's space. With a view from -400 to 400, a row height
    // of 100 and an epsilon below 10, a centre at -360 puts the lower edge at -410: out of view,
    // so the row is pinned with its centre at -350. A centre at exactly -350 just fits and is
    // followed. The epsilon keeps rounding at the edge from flipping between the two.
    const Vector3 centre = PointIn(*viewport, *listRect, listRect->rect().center());
    const float h = size.y;
    const platform::Rect view = viewport->rect();
    const bool below = centre.y - h / 2.f < view.yMin() - StickyEdgeEpsilon;
    const bool above = centre.y + h / 2.f > view.yMax() + StickyEdgeEpsilon;
    const bool outOfView = below || above;
    // Out of view either way, the row waits at the bottom edge.
    const Vector3 target = outOfView ? Vector3(centre.x, view.yMin() + h / 2.f, centre.z) : centre;
    const Vector3 world = viewport->TransformPoint(target);
    // The row is shifted by the distance between the two centres and not set to the target
    // directly, because its position is that of its pivot, which need not be its centre.
    const Vector3 now = stickyRect->TransformPoint({stickyRect->rect().center().x, stickyRect->rect().center().y, 0});
    if (now != world) stickyRect->SetPosition(stickyRect->position() + (world - now));

    // The list is clipped above a pinned row, so that other rows do not show behind it.
    SetMaskExtraBottomPadding(outOfView ? h + stickyMaskBottomOffset : 0.f);
    _stickyOutOfView = outOfView;
}

// Sets the mask's bottom padding to its own value plus the extra. The own value is captured on the
// first call, so repeated calls do not add up: with 5 at the start, an extra of 110 gives 115 and
// an extra of 0 gives 5 again. A negative extra counts as 0.
void NightmareLeaderboardPopupBase::SetMaskExtraBottomPadding(float extra) {
    platform::RectMask2D* mask = scrollMask.Get();
    if (!mask) return;
    platform::Vector4 padding = mask->padding();
    if (!_maskPaddingCaptured) {
        _maskPaddingCaptured = true;
        _baseMaskBottomPadding = padding.y;
    }
    const float bottom = std::max(extra, 0.f) + _baseMaskBottomPadding;
    // This runs every frame, so an unchanged padding is not written again.
    if (Approximately(padding.y, bottom)) return;
    padding.y = bottom;
    mask->SetPadding(padding);
}

// Softens the list's upper and lower edges while the popup runs and makes them hard when it is
// disabled. The horizontal softness stays as it is.
void NightmareLeaderboardPopupBase::ApplyMaskSoftness(bool active) {
    platform::RectMask2D* mask = scrollMask.Get();
    if (!mask) return;
    if (active && !_scrollRect) return;
    const Vector2 softness = mask->softness();
    const Vector2 wanted{softness.x, active ? static_cast<float>(scrollingSoftnessY) : 0.f};
    if (softness != wanted) mask->SetSoftness(wanted);
}

// The viewport height the rows are sized for, or -1 while the template's list height is not
// captured. With a template height of 900, a list shortened to 700 and a viewport of 680, the
// result is 900 - 700 + 680 = 880, so a purchase banner shows fewer rows instead of smaller ones.
float NightmareLeaderboardPopup::GetRowViewportHeight() const {
    platform::ScrollRect* scroll = _scrollRect.Get();
    if (!scroll || _baseListHeight < 0.f) return -1.f;
    const RectTransform* list = RectOf(scroll);
    const RectTransform* viewport = NightmareLeaderboardUi::GetViewport(scroll);
    if (!list || !viewport) return -1.f;
    // Rows keep the height they have at the template's list height when the list is shortened.
    return _baseListHeight - list->rect().height + viewport->rect().height;
}

// Without an ad manager no ads banner counts as shown.
bool NightmareLeaderboardPopup::IsAdsBannerShown() {
    if (!MediationManager::Exists()) return false;
    const MediationManager* ads = MediationManager::Instance();
    return ads && ads->IsAdsBannerLoaded;
}

// Finds the component of this popup, inactive children included, that lives at the given address.
// The cast to const void* yields the start of the complete object, so the argument must be that
// address too. The last answer is kept, even when nothing was found, because the list fit asks
// every frame.
platform::Component* NightmareLeaderboardPopupBase::FindOwnComponent(const void* object) {
    if (!object) return nullptr;
    if (object != _ownComponentFor) {
        _ownComponentFor = object;
        _ownComponent = nullptr;
        for (platform::Component* component : gameObject().GetComponentsInChildren<platform::Component>(true))
            if (dynamic_cast<const void*>(component) == object) {
                _ownComponent = component;
                break;
            }
    }
    return _ownComponent.Get();
}

// Sets the list's height so that it ends above the purchase banner, or above the room kept at the
// bottom when that banner is hidden. With the list's top at 400, the banner's top at -350 and a
// gap of 20, the limit is -330 and the height 730. If no banner component is found, the list gets
// its template height back.
void NightmareLeaderboardPopup::FitListAboveBanner() {
    platform::ScrollRect* scroll = _scrollRect.Get();
    RectTransform* list = RectOf(scroll);
    RectTransform* parent = list ? list->parentRectTransform() : nullptr;
    if (!list || !parent) return;
    // Captured before the first resize below, since afterwards the rectangle no longer shows the
    // template's height.
    if (_baseListHeight < 0.f) _baseListHeight = list->rect().height;

    Vector3 corners[4];  // lower-left, upper-left, upper-right, lower-right
    std::optional<float> limit;
    if (platform::Component* banner = FindOwnComponent(lbBanner.Get())) {
        RectTransform* bannerRect = RectOf(banner);
        if (bannerRect && banner->gameObject().activeInHierarchy()) {
            // The corners are world positions, so they are converted into the space of the list's
            // parent before the gap is added.
            bannerRect->GetWorldCorners(corners);
            limit = parent->InverseTransformPoint(corners[1]).y + bannerGap;
        } else if (RectTransform* holder = bannerRect ? bannerRect->parentRectTransform() : nullptr) {
            holder->GetWorldCorners(corners);
            // A hidden banner has no useful top edge, so the bottom edge of its parent is the
            // base. The distance from it depends on whether an ads banner takes up room there.
            limit = parent->InverseTransformPoint(corners[0]).y +
                    (IsAdsBannerShown() ? adsBannerReserve : noBannerBottomMargin);
        }
    }
    float wanted = _baseListHeight;
    if (limit) {
        list->GetWorldCorners(corners);
        // Never below 0, even when the limit lies above the list's top.
        wanted = std::max(0.f, parent->InverseTransformPoint(corners[1]).y - *limit);
    }
    // Differences under half a unit are ignored, or rounding could resize the list again every
    // frame.
    if (std::abs(wanted - list->rect().height) >= 0.5f)
        list->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, wanted);
}
