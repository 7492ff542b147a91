/*
 * Keeps two maps, both filled by Add: name to factory, which serves Create, Has and Names, and C++
 * type to name, which serves NameOf. Both sit in one registry shared by the whole program, with no
 * locking here.
 */
#include "engine/core/ComponentRegistry.h"

#include <map>
#include <unordered_map>

#include "engine/core/Component.h"

namespace engine {
namespace {

struct Registry {
    // The transparent comparator lets find take a string_view without building a string.
    std::map<std::string, ComponentRegistry::Factory, std::less<>> byName;
    std::unordered_map<std::type_index, std::string> names;
};

Registry& Get() {
    // Built on first call, so Add works even from another file's static initialiser.
    static Registry registry;
    return registry;
}

}  // namespace

void ComponentRegistry::Add(std::string name, std::type_index type, Factory factory) {
    Registry& r = Get();
    r.names[type] = name;
    // The name is moved only here, after the line above copied it. Adding a name again replaces
    // its factory.
    r.byName[std::move(name)] = std::move(factory);
}

bool ComponentRegistry::Has(std::string_view name) {
    const Registry& r = Get();
    return r.byName.find(name) != r.byName.end();
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
    Registry& r = Get();
    auto it = r.byName.find(name);
    if (it == r.byName.end()) return nullptr;
    return it->second();
}

std::string_view ComponentRegistry::NameOf(const Component& c) {
    // Component has virtual methods, so typeid gives the derived type behind the reference.
    return NameOf(std::type_index(typeid(c)));
}

std::string_view ComponentRegistry::NameOf(std::type_index type) {
    const Registry& r = Get();
    auto it = r.names.find(type);
    if (it != r.names.end()) return it->second;
    return type.name();
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (const auto& [name, factory] : Get().byName)
        out.push_back(name);
    return out;
}

}  // namespace engine
