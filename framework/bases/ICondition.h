#pragma once
// Something that answers yes or no; asked anew each time (an answer may have side effects).
class ICondition {
  public:
    virtual ~ICondition() = default;
    virtual bool Check() = 0;
};
