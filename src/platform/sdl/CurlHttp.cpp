// Page loads on a thread of their own. Depends on libcurl.
#include "platform/sdl/CurlHttp.h"

#include <curl/curl.h>

#include <algorithm>
#include <utility>

#include "platform/WebAddress.h"

namespace toy {

// Fetches one web page at a time and reports only how it ended, discarding the body. load()
// cancels what is outstanding, then either puts a transfer on the multi handle or stores a
// refusal. No thread is created here: the network work advances inside poll(), which also runs the
// callback, on the caller's thread. pollWithinMs() tells the caller how soon to come back. The
// process-wide curl set-up must outlive the loader's handles, and it is undone only if it
// succeeded.
CurlGlobal::CurlGlobal() : ok_(curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK) {}
CurlGlobal::~CurlGlobal() {
    if (ok_) curl_global_cleanup();
}

namespace {

// The loop does not watch curl's sockets, so while a transfer is in flight it
// must come back this often to notice data that has arrived.
constexpr int kInFlightPollMs = 10;

// Returning the full byte count tells curl the data was taken; a smaller count would abort the
// transfer, and with no callback set the page would go to stdout.
std::size_t discardBody(char*, std::size_t size, std::size_t count, void*) { return size * count; }

}  // namespace

struct CurlHttp::Impl {
    // Owns the curl handles of one request. curl holds the address of the error buffer, so the
    // object stays put on the heap and only the pointer to it is moved.
    struct Transfer {
        CURLM* multi = nullptr;
        CURL* easy = nullptr;
        CURLU* url = nullptr;
        bool added = false;
        char error[CURL_ERROR_SIZE] = {};
        Done done;

        Transfer() = default;
        Transfer(const Transfer&) = delete;
        Transfer& operator=(const Transfer&) = delete;
        // The order matters: the easy handle leaves the multi handle before it is freed, and the
        // URL object goes last because the easy handle refers to it. Each check allows for a
        // transfer that start() gave up on halfway.
        ~Transfer() {
            if (added) curl_multi_remove_handle(multi, easy);
            if (easy) curl_easy_cleanup(easy);
            if (url) curl_url_cleanup(url);
        }
    };
    // A request that never reached the network; reported on the next poll.
    struct Refusal {
        Done done;
        std::string detail;
    };

    Limits limits;
    CURLM* multi = nullptr;
    std::unique_ptr<Transfer> transfer;
    // At most one of transfer and refusal is set, since load() clears both before it sets either.
    std::optional<Refusal> refusal;

    // Builds the transfer for `address`, or says why it cannot be made.
    std::optional<std::string> start(const std::string& address, Done& done);
    void deliver(Done done, Outcome outcome, const std::string& detail) {
        if (done) done(outcome, detail);
    }
};

CurlHttp::CurlHttp() : CurlHttp(Limits{}) {}

CurlHttp::CurlHttp(Limits limits) : impl_(std::make_unique<Impl>()) {
    // The lower bound matters as much as the upper: curl takes 0 as "use the default" for
    // connecting and as "no limit" for the whole transfer. So 0 becomes 1 ms, and 60000 becomes
    // 5000.
    impl_->limits.connectMs = std::clamp(limits.connectMs, 1, kMaxMs);
    impl_->limits.totalMs = std::clamp(limits.totalMs, 1, kMaxMs);
    impl_->multi = curl_multi_init();
}

CurlHttp::~CurlHttp() {
    impl_->transfer.reset();  // off the multi handle before it goes
    if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

// Returns nullopt on success. `done` is moved from only then, so after a failure load() can still
// hand the callback to the refusal.
std::optional<std::string> CurlHttp::Impl::start(const std::string& address, Done& done) {
    if (auto fault = webAddressFault(address)) return fault;
    if (!multi) return std::string("the network library could not start");

    auto t = std::make_unique<Transfer>();
    t->multi = multi;
    // The transfer uses the very URL object that was checked, so what is
    // fetched is what was accepted.
    t->url = curl_url();
    if (!t->url) return std::string("out of memory");
    if (CURLUcode rc = curl_url_set(t->url, CURLUPART_URL, address.c_str(), 0); rc != CURLUE_OK)
        return "web address \"" + address + "\" is malformed: " + curl_url_strerror(rc);
    char* scheme = nullptr;
    if (curl_url_get(t->url, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) return std::string("web address has no scheme");
    const std::string s = scheme;
    curl_free(scheme);
    if (s != "http" && s != "https") return "web address \"" + address + "\" is not http or https";

    t->easy = curl_easy_init();
    if (!t->easy) return std::string("out of memory");
    CURL* e = t->easy;
    CURLcode rc = CURLE_OK;
    // Keeps the first failure, so one check after the whole list is enough and the message names
    // the option error that came first.
    auto set = [&rc](CURLcode r) {
        if (rc == CURLE_OK) rc = r;
    };
    set(curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error));
    set(curl_easy_setopt(e, CURLOPT_CURLU, t->url));
    set(curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https"));
    set(curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
    set(curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L));
    set(curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
    set(curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectMs)));
    set(curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalMs)));
    // The toy reads no environment: no proxy variables, no .netrc.
    set(curl_easy_setopt(e, CURLOPT_PROXY, ""));
    set(curl_easy_setopt(e, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_IGNORED)));
    set(curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, discardBody));
    set(curl_easy_setopt(e, CURLOPT_USERAGENT, "toybelt-probe"));
    if (rc != CURLE_OK) return std::string("cannot set up the request: ") + curl_easy_strerror(rc);

    if (CURLMcode mc = curl_multi_add_handle(multi, e); mc != CURLM_OK)
        return std::string("cannot start the request: ") + curl_multi_strerror(mc);
    // Set only after the add succeeded; on the failure path above, the destructor must not remove
    // a handle that was never added.
    t->added = true;
    t->done = std::move(done);
    transfer = std::move(t);
    return std::nullopt;
}

