#pragma once

class Output;

// The pictures of the menus and dialogs: buttons, panels, check boxes, calendar cells, the
// sound switch and the small round buttons. Their texts are drawn by the layouts.
class UiArt {
  public:
    static void write(Output& out);

  private:
    static void buttons(Output& out);
    static void panels(Output& out);
    static void checks(Output& out);
    static void calendar(Output& out);
    static void roundButtons(Output& out);
    static void soundSwitch(Output& out);
    static void selectFrame(Output& out);
};
