#pragma once

namespace app {

// In sanitizer builds, keeps the GL driver's libraries loaded until the process ends, so the leak
// report can tell their allocations from ours; nothing in other builds. Call once GL is up.
void KeepGraphicsDriverForLeakReports();

}  // namespace app
