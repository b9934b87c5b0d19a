#pragma once

namespace engine {

// Makes the navigation components known to templates ("NavSurface", "NavAgent").
void RegisterNavComponents();

}  // namespace engine
