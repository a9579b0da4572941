/*
 * Gives the integer types a defined result for every input and lets an operator value choose the
 * operation for all four types. Each Calculate passes its own object to one shared template, which
 * calls back the virtual operation for that type. No state is kept, so calls may come in any
 * order.
 */
#include "framework/common/mathematical.h"

#include <limits>

namespace Zorvane::Common::Impl {
using Api::MathematicalOperator;

namespace {

// Overload resolution on T picks the operation, so a uint8_t pair stays with the byte versions and
// their modulo 256 results.
template <typename M, typename T>
T calculate(const M& m, MathematicalOperator type, T a, T b) {
    switch (type) {
        case MathematicalOperator::Subtract:
            return m.Subtract(a, b);
        case MathematicalOperator::Multiply:
            return m.Multiply(a, b);
        case MathematicalOperator::Divide:
            return m.Divide(a, b);
        default:
            return m.Add(a, b);
    }
}

// Two's-complement wrapping through the unsigned type, where overflow is defined.
int32_t wrap(uint32_t v) {
    return static_cast<int32_t>(v);
}

}  // namespace

int32_t Mathematical::Add(int32_t a, int32_t b) const {
    // 2147483647 + 1 comes out as -2147483648.
    return wrap(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t Mathematical::Subtract(int32_t a, int32_t b) const {
    return wrap(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
int32_t Mathematical::Multiply(int32_t a, int32_t b) const {
    return wrap(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
int32_t Mathematical::Divide(int32_t a, int32_t b) const {
    if (b == 0) return 0;
    // The true quotient, 2147483648, does not fit in int32_t, so the plain division below would be
    // undefined behaviour.
    if (a == std::numeric_limits<int32_t>::min() && b == -1) return a;
    return a / b;
}
int32_t Mathematical::Calculate(MathematicalOperator type, int32_t a, int32_t b) const {
    return calculate(*this, type, a, b);
}

float Mathematical::Calculate(MathematicalOperator type, float a, float b) const {
    return calculate(*this, type, a, b);
}
double Mathematical::Calculate(MathematicalOperator type, double a, double b) const {
    return calculate(*this, type, a, b);
}

uint8_t Mathematical::Add(uint8_t a, uint8_t b) const {
    // The operands are promoted to int and the cast keeps the low 8 bits: 200 + 100 = 300 gives
    // 44.
    return static_cast<uint8_t>(a + b);
}
uint8_t Mathematical::Subtract(uint8_t a, uint8_t b) const {
    // 5 - 10 is -5 as an int, which the cast turns into 251.
    return static_cast<uint8_t>(a - b);
}
uint8_t Mathematical::Multiply(uint8_t a, uint8_t b) const {
    return static_cast<uint8_t>(a * b);
}
uint8_t Mathematical::Divide(uint8_t a, uint8_t b) const {
    return b == 0 ? 0 : static_cast<uint8_t>(a / b);
}
uint8_t Mathematical::Calculate(MathematicalOperator type, uint8_t a, uint8_t b) const {
    return calculate(*this, type, a, b);
}

}  // namespace Zorvane::Common::Impl
