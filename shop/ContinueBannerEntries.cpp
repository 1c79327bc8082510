/*
 * Holds the one registry of banner entries, created on first use.
 */
#include "shop/ContinueBannerEntries.h"

Registry<ContinueBannerKind, ContinueBannerEntry>& ContinueBannerEntries() {
    static Registry<ContinueBannerKind, ContinueBannerEntry> entries("ContinueBannerEntries");
    return entries;
}
