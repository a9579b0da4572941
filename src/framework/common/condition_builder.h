#pragma once
// Sets up one int condition. Every Build() returns the same condition, so a later WithEquality
// changes the conditions already built.
#include <memory>

#include "framework/common/condition.h"
#include "framework/common/equality_comparer.h"

namespace Zorvane::Common::Impl {

class ConditionBuilder : public Api::IBuilder<> {
  public:
    ConditionBuilder()
        : _equality(std::make_shared<EqualityComparer>()),
          _condition(std::make_shared<Condition<int>>(_equality)) {}

    /// Sets the operator, then the first and the second value; returns this builder.
    ConditionBuilder& WithEquality(Api::EqualityOperator type, int value1, int value2) {
        _condition->SetType(type);
        _condition->SetValue1(value1);
        _condition->SetValue2(value2);
        return *this;
    }
    /// The builder's one condition.
    std::shared_ptr<Api::ICondition> Build() const { return _condition; }

  private:
    std::shared_ptr<EqualityComparer> _equality;
    std::shared_ptr<Condition<int>> _condition;
};

}  // namespace Zorvane::Common::Impl
