#pragma once

#include <string>

#include "engine/core/Behaviour.h"

// Sends progression events: "Start" when a stage is loaded, "Clear" or "Failed" when a race is
// decided, each with the status "complete". One manager exists per app run: its object survives
// scene loads, and a manager that a scene brings while one already exists removes itself.
class GAManagerScript : public engine::Behaviour {
public:
    // The manager in use, or null before one is created.
    static GAManagerScript* instance;

    ~GAManagerScript() override;

    void OnCreate() override;
    void OnFirstFrame() override;

    // Sends a progression event with the status "complete" and the progression name `eventName`.
    void GACompleteEventSend(const std::string& eventName);
    // Starts the progression service; the first frame does it.
    void Init();
    bool Initialised() const { return initialised_; }

private:
    bool initialised_ = false;
};
