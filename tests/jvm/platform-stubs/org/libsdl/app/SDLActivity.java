package org.libsdl.app;

import android.os.Bundle;
import java.io.File;

/** Only the members of SDL's activity (and of Android's Context) that AppActivity uses. */
public class SDLActivity {
    protected String[] getLibraries() {
        throw new UnsupportedOperationException("stand-in");
    }

    protected String[] getArguments() {
        throw new UnsupportedOperationException("stand-in");
    }

    protected void onCreate(Bundle savedInstanceState) {}

    protected void onDestroy() {}

    public File getFilesDir() {
        throw new UnsupportedOperationException("stand-in");
    }
}
