#pragma once
// The extra card-pack offer's manager. Only what the player record needs is here: the manager
// re-reads the record's "moreCardPack" flag after every load. Its offer logic (and its feature
// manager base) come with the card collection.
class MoreCardPackManager {
  public:
    // Applies the loaded record's "moreCardPack" flag; false when no record is loaded.
    static void RestoreFromGameData();
    static bool MoreCardPack() { return moreCardPack_; }

  private:
    static inline bool moreCardPack_ = false;
};
