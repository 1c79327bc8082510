/*
 * Turns the player's level number into a row of cells: LevelThumbnailController works out the
 * order number and level id for a slot, and ThumbnailItem gives that cell its icon, frame, size,
 * scale and alpha. The item's Awake has to come before Setup, because Setup reads the sizes,
 * scales and layout element that Awake provides. SetupThumbnails can run again for another level,
 * since Setup rewrites the cell's look.
 */
#include "gameplay/level_data/LevelThumbnailController.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "framework/bases/SceneChanger.h"
#include "gameplay/TempData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/text/Format.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"

std::string ThumbnailItem::ThumbnailPath(int32_t levelId) {
    return platform::Format("Thumbnails/thumbnailLv{0}", levelId);
}

void ThumbnailItem::Awake() {
    le_ = gameObject().GetComponent<platform::LayoutElement>();
    // Sizes and scales entered in the editor are overwritten here; the frame sprites and alphas
    // keep their editor values.
    normalCellSize = {85.f, 85.f};
    activeCellSize = {120.f, 120.f};
    normalScale = 0.61f;
    activeScale = 0.84f;
}

void ThumbnailItem::Setup(int32_t levelId, bool isCurrent) {
    // Most level ids have no thumbnail: look before loading, so a missing sprite is a hidden icon
    // and not a load error per cell.
    const std::string path = ThumbnailPath(levelId);
    std::error_code ec;
    // The error_code overload returns false on failure instead of throwing, so a file that can't
    // be checked counts as having no thumbnail.
    platform::Sprite* sprite = std::filesystem::exists(platform::Resources::FileFor(path), ec)
                                   ? platform::Resources::Load<platform::Sprite>(path)
                                   : nullptr;
    if (platform::Image* icon = iconImage.Get()) {
        if (sprite) {
            icon->SetEnabled(true);
            icon->SetSprite(path);
        } else {
            icon->SetEnabled(false);
        }
    }
    const platform::Vector2 size = isCurrent ? activeCellSize : normalCellSize;
    if (platform::LayoutElement* le = le_.Get()) {
        le->SetPreferredWidth(size.x);
        le->SetPreferredHeight(size.y);
    }
    if (platform::Image* frame = frameImage.Get()) frame->SetSprite(isCurrent ? activeSprite : normalSprite);
    if (platform::Image* icon = iconImage.Get()) {
        const float scale = isCurrent ? activeScale : normalScale;
        icon->transform().SetLocalScale({scale, scale, scale});
    }
    if (platform::CanvasGroup* group = canvasGroup.Get())
        group->SetAlpha(isCurrent ? activeAlpha : normalAlpha);
}

void LevelThumbnailController::Awake() {
    if (auto* rect = dynamic_cast<platform::RectTransform*>(&transform()))
        rect->SetAnchoredPosition({-1.5f, -208.3f});
    if (auto* layout = gameObject().GetComponent<platform::HorizontalLayoutGroup>()) layout->SetSpacing(13.f);
}

void LevelThumbnailController::SetupThumbnails(int32_t currentLevel) {
    // For level 5 the strip starts at order 3 with two cells before the current one; for level 2
    // it starts at 1 with one before, and for level 1 with none.
    const int32_t first = std::max(currentLevel - 2, 1);
    // How many of the strip's cells lie before the current level (two once there are two).
    const int32_t before = std::min(std::max(currentLevel - 1, 0), 2);
    for (size_t i = 0; i < thumbnailItems.size(); ++i) {
        ThumbnailItem* item = thumbnailItems[i].Get();
        // An empty slot is skipped but its index still counts, so the cells after it keep their
        // levels.
        if (!item) continue;
        const int32_t index = static_cast<int32_t>(i);
        const int32_t order = first + index;
        // Both branches address the same slot: with level 5 and i = 3, order is 6 and the offset
        // is 3 - 2 = 1.
        const int32_t levelId = SceneChanger::CheckedUpdateLevel
                                    ? TempData::GetRealLevelDisplayByOrder(currentLevel, index - before)
                                    : TempData::GetRealLevelByOrder(order, false);
        item->Setup(levelId, order == currentLevel);
    }
    if (auto* rect = dynamic_cast<platform::RectTransform*>(&transform()))
        platform::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}
