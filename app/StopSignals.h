#pragma once

namespace app {

// SIGTERM and SIGINT ask a headless or screenshot run to end: its loop stops at the next frame
// and the game shuts down as a closed window would, saving on the way. A second signal ends the
// process at once.
void CatchStopSignals();
// The signal that asked the run to end, or 0.
int StopSignal();

}  // namespace app
