#pragma once
#include <string>

class StringUtils {
  public:
    // Indents a multi-line text by one tab: a tab first and one after every "\n".
    static std::string TabLine(const std::string& input);
};
