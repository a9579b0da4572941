// Operator objects, conditions, the condition builder and the result object.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "framework/common/bitwise.h"
#include "framework/common/condition.h"
#include "framework/common/condition_builder.h"
#include "framework/common/condition_result.h"
#include "framework/common/equality_comparer.h"
#include "framework/common/mathematical.h"

namespace {
using namespace Zorvane::Common::Api;
using namespace Zorvane::Common::Impl;

// Checks the arithmetic, bitwise and comparison operators with small tables, then the conditions
// built on the comparer and the result object that picks a branch from a condition. Two helpers
// cast plain integers to the operator enums, so a table can hold values without an enumerator,
// such as 7, 9 or -1. Arithmetic treats those as addition and comparison treats them as equality.
// The later tests depend on a condition being evaluated when asked, not when built.
MathematicalOperator mop(int v) {
    return static_cast<MathematicalOperator>(v);
}
EqualityOperator eop(int v) {
    return static_cast<EqualityOperator>(v);
}

TEST(Mathematical, EveryOperatorOnIntAndByteWithTheBoundaries) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();
    struct IntCase {
        int op;
        int32_t a, b, expected;
    };
    // Operators 0 to 3 add, subtract, multiply and divide. Results wrap at 32 bits: kMax + 1 gives
    // kMin and kMax * 2 gives -2. Division truncates towards zero, so -7 / 2 is -3; a zero divisor
    // gives 0, and kMin / -1, whose true quotient does not fit, gives kMin.
    const IntCase ints[] = {
        {0, 2, 3, 5},       {1, 2, 3, -1},    {2, -4, 3, -12},     {3, 7, 2, 3},
        {3, -7, 2, -3},     {3, 5, 0, 0},     {3, kMin, -1, kMin}, {0, kMax, 1, kMin},
        {1, kMin, 1, kMax}, {2, kMax, 2, -2}, {7, 2, 3, 5},        {-1, 2, 3, 5},
    };
    const Mathematical m;
    for (const IntCase& c : ints)
        EXPECT_EQ(m.Calculate(mop(c.op), c.a, c.b), c.expected)
            << "op " << c.op << " on " << c.a << ", " << c.b;

    struct ByteCase {
        int op;
        uint8_t a, b, expected;
    };
    // Bytes wrap at 256: 200 + 100 = 300 becomes 44, 3 - 5 = -2 becomes 254, and 16 * 17 = 272
    // becomes 16. Operator 9 is unknown and adds, so 255 + 1 becomes 0.
    const ByteCase bytes[] = {
        {0, 200, 100, 44}, {1, 3, 5, 254}, {2, 16, 17, 16}, {3, 200, 3, 66}, {3, 9, 0, 0}, {9, 255, 1, 0},
    };
    // The message converts the operands to int, since a stream would print a uint8_t as a
    // character.
    for (const ByteCase& c : bytes)
        EXPECT_EQ(m.Calculate(mop(c.op), c.a, c.b), c.expected)
            << "op " << c.op << " on " << int(c.a) << ", " << int(c.b);
}

TEST(Mathematical, FloatingPointFollowsItsOwnRules) {
    const Mathematical m;
    EXPECT_FLOAT_EQ(m.Calculate(MathematicalOperator::Divide, 1.0f, 4.0f), 0.25f);
    // The zero-divisor rule of the integers does not apply here: floats give infinity, and 0.0 /
    // 0.0 gives NaN.
    EXPECT_TRUE(std::isinf(m.Divide(1.0f, 0.0f)));
    EXPECT_TRUE(std::isnan(m.Divide(0.0, 0.0)));
    EXPECT_DOUBLE_EQ(m.Calculate(mop(42), 0.5, 0.25), 0.75);
}

TEST(Bitwise, EachTypeAtItsWidthAndSignedness) {
    const Bitwise b;
    EXPECT_EQ(b.Not(false), true);
    EXPECT_EQ(b.Xor(true, true), false);
    EXPECT_EQ(b.Or(false, true), true);
    // The typed operand selects the byte version. C++ promotes bytes to int before inverting, so
    // the result has to be narrowed again to be 0xF0.
    EXPECT_EQ(b.Not(uint8_t{0x0F}), uint8_t{0xF0});
    EXPECT_EQ(b.Not(int8_t{0}), int8_t{-1});
    EXPECT_EQ(b.And(int32_t{-1}, int32_t{0x55}), 0x55);
    EXPECT_EQ(b.Not(uint32_t{0}), 0xFFFFFFFFu);
    // Bit 40 does not fit in 32 bits, so this fails if the value passes through a narrower type.
    EXPECT_EQ(b.Xor(int64_t{1} << 40, int64_t{1}), (int64_t{1} << 40) + 1);
    EXPECT_EQ(b.Or(uint64_t{1} << 63, uint64_t{2}), (uint64_t{1} << 63) | 2u);
}

