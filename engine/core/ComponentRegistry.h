#pragma once
// Component types by name, so that templates can name them and the automation driver can find
// them. Each layer registers its own types at start-up.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class Component;

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    template <class T>
    static void Register(std::string name) {
        Add(std::move(name), std::type_index(typeid(T)), [] { return std::make_unique<T>(); });
    }
    static void Add(std::string name, std::type_index type, Factory factory);

    static bool Has(std::string_view name);
    // A new component of the named type, or nothing when no such type is registered.
    static std::unique_ptr<Component> Create(std::string_view name);
    // The registered name of a component's type (its C++ name when unregistered).
    static std::string_view NameOf(const Component& c);
    static std::string_view NameOf(std::type_index type);
    static std::vector<std::string> Names();
};

}  // namespace engine
