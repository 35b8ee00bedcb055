// The wait for input on X serves one more source (the accessibility
// bridge's main context). What that source does in the wait may leave the
// program work, a message posted by a screen reader's action: the wait
// must then end, so that the program looks at its queue, rather than wait
// on for the next key.
#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/display/backend.h"
#include "platform/display/sdl_backend.h"
#include "platform/display/wait_source.h"
#include "xvfb.h"

namespace {

using testing_x::ScopedEnv;

// A source that watches a pipe and counts the times it found it readable.
class PipeSource : public display::WaitSource {
public:
    PipeSource() { EXPECT_EQ(pipe(m_fds), 0); }
    ~PipeSource() override
    {
        close(m_fds[0]);
        close(m_fds[1]);
    }
    void poke() { ASSERT_EQ(write(m_fds[1], "x", 1), 1); }
    int prepare(std::vector<pollfd>& fds) override
    {
        fds.push_back(pollfd{m_fds[0], POLLIN, 0});
        return -1;
    }
    void dispatch(const std::vector<pollfd>& fds) override
    {
        if (fds.empty() || !(fds[0].revents & POLLIN)) return;
        char c;
        if (read(m_fds[0], &c, 1) == 1) ++served;
    }
    int served = 0;

private:
    int m_fds[2] = {-1, -1};
};

TEST(WaitSource, AWaitThatTheSourceServedReturnsToTheProgram)
{
    if (!testing_x::xvfb_installed()) GTEST_SKIP() << "Xvfb is not installed";
    testing_x::Xvfb server;
    ASSERT_TRUE(server.running()) << server.error();
    ScopedEnv display("DISPLAY", server.display());
    ScopedEnv driver("SDL_VIDEODRIVER", std::string("x11"));
    std::string error;
    std::unique_ptr<display::Backend> backend = display::make_sdl_backend(error);
    ASSERT_TRUE(backend) << error;
    display::WindowSpec spec;
    spec.title = "Waiting";
    spec.width = 100;
    spec.height = 80;
    ASSERT_NE(backend->create_window(spec), 0u);
    display::Event event;
    while (backend->next_event(event, false)) {
    }

    PipeSource source;
    display::set_wait_source(&source);
    // The source has something to do before the wait: a request that has
    // come in. The wait serves it and returns with no event, long before
    // its deadline, which only a wait that waits on would reach.
    source.poke();
    constexpr int deadline_ms = 20000;
    auto start = std::chrono::steady_clock::now();
    bool got = backend->next_event(event, true, deadline_ms);
    auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    display::set_wait_source(nullptr);
    EXPECT_EQ(source.served, 1);
    EXPECT_FALSE(got) << "no event came from the X server";
    EXPECT_LT(waited.count(), deadline_ms / 2) << "the wait went on after the source had run";
    backend.reset();  // before the server goes
}

}  // namespace
