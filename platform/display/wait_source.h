// Something besides the desktop's connection that the wait for input must
// serve: the accessibility bridge's GLib main context, whose D-Bus requests
// must be answered while the program waits, in any modal loop.
#pragma once

#include <poll.h>

#include <vector>

namespace display {

class WaitSource {
public:
    virtual ~WaitSource() = default;
    // Adds the descriptors to watch and gives the milliseconds until it
    // must run anyway (-1 for no limit).
    virtual int prepare(std::vector<pollfd>& fds) = 0;
    // After the wait: `fds` as poll() left them (from where prepare began).
    virtual void dispatch(const std::vector<pollfd>& fds) = 0;
};

// One source at a time; nullptr removes it.
void set_wait_source(WaitSource* source);

// poll() on `own` together with the source's descriptors, then lets the
// source run. Returns what poll() returned for `own`.
int poll_with_source(pollfd& own, int timeout_ms);
// Lets the source do what is due without waiting (while the program is
// busy, requests still get their answers between messages).
void serve_source();
// How many times the source has had something to do in a wait: a wait
// that it ended may have left the program work (a message posted by an
// accessibility action), which the program must see before waiting again.
unsigned source_wakeups();

}  // namespace display
