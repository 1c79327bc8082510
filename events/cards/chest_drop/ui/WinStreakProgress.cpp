/*
 * Switches and animates the parts of one numbered cell. Init stores the number that UpdateDisplay
 * later compares with the streak, so it has to run first. UpdateDisplay sets the state at once,
 * while the two routines reach it through tweens on the same objects. KillTweens ends those tweens
 * and restores scale and alpha, but leaves each object's active state alone, so UpdateDisplay is
 * what settles the cell afterwards.
 */
#include "events/cards/chest_drop/ui/WinStreakProgress.h"

#include <string>

#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

void WinStreakProgress::Show(const platform::Ref<platform::GameObject>& object, bool state) {
    if (object) object->SetActive(state);
}

// The lookup runs once, even if it finds nothing; an object assigned to imgStreak or imgprogress
// later is not searched for its Image.
void WinStreakProgress::LookUpImages() {
    if (_imagesLookedUp) return;
    _imagesLookedUp = true;
    if (imgStreak) _streakImage = imgStreak->GetComponent<platform::Image>();
    if (imgprogress) _progressImage = imgprogress->GetComponent<platform::Image>();
}

void WinStreakProgress::Init(int32_t posStreak) {
    LookUpImages();
    _indexStreak = posStreak;
    const std::string number = std::to_string(posStreak);
    if (txtIndex) txtIndex->SetText(number);
    if (txtIndex2) txtIndex2->SetText(number);
}

void WinStreakProgress::UpdateDisplay(int32_t currentStreak) {
    // With a streak of 3, cell 2 is passed, cell 3 is current and cell 4 is neither, which also
    // hides its txtIndex.
    const bool passed = _indexStreak < currentStreak;
    const bool current = _indexStreak == currentStreak;
    SetAchievePos(passed);
    SetCurrentStreak(current);
    if (current && imgStreak) imgStreak->transform().SetLocalScale({1, 1, 1});
    Show(imgprogress, passed);
    if (txtIndex) txtIndex->gameObject().SetActive(passed || current);
}

void WinStreakProgress::SetAchievePos(bool state) {
    Show(imgPos, state);
}

void WinStreakProgress::SetCurrentStreak(bool state) {
    Show(imgStreak, state);
}

void WinStreakProgress::SetAchieveNext(bool state) {
    // A state of false hides the fill in every case; true still depends on the highlight being
    // inactive.
    Show(imgprogress, state && !(imgStreak && imgStreak->activeSelf()));
}

platform::Routine WinStreakProgress::CoAnimateResetToPassed() {
    LookUpImages();
    // A cell whose highlight is not active has nothing to shrink and goes straight to showing its
    // fill.
    if (imgStreak && imgStreak->activeSelf()) {
        SetAchievePos(true);
        platform::DOKill(&imgStreak->transform());
        if (_streakImage) platform::DOKill(_streakImage.Get());
        if (_progressImage) platform::DOKill(_progressImage.Get());
        Show(imgprogress, true);
        // The fill was just activated, so it is made transparent to let the fade start from
        // nothing.
        SetAlpha(_progressImage.Get(), 0);
        platform::Sequence sequence = platform::Tweens::Sequence(this);
        sequence.Append(platform::DOScale(&imgStreak->transform(), 0.f, resetScaleDuration).SetEase(resetScaleEase));
        if (_streakImage) sequence.Join(platform::DOFade(_streakImage.Get(), 0.f, resetScaleDuration));
        if (_progressImage) sequence.Join(platform::DOFade(_progressImage.Get(), 1.f, resetScaleDuration));
        sequence.SetLink(&gameObject());
        platform::WaitUntil done = sequence.WaitForCompletion();
        co_await done;
        // The reference is tested again because the highlight may have been destroyed during the
        // wait. It is hidden before its scale goes back to 1, so it does not flash at full size.
        if (imgStreak) {
            imgStreak->SetActive(false);
            imgStreak->transform().SetLocalScale({1, 1, 1});
        }
        SetAlpha(_streakImage.Get(), 1);
        SetAlpha(_progressImage.Get(), 1);
    }
    // Must follow the hiding of the highlight, since SetAchieveNext would otherwise switch the
    // fill off.
    SetAchieveNext(true);
}

platform::Routine WinStreakProgress::CoAnimateAchieve() {
    LookUpImages();
    if (!imgStreak) co_return;
    platform::DOKill(&imgStreak->transform());
    // Set to zero before activation so the highlight is not seen at full size before it grows.
    imgStreak->transform().SetLocalScale({0, 0, 0});
    imgStreak->SetActive(true);
    platform::Tweener grow =
        platform::DOScale(&imgStreak->transform(), 1.f, achieveScaleDuration).SetEase(achieveScaleEase);
    grow.SetLink(&gameObject());
    platform::WaitUntil done = grow.WaitForCompletion();
    co_await done;
    SetAchieveNext(false);
    if (txtIndex) txtIndex->gameObject().SetActive(true);
}

void WinStreakProgress::KillTweens() {
    // Tweens are killed by each object they were started on: this component, the highlight's
    // transform and the two images. Resetting the values afterwards keeps a half-finished fade or
    // shrink from remaining visible.
    platform::DOKill(this);
    if (imgStreak) {
        platform::DOKill(&imgStreak->transform());
        imgStreak->transform().SetLocalScale({1, 1, 1});
    }
    if (_streakImage) platform::DOKill(_streakImage.Get());
    if (_progressImage) platform::DOKill(_progressImage.Get());
    SetAlpha(_streakImage.Get(), 1);
    SetAlpha(_progressImage.Get(), 1);
}

platform::RectTransform* WinStreakProgress::GetStreakRect() const {
    return imgStreak ? imgStreak->GetComponent<platform::RectTransform>() : nullptr;
}

void WinStreakProgress::SetAlpha(platform::Image* image, float alpha) {
    if (!image) return;
    platform::Color color = image->color();
    color.a = alpha;
    image->SetColor(color);
}
