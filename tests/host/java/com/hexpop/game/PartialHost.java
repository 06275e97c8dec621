package com.hexpop.game;

// A host that got its methods wrong: some are missing, some have another signature, one is not
// static. None of them may be called; each records into HostActivity.calls if it is.
public final class PartialHost {
    private PartialHost() {}

    public static native void getReward(int code);
    public static native void appResume();

    // Wrong signatures.
    public static void startLevel(int level) { HostActivity.calls.add(new String[] {"PartialHost.startLevel"}); }
    public static int isRewardVedioLoaded() {
        HostActivity.calls.add(new String[] {"PartialHost.isRewardVedioLoaded"});
        return 1;
    }
    public static void logEvent(String name) { HostActivity.calls.add(new String[] {"PartialHost.logEvent"}); }
    // Not static.
    public boolean getIsRated() {
        HostActivity.calls.add(new String[] {"PartialHost.getIsRated"});
        return true;
    }
}
