#pragma once
// The fonts the game's labels name, registered in the font library with the characters each can
// draw, so that the price labels' glyph test (IAPPriceFormatter::CanRender) judges a store price
// text against the real label font and its fallbacks. Without a registration that test knows
// nothing of a font and keeps the store's text, whatever symbol it holds.
//
// Data, not code: the resource "Fonts/LabelFonts" ({"fonts": [{"name", "population" ("Static" or
// "Dynamic"), "atlas": ["0020-007E", "20AC", ...], "file": [...], "fallbacks": [names]}]}), the
// ranges hexadecimal code points. "atlas" is what the font's atlas is built with, "file" what a
// dynamic font's file holds beyond it (added on first use). A missing or broken file logs an
// error and registers nothing; a broken row is logged and skipped.
#include <string>
#include <string_view>
#include <vector>

class LabelFonts {
  public:
    static constexpr const char* ResourcePath = "Fonts/LabelFonts";
    // The font every label of the game is drawn with unless its template names another (the
    // family name of the language font loader's default font).
    static constexpr const char* DefaultFontName = "Default";

    // Reads the table from the current resource folder and registers its fonts (a font of the same
    // name is replaced). Answers how many were registered.
    static int RegisterFromResources();
    // The same from JSON text; the names registered are added to *names when given.
    static int RegisterFromJson(std::string_view text, std::vector<std::string>* names = nullptr);
    // Takes out every font the registrations above put in (a later boot registers them again).
    static void UnregisterAll();

    // The start-up hook: once before the first scene.
    static void RegisterAtStartup();
};
