#pragma once
// SIGINT and SIGTERM as a request to stop: the frame loop ends at the next frame
// boundary, and waits that could last (a lock another process holds) give up.

namespace eng {

// From here on SIGINT and SIGTERM set the request instead of ending the process.
void catch_stop_signals();
// The signal that asked the process to stop, or 0.
int stop_signal();

}  // namespace eng