void CurlHttp::load(const std::string& url, Done done) {
    cancel();
    if (auto fault = impl_->start(url, done)) impl_->refusal = Impl::Refusal{std::move(done), std::move(*fault)};
}

void CurlHttp::cancel() {
    impl_->transfer.reset();
    impl_->refusal.reset();
}

void CurlHttp::poll() {
    Impl& m = *impl_;
    if (m.refusal) {
        // Taken out first: the callback may start the next request.
        Impl::Refusal r = std::move(*m.refusal);
        m.refusal.reset();
        m.deliver(std::move(r.done), Outcome::IoError, r.detail);
        return;
    }
    if (!m.transfer) return;

    int running = 0;
    if (CURLMcode mc = curl_multi_perform(m.multi, &running); mc != CURLM_OK) {
        // The transfer is taken out and destroyed before the callback runs, so a load() made
        // inside the callback finds an empty slot and its new request is not cleared afterwards.
        auto t = std::move(m.transfer);
        Done done = std::move(t->done);
        t.reset();
        m.deliver(std::move(done), Outcome::IoError, curl_multi_strerror(mc));
        return;
    }
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(m.multi, &queued)) {
        if (msg->msg != CURLMSG_DONE || !m.transfer || msg->easy_handle != m.transfer->easy) continue;
        const CURLcode result = msg->data.result;
        std::string detail;
        // OK means that an answer arrived, not that the page exists: a 404 is delivered as
        // Complete with the detail "HTTP 404".
        if (result == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(m.transfer->easy, CURLINFO_RESPONSE_CODE, &status);
            detail = "HTTP " + std::to_string(status);
        } else {
            // Copied into a string now, because the buffer dies with the transfer below. An empty
            // buffer means curl left no specific text, so the general one for the code is used.
            detail = m.transfer->error[0] ? m.transfer->error : curl_easy_strerror(result);
        }
        auto t = std::move(m.transfer);
        Done done = std::move(t->done);
        t.reset();  // msg is not used past this point
        m.deliver(std::move(done), result == CURLE_OK ? Outcome::Complete : Outcome::IoError, detail);
        return;
    }
}

// Nothing pending gives nullopt, and a waiting refusal gives 0 so that it is delivered at once.
std::optional<int> CurlHttp::pollWithinMs() const {
    if (impl_->refusal) return 0;
    if (!impl_->transfer) return std::nullopt;
    long curlMs = -1;
    curl_multi_timeout(impl_->multi, &curlMs);
    // curl's own wish is kept only when it is shorter: 3 stays 3, while 250, or -1 for no timer,
    // becomes 10.
    if (curlMs < 0 || curlMs > kInFlightPollMs) return kInFlightPollMs;
    return static_cast<int>(curlMs);
}

}  // namespace toy
