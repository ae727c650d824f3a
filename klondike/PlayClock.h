#pragma once

// The play time of a table, summed from the times the clock callback is given. A float sum
// of 1/60 s frames runs slow past a day of play and stops for good at 2^19 s, where one
// frame is less than half a step of the sum; a double keeps every frame for millennia.
class PlayClock {
  public:
    void advance(float dt) { elapsed += dt; }
    // A kept game's clock goes on from where it stood.
    void resumeAt(double seconds) { elapsed = seconds; }
    double seconds() const { return elapsed; }
    // Whole seconds played, the fraction dropped: what the clock label shows.
    int wholeSeconds() const { return static_cast<int>(elapsed); }

  private:
    double elapsed = 0;
};
