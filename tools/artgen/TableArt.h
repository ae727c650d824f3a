#pragma once

class Output;

// The pictures of the play screen: pile markers, the hint glow, the button bar and its
// icons, the counters' icons and the "not connected" message picture.
class TableArt {
  public:
    static void write(Output& out);

  private:
    static void target(Output& out);
    static void hintGlow(Output& out);
    static void refresh(Output& out);
    static void barToggle(Output& out);
    static void barButtons(Output& out);
    static void counters(Output& out);
    static void bottomBar(Output& out);
    static void messagePicture(Output& out);
};
