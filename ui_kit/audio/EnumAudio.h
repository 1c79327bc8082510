#pragma once
// The game's sound effects and music tracks. A value's name is the name of its clip in the audio
// table; a value without a clip plays nothing.
#include <cstdint>
#include <string_view>

enum class EnumAudio : int32_t {
    none = 0,
    button_click = 1,
    home_bgm = 2,
    gameplay_bgm = 3,
    win_celebration = 4,
    earn_coin = 5,
    small_reward = 6,
    big_reward = 7,
    kc_collect_item = 8,
    box_in = 9,
    box_out = 10,
    shop_open = 11,
    warning = 12,
    key_ingame_in = 13,
    knitting = 16,
    booster_add_box = 18,
    booster_hammer = 19,
    booster_broom = 20,
    booster_scissor = 21,
    candy_collect = 22,
    get_booster = 26,
    key_ingame_out = 43,
    popup_sooc = 49,
    ruvi_count_start = 50,
    ruvi_counting = 51,
    open_chest = 56,
    open_deluxe_box_1 = 59,
    open_deluxe_box_2 = 60,
    nightmare_level_shift = 114,
    nightmare_appear = 115,
    nightmare_disappear = 116,
    booster_knit_picker = 117,
    booster_paint_brush = 118,
    sa_falling = 152,
};

// The clip name of the value ("earn_coin"); empty for none or a value outside the list.
std::string_view EnumAudioName(EnumAudio audio);
