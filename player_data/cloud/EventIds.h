#pragma once
// The text ids of the timed features. An id keys the feature's cycle configuration, its entry in
// the saved event index, its saved payload ("event_" + id), its remote switch and its countdowns.
// Ids are stored keys: they are compared exactly (case-sensitive) and never renamed, even where
// they do not spell the feature's name.
#include <string>
#include <vector>

struct EventIds {
    static constexpr const char* TokenCollection = "token_collection";
    static constexpr const char* ChainOffer = "chain_offer";
    static constexpr const char* Halloween = "hallo_ween";
    static constexpr const char* HalloweenIap = "halloween_iap";
    static constexpr const char* MasterPass = "master_pass";
    static constexpr const char* ThanksGiving = "thanks_giving";
    static constexpr const char* BlackFriday = "black_friday";
    static constexpr const char* ChristmasIapEndless = "christmas_iap_endless";
    static constexpr const char* ChristmasIapWishList = "christmas_iap_wishlist";
    static constexpr const char* ChristmasIapBonus = "christmas_iap_bonus";
    static constexpr const char* ChristmasMinigame = "christmas_minigame";
    static constexpr const char* PiggyBank = "piggy_bank";
    static constexpr const char* DazzlingDrop = "dazzling_drop";
    static constexpr const char* SuperOutOfCoinsMode0 = "super_out_of_coins_0";
    static constexpr const char* SuperOutOfCoinsMode1 = "super_out_of_coins_1";
    static constexpr const char* SuperOutOfCoinsMode2 = "super_out_of_coins_2";
    static constexpr const char* ValentineIap = "valentine_iap_deal";
    static constexpr const char* WinStreak = "win_streak";
    static constexpr const char* WomenDayIap = "blooming_iap_gift";
    static constexpr const char* SpringDay = "spring_iap_gift";
    static constexpr const char* StarterPackIap = "starterpack_option";
    static constexpr const char* Recurring1Plus1 = "recurring_1plus1";
    static constexpr const char* RecurringOneOrAll = "recurring_1_or_all";
    static constexpr const char* PurchaseBonus = "purchase_bonus";
    static constexpr const char* BirthdayIap2 = "ca2_cardtreasures";
    static constexpr const char* SummerOffer1 = "summer_offer1";
    static constexpr const char* SummerOffer2 = "summer_offer2";
    // Kept on the device only: not in All.
    static constexpr const char* LaborDayIap = "laborday_1plus1";
    static constexpr const char* Anniversary1Plus2 = "anniversary_1plus2";
    static constexpr const char* RotationRandomBoostPackOdd = "rotation_random_boost_pack_odd";
    static constexpr const char* RotationRandomBoostPackEven = "rotation_random_boost_pack_even";
    // The rotations below keep no payload of their own in the cloud: not in All.
    static constexpr const char* LuckyChanceRotation = "lucky_chance_rotation";
    static constexpr const char* SPBPRotation = "spbp_rotation";
    static constexpr const char* SurpriseBoostRotation = "surprise_boost_rotation";
    static constexpr const char* HappyHourRotation = "happy_hour_rotation";
    static constexpr const char* Umbrella = "party_duties";
    static constexpr const char* Anniversary = "birthday_box";
    static constexpr const char* SecretDeal = "secret_deal";
    static constexpr const char* CardRush = "card_rush";
    static constexpr const char* CardRushBirthday = "card_rush_bd";
    static constexpr const char* GoldCardPack = "gold_card_pack";
    static constexpr const char* RainbowCardPack = "rainbow_card_pack";
    static constexpr const char* StampCard = "stamp_card";
    static constexpr const char* ChestDrop = "chest_drop";
    static constexpr const char* SwampQuest = "swamp_quest";
    static constexpr const char* DizivUdedaruve = "diziv_udedaruve";
    static constexpr const char* NightmareIap = "nightmare_iap";

    // The 42 ids whose payloads travel with the cloud save, in their fixed order ("stamp_card"
    // before the two guaranteed card packs). Built once, never changed.
    static const std::vector<std::string>& All();
};
