/*
 * Turns SIGINT and SIGTERM into a flag that a command's loop polls, and hands the signals back to
 * their saved handlers when the object is destroyed.
 */
#include "cli_signal.h"

namespace orventa::cli {

namespace {

volatile std::sig_atomic_t gStopRequested = 0;

void onStopSignal(int) {
    gStopRequested = 1;
}

} // namespace

StopOnSignal::StopOnSignal() {
    // Cleared before the handler is installed, so a stop from an earlier command does not end this
    // one.
    gStopRequested = 0;
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, &oldInt_);
    ::sigaction(SIGTERM, &action, &oldTerm_);
}

StopOnSignal::~StopOnSignal() {
    ::sigaction(SIGINT, &oldInt_, nullptr);
    ::sigaction(SIGTERM, &oldTerm_, nullptr);
}

bool StopOnSignal::Requested() {
    return gStopRequested != 0;
}

} // namespace orventa::cli
