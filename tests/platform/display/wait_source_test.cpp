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
#include <thread>
#include <vector>

#include "platform/display/backend.h"
#include "platform/display/sdl_backend.h"
#include "platform/display/wait_source.h"
#include "platform/test_driver.h"
#include "platform/test_driver/user_hooks.h"
#include "platform/user/windows/window_tree.h"
#include "platform/win16.h"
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

// The bridge's way with an action: the request is read in one dispatch
// and the action runs in the next (an idle callback, after the reply), and
// that next one may be the look without waiting that GetMessage makes.
class DeferredActionSource : public PipeSource {
public:
    explicit DeferredActionSource(HWND target) : m_target(target) {}
    int prepare(std::vector<pollfd>& fds) override
    {
        PipeSource::prepare(fds);
        return m_pending ? 0 : 3000;  // the 3 s only end a wait that would never end
    }
    void dispatch(const std::vector<pollfd>& fds) override
    {
        if (m_pending) {
            m_pending = false;
            PostMessage(m_target, WM_USER + 7, 0, 0);
        }
        int before = served;
        PipeSource::dispatch(fds);
        if (served != before) m_pending = true;
    }

private:
    HWND m_target;
    bool m_pending = false;
};

TEST(WaitSource, InputThatTheSourcePostsIsTakenBeforeTheNextWait)
{
    if (!testing_x::xvfb_installed()) GTEST_SKIP() << "Xvfb is not installed";
    testing_x::Xvfb server;
    ASSERT_TRUE(server.running()) << server.error();
    ScopedEnv display("DISPLAY", server.display());
    ScopedEnv driver("SDL_VIDEODRIVER", std::string("x11"));
    test_driver::reset();
    std::string error;
    auto backend = display::make_sdl_backend(error);
    ASSERT_TRUE(backend) << error;
    user::reset_all();
    display::set_backend(std::move(backend));
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = 1;
    wc.lpszClassName = "wait_source_test";
    RegisterClass(&wc);
    HWND hwnd = CreateWindow("wait_source_test", "Waiting", WS_OVERLAPPEDWINDOW, 10, 10, 200, 150, 0, 0, 1, nullptr);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);

    DeferredActionSource source(hwnd);
    display::set_wait_source(&source);
    // The request comes while GetMessage waits, as a screen reader's does.
    std::thread reader([&source] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        source.poke();
    });
    auto start = std::chrono::steady_clock::now();
    bool taken = false;
    while (!taken && GetMessage(&msg, 0, 0, 0)) {
        taken = msg.message == WM_USER + 7;
        DispatchMessage(&msg);
    }
    auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    reader.join();
    display::set_wait_source(nullptr);
    EXPECT_TRUE(taken);
    EXPECT_LT(waited.count(), 1500) << "the posted message waited for the next wait to end";
    test_driver::reset();  // closes the SDL window before the server goes
}

}  // namespace
