#pragma once

namespace engine {
class Runtime;
}

namespace services {

// Registers the analytics and reminder behaviours under their names, for templates and scenes.
void RegisterServiceComponents();

// Makes the object that carries the analytics manager, the return-after-absence report and the
// reminders, once per app run: it survives scene loads, so a return to the game scene finds it
// and makes no second one. The game scene's bootstrap calls it when it is created.
void EnsureServiceObject(engine::Runtime& runtime);

inline constexpr const char* kServiceObjectName = "GAManager";

}  // namespace services
