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
        case EnumAudio::candy_collect:
            return "candy_collect";
        case EnumAudio::none:
            break;
    }
    return {};
}
