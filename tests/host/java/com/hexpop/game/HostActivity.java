package com.hexpop.game;

import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;

// The host activity as the tests see it: every static method the game calls records its name and
// arguments (as text) and answers what the test set; the natives are the game's callbacks.
public final class HostActivity {
    private HostActivity() {}

    // Each call: the method name, then every argument as String.valueOf gives it.
    public static final List<String[]> calls = new ArrayList<>();
    public static boolean rewardVideoLoaded;
    public static boolean interstitialLoaded;
    public static boolean rated;
    // When set, every host method throws after recording its call.
    public static boolean failing;

    public static native void setPackageName(String name);
    public static native void getReward(int code);
    public static native void initShiPinSuccess();
    public static native void chapingComplete(int value);
    public static native void userRated();
    public static native void appResume();
    public static native void sureExitGame();

    // The phone's activity loads the game the same way.
    public static void loadGame(String libraryPath) {
        System.load(libraryPath);
    }

    public static void reset() {
        synchronized (calls) {
            calls.clear();
        }
        rewardVideoLoaded = false;
        interstitialLoaded = false;
        rated = false;
        failing = false;
    }

    // The recorded calls with every text as UTF-8 bytes, so the test reads them without the
    // game's own conversion.
    public static byte[][][] recordedCalls() {
        synchronized (calls) {
            byte[][][] out = new byte[calls.size()][][];
            for (int i = 0; i < calls.size(); ++i) {
                String[] c = calls.get(i);
                out[i] = new byte[c.length][];
                for (int k = 0; k < c.length; ++k) out[i][k] = c[k].getBytes(StandardCharsets.UTF_8);
            }
            return out;
        }
    }

    // Makes a callback from Java code, as the activity would.
    public static void callBack(String name, int value, String text) {
        switch (name) {
            case "setPackageName": setPackageName(text); break;
            case "getReward": getReward(value); break;
            case "initShiPinSuccess": initShiPinSuccess(); break;
            case "chapingComplete": chapingComplete(value); break;
            case "userRated": userRated(); break;
            case "appResume": appResume(); break;
            case "sureExitGame": sureExitGame(); break;
            default: throw new IllegalArgumentException(name);
        }
    }

    private static void record(Object... call) {
        String[] c = new String[call.length];
        for (int i = 0; i < call.length; ++i) c[i] = String.valueOf(call[i]);
        synchronized (calls) {
            calls.add(c);
        }
        if (failing) throw new IllegalStateException("host failure for " + c[0]);
    }

    public static void startLevel(String level) { record("startLevel", level); }
    public static void finishLevel(String level, int shotsLeft, String usedTools, String progress) {
        record("finishLevel", level, shotsLeft, usedTools, progress);
    }
    public static void failLevel(String level, int quit, int shotsLeft, String usedTools, boolean fired,
                                 String progress) {
        record("failLevel", level, quit, shotsLeft, usedTools, fired, progress);
    }
    public static boolean isRewardVedioLoaded() { record("isRewardVedioLoaded"); return rewardVideoLoaded; }
    public static boolean isInterstitialAdLoaded() { record("isInterstitialAdLoaded"); return interstitialLoaded; }
    public static void showShiPinGuangGao(int code) { record("showShiPinGuangGao", code); }
    public static void showChaPingGuangGao(int where) { record("showChaPingGuangGao", where); }
    public static void showBannerGuangGao(int unlockedLevel) { record("showBannerGuangGao", unlockedLevel); }
    public static void logEvent(String name, String detail) { record("logEvent", name, detail); }
    public static void showRateDialog(int n) { record("showRateDialog", n); }
    public static boolean getIsRated() { record("getIsRated"); return rated; }
    public static void setLifeCount(int lives) { record("setLifeCount", lives); }
    public static void changeScene(int code) { record("changeScene", code); }
    public static void showExitDialog() { record("showExitDialog"); }
}
