/*
 * Implements the bitwise contract with one macro-generated set of four overloads per integer type
 * and a handwritten set for bool; it holds no state.
 */
#pragma once
// Not, Or, And and Xor at each type's width (bool: the logical operators).
#include "framework/common/i_bitwise.h"

namespace Zorvane::Common::Impl {

class Bitwise : public Api::IBitwise<> {
  public:
// Operands narrower than int are promoted before the operator runs, so the cast brings the result
// back to T: for uint8_t 15, ~value is the int -16, which becomes 240.
#define MEADOW_BITWISE(T)                       \
    T Not(T value) const override {             \
        return static_cast<T>(~value);          \
    }                                           \
    T Or(T value1, T value2) const override {   \
        return static_cast<T>(value1 | value2); \
    }                                           \
    T And(T value1, T value2) const override {  \
        return static_cast<T>(value1 & value2); \
    }                                           \
    T Xor(T value1, T value2) const override {  \
        return static_cast<T>(value1 ^ value2); \
    }
    MEADOW_BITWISE(uint8_t)
    MEADOW_BITWISE(int8_t)
    MEADOW_BITWISE(int32_t)
    MEADOW_BITWISE(uint32_t)
    MEADOW_BITWISE(int64_t)
    MEADOW_BITWISE(uint64_t)
#undef MEADOW_BITWISE
    bool Not(bool value) const override {
        // Bool needs its own form: ~true is -2, which would convert back to true.
        return !value;
    }
    bool Or(bool value1, bool value2) const override {
        return value1 || value2;
    }
    bool And(bool value1, bool value2) const override {
        return value1 && value2;
    }
    bool Xor(bool value1, bool value2) const override {
        return value1 != value2;
    }
};

}  // namespace Zorvane::Common::Impl
