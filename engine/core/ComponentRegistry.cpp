/*
 * Holds the process-wide tables that turn names from templates into components, operations and
 * layer numbers. Modules fill the factory and operation tables first, and later lookups by name
 * either find an entry or report failure to the caller. Layer names differ: looking one up adds it
 * when it is new. The tables have no locking, so calls must not overlap across threads.
 */
#include "ComponentRegistry.h"

#include <map>
#include <vector>

#include "engine/ui/ButtonWidget.h"
#include "engine/ui/GaugeWidget.h"
#include "engine/ui/ImageWidget.h"
#include "engine/ui/TextWidget.h"

namespace engine {
namespace {

// Built on first call, so registration works however early it runs.
std::map<std::string, ComponentRegistry::Factory>& Factories() {
    static std::map<std::string, ComponentRegistry::Factory> factories;
    return factories;
}

std::map<std::string, std::function<bool(SceneObject&)>>& Operations() {
    static std::map<std::string, std::function<bool(SceneObject&)>> operations;
    return operations;
}

std::vector<std::string>& LayerNames() {
    // Seeded so that index 0 matches Layers::kDefault.
    static std::vector<std::string> names{"Default"};
    return names;
}

}  // namespace

void ComponentRegistry::Register(const std::string& typeName, Factory factory) {
    // Registering a name again replaces its earlier factory.
    Factories()[typeName] = std::move(factory);
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& typeName) {
    auto it = Factories().find(typeName);
    if (it == Factories().end())
        return nullptr;
    return it->second();
}

bool ComponentRegistry::IsRegistered(const std::string& typeName) {
    return Factories().count(typeName) > 0;
}

void ComponentRegistry::RegisterOperation(const std::string& qualifiedName,
                                          std::function<bool(SceneObject&)> call) {
    Operations()[qualifiedName] = std::move(call);
}

bool ComponentRegistry::HasOperation(const std::string& qualifiedName) {
    return Operations().count(qualifiedName) > 0;
}

bool ComponentRegistry::RunOperation(const std::string& qualifiedName, SceneObject& object) {
    auto it = Operations().find(qualifiedName);
    // The false result does not tell an unknown name from an object with nothing to run;
    // HasOperation separates the two.
    return it != Operations().end() && it->second(object);
}

void RegisterEngineComponents() {
    ComponentRegistry::Register<ButtonWidget>("ButtonWidget");
    ComponentRegistry::Register<GaugeWidget>("GaugeWidget");
    ComponentRegistry::Register<ImageWidget>("ImageWidget");
    ComponentRegistry::Register<TextWidget>("TextWidget");
}

// A layer's number is its index in the list, so numbers follow the order of first use. In a fresh
// list the first new name gets 1, the next gets 2, and asking for the first again still gives 1.
int Layers::FromName(const std::string& name) {
    auto& names = LayerNames();
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name)
            return static_cast<int>(i);
    }
    names.push_back(name);
    return static_cast<int>(names.size() - 1);
}

std::string Layers::Name(int layer) {
    const auto& names = LayerNames();
    // Negative or unassigned numbers give an empty text.
    return layer >= 0 && static_cast<size_t>(layer) < names.size() ? names[layer] : "";
}

}  // namespace engine
