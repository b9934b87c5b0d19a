#pragma once

#include <vector>

namespace engine {
class Runtime;
}

// Watches a race frame by frame and notes when each computer glider reaches the goal line, in
// race time (game seconds since the start signal), also after the player has crossed: the goal
// line ranks the rivals behind the player by predicted times, this records the real ones.
class RivalFinishWatch {
public:
    explicit RivalFinishWatch(engine::Runtime& runtime);

    // Call after each frame.
    void AfterFrame();

    double RaceSeconds() const { return raceSeconds_; }
    // Every spawned rival has reached the line.
    bool AllFinished() const;
    // The earliest rival's finish, or a negative number when none has finished.
    double BestRivalSeconds() const;

private:
    engine::Runtime& runtime_;
    double raceSeconds_ = 0;
    int rivals_ = -1;  // not known before the race controller has spawned them
    std::vector<double> finish_;
};
