#pragma once
// Arithmetic by operator value. int wraps on overflow and its division truncates toward zero;
// byte works on the unsigned 8-bit values modulo 256; an int or byte divisor of 0 gives 0, and
// int's most negative value divided by -1 gives itself. float and double follow IEEE rules.
#include "framework/common/i_mathematical.h"

namespace Zorvane::Common::Impl {

class Mathematical : public Api::IMathematical<> {
  public:
    int32_t Add(int32_t value1, int32_t value2) const override;
    int32_t Subtract(int32_t value1, int32_t value2) const override;
    int32_t Multiply(int32_t value1, int32_t value2) const override;
    int32_t Divide(int32_t value1, int32_t value2) const override;
    int32_t Calculate(Api::MathematicalOperator type, int32_t value1, int32_t value2) const override;

    float Add(float value1, float value2) const override { return value1 + value2; }
    float Subtract(float value1, float value2) const override { return value1 - value2; }
    float Multiply(float value1, float value2) const override { return value1 * value2; }
    float Divide(float value1, float value2) const override { return value1 / value2; }
    float Calculate(Api::MathematicalOperator type, float value1, float value2) const override;

    double Add(double value1, double value2) const override { return value1 + value2; }
    double Subtract(double value1, double value2) const override { return value1 - value2; }
    double Multiply(double value1, double value2) const override { return value1 * value2; }
    double Divide(double value1, double value2) const override { return value1 / value2; }
    double Calculate(Api::MathematicalOperator type, double value1, double value2) const override;

    uint8_t Add(uint8_t value1, uint8_t value2) const override;
    uint8_t Subtract(uint8_t value1, uint8_t value2) const override;
    uint8_t Multiply(uint8_t value1, uint8_t value2) const override;
    uint8_t Divide(uint8_t value1, uint8_t value2) const override;
    uint8_t Calculate(Api::MathematicalOperator type, uint8_t value1, uint8_t value2) const override;
};

}  // namespace Zorvane::Common::Impl
