#pragma once
// Conditions, commands, builders and the result object that runs one of two branches.
#include <functional>

namespace Zorvane::Common::Api {

class ICondition {
  public:
    virtual ~ICondition() = default;
    virtual bool Check() const = 0;
};

class ICommand {
  public:
    virtual ~ICommand() = default;
    virtual void Execute() = 0;
    virtual void Undo() = 0;
};

/// IBuilder<> has no operations; IBuilder<T> builds a T.
template <typename T = void>
class IBuilder;
template <>
class IBuilder<void> {
  public:
    virtual ~IBuilder() = default;
};
template <typename T>
class IBuilder : public IBuilder<void> {
  public:
    virtual T Build() = 0;
};

}  // namespace Zorvane::Common::Api

namespace Zorvane::Common::Impl {

class IConditionResult {
  public:
    virtual ~IConditionResult() = default;
    /// Checks once; runs isTrue when it holds, else isFalse. The chosen one must be set.
    virtual void Result(const Api::ICondition& condition, const std::function<void()>& isTrue,
                        const std::function<void()>& isFalse) const = 0;
    /// Checks once; Execute() on isTrue when it holds, else on isFalse (Undo is never called).
    virtual void Result(const Api::ICondition& condition, Api::ICommand* isTrue,
                        Api::ICommand* isFalse) const = 0;
};

}  // namespace Zorvane::Common::Impl
