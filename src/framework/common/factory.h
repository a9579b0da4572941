#pragma once
// Service factories. Every service contract T has a factory that knows each implementation of T
// in the program under an identifier (the class's simple name in lower case), keeps them in
// registration order, and falls back to the contract's null implementation when nothing else is
// registered. There is no run-time type discovery: each contract lists its implementations once,
// in `ProgramTypes<T>()`, specialised next to the contract, and the factory registers that list.
#include <any>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/common/type_name.h"

namespace Zorvane::Common::Api {

/// Constructor arguments of a service, in order (a shared_ptr of a contract, a string, ...).
/// std::any matches exact types: an argument holds exactly the constructor's parameter type
/// (a std::shared_ptr<IContract>, not a shared_ptr of the concrete class).
using Arguments = std::vector<std::any>;

/// An identifier that no implementation is registered under ("id : " + the lower-cased id).
class NotFoundError : public std::out_of_range {
  public:
    using std::out_of_range::out_of_range;
};

/// No constructor of the implementation takes the given arguments.
class NoMatchingConstructorError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

/// The identifier of implementation C: its simple class name in lower case.
template <typename C>
std::string IdentifierOf() {
    return ToLower(SimpleName<C>());
}

/// A constructor signature of an implementation, for `ServiceType::Of`.
template <typename... A>
struct Ctor {};

/// One implementation of contract T: its class name and how to construct it from arguments.
template <typename T>
struct ServiceType {
    std::string className;
    /// Null for a class that cannot be constructed (abstract): such entries are not registered.
    std::function<std::shared_ptr<T>(const Arguments&)> create;

    /// Implementation C of T, constructible with any of the given signatures (tried in order;
    /// the default is a constructor without arguments).
    template <typename C, typename... Ctors>
    static ServiceType Of() {
        static_assert(std::is_base_of_v<T, C>, "a registered class implements the contract");
        ServiceType t;
        t.className = SimpleName<C>();
        t.create = [](const Arguments& args) -> std::shared_ptr<T> {
            std::shared_ptr<T> made;
            bool matched = false;
            if constexpr (sizeof...(Ctors) == 0) {
                matched = tryCtor<C>(args, made, Ctor<>{});
            } else {
                ((matched = matched || tryCtor<C>(args, made, Ctors{})), ...);
            }
            if (!matched)
                throw NoMatchingConstructorError("no constructor of " + SimpleName<C>() + " takes " +
                                                 std::to_string(args.size()) + " such argument(s)");
            return made;
        };
        return t;
    }

  private:
    template <typename C, typename... A>
    static bool tryCtor(const Arguments& args, std::shared_ptr<T>& out, Ctor<A...>) {
        if (args.size() != sizeof...(A)) return false;
        return tryCtorAt<C, A...>(args, out, std::index_sequence_for<A...>{});
    }
    template <typename C, typename... A, size_t... I>
    static bool tryCtorAt(const Arguments& args, std::shared_ptr<T>& out, std::index_sequence<I...>) {
        if (!(... && (std::any_cast<A>(&args[I]) != nullptr))) return false;
        out = std::make_shared<C>(*std::any_cast<A>(&args[I])...);
        return true;
    }
};

/// The program's implementations of contract T, in declaration order. Specialised (and
/// defined) next to each contract.
template <typename T>
std::vector<ServiceType<T>> ProgramTypes();

/// A factory of contract T.
template <typename T>
class IFactory {
  public:
    using Registry = std::vector<std::pair<std::string, ServiceType<T>>>;
    virtual ~IFactory() = default;
    /// The registry: identifier to implementation, in registration order.
    virtual const Registry& Types() const = 0;
    /// Creates the implementation registered under `description` (any case) with `objects` as
    /// its constructor arguments.
    virtual std::shared_ptr<T> Get(const std::string& description, const Arguments& objects) = 0;
};

/// The registry and the lookups of a factory.
template <typename T>
class FactoryBase : public IFactory<T> {
  public:
    using typename IFactory<T>::Registry;

    const Registry& Types() const override { return _types; }

    std::shared_ptr<T> Get(const std::string& description, const Arguments& objects) override {
        return GetTypeToCreate(description).create(objects);
    }

    /// The implementation registered under the lower-cased id; NotFoundError "id : <id>" when none.
    const ServiceType<T>& GetTypeToCreate(const std::string& id) const {
        const std::string key = ToLower(id);
        for (const auto& [name, type] : _types)
            if (name == key) return type;
        throw NotFoundError("id : " + key);
    }

  protected:
    FactoryBase() = default;
    /// Decides which of the program's classes to register.
    virtual std::vector<ServiceType<T>> GetTypes(std::vector<ServiceType<T>> typesInThisAssembly) = 0;

    /// Registers what GetTypes selects, in order. A second class under an identifier already
    /// present is a programming error: the factory cannot be built (std::logic_error).
    /// C++ runs no override of a class under construction, so the derived base that overrides
    /// GetTypes calls this from its own constructor.
    void LoadTypes() {
        for (ServiceType<T>& t : GetTypes(ProgramTypes<T>())) {
            std::string id = ToLower(t.className);
            for (const auto& entry : _types)
                if (entry.first == id)
                    throw std::logic_error("two implementations are registered under the identifier '" + id +
                                           "'");
            _types.emplace_back(std::move(id), std::move(t));
        }
    }

  private:
    Registry _types;
};

/// A factory with a null implementation and a default choice.
template <typename T>
class DefaultFactoryBase : public FactoryBase<T> {
  public:
    static constexpr const char* Default = "default";

    /// The identifier of the contract's null implementation.
    virtual std::string GetNullIdentifier() const = 0;
    virtual std::string GetDefaultIdentifier() const { return Default; }

    /// With more than one implementation registered: "default" (exactly) or "" creates the first
    /// non-null implementation; any other description creates every non-null implementation in
    /// order and returns the last one. The description itself is never looked up. With one
    /// implementation or none, or when nothing was created, the null implementation (built
    /// without arguments).
    virtual std::shared_ptr<T> GetService(const std::string& description, const Arguments& parameters = {}) {
        const size_t count = this->Types().size();
        const std::string nullId = GetNullIdentifier();
        if (count > 1) {
            const bool firstOnly = description == GetDefaultIdentifier() || description.empty();
            std::shared_ptr<T> service;
            for (const auto& entry : this->Types()) {
                if (entry.first == nullId) continue;
                service = this->Get(entry.first, parameters);
                if (firstOnly) break;
            }
            if (service) return service;
        }
        return this->Get(nullId, {});
    }

  protected:
    DefaultFactoryBase() { this->LoadTypes(); }

    /// Every constructible class of the list (the list holds only implementations of T).
    std::vector<ServiceType<T>> GetTypes(std::vector<ServiceType<T>> typesInThisAssembly) override {
        std::vector<ServiceType<T>> out;
        for (auto& t : typesInThisAssembly)
            if (t.create) out.push_back(std::move(t));
        return out;
    }
};

}  // namespace Zorvane::Common::Api
