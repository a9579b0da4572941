// The common extensions: safe raising, random picks, flag arithmetic and conditional builder steps.
#include <gtest/gtest.h>

#include <list>
#include <set>
#include <string>
#include <vector>

#include "framework/common/action_extentions.h"
#include "framework/common/builder_extentions.h"
#include "framework/common/collection_extentions.h"
#include "framework/common/condition_builder.h"
#include "framework/common/enum_extentions.h"
#include "framework/common/event_extentions.h"

// Flags is int-based and Small is byte-based; the conversion test depends on that difference. X, Y
// and Z are single bits, so they can be combined.
enum class Flags : int { None = 0, X = 1, Y = 2, Z = 4 };
enum class Small : unsigned char { A = 1, B = 2 };

// Gives the helpers the list of defined values, since the language cannot enumerate them. It has
// to be declared before anything uses EnumValues<Flags>. None belongs to the list, so it takes
// part in walks and counts.
template <>
struct Zorvane::Common::Extentions::EnumValues<Flags> {
    static constexpr std::array values{Flags::None, Flags::X, Flags::Y, Flags::Z};
};

namespace {
using namespace Zorvane::Common::Extentions;

// A scoped enum has no built-in |, so the operands go through int. X | Z gives 5, which has no
// enumerator of its own but is a valid Flags value because the underlying type is fixed.
Flags operator|(Flags a, Flags b) {
    return static_cast<Flags>(static_cast<int>(a) | static_cast<int>(b));
}

template <typename Range>
std::vector<Flags> collect(Range&& r) {
    std::vector<Flags> out;
    for (Flags f : r) out.push_back(f);
    return out;
}

TEST(EnumExtentions, FlagArithmeticAndTheDefinedValues) {
    const Flags xz = Flags::X | Flags::Z;
    // For 5 (X | Z) the walk follows the order of EnumValues and skips Y. None is reported as
    // well, although other bits are set.
    EXPECT_EQ(collect(EnumExtentions::GetAllSelectedItems(xz)),
              (std::vector<Flags>{Flags::None, Flags::X, Flags::Z}));
    EXPECT_EQ(collect(EnumExtentions::GetAllSelectedItems(Flags::None)), (std::vector<Flags>{Flags::None}));
    EXPECT_FALSE(EnumExtentions::Contains(xz, Flags::Y));
    EXPECT_TRUE(EnumExtentions::Contains(xz, Flags::Z));
    EXPECT_TRUE(EnumExtentions::Has(xz, Flags::X));
    // Has needs the second value's bits to be present in the first: 1 lacks the 4 that is part of
    // 5, so the answer is false.
    EXPECT_FALSE(EnumExtentions::Has(Flags::X, xz));
    EXPECT_TRUE(EnumExtentions::Is(Flags::Y, Flags::Y));
    // Clearing bit 1 from 5 leaves 4, which is Z.
    EXPECT_EQ(EnumExtentions::Remove(xz, Flags::X), Flags::Z);
    EXPECT_EQ(EnumExtentions::Add(Flags::X, Flags::Y), Flags::X | Flags::Y);
    // Count is about the type, not the argument: X has one bit set, yet the result is the four
    // listed values.
    EXPECT_EQ(EnumExtentions::Count(Flags::X), 4);
    auto all = EnumExtentions::GetAllItems(Flags::Y);
    EXPECT_EQ(collect(all), collect(EnumExtentions::GetAllItems<Flags>()));
    EXPECT_EQ(collect(all).size(), 4u);  // a second walk starts from the beginning again
    // The draw is random, so the test can check only that the result is one of the defined values.
    const Flags drawn = EnumExtentions::RandomEnumValue(Flags::None);
    EXPECT_NE(std::find(all.begin(), all.end(), drawn), all.end());
}

TEST(EnumExtentions, ValuesThatAreNotIntBasedDoNotConvert) {
    // Even a value compared with itself gives false here. The queries answer false for a
    // byte-based value, while Add and Remove throw.
    EXPECT_FALSE(EnumExtentions::Has(Small::A, Small::A));
    EXPECT_FALSE(EnumExtentions::Is(Flags::X, Small::A));
    try {
        EnumExtentions::Add(Flags::X, Small::B);
        // FAIL returns from the test instead of throwing, so the catch below cannot swallow it.
        FAIL() << "a byte-based value was appended";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Could not append value from enumerated type 'Flags'.");
        // The failed conversion travels as a nested exception. With nothing nested,
        // rethrow_if_nested would return quietly and this check would fail.
        EXPECT_THROW(std::rethrow_if_nested(e), std::bad_cast);
    }
    try {
        EnumExtentions::Remove(Small::A, Small::B);
        FAIL() << "a byte-based value was removed";
    } catch (const std::invalid_argument& e) {
        // The message names the type of the first argument, as it does for Flags in the Add case
        // above.
        EXPECT_STREQ(e.what(), "Could not remove value from enumerated type 'Small'.");
    }
}

TEST(CollectionExtentions, PicksFromEverySequenceAndFailsOnEmptyOnes) {
    std::vector<int> one{7};
    // With a single element the random pick is certain, and it also leaves the vector empty for
    // the next two checks.
    EXPECT_EQ(CollectionExtentions::PopRandomElement(one), 7);
    EXPECT_TRUE(one.empty());
    EXPECT_THROW(CollectionExtentions::PopRandomElement(one), std::out_of_range);
    // A list has no random access, so this also requires the helper to compile for containers
    // without indexing.
    EXPECT_THROW(CollectionExtentions::GetRandomElement(std::list<int>{}), std::out_of_range);

    const int array[] = {4, 4, 4};
    // Equal elements make the result predictable whichever position is drawn.
    EXPECT_EQ(CollectionExtentions::GetRandomElement(array), 4);
    const std::set<std::string> names{"cow", "hen", "sheep"};
    EXPECT_TRUE(names.count(CollectionExtentions::GetRandomElement(names)));

    // Popping removes one element equal to the drawn one, even among duplicates.
    std::vector<int> twins{1, 2, 1};
    const int popped = CollectionExtentions::PopRandomElement(twins);
    EXPECT_EQ(twins.size(), 2u);
    // Drawing 1 leaves {2, 1} or {1, 2}, so one 1 remains; drawing 2 leaves {1, 1}, so no 2
    // remains.
    EXPECT_EQ(std::count(twins.begin(), twins.end(), popped), popped == 1 ? 1 : 0);

    // Every element can come up.
    std::set<int> seen;
    const std::vector<int> three{1, 2, 3};
    // Stops as soon as all three values have come up. If the picks are uniform, missing one
    // through 200 draws has a negligible chance, so the cap just keeps a broken picker from
    // looping forever.
    for (int i = 0; i < 200 && seen.size() < 3; ++i)
        seen.insert(CollectionExtentions::GetRandomElement(three));
    EXPECT_EQ(seen.size(), 3u);
}

TEST(RaiseExtentions, EmptyCallbacksAndHandlersDoNothing) {
    std::string got;
    // Calling an empty std::function throws std::bad_function_call, so getting past this line
    // shows that Raise tests the callback first.
    ActionExtentions::Raise(std::function<void()>{});
    ActionExtentions::Raise(std::function<void(int, int, int, int)>{}, 1, 2, 3, 4);
    ActionExtentions::Raise(
        std::function<void(int, int)>([&](int a, int b) { got += std::to_string(a + b); }), 2, 3);
    EventExtentions::Raise(EventHandler<>{}, EventArgs{});
    const int sender = 0;
    EventExtentions::Raise(
        EventHandler<std::string>([&](const void* s, const std::string& a) { got += (s ? "S" : "-") + a; }),
        &sender, std::string("x"));
    // Without a sender argument the handler receives a null sender, recorded as "-" instead of
    // "S".
    EventExtentions::Raise(
        EventHandler<std::string>([&](const void* s, const std::string& a) { got += (s ? "S" : "-") + a; }),
        std::string("y"));
    // "5" is 2 + 3 from the action, "Sx" the event with a sender and "-y" the one without.
    EXPECT_EQ(got, "5Sx-y");
}

TEST(BuilderExtentions, WhenRunsOneBranchAndReturnsTheBuilder) {
    std::vector<std::string> steps;
    // The inner lambda captures s by value because it outlives this call's parameter; steps
    // outlives both, so a reference is enough.
    auto add = [&](const char* s) { return [&steps, s](std::vector<std::string>&) { steps.push_back(s); }; };
    std::vector<std::string>& same = BuilderExtentions::When(steps, true, add("then"), add("otherwise"));
    // Comparing addresses proves that the builder itself comes back and not a copy.
    EXPECT_EQ(&same, &steps);
    // A false condition with no alternative step adds nothing, so the final list has no entry for
    // this call.
    BuilderExtentions::When(steps, false, add("then"));
    Zorvane::Common::Impl::ConditionBuilder cb;
    cb.WithEquality(Zorvane::Common::Api::EqualityOperator::LessThan, 1, 2);
    BuilderExtentions::When(steps, *cb.Build(), add("checked"), add("not"));
    EXPECT_EQ(steps, (std::vector<std::string>{"then", "checked"}));
    // Unlike Raise, When rejects an empty step that it is due to run.
    EXPECT_THROW(BuilderExtentions::When(steps, true, {}), std::invalid_argument);
}

}  // namespace