// Offers CompareTo but no comparison operators, so the comparer has to use the sign of the result:
// 1 - 9 = -8 means less.
struct Score {
    int points;
    int CompareTo(const Score& other) const { return points - other.points; }
};

TEST(EqualityComparer, EveryOperatorAndUnknownOnesTestEquality) {
    struct Case {
        int op;
        int a, b;
        bool expected;
    };
    // Operators 0 to 5 are equal, not equal, greater, less, greater or equal, and less or equal.
    // Each has a passing and a failing row; 9 and -1 fall back to equality.
    const Case cases[] = {
        {0, 3, 3, true},  {0, 3, 4, false}, {1, 3, 4, true},  {1, 3, 3, false}, {2, 5, 3, true},
        {2, 3, 3, false}, {3, 3, 5, true},  {3, 3, 3, false}, {4, 3, 3, true},  {4, 2, 3, false},
        {5, 3, 3, true},  {5, 4, 3, false}, {9, 3, 3, true},  {9, 3, 4, false}, {-1, 3, 3, true},
    };
    const EqualityComparer eq;
    for (const Case& c : cases)
        EXPECT_EQ(eq.Check(eop(c.op), c.a, c.b), c.expected) << "op " << c.op << " on " << c.a << ", " << c.b;

    // Objects compare by their own ordering; a missing first object is an error.
    const Score low{1}, high{9};
    EXPECT_TRUE(eq.LessThan(&low, &high));
    EXPECT_TRUE(eq.GreaterThanOrEqual(high, low));
    // The null needs a typed variable, because a bare nullptr would not tell the template what it
    // points to.
    const Score* none = nullptr;
    EXPECT_THROW(eq.Equal(none, &low), std::invalid_argument);
    EXPECT_TRUE(eq.Check(EqualityOperator::LessThan, std::string("apple"), std::string("pear")));
}

TEST(Condition, IsCheckedWithTheValuesItHoldsAtTheTimeOfTheCheck) {
    Condition<int> c(std::make_shared<EqualityComparer>());
    c.SetType(EqualityOperator::GreaterThan);
    c.SetValue1(5);
    c.SetValue2(3);
    EXPECT_TRUE(c.Check());
    c.SetValue2(8);
    EXPECT_FALSE(c.Check());

    // Every Build() is the same condition: a later WithEquality changes ones built earlier.
    ConditionBuilder builder;
    auto first = builder.WithEquality(EqualityOperator::GreaterThan, 5, 3).Build();
    EXPECT_TRUE(first->Check());
    auto second = builder.WithEquality(EqualityOperator::LessThan, 5, 3).Build();
    // The shared condition now asks 5 < 3, so the pointer that passed with 5 > 3 fails without
    // being touched.
    EXPECT_FALSE(first->Check());
    // Compares the pointers themselves, not the conditions' contents.
    EXPECT_EQ(first, second);
}

struct Counter : ICommand {
    int executed = 0, undone = 0;
    void Execute() override { ++executed; }
    void Undo() override { ++undone; }
};

TEST(ConditionResult, RunsTheChosenBranchOnceAndNeedsOnlyThatOne) {
    // Two builders are needed: a single one would hand out the same condition for both outcomes.
    ConditionBuilder yes, no;
    yes.WithEquality(EqualityOperator::Equal, 1, 1);
    no.WithEquality(EqualityOperator::Equal, 1, 2);
    const ConditionResult result;

    std::string ran;
    result.Result(
        *yes.Build(), [&] { ran += "T"; }, [&] { ran += "F"; });
    result.Result(
        *no.Build(), [&] { ran += "T"; }, [&] { ran += "F"; });
    // A missing callback is accepted as long as its branch is not chosen; the false case further
    // down throws.
    result.Result(
        *yes.Build(), [&] { ran += "T"; }, nullptr);
    EXPECT_EQ(ran, "TFT");
    EXPECT_THROW(result.Result(
                     *no.Build(), [&] { ran += "T"; }, nullptr),
                 std::invalid_argument);

    Counter onTrue, onFalse;
    result.Result(*no.Build(), &onTrue, &onFalse);
    // The cast makes the null an ICommand pointer, which selects the command overload rather than
    // the callback one.
    result.Result(*yes.Build(), &onTrue, static_cast<ICommand*>(nullptr));
    EXPECT_EQ(onTrue.executed, 1);
    EXPECT_EQ(onFalse.executed, 1);
    EXPECT_EQ(onTrue.undone + onFalse.undone, 0);
    EXPECT_THROW(result.Result(*yes.Build(), static_cast<ICommand*>(nullptr), &onFalse),
                 std::invalid_argument);
}

}  // namespace
