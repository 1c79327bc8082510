#include "ui_kit/audio/EnumAudio.h"

std::string_view EnumAudioName(EnumAudio audio) {
    switch (audio) {
        case EnumAudio::button_click:
            return "button_click";
        case EnumAudio::home_bgm:
            return "home_bgm";
        case EnumAudio::gameplay_bgm:
            return "gameplay_bgm";
        case EnumAudio::win_celebration:
            return "win_celebration";
        case EnumAudio::earn_coin:
            return "earn_coin";
        case EnumAudio::small_reward:
            return "small_reward";
        case EnumAudio::big_reward:
            return "big_reward";
        case EnumAudio::kc_collect_item:
            return "kc_collect_item";
        case EnumAudio::get_booster:
            return "get_booster";
        case EnumAudio::knitting:
            return "knitting";
        case EnumAudio::candy_collect:
            return "candy_collect";
        case EnumAudio::key_ingame_in:
            return "key_ingame_in";
        case EnumAudio::key_ingame_out:
            return "key_ingame_out";
        case EnumAudio::box_in:
            return "box_in";
        case EnumAudio::box_out:
            return "box_out";
        case EnumAudio::shop_open:
            return "shop_open";
        case EnumAudio::booster_add_box:
            return "booster_add_box";
        case EnumAudio::booster_hammer:
            return "booster_hammer";
        case EnumAudio::booster_broom:
            return "booster_broom";
        case EnumAudio::booster_scissor:
            return "booster_scissor";
        case EnumAudio::warning:
            return "warning";
        case EnumAudio::ruvi_count_start:
            return "ruvi_count_start";
        case EnumAudio::ruvi_counting:
            return "ruvi_counting";
        case EnumAudio::booster_knit_picker:
            return "booster_knit_picker";
        case EnumAudio::booster_paint_brush:
            return "booster_paint_brush";
        case EnumAudio::sa_falling:
            return "sa_falling";
        case EnumAudio::nightmare_level_shift:
            return "nightmare_level_shift";
        case EnumAudio::nightmare_appear:
            return "nightmare_appear";
        case EnumAudio::nightmare_disappear:
            return "nightmare_disappear";
        case EnumAudio::none:
            break;
    }
    return {};
}
