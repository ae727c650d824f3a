package org.solitaire;

import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;

/**
 * The app's activity as the JVM test sees it: the same class name and the same four static
 * methods, going through the app's own HostCalls, with ad services that record each call
 * instead of showing anything (and that throw when the test asks them to).
 */
public final class AppActivity {
    private static final List<String> calls = new ArrayList<>();
    private static String failing = "";

    private static final class Recorder implements AdServices {
        @Override
        public void showBanner() {
            record("showAd");
        }

        @Override
        public void hideBanner() {
            record("hideAd");
        }

        @Override
        public void showFullScreen() {
            record("showFULL");
        }

        @Override
        public void screenView(String name) {
            record("sendScreen:" + name);
        }
    }

    static {
        // The calling thread stands for the UI thread: every call is done on return.
        HostCalls.attach(new Recorder(), Runnable::run);
    }

    private AppActivity() {}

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

    /** Every later call whose record begins with `call` throws once it is recorded. */
    public static synchronized void failOn(String call) {
        failing = call;
    }

    /** The calls so far, one a line, in UTF-8; the record starts again empty. */
    public static synchronized byte[] takeCalls() {
        String text = String.join("\n", calls);
        calls.clear();
        return text.getBytes(StandardCharsets.UTF_8);
    }

    /** How many live Java threads have this name. */
    public static int threadsNamed(String name) {
        int count = 0;
        for (Thread thread : Thread.getAllStackTraces().keySet()) {
            if (thread.getName().equals(name)) ++count;
        }
        return count;
    }

    private static synchronized void record(String call) {
        calls.add(call);
        if (!failing.isEmpty() && call.startsWith(failing)) {
            throw new IllegalStateException(call + " failed on purpose");
        }
    }
}
