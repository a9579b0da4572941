#pragma once
// Runs one of two branches by a condition, checked once. The branch that the check chooses must
// be set (std::invalid_argument naming it otherwise); the other may be empty.
#include "framework/common/i_condition.h"

namespace Zorvane::Common::Impl {

class ConditionResult : public IConditionResult {
  public:
    void Result(const Api::ICondition& condition, const std::function<void()>& isTrue,
                const std::function<void()>& isFalse) const override;
    void Result(const Api::ICondition& condition, Api::ICommand* isTrue,
                Api::ICommand* isFalse) const override;
};

}  // namespace Zorvane::Common::Impl
