/*
 * Translates audio identifiers between three forms: the enum value, its text name and its plain
 * integer. One constant table of value and name pairs serves all three lookups, so a new row
 * becomes visible to each of them at once. Each lookup walks the table from the top and stops at
 * the first match, keeps no state and changes nothing, so calls may come in any order and from
 * several threads. A miss is reported through an empty name or an empty optional, not through an
 * exception.
 */
#include "ui_kit/audio/EnumAudio.h"

#include <array>
#include <utility>

namespace {

using Entry = std::pair<EnumAudio, std::string_view>;

// The array's length is deduced from its rows, so a row can be added or removed without touching a
// count. Deduction needs every element to have the same type, which is why each row spells out
// Entry. The names are views of string literals, so they stay valid for the whole run and the
// table copies no text. The compiler does not check that a name matches its enumerator; a misspelt
// string would simply break the lookup by name.
constexpr std::array kNames{
    Entry{EnumAudio::gameplay_bgm, "gameplay_bgm"},
    Entry{EnumAudio::home_bgm, "home_bgm"},
    Entry{EnumAudio::booster_broom, "booster_broom"},
    Entry{EnumAudio::booster_hammer, "booster_hammer"},
    Entry{EnumAudio::booster_scissor, "booster_scissor"},
    Entry{EnumAudio::earn_coin, "earn_coin"},
    Entry{EnumAudio::win_celebration, "win_celebration"},
    Entry{EnumAudio::button, "button"},
    Entry{EnumAudio::box_in, "box_in"},
    Entry{EnumAudio::box_out, "box_out"},
    Entry{EnumAudio::shop_open, "shop_open"},
    Entry{EnumAudio::warning, "warning"},
    Entry{EnumAudio::key_ingame_in, "key_ingame_in"},
    Entry{EnumAudio::small_reward, "small_reward"},
    Entry{EnumAudio::big_reward, "big_reward"},
    Entry{EnumAudio::knitting, "knitting"},
    Entry{EnumAudio::lose_popup, "lose_popup"},
    Entry{EnumAudio::booster_add_box, "booster_add_box"},
    Entry{EnumAudio::chain_offer_lock, "chain_offer_lock"},
    Entry{EnumAudio::chain_offer_unlock, "chain_offer_unlock"},
    Entry{EnumAudio::chain_offer_move, "chain_offer_move"},
    Entry{EnumAudio::candy_collect, "candy_collect"},
    Entry{EnumAudio::pumpkin_smash, "pumpkin_smash"},
    Entry{EnumAudio::pumpkin_explode, "pumpkin_explode"},
    Entry{EnumAudio::massive_deal, "massive_deal"},
    Entry{EnumAudio::get_booster, "get_booster"},
    Entry{EnumAudio::negative_popup, "negative_popup"},
    Entry{EnumAudio::magical_poof, "magical_poof"},
    Entry{EnumAudio::wt_ice_break, "wt_ice_break"},
    Entry{EnumAudio::wt_ice_break_have_trinkets, "wt_ice_break_have_trinkets"},
    Entry{EnumAudio::wt_found_trinkets, "wt_found_trinkets"},
    Entry{EnumAudio::wt_place_on_tree, "wt_place_on_tree"},
    Entry{EnumAudio::wt_finish_stage, "wt_finish_stage"},
    Entry{EnumAudio::wt_change_gameplay, "wt_change_gameplay"},
    Entry{EnumAudio::wt_change_stage, "wt_change_stage"},
    Entry{EnumAudio::wt_swish_trinkets, "wt_swish_trinkets"},
    Entry{EnumAudio::wt_tree_complete, "wt_tree_complete"},
    Entry{EnumAudio::wt_fireworks, "wt_fireworks"},
    Entry{EnumAudio::endless_presents_claim, "endless_presents_claim"},
    Entry{EnumAudio::endless_presents_get_snowflake, "endless_presents_get_snowflake"},
    Entry{EnumAudio::endless_presents_unlock_stage, "endless_presents_unlock_stage"},
    Entry{EnumAudio::endless_presents_get_bonus, "endless_presents_get_bonus"},
    Entry{EnumAudio::key_ingame_out, "key_ingame_out"},
    Entry{EnumAudio::sa_falling, "sa_falling"},
    Entry{EnumAudio::dazzling_drop_spin, "dazzling_drop_spin"},
    Entry{EnumAudio::dazzling_drop_win, "dazzling_drop_win"},
    Entry{EnumAudio::dazzling_drop_bgm, "dazzling_drop_bgm"},
    Entry{EnumAudio::locked_button, "locked_button"},
    Entry{EnumAudio::popup_sooc, "popup_sooc"},
    Entry{EnumAudio::ruvi_count_start, "ruvi_count_start"},
    Entry{EnumAudio::ruvi_counting, "ruvi_counting"},
    Entry{EnumAudio::ws_milestone_reach, "ws_milestone_reach"},
    Entry{EnumAudio::ws_fish_happy, "ws_fish_happy"},
    Entry{EnumAudio::ws_fish_goup, "ws_fish_goup"},
    Entry{EnumAudio::ws_fish_godown, "ws_fish_godown"},
    Entry{EnumAudio::open_chest, "open_chest"},
    Entry{EnumAudio::firework_explosion_1, "firework_explosion_1"},
    Entry{EnumAudio::firework_explosion_2, "firework_explosion_2"},
    Entry{EnumAudio::open_deluxe_box_1, "open_deluxe_box_1"},
    Entry{EnumAudio::open_deluxe_box_2, "open_deluxe_box_2"},
    Entry{EnumAudio::kc_collect_item, "kc_collect_item"},
    Entry{EnumAudio::anni_block_hit, "anni_block_hit"},
    Entry{EnumAudio::anni_full_item_found, "anni_full_item_found"},
    Entry{EnumAudio::anni_item_hit_header, "anni_item_hit_header"},
    Entry{EnumAudio::anni_stage_complete, "anni_stage_complete"},
    Entry{EnumAudio::anni_change_stage, "anni_change_stage"},
    Entry{EnumAudio::card_start_claim_pack, "card_start_claim_pack"},
    Entry{EnumAudio::card_pack_rip, "card_pack_rip"},
    Entry{EnumAudio::new_card_reward, "new_card_reward"},
    Entry{EnumAudio::gold_card_reward, "gold_card_reward"},
    Entry{EnumAudio::card_to_star, "card_to_star"},
    Entry{EnumAudio::card_star_to_chest, "card_star_to_chest"},
    Entry{EnumAudio::card_set_reward, "card_set_reward"},
    Entry{EnumAudio::card_season_reward, "card_season_reward"},
    Entry{EnumAudio::card_duplicate, "card_duplicate"},
    Entry{EnumAudio::umbrella_token_hit, "umbrella_token_hit"},
    Entry{EnumAudio::umbrella_reward_ready, "umbrella_reward_ready"},
    Entry{EnumAudio::booster_knit_picker, "booster_knit_picker"},
    Entry{EnumAudio::nightmare_rank_step, "nightmare_rank_step"},
    Entry{EnumAudio::nightmare_rank_complete, "nightmare_rank_complete"},
    Entry{EnumAudio::nightmare_level_shift, "nightmare_level_shift"},
    Entry{EnumAudio::nightmare_appear, "nightmare_appear"},
    Entry{EnumAudio::nightmare_disappear, "nightmare_disappear"},
    Entry{EnumAudio::nightmare_token_hit_icon, "nightmare_token_hit_icon"},
    Entry{EnumAudio::booster_paint_brush, "booster_paint_brush"},
    Entry{EnumAudio::swamp_jump, "swamp_jump"},
    Entry{EnumAudio::swamp_milestone_sink, "swamp_milestone_sink"},
    Entry{EnumAudio::swamp_water_splash, "swamp_water_splash"},
    Entry{EnumAudio::swamp_count, "swamp_count"},
    Entry{EnumAudio::swamp_ting, "swamp_ting"},
};

}  // namespace

