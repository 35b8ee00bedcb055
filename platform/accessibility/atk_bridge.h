// The accessible tree on the desktop's accessibility bus (AT-SPI), through
// ATK and atk-bridge, as programs of other toolkits put theirs there.
#pragma once

namespace accessibility {

// Starts the bridge when the desktop has a session bus (and
// NO_AT_BRIDGE is not set): ATK's root is the program, the bus's requests
// are answered from the wait for input, and the window tree's changes
// become ATK events. Returns whether it started; without a bus nothing is
// done and nothing is loaded beyond the libraries.
bool start_bridge();
void stop_bridge();

}  // namespace accessibility
