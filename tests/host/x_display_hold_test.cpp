// The X connection held across the toolkit's start, against a real virtual X server: one that
// is still starting, and one that would reset itself each time its last client left.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "host/app/x_display_hold.hpp"

namespace drelko::host {
namespace {

using namespace std::chrono_literals;

// A virtual X server on a display number nobody uses, stopped when the object ends. Each test
// looks from its own first number, so that tests running side by side never pick the same one.
class VirtualServer {
  public:
    explicit VirtualServer(int firstNumber) {
        for (int n = firstNumber; n < firstNumber + 100; ++n) {
            if (!std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock") &&
                !std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n))) {
                name_ = ":" + std::to_string(n);
                break;
            }
        }
    }
    ~VirtualServer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
    }
    VirtualServer(const VirtualServer&) = delete;
    VirtualServer& operator=(const VirtualServer&) = delete;

    static bool available() { return std::system("command -v Xvfb >/dev/null 2>&1") == 0; }

    const std::string& name() const { return name_; }

    void start() {
        pid_ = fork();
        if (pid_ == 0) {
            execlp("Xvfb", "Xvfb", name_.c_str(), "-nolisten", "tcp", "-screen", "0", "64x64x24",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
    }

    // Waits until a client can connect, without staying connected.
    bool waitUntilUp() {
        for (auto waited = 0ms; waited < 20s; waited += 50ms) {
            if (Display* x = XOpenDisplay(name_.c_str())) {
                XCloseDisplay(x);
                return true;
            }
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

  private:
    std::string name_;
    pid_t pid_ = -1;
};

TEST(XDisplayHold, WaitsForAServerThatIsNotListeningYet) {
    if (!VirtualServer::available()) GTEST_SKIP() << "needs Xvfb";
    VirtualServer server(170);
    ASSERT_FALSE(server.name().empty());
    std::thread later([&] {
        std::this_thread::sleep_for(300ms);
        server.start();
    });
    const XDisplayHold hold(server.name().c_str(), 20s);
    later.join();
    EXPECT_TRUE(hold.connected());
    EXPECT_GT(hold.refusals(), 0) << "the first tries came before the server";
}

TEST(XDisplayHold, GivesUpOnADisplayThatNeverComes) {
    if (!VirtualServer::available()) GTEST_SKIP() << "needs Xvfb";
    const VirtualServer unused(370);
    const XDisplayHold hold(unused.name().c_str(), 100ms);
    EXPECT_FALSE(hold.connected());
    EXPECT_GE(hold.refusals(), 1);
}

// A server whose last client leaves resets itself and refuses connections meanwhile; while the
// hold is open it has a client throughout, so a connection that closes and one opened right after
// always meet a server that listens.
TEST(XDisplayHold, KeepsTheServerFromResettingBetweenTwoConnections) {
    if (!VirtualServer::available()) GTEST_SKIP() << "needs Xvfb";
    VirtualServer server(270);
    ASSERT_FALSE(server.name().empty());
    server.start();
    ASSERT_TRUE(server.waitUntilUp());
    XDisplayHold hold(server.name().c_str(), 5s);
    ASSERT_TRUE(hold.connected());
    int refused = 0;
    for (int i = 0; i < 300; ++i) {
        Display* x = XOpenDisplay(server.name().c_str());
        if (x == nullptr) {
            ++refused;
            continue;
        }
        XCloseDisplay(x);
    }
    EXPECT_EQ(refused, 0);
    hold.release();
    EXPECT_FALSE(hold.connected());
}

}  // namespace
}  // namespace drelko::host
