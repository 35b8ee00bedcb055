// A private X server for the tests that need a real display: Xvfb on a
// display number it picks itself, stopped when the object goes away.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testing_x {

bool xvfb_installed();

struct XvfbScreen {
    int width = 1024, height = 768;
    int dpi = 0;  // 0: the server's default
};

class Xvfb {
public:
    explicit Xvfb(XvfbScreen screen = {});  // starts the server and waits until it accepts connections
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    bool running() const { return m_pid > 0 && !m_display.empty(); }
    void stop();  // ends the server now, as a crash or a logout would
    const std::string& display() const { return m_display; }  // ":N"
    const std::string& error() const { return m_error; }

private:
    pid_t m_pid = -1;
    std::string m_display;
    std::string m_error;
};

// Sets (or, with nullopt, removes) an environment variable for the life of
// the object and puts the old value back afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

// A test suite on one Xvfb of its own, started before its first test and
// stopped after its last. Each test calls use_server() first in SetUp (then
// returns if IsSkipped() or HasFatalFailure()): it is skipped where Xvfb is
// not installed, and has SDL on the server at `zoom` until use_server's
// environment is dropped (drop_environment(), or the end of the test).
template <typename Base = ::testing::Test>
class XvfbSuite : public Base {
public:
    static void SetUpTestSuite() {
        if (xvfb_installed()) server() = std::make_unique<Xvfb>();
    }
    static void TearDownTestSuite() { server().reset(); }

protected:
    static std::unique_ptr<Xvfb>& server() {
        static std::unique_ptr<Xvfb> running;
        return running;
    }

    void use_server(const std::string& zoom) {
        if (!server()) GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(server()->running()) << server()->error();
        m_env.emplace_back(new ScopedEnv("DISPLAY", server()->display()));
        m_env.emplace_back(new ScopedEnv("SDL_VIDEODRIVER", std::string("x11")));
        m_env.emplace_back(new ScopedEnv("PELLIX_ZOOM", zoom));
    }
    void drop_environment() { m_env.clear(); }

private:
    std::vector<std::unique_ptr<ScopedEnv>> m_env;
};

}  // namespace testing_x
