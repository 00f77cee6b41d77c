// A loadable module that lacks the help engine's entry point.
extern "C" int QuindleNotTheHelpEngine() {
    return 0;
}
