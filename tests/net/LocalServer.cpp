/*
 * Runs an HTTP responder on a background thread, which takes connections one after another, reads
 * a request head and then answers, delays or hangs up as behaviour_ says. The constructor binds
 * and listens before it starts the thread, so a client can connect as soon as it returns. The
 * thread and its owner share atomic counters and a stop flag. Socket waits are cut into slices of
 * 10 or 20 ms, so a stop is noticed soon.
 */
#include "net/LocalServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace toy::testing {

namespace {

// Binds a TCP socket to 127.0.0.1 on a free port; returns the port.
int bindLoopback(int fd) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which getsockname below reads back; without that
    // call the number would stay unknown.
    addr.sin_port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) throw std::runtime_error("bind failed");
    socklen_t len = sizeof addr;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) throw std::runtime_error("getsockname failed");
    return ntohs(addr.sin_port);
}

// Waits up to `ms` for fd to become readable (or closed by the peer).
bool readable(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    // A timeout (0) and a failed poll (-1) both count as not readable, so the callers' loops go
    // round again.
    return poll(&p, 1, ms) > 0;
}

const char* reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 302: return "Found";
        case 404: return "Not Found";
        case 503: return "Service Unavailable";
        default: return "Whatever";
    }
}

}  // namespace

LocalServer::LocalServer(Behaviour behaviour) : behaviour_(std::move(behaviour)) {
    listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) throw std::runtime_error("socket failed");
    port_ = bindLoopback(listenFd_);
    if (listen(listenFd_, 8) != 0) throw std::runtime_error("listen failed");
    thread_ = std::thread([this] { serve(); });
}

LocalServer::~LocalServer() {
    // The flag must be set before the join, or serve would loop for good. The socket is closed
    // after the join, so the thread never polls a closed descriptor.
    stop_ = true;
    thread_.join();
    close(listenFd_);
}

std::string LocalServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

bool LocalServer::waitForClientHangUp(std::chrono::milliseconds limit) const {
    auto end = std::chrono::steady_clock::now() + limit;
    // The count rises only in the delay loop of handle, so with delayMs 0 this waits out its limit
    // and returns false.
    while (clientHangUps_ == 0) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void LocalServer::serve() {
    while (!stopping()) {
        if (!readable(listenFd_, 20)) continue;
        int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        ++connections_;
        handle(fd);
        close(fd);
    }
}

void LocalServer::handle(int fd) {
    // Read the request head; the body of a GET is empty.
    std::string head;
    char buf[1024];
    while (head.find("\r\n\r\n") == std::string::npos) {
        if (stopping()) return;
        if (!readable(fd, 20)) continue;
        ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return;
        head.append(buf, static_cast<std::size_t>(n));
    }
    ++requests_;
    if (behaviour_.hangUp) return;

    // Wait, noticing a client that gives up meanwhile.
    auto answerAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(behaviour_.delayMs);
    while (std::chrono::steady_clock::now() < answerAt) {
        if (stopping()) return;
        if (readable(fd, 10)) {
            ssize_t n = recv(fd, buf, sizeof buf, 0);
            // recv gives 0 once the peer has closed. Further bytes are read and dropped, or poll
            // would keep reporting them.
            if (n <= 0) {
                ++clientHangUps_;
                return;
            }
        }
    }
    const std::string body = "ok\n";
    std::string reply = "HTTP/1.1 " + std::to_string(behaviour_.status) + " " + reason(behaviour_.status) +
                        "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
                        "\r\nConnection: close\r\n" + behaviour_.extraHeaders + "\r\n" + body;
    // Without MSG_NOSIGNAL, writing to a client that has already gone could raise SIGPIPE and end
    // the whole test process.
    send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
}

ClosedPort::ClosedPort() {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) throw std::runtime_error("socket failed");
    port_ = bindLoopback(fd_);
}

ClosedPort::~ClosedPort() { close(fd_); }

}  // namespace toy::testing