// The returned view refers to a literal in the table, so callers may keep it without copying.
std::string_view EnumAudioName(EnumAudio audio) {
    for (const auto& [value, name] : kNames)
        if (value == audio) return name;
    // A value without a row, zero included, gets a default view with a null data pointer and
    // length 0. Test it with empty() before handing data() to anything that expects a C string.
    return {};
}

// The comparison is exact and case sensitive: "earn_coin" finds its value, "Earn_Coin" does not.
std::optional<EnumAudio> EnumAudioFromName(std::string_view name) {
    for (const auto& [value, entryName] : kNames)
        if (entryName == name) return value;
    // An empty string ends here too, because no row has an empty name. The zero value therefore
    // does not survive a trip through its name and back: it gives an empty view, and that view
    // gives nullopt.
    return std::nullopt;
}

// Checks an integer against the table before it becomes an enum value, for example 5 gives
// earn_coin.
std::optional<EnumAudio> EnumAudioFromInt(int32_t number) {
    // Zero has no row, so without this early return it would be reported as unknown by the loop
    // below.
    if (number == 0) return EnumAudio::None;
    // The row's value is cast to an integer, not the incoming number to the enum, so an unknown
    // number never turns into an enum value that matches no row.
    for (const auto& [value, name] : kNames)
        if (static_cast<int32_t>(value) == number) return value;
    return std::nullopt;
}
