// The bounded wait on a spooler call: the work on a detached thread, the
// caller waking every slice to look at its progress and to run its own
// keep-waiting check.
#include "platform/printers/spooler_task.h"

#include <system_error>
#include <thread>

namespace printers {
namespace {

constexpr std::chrono::milliseconds slice{40};

}  // namespace

SpoolerWait run_spooler_task(std::shared_ptr<SpoolerTask> task, std::function<void()> work,
                             std::chrono::milliseconds silence, const std::function<bool()>& keep_waiting) {
    try {
        std::thread([task, work = std::move(work)] {
            work();
            {
                std::lock_guard<std::mutex> lock(task->m_mutex);
                task->m_done = true;
            }
            task->m_finished.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the spooler is not asked at all.
        return SpoolerWait::silent;
    }
    using clock = std::chrono::steady_clock;
    unsigned seen = task->m_progress.load();
    clock::time_point moved = clock::now();
    std::unique_lock<std::mutex> lock(task->m_mutex);
    for (;;) {
        if (task->m_finished.wait_for(lock, slice, [&] { return task->m_done; })) return SpoolerWait::done;
        if (unsigned now = task->m_progress.load(); now != seen) {
            seen = now;
            moved = clock::now();
        } else if (clock::now() - moved >= silence) {
            task->m_abandoned = true;
            return SpoolerWait::silent;
        }
        if (!keep_waiting) continue;
        lock.unlock();
        bool go_on = keep_waiting();
        lock.lock();
        if (!go_on && !task->m_done) {
            task->m_abandoned = true;
            return SpoolerWait::stopped;
        }
    }
}

}  // namespace printers
