#pragma once
// The desktop app's page loader. Depends on libcurl.
#include <memory>
#include <optional>
#include <string>

#include "platform/World.h"

namespace toy {

// libcurl's process-wide set-up and tear-down. The app holds exactly one for
// its whole run, made before and destroyed after every CurlHttp.
class CurlGlobal {
public:
    CurlGlobal();
    ~CurlGlobal();
    CurlGlobal(const CurlGlobal&) = delete;
    CurlGlobal& operator=(const CurlGlobal&) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_;
};

// The app's page loader: one libcurl multi handle driven by poll() on the
// event thread, so a slow or dead network never holds up the toy. Only http
// and https are fetched, redirects are not followed (any HTTP answer counts
// as completion), no proxy is used and every transfer ends within the limits.
class CurlHttp : public WorldHttp {
public:
    struct Limits {
        // Under the probe's 5 s listening window, so that even a server that
        // never answers is reported while someone is still listening.
        int connectMs = 4500;
        int totalMs = 4500;
    };
    static constexpr int kMaxMs = 5000;  // limits above this are cut to it

    CurlHttp();
    explicit CurlHttp(Limits limits);
    ~CurlHttp() override;
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;

    // Starts a request, cancelling any outstanding one. The outcome is always
    // delivered by a later poll(), never from inside load(); a refused address
    // becomes an input/output error on the next poll.
    void load(const std::string& url, Done done) override;
    // Drops the outstanding request; its callback never runs.
    void cancel() override;
    // Non-blocking: moves the transfer on and delivers its outcome if it ended.
    void poll() override;
    std::optional<int> pollWithinMs() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace toy
