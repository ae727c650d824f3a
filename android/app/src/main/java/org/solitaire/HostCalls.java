package org.solitaire;

import java.util.concurrent.Executor;

/**
 * The four calls the game makes into its activity. They arrive through JNI on the game's own
 * thread and return at once: each is handed to the UI thread, where the ad services run. The
 * game waits for nothing and is told nothing, so a call made while no activity is attached
 * (before it is created, after it is destroyed) is dropped.
 */
public final class HostCalls {
    private interface Call {
        void on(AdServices services);
    }

    private static final class Binding {
        final AdServices services;
        final Executor uiThread;

        Binding(AdServices services, Executor uiThread) {
            this.services = services;
            this.uiThread = uiThread;
        }
    }

    private static volatile Binding binding;

    private HostCalls() {}

    /** The activity's services and its UI thread; replaces the previous ones. */
    public static void attach(AdServices services, Executor uiThread) {
        binding = new Binding(services, uiThread);
    }

    public static void detach() {
        binding = null;
    }

    public static void showBanner() {
        post(AdServices::showBanner);
    }

    public static void hideBanner() {
        post(AdServices::hideBanner);
    }

    public static void showFullScreen() {
        post(AdServices::showFullScreen);
    }

    public static void screenView(String name) {
        post(services -> services.screenView(name));
    }

    private static void post(Call call) {
        Binding current = binding;
        if (current == null) return;
        current.uiThread.execute(() -> call.on(current.services));
    }
}
