#pragma once
// The album pager: one set at a time, paged with swipes or the arrow buttons through every set
// of the collection, wrapping at both ends. Three set pages are recycled in a paged scroll view:
// the centred page shows the set, the next page (current + 1) mod 3 the set after it and the
// previous page (current + 2) mod 3 the set before it, so a turn in either direction finds its
// set already drawn. The page number reads "09/12", "10/12".
#include <vector>

#include "platform/engine/Object.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/kit/KitClickHook.h"

namespace platform {
class RectTransform;
class ScrollSnap;
class Text;
}  // namespace platform
class CardAlbumData;
class CardAlbumPopup;
class CardConfigSO;
class KitButton;

class CardAlbumPopUpManager : public FrameBase {
  public:
    static constexpr const char* TemplateName = "CardAlbumPopUpManager";
    static constexpr int PageCount = 3;

    platform::Ref<platform::RectTransform> container;
    platform::Ref<platform::ScrollSnap> scrollSnap;
    CardConfigSO* cardConfig = nullptr;
    platform::Ref<platform::Text> pagnitionTxt;
    platform::Ref<KitButton> nextBtn;
    platform::Ref<KitButton> prevBtn;

    void Awake() override;
    void OnDestroy() override;

    // Opens at the set: the pages made once, then filled around the set, then the number.
    void Init(CardAlbumData* set);
    void ShowCardAlbumPopup(CardAlbumData* set);
    void OnCenteredPanel(int newIndex, int oldIndex);
    void OnNextBtnClick();
    void OnPrevBtnClick();
    void UpdateCardAlbumData();
    void UpdateText();
    void TrackCurrentSet();
    int GetNextIndexPanel() const { return (currentIndex + 1) % PageCount; }
    int GetPreviousIndexPanel() const { return (currentIndex + 2) % PageCount; }

    int CurrentIndex() const { return currentIndex; }
    CardAlbumPopup* Page(int index) const;
    CardAlbumPopup* CurrentPage() const { return Page(currentIndex); }
    CardAlbumData* CurrentSet() const;
    bool IsInitialized() const { return isInitialized; }

  private:
    void InitPages();
    // The set of the page leaving the centre stops counting its cards as new.
    void ClearNewMarksOfCurrent();
    void Turn(int newIndex);

    std::vector<platform::Ref<CardAlbumPopup>> _cardAlbumPopups;
    bool isInitialized = false;
    int currentIndex = 0;
    bool listening_ = false;
    KitClickHook hookNext_, hookPrev_;
};
