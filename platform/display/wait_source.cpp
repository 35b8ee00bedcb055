// The one extra wait source, served beside the desktop's connection.
#include "platform/display/wait_source.h"

#include <algorithm>

namespace display {

namespace {
WaitSource* g_source = nullptr;
unsigned g_wakeups = 0;
}

unsigned source_wakeups() { return g_wakeups; }

void set_wait_source(WaitSource* source) { g_source = source; }

int poll_with_source(pollfd& own, int timeout_ms)
{
    if (!g_source) return poll(&own, 1, timeout_ms);
    std::vector<pollfd> fds{own};
    // The source appends its descriptors after `own`, which must stay at index 0 for the code
    // below.
    int source_timeout = g_source->prepare(fds);
    if (source_timeout >= 0) timeout_ms = timeout_ms < 0 ? source_timeout : std::min(timeout_ms, source_timeout);
    int result = poll(fds.data(), static_cast<nfds_t>(fds.size()), timeout_ms);
    own.revents = fds[0].revents;
    // The timeout is already the shorter of the two, so the last test holds only if the source's
    // limit set it: 200 and 50 wait 50 and count, 50 and 200 do not.
    if (std::any_of(fds.begin() + 1, fds.end(), [](const pollfd& fd) { return fd.revents != 0; }) ||
        (result == 0 && source_timeout >= 0 && source_timeout <= timeout_ms))
        ++g_wakeups;
    g_source->dispatch(std::vector<pollfd>(fds.begin() + 1, fds.end()));
    // Activity on the source's descriptors alone is reported as 0, like a timeout.
    return result < 0 ? result : (own.revents ? 1 : 0);
}

// Never blocks, and dispatches even without descriptors; wakeups are not counted here.
void serve_source()
{
    if (!g_source) return;
    std::vector<pollfd> fds;
    g_source->prepare(fds);
    if (!fds.empty()) poll(fds.data(), static_cast<nfds_t>(fds.size()), 0);
    g_source->dispatch(fds);
}

}  // namespace display
