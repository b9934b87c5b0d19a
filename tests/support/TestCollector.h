/*
 * Runs a loopback HTTP server on a thread of its own, handling one connection at a time: wait,
 * accept, read a whole request, answer, close. The test thread steers it through an atomic mode
 * and reads its progress from atomic counters, while the stored bodies are shared under a mutex.
 * The constructor finishes the socket, port and deadline before it starts the thread, so these
 * need no lock. Every wait is short or rechecks the stop flag and deadline, which keeps the
 * destructor's join brief.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// A small event collector on 127.0.0.1 for the uploader's tests: it takes HTTP POSTs and keeps
// their bodies, answers 200, 500, or holds the request unanswered, as the test sets. It stops when
// destroyed and by itself after `lifetimeSeconds`, so a failed test never leaves it running.
class TestCollector {
public:
    // Only Accept stores the body; Error and Hang requests are counted but leave no trace in
    // AcceptedBodies().
    enum class Mode { Accept, Error, Hang };

    explicit TestCollector(int port = 0, double lifetimeSeconds = 60.0) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // Lets a fixed port be bound again while old connections on it are still in TIME_WAIT.
        int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 8) != 0) {
            ::close(listener_);
            // Marks the failure: Running() is false, no thread starts, and the destructor has
            // nothing to join or close.
            listener_ = -1;
            return;
        }
        // With port 0 the system picks a free port, so the real number has to be read back for
        // Url().
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        deadline_ = std::chrono::steady_clock::now() +
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                        std::chrono::duration<double>(lifetimeSeconds));
        thread_ = std::thread([this] { Serve(); });
    }
    // The thread is joined before the listener is closed, since Serve() polls and accepts on that
    // descriptor until it ends.
    ~TestCollector() {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        if (listener_ >= 0)
            ::close(listener_);
    }
    TestCollector(const TestCollector&) = delete;
    TestCollector& operator=(const TestCollector&) = delete;

    bool Running() const { return listener_ >= 0; }
    int Port() const { return port_; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/events"; }
    void SetMode(Mode mode) { mode_ = mode; }
    // Requests received so far (answered or not), and the bodies of the accepted ones.
    int Requests() const { return requests_; }
    // True while a request is being held, so a test can wait for that state before acting.
    bool Holding() const { return holding_; }
    std::vector<std::string> AcceptedBodies() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return bodies_;
    }

private:
    bool Expired() const { return stop_ || std::chrono::steady_clock::now() > deadline_; }

    void Serve() {
        while (!Expired()) {
            pollfd waiting{listener_, POLLIN, 0};
            // The 20 ms limit brings the loop back to Expired() even when nobody connects.
            if (::poll(&waiting, 1, 20) <= 0)
                continue;
            const int connection = ::accept(listener_, nullptr, nullptr);
            if (connection < 0)
                continue;
            std::string body;
            if (ReadRequest(connection, body)) {
                // Counted before answering, so a held request already shows in Requests().
                ++requests_;
                Answer(connection, body);
            }
            ::close(connection);
        }
    }

    // Gathers data until the headers and the announced body are complete, as TCP may deliver them
    // in pieces. Returns false if the peer closes early, on a receive error, or on expiry.
    bool ReadRequest(int connection, std::string& body) {
        std::string data;
        size_t headerEnd = std::string::npos;
        size_t length = 0;
        char buffer[4096];
        while (!Expired()) {
            pollfd readable{connection, POLLIN, 0};
            if (::poll(&readable, 1, 20) <= 0)
                continue;
            const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
            if (n <= 0)
                return false;
            data.append(buffer, static_cast<size_t>(n));
            if (headerEnd == std::string::npos && (headerEnd = data.find("\r\n\r\n")) != std::string::npos) {
                // 15 is the length of "Content-Length:". Without the field, find() gives npos,
                // which is not below headerEnd, so the length is 0.
                const size_t field = data.find("Content-Length:");
                length = field < headerEnd ? std::stoul(data.substr(field + 15)) : 0;
            }
            // The 4 is the blank-line separator: with headerEnd at 100 and a length of 20, 124
            // bytes are needed.
            if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + length) {
                body = data.substr(headerEnd + 4, length);
                return true;
            }
        }
        return false;
    }

    void Answer(int connection, const std::string& body) {
        if (mode_ == Mode::Hang) {
            // Holds the request unanswered until the test lets go (or the collector stops).
            holding_ = true;
            // Leaving Hang frees the thread for later connections, but this request still ends
            // without an answer and its body is not kept.
            while (mode_ == Mode::Hang && !Expired())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            holding_ = false;
            return;  // closed without an answer
        }
        const bool accept = mode_ == Mode::Accept;
        // Stored before the reply is sent, so a client that has seen its 200 can rely on the body
        // being listed.
        if (accept) {
            std::lock_guard<std::mutex> lock(mutex_);
            bodies_.push_back(body);
        }
        const std::string answer = accept
                                       ? "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"
                                       : "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n"
                                         "Connection: close\r\n\r\n";
        ::send(connection, answer.data(), answer.size(), MSG_NOSIGNAL);
    }

    int listener_ = -1;
    int port_ = 0;
    std::chrono::steady_clock::time_point deadline_;
    std::atomic<bool> stop_{false};
    std::atomic<Mode> mode_{Mode::Accept};
    std::atomic<int> requests_{0};
    std::atomic<bool> holding_{false};
    // Guards bodies_; mutable so that the const AcceptedBodies() can lock it.
    mutable std::mutex mutex_;
    std::vector<std::string> bodies_;
    std::thread thread_;
};

}  // namespace testing_support
