#pragma once
// Something that does one thing when executed.
class IAction {
  public:
    virtual ~IAction() = default;
    virtual void Execute() = 0;
};
