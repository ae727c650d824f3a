#pragma once

#include <string>

class Output;

// The foundation effects particle/<suit>_effect.plist (classic property-list particle
// descriptions, keys documented in res/formats/particles.md) and their spark texture.
class ParticleArt {
  public:
    static void write(Output& out);
    static std::string plist(int suit);

  private:
    static void spark(Output& out);
};
