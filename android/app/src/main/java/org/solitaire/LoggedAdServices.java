package org.solitaire;

import android.util.Log;

/**
 * The ad services until an ad network and an analytics service are chosen: each call is
 * written to the Android log, and nothing is shown.
 */
final class LoggedAdServices implements AdServices {
    private static final String TAG = "solitaire-host";

    @Override
    public void showBanner() {
        Log.d(TAG, "show banner");
    }

    @Override
    public void hideBanner() {
        Log.d(TAG, "hide banner");
    }

    @Override
    public void showFullScreen() {
        Log.d(TAG, "show full-screen advertisement");
    }

    @Override
    public void screenView(String name) {
        Log.d(TAG, "screen " + name);
    }
}
