/*
 * Maps a sound name to a fixed volume factor through one switch, with no state and no table to
 * load, so a lookup gives the same answer at any time.
 */
#pragma once
// How loud each sound plays: a factor on its source's volume (effects on the effects source,
// music on the base music volume). Names not listed play at 1.
#include "ui_kit/audio/EnumAudio.h"

class AudioVolumeConstant {
  public:
    // Names that share a factor share a return, so moving a label to another group is enough to
    // retune one sound. A name may stand in one group only, since a repeated case label does not
    // compile.
    static float GetVolumeScale(EnumAudio audio) {
        switch (audio) {
            case EnumAudio::home_bgm:
            case EnumAudio::dazzling_drop_bgm:
                return 0.3f;
            case EnumAudio::wt_found_trinkets:
                return 0.5f;
            case EnumAudio::earn_coin:
            case EnumAudio::box_in:
            case EnumAudio::warning:
            case EnumAudio::key_ingame_in:
            case EnumAudio::big_reward:
            case EnumAudio::knitting:
            case EnumAudio::candy_collect:
            case EnumAudio::negative_popup:
            case EnumAudio::key_ingame_out:
            case EnumAudio::dazzling_drop_spin:
            case EnumAudio::open_chest:
                return 0.6f;
            case EnumAudio::magical_poof:
                return 0.75f;
            case EnumAudio::shop_open:
            case EnumAudio::booster_add_box:
            case EnumAudio::booster_knit_picker:
                return 0.8f;
            case EnumAudio::new_card_reward:
            case EnumAudio::gold_card_reward:
            case EnumAudio::card_to_star:
            case EnumAudio::card_star_to_chest:
                return 0.9f;
            // The one factor above 1: a source volume of 0.5 becomes 0.6.
            case EnumAudio::get_booster:
                return 1.2f;
            // Also covers EnumAudio::None and names added later, which need no entry here.
            default:
                return 1.f;
        }
    }
};
