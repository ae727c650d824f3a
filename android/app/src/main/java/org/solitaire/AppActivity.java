package org.solitaire;

import android.os.Bundle;
import android.os.Handler;
import android.os.Looper;
import org.libsdl.app.SDLActivity;

/**
 * The app's activity: SDL's activity, which loads the native libraries and runs the game on
 * a thread of its own, and the four static methods the game calls through JNI.
 */
public class AppActivity extends SDLActivity {
    @Override
    protected String[] getLibraries() {
        // In load order; the game's libmain.so comes last, as SDL's activity expects.
        return new String[] {"c++_shared", "SDL2", "SDL2_image", "SDL2_mixer", "SDL2_ttf", "main"};
    }

    @Override
    protected String[] getArguments() {
        // The game's store in the app's private files, its resources among the assets.
        return new String[] {
            "--store", getFilesDir().getAbsolutePath(), "--res", "res", "--fullscreen"
        };
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        Handler uiThread = new Handler(Looper.getMainLooper());
        HostCalls.attach(new LoggedAdServices(), uiThread::post);
    }

    @Override
    protected void onDestroy() {
        HostCalls.detach();
        super.onDestroy();
    }

    public static void showAd() {
        HostCalls.showBanner();
    }

    public static void hideAd() {
        HostCalls.hideBanner();
    }

    public static void showFULL() {
        HostCalls.showFullScreen();
    }

    public static void sendScreen(String name) {
        HostCalls.screenView(name);
    }
}
