#pragma once
// The newer ads controller's configuration, replaced after every remote fetch cycle from the
// remote text "new_sdk_v4_configs". Only the installation rule is here (empty text or a text
// that does not parse: the defaults); what the configuration holds comes with the ads.
#include <string>
#include <string_view>

class AdConfigV4 {
  public:
    static void UpdateConfig(std::string_view json);
    // Whether the defaults are installed, and the text that was installed otherwise.
    static bool IsDefault() { return isDefault_; }
    static const std::string& InstalledText() { return text_; }
    static int UpdateCount() { return updates_; }

  private:
    static inline bool isDefault_ = true;
    static inline std::string text_;
    static inline int updates_ = 0;
};
