#pragma once
// The card-treasures offer's lines, in every run. Internal to the host (Host.cpp polls it per frame).
//
// "popup: BirthdayIap2Popup <offer set>" each time its popup shows, then one line per package it
// shows, "card treasures: <product id> <price>"; "card treasures: buy <product id>" when the host taps
// a package; "card treasures: session end <reason>" when a session ends (Bought with "bought <product
// id>, " before it); after an expiry, "card treasures: <countdown>" with what the offer's countdown
// then reads (the term "FINISHED" once it shows the end). The deferred expiry's own log becomes "card treasures: deferred expiry stored".
#include <memory>
#include <string_view>

#include "Host.h"

class FrameBase;

namespace tanglory {

class CardTreasuresLines {
  public:
    // cardAlbum: `--card-album`, applied at the first poll that finds the loaded save.
    explicit CardTreasuresLines(bool cardAlbum);
    ~CardTreasuresLines();
    CardTreasuresLines(const CardTreasuresLines&) = delete;
    CardTreasuresLines& operator=(const CardTreasuresLines&) = delete;

    void Poll();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The offer's log line for a stored deferred expiry; the host prints it as its own line.
bool IsCardTreasuresDeferredExpiryLog(std::string_view message);

// The card-treasures popup the home flow waits on, with a store answer: its first package's buy
// button is tapped (the store scripted first). False for any other popup, when it could not be tapped,
// or when buys refuses its product.
bool BuyCardTreasures(FrameBase& popup, StoreAnswer answer, const ProductFilter& buys = {});
// Closes the card-treasures popup through its close button's path; false for any other popup.
bool CloseCardTreasuresPopup(FrameBase& popup);

// `--card-album`: the save has finished the card tutorial and claimed the free season start, and the
// card-collection feature counts as running for the offer (the album's seasons come with the card
// collection); printed as "card album: tutorial done".

}  // namespace tanglory
