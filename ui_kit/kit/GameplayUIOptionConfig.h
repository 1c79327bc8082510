#pragma once
// The gameplay layout option's art choices that other screens read. Least form: only the coin bars'
// plus sign is chosen here, and the option has a single variant, so it is a constant; the option
// asset with its other variants comes with the UI kit's layout options.
class GameplayUIOptionConfig {
  public:
    static constexpr const char* iconPlusNewSprite = "icon_plus_new";
};
