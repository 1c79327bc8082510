/*
 * Pops the characters of a text element in one by one by scaling their quads. Play records the
 * start time and collapses the quads; LateUpdate then rebuilds the mesh and scales each quad by
 * ScaleAt, which works from elapsed time alone. Because a pose starts from freshly generated
 * geometry, scales do not pile up from frame to frame.
 */
#include "ui_kit/widgets/TMPCharacterScaleBounce.h"

#include <cmath>

#include "platform/engine/Time.h"
#include "platform/ui/Text.h"
#include "ui_kit/widgets/TextCharacterQuads.h"

void TMPCharacterScaleBounce::Awake() {
    tmpText = gameObject().GetComponent<platform::Text>();
}

void TMPCharacterScaleBounce::OnEnable() {
    if (playOnEnable)
        Play();
    else
        isPlaying = false;
}

void TMPCharacterScaleBounce::OnDisable() {
    isPlaying = false;
    // Back to the plain text, so a hidden or half-bounced pose does not stay on screen.
    if (platform::Text* text = tmpText.Get()) text->ForceMeshUpdate();
}

void TMPCharacterScaleBounce::Play() {
    isPlaying = true;
    startTime = platform::Time::time();
    platform::Text* text = tmpText.Get();
    if (!text) return;
    text->ForceMeshUpdate();
    platform::TextInfo& info = text->mutableTextInfo();
    for (const auto& character : info.characterInfo)
        if (platform::Vector3* quad = text_quads::QuadOf(info, character))
            text_quads::ScaleAboutCentre(quad, 0.f);
    text->UpdateVertexData();
    textInfo = &info;
}

void TMPCharacterScaleBounce::SetText(const std::string& value) {
    // A bounce added to an object that is not yet active has not been created yet; its text is
    // still the one of its object.
    if (!tmpText) tmpText = gameObject().GetComponent<platform::Text>();
    platform::Text* text = tmpText.Get();
    if (!text) return;
    text->SetText(value);
    text->ForceMeshUpdate();
}

void TMPCharacterScaleBounce::SetTextAndPlay(const std::string& value) {
    SetText(value);
    Play();
}

void TMPCharacterScaleBounce::LateUpdate() {
    if (isPlaying) Animate();
}

// With the default times, five characters take 0.35 + 0.05 * 4 = 0.55 s.
float TMPCharacterScaleBounce::CycleLength(int characterCount) const {
    return bounceTime + sequenceTime * static_cast<float>(characterCount - 1);
}

// With the defaults and five characters, 0.62 s wraps to 0.07 s: character 0 is at 0.07 / 0.35 =
// 0.2 of the curve, character 1 has run for 0.02 s, and the later ones are still at scale 0.
float TMPCharacterScaleBounce::ScaleAt(int index, float elapsed, int characterCount) const {
    const float cycle = CycleLength(characterCount);
    float t = elapsed;
    if (loop && cycle > 0.f) {
        t = std::fmod(t, cycle);
        // fmod keeps the sign of its input, so a negative time is moved back into the cycle.
        if (t < 0.f) t += cycle;
    }
    const float d = t - sequenceTime * static_cast<float>(index);
    if (d < 0.f) return 0.f;
    if (d <= bounceTime) return bouncingCurve.Evaluate(text_quads::Share(d, bounceTime));
    return 1.f;
}

void TMPCharacterScaleBounce::Animate() {
    platform::Text* text = tmpText.Get();
    if (!text) return;
    text->ForceMeshUpdate();
    platform::TextInfo& info = text->mutableTextInfo();
    textInfo = &info;
    const int count = info.characterCount;
    if (count == 0) return;
    const float elapsed = platform::Time::time() - startTime;
    for (int i = 0; i < count && i < static_cast<int>(info.characterInfo.size()); ++i) {
        platform::Vector3* quad = text_quads::QuadOf(info, info.characterInfo[static_cast<size_t>(i)]);
        if (!quad) continue;
        text_quads::ScaleAboutCentre(quad, ScaleAt(i, elapsed, count));
    }
    text->UpdateVertexData();
}
