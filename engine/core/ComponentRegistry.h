#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Component.h"

namespace engine {

// Makes components by the type names that templates use. Each module registers its own types at
// start-up (explicitly: registration by static initialisers would be dropped by the linker).
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    static void Register(const std::string& typeName, Factory factory);
    template <class T>
    static void Register(const std::string& typeName) {
        Register(typeName, [] { return std::make_unique<T>(); });
    }
    // Null when no type of that name is registered.
    static std::unique_ptr<Component> Create(const std::string& typeName);
    static bool IsRegistered(const std::string& typeName);
};

// Makes the engine's own interface components known to templates ("ImageWidget", …).
void RegisterEngineComponents();

// Layers by name; "Default" is layer 0. Unknown names get the next free number.
class Layers {
public:
    static int FromName(const std::string& name);
    static std::string Name(int layer);
    static constexpr int kDefault = 0;
};

}  // namespace engine
