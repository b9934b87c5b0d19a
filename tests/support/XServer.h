#pragma once

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "support/Command.h"

namespace testing_support {

// An X server for the window cases: the one in DISPLAY, or an Xvfb of our own.
class XServer {
public:
    static bool Ensure(std::string* reason) {
        const char* display = std::getenv("DISPLAY");
        if (display && *display)
            return true;
        if (access("/usr/bin/Xvfb", X_OK) != 0) {
            *reason = "no DISPLAY and no Xvfb";
            return false;
        }
        const int number = 200 + static_cast<int>(getpid() % 600);
        const std::string name = ":" + std::to_string(number);
        pid_ = fork();
        if (pid_ == 0) {
            execl("/usr/bin/Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1024x1280x24", "-nolisten", "tcp",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        struct stat info {};
        for (int i = 0; i < 200 && stat(socket.c_str(), &info) != 0; ++i)
            usleep(25000);
        if (stat(socket.c_str(), &info) != 0) {
            *reason = "Xvfb did not start";
            Stop();
            return false;
        }
        setenv("DISPLAY", name.c_str(), 1);
        return true;
    }
    static void Stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
            // The display was ours: the next suite starts its own rather than meeting a dead one.
            unsetenv("DISPLAY");
        }
    }

private:
    static inline pid_t pid_ = -1;
};

// What a shell command printed, without the trailing line break.
inline std::string Output(const std::string& command) {
    std::string out = RunCommand(command).output;
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

}  // namespace testing_support
