// Calls into the print spooler that can block for as long as the spooler
// does (a stopped cupsd accepts connections and answers nothing, and
// libcups waits for it, also on connections of its own), run on a thread
// of their own while the program waits a bounded time and keeps its
// windows answering. The thread never touches the window system: it works
// on copies, leaves its results in its task, and keeps the task alive
// itself, so a wait that gives up simply leaves it behind.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace printers {

// How long the spooler may stay silent before a call gives up on it.
constexpr std::chrono::milliseconds spooler_silence_bound{5000};

enum class SpoolerWait : unsigned char {
    done,     // the work finished: its results may be read
    silent,   // no progress for the whole bound
    stopped,  // keep_waiting said no (the user aborted the job)
};

class SpoolerTask {
public:
    virtual ~SpoolerTask() = default;

    // The work moved on (a request answered, a block written): the
    // silence that ends the wait counts from here.
    void progress() { m_progress.fetch_add(1, std::memory_order_relaxed); }
    // The waiter has given up: the work should stop as soon as it can and
    // undo what the spooler would otherwise carry out late.
    bool abandoned() const { return m_abandoned.load(); }

private:
    friend SpoolerWait run_spooler_task(std::shared_ptr<SpoolerTask>, std::function<void()>,
                                        std::chrono::milliseconds, const std::function<bool()>&);
    std::mutex m_mutex;
    std::condition_variable m_finished;
    bool m_done = false;
    std::atomic<bool> m_abandoned{false};
    std::atomic<unsigned> m_progress{0};
};

// Runs `work` on a new thread and waits for it. `keep_waiting`, when
// given, runs on the caller's thread every few tens of milliseconds while
// the work has not finished (the print job's abort procedure, which keeps
// the windows answering). Unless the answer is `done`, the task is marked
// abandoned and the work goes on alone; its results must not be read.
SpoolerWait run_spooler_task(std::shared_ptr<SpoolerTask> task, std::function<void()> work,
                             std::chrono::milliseconds silence, const std::function<bool()>& keep_waiting);

}  // namespace printers
