// The root lists of the World: order, sibling indexes and paths while roots come and go.
#include "test_support.h"

using namespace engine;

namespace {

using RootListTest = testing_support::EngineTest;

TEST_F(RootListTest, RootsKeepTheirOrderWhileOthersAreRemoved) {
    std::vector<Obj> roots;
    for (int i = 0; i < 100; ++i) roots.push_back(w().create(std::string("R").append(std::to_string(i))));
    // Remove every other root, enough of them for the list to close its holes on the way.
    std::vector<Obj> left;
    for (int i = 0; i < 100; ++i) {
        if (i % 2) {
            w().destroy(roots[i]);
            if (i == 51) w().processDestroyed();
        } else {
            left.push_back(roots[i]);
        }
    }
    w().processDestroyed();
    EXPECT_EQ(w().roots(), left);
    EXPECT_EQ(left[10]->siblingIndex(), 10);
    left[10]->setSiblingIndex(0);
    left.insert(left.begin(), left[10]);
    left.erase(left.begin() + 11);
    EXPECT_EQ(w().roots(), left);
    Obj child = w().create("Child", left[3]);
    child->setParent(Obj());  // becomes the last root
    const Obj moved = left[3], newParent = left[4];
    moved->setParent(newParent);
    left.erase(left.begin() + 3);
    left.push_back(child);
    EXPECT_EQ(w().roots(), left);
    EXPECT_EQ(child->siblingIndex(), static_cast<int>(left.size()) - 1);
    EXPECT_EQ(w().findByPath(moved->path()), moved);
}

}  // namespace
