// Service factories: registration order and identifiers, the default choice that prefers a
// non-null implementation, the fall-back to the null implementation, and the lookup errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/common/factory.h"

namespace probe {

std::vector<std::string> g_built;  // simple names of the services built, in order

struct IFoo {
    virtual ~IFoo() = default;
    virtual std::string name() const = 0;
};
struct Dep {
    int value = 0;
};
template <typename Self>
struct Recorded : IFoo {
    Recorded() { g_built.push_back(Zorvane::Common::Api::SimpleName<Self>()); }
    std::string name() const override { return Zorvane::Common::Api::SimpleName<Self>(); }
};
namespace impl {
struct AlphaService : Recorded<AlphaService> {
    AlphaService() = default;
    explicit AlphaService(std::shared_ptr<Dep> d) : dep(std::move(d)) {}
    std::shared_ptr<Dep> dep;
};
}  // namespace impl
struct NullFoo : Recorded<NullFoo> {};
struct Beta : Recorded<Beta> {};

// A contract whose only implementation is the null one.
struct ILone {
    virtual ~ILone() = default;
};
struct NullLone : ILone {};
struct Extra : ILone {};

// A contract whose list holds two classes that differ only in case.
struct IClash {
    virtual ~IClash() = default;
};
namespace a {
struct Twin : IClash {};
}  // namespace a
namespace b {
struct TWIN : IClash {};
}  // namespace b

// A contract whose null class is not in its list.
struct IOrphan {
    virtual ~IOrphan() = default;
};
struct Found : IOrphan {};
struct NullOrphan : IOrphan {};

}  // namespace probe

namespace Zorvane::Common::Api {
template <>
std::vector<ServiceType<probe::IFoo>> ProgramTypes<probe::IFoo>() {
    using T = ServiceType<probe::IFoo>;
    return {T::Of<probe::impl::AlphaService, Ctor<>, Ctor<std::shared_ptr<probe::Dep>>>(),
            T::Of<probe::NullFoo>(), T::Of<probe::Beta>()};
}
template <>
std::vector<ServiceType<probe::ILone>> ProgramTypes<probe::ILone>() {
    return {ServiceType<probe::ILone>::Of<probe::NullLone>()};
}
template <>
std::vector<ServiceType<probe::IClash>> ProgramTypes<probe::IClash>() {
    return {ServiceType<probe::IClash>::Of<probe::a::Twin>(),
            ServiceType<probe::IClash>::Of<probe::b::TWIN>()};
}
template <>
std::vector<ServiceType<probe::IOrphan>> ProgramTypes<probe::IOrphan>() {
    return {ServiceType<probe::IOrphan>::Of<probe::Found>()};
}
}  // namespace Zorvane::Common::Api

namespace {
using namespace Zorvane::Common::Api;

class FooFactory : public DefaultFactoryBase<probe::IFoo> {
  public:
    FooFactory() : _nullFoo(IdentifierOf<probe::NullFoo>()) {}
    std::string GetNullIdentifier() const override { return _nullFoo; }

  private:
    std::string _nullFoo;
};
class LoneFactory : public DefaultFactoryBase<probe::ILone> {
  public:
    std::string GetNullIdentifier() const override { return IdentifierOf<probe::NullLone>(); }
};
class ClashFactory : public DefaultFactoryBase<probe::IClash> {
  public:
    std::string GetNullIdentifier() const override { return "twin"; }
};
class OrphanFactory : public DefaultFactoryBase<probe::IOrphan> {
  public:
    std::string GetNullIdentifier() const override { return IdentifierOf<probe::NullOrphan>(); }
};

TEST(Factory, RegistersTheProgramsClassesInOrderUnderTheirLowerCaseSimpleNames) {
    FooFactory f;
    std::vector<std::string> ids;
    for (const auto& entry : f.Types()) ids.push_back(entry.first);
    EXPECT_EQ(ids, (std::vector<std::string>{"alphaservice", "nullfoo", "beta"}));
    EXPECT_EQ(f.GetNullIdentifier(), "nullfoo");
    EXPECT_THROW(ClashFactory{}, std::logic_error);
}

TEST(Factory, GetServiceChoosesByTheDefaultRule) {
    struct Case {
        std::string description;
        std::string returned;
        std::vector<std::string> built;
    };
    const Case cases[] = {
        {"default", "AlphaService", {"AlphaService"}},
        {"", "AlphaService", {"AlphaService"}},
        // Not the default identifier (case matters): every non-null one is built, the last returned.
        {"Default", "Beta", {"AlphaService", "Beta"}},
        {"nullfoo", "Beta", {"AlphaService", "Beta"}},
        {"alphaservice", "Beta", {"AlphaService", "Beta"}},
        {"no such service", "Beta", {"AlphaService", "Beta"}},
    };
    FooFactory f;
    for (const Case& c : cases) {
        probe::g_built.clear();
        auto s = f.GetService(c.description);
        ASSERT_TRUE(s) << c.description;
        EXPECT_EQ(s->name(), c.returned) << c.description;
        EXPECT_EQ(probe::g_built, c.built) << c.description;
    }
}

TEST(Factory, WithOnlyTheNullImplementationEveryDescriptionGivesIt) {
    LoneFactory f;
    for (const std::string d : {"default", "", "extra", "nulllone", "whatever"}) {
        auto s = f.GetService(d);
        EXPECT_TRUE(dynamic_cast<probe::NullLone*>(s.get())) << d;
    }
    // A registry without its null class fails the fall-back with the lookup error.
    OrphanFactory orphan;
    EXPECT_THROW(orphan.GetService("found"), NotFoundError);
}

TEST(Factory, GetFindsAnyCaseAndPassesTheArgumentsToAMatchingConstructor) {
    FooFactory f;
    EXPECT_EQ(f.Get("BeTa", {})->name(), "Beta");
    auto dep = std::make_shared<probe::Dep>();
    auto withDep = std::dynamic_pointer_cast<probe::impl::AlphaService>(f.GetService("default", {dep}));
    ASSERT_TRUE(withDep);
    EXPECT_EQ(withDep->dep, dep);
    // Beta has no constructor that takes a Dep.
    EXPECT_THROW(f.Get("beta", {dep}), NoMatchingConstructorError);
    try {
        f.Get("No-Such", {});
        FAIL() << "an unknown identifier was found";
    } catch (const NotFoundError& e) {
        EXPECT_STREQ(e.what(), "id : no-such");
    }
}

}  // namespace
