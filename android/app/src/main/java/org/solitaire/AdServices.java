package org.solitaire;

/**
 * What the game's host calls do on the phone: the advertisements and the screen analytics.
 * Called on the UI thread only.
 */
public interface AdServices {
    void showBanner();

    void hideBanner();

    void showFullScreen();

    void screenView(String name);
}
