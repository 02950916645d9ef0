// The entry point of view tests: the same headless setup, with a widget application.
#define CORVANE_TEST_UI
#include "TestMain.cpp"
