#pragma once

#include "engine/core/Behaviour.h"

// Starts the cars of a stage's streets with the race: on its first frame every AICarMove among its
// object's descendants is held still for its start delay and then sent round its waypoints. The
// cars carry no physics volume, so no glider, sweep or trigger ever meets them.
class StreetTrafficScript : public engine::Behaviour {
public:
    void OnFirstFrame() override;

    int CarsStarted() const { return carsStarted_; }

private:
    int carsStarted_ = 0;
};
