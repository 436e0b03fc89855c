/*
 * Latches the latest caught stop signal in a flag for run loops to poll.
 */
#include "app/StopSignals.h"

#include <csignal>

namespace app {
namespace {

volatile std::sig_atomic_t gStopSignal = 0;

void OnStopSignal(int signal) {
    gStopSignal = signal;
    // Resets this signal alone; the other stays caught.
    std::signal(signal, SIG_DFL);
}

}  // namespace

void CatchStopSignals() {
    std::signal(SIGTERM, OnStopSignal);
    std::signal(SIGINT, OnStopSignal);
}

int StopSignal() { return gStopSignal; }

}  // namespace app
