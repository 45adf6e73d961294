#pragma once
// A tiny HTTP server on 127.0.0.1 for the loader's tests: one thread, one
// connection at a time, a fixed way of answering.
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace toy::testing {

class LocalServer {
public:
    struct Behaviour {
        int status = 200;
        int delayMs = 0;          // wait this long after the request before answering
        bool hangUp = false;      // close the connection without any answer
        std::string extraHeaders;  // whole lines, each ending in "\r\n"
    };
    explicit LocalServer(Behaviour behaviour);
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path = "/") const;
    int connections() const { return connections_; }
    int requests() const { return requests_; }
    // Until the client has closed a connection before it was answered.
    bool waitForClientHangUp(std::chrono::milliseconds limit) const;

private:
    void serve();
    void handle(int fd);
    bool stopping() const { return stop_; }

    Behaviour behaviour_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::atomic<int> requests_{0};
    std::atomic<int> clientHangUps_{0};
    std::thread thread_;
};

// A port on 127.0.0.1 that is held but never listened on: connecting to it is
// refused, and no other program can take it while this lives.
class ClosedPort {
public:
    ClosedPort();
    ~ClosedPort();
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace toy::testing
