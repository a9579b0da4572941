#pragma once
// A comparison of two values, checked when asked with the values it holds then.
#include <memory>

#include "framework/common/i_condition.h"
#include "framework/common/i_equality.h"

namespace Zorvane::Common::Impl {

template <typename T>
class Condition : public Api::ICondition {
  public:
    explicit Condition(std::shared_ptr<const Api::IEquality> equality) : _equality(std::move(equality)) {}

    bool Check() const override { return _equality->Check(_type, _value1, _value2); }
    void SetType(Api::EqualityOperator type) { _type = type; }
    void SetValue1(T value1) { _value1 = std::move(value1); }
    void SetValue2(T value2) { _value2 = std::move(value2); }

  private:
    std::shared_ptr<const Api::IEquality> _equality;
    Api::EqualityOperator _type = Api::EqualityOperator::Equal;
    T _value1{};
    T _value2{};
};

}  // namespace Zorvane::Common::Impl
