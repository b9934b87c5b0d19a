#pragma once

namespace Velmora {

// Makes the reward screens' behaviours known to templates. Safe to call more than once.
void RegisterRewardComponents();

}  // namespace Velmora
