#pragma once

// Makes the race's behaviours known to templates by their type names.
void RegisterRaceComponents();
