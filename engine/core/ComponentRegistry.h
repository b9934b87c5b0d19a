#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Component.h"
#include "SceneObject.h"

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

    // Operations without arguments that templates bind to interface events by a qualified name,
    // "TypeName.Operation" (a button's "OnPointerUp": ["BtnRetryScript.PointerUpUI"]). Running one
    // on an object runs it on the first enabled component of that type there.
    template <class T>
    static void RegisterOperation(const std::string& typeName, const std::string& operation,
                                  void (T::*method)()) {
        RegisterOperation(typeName + "." + operation, [method](SceneObject& object) {
            for (T* component : object.GetAll<T>()) {
                if (component->IsActiveAndEnabled()) {
                    (component->*method)();
                    return true;
                }
            }
            return false;
        });
    }
    // The call answers false when the object has no enabled component that runs it.
    static void RegisterOperation(const std::string& qualifiedName, std::function<bool(SceneObject&)> call);
    static bool HasOperation(const std::string& qualifiedName);
    // False when no such operation is registered or the object has nothing to run it on.
    static bool RunOperation(const std::string& qualifiedName, SceneObject& object);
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
