#pragma once

namespace Velmora {

// Makes the level-end flow, its buttons and the progress result known to templates, with the
// operations their buttons name.
void RegisterLevelEndComponents();

}  // namespace Velmora
