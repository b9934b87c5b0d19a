#pragma once

namespace Velmora {

// Makes the framework's behaviours known to templates by their type names.
void RegisterFrameworkComponents();

}  // namespace Velmora
