#pragma once
// Fading a picture without touching its tint: only the alpha channel of its colour changes.
#include "platform/ui/Graphic.h"

class AlphaExtension {
  public:
    // Red, green and blue stay; nothing for a missing picture.
    static void SetAlpha(platform::Graphic* image, float alpha) {
        if (!image) return;
        platform::Color color = image->color();
        color.a = alpha;
        image->SetColor(color);
    }
};
