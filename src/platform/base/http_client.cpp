#include "platform/base/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>

#include "platform/base/main_queue.h"

namespace {

// libcurl's global state is the process's: set up once, before the first handle, whichever
// environment's client comes first, and never torn down while a client may still run.
void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// One transfer in flight; owned by the worker until it completes.
struct Transfer {
    HttpRequest request;
    HttpResponse response;
    curl_slist* headerList = nullptr;
    size_t maxBody = 0;
    size_t maxHeaders = 0;
    std::string overLimit;  // set when a limit stopped the transfer
    long redirects = 0;     // redirects followed before this transfer
    // When the request, with all of its redirects, must be over.
    std::chrono::steady_clock::time_point deadline;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer() { curl_slist_free_all(headerList); }
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t bytes = size * count;
    if (bytes > t->maxBody - t->response.data.size()) {
        t->overLimit = "reply body larger than " + std::to_string(t->maxBody) + " bytes";
        return 0;
    }
    t->response.data.insert(t->response.data.end(), data, data + bytes);
    return bytes;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t bytes = size * count;
    // Each reply (a redirect, an interim 100, the final one) starts with its status line; only
    // the headers of the last reply are kept.
    if (bytes >= 5 && std::string_view(data, 5) == "HTTP/") {
        t->response.headers.clear();
    }
    if (bytes > t->maxHeaders - t->response.headers.size()) {
        t->overLimit = "reply headers larger than " + std::to_string(t->maxHeaders) + " bytes";
        return 0;
    }
    t->response.headers.append(data, bytes);
    return bytes;
}

// Why a transfer ran out of time, in the words the user is shown. The library's clock may end
// the transfer a little before ours reaches the deadline.
std::string timeoutReason(const Transfer& t, bool anythingCame, long totalSeconds) {
    if (std::chrono::steady_clock::now() + std::chrono::milliseconds(100) >= t.deadline) {
        return "сайт не прислал ответ целиком за " + std::to_string(totalSeconds) + " с";
    }
    return anythingCame ? "сайт перестал отвечать" : "сайт не отвечает";
}

bool startsWithHttps(const std::string& url) {
    static const char kHttps[] = "https:";
    if (url.size() < sizeof kHttps - 1) {
        return false;
    }
    for (size_t i = 0; i + 1 < sizeof kHttps; ++i) {
        if (std::tolower(static_cast<unsigned char>(url[i])) != kHttps[i]) {
            return false;
        }
    }
    return true;
}

// Scheme, host and port of an address, lower case; empty when it does not parse.
std::string origin(const std::string& url) {
    CURLU* parsed = curl_url();
    if (parsed == nullptr) {
        return {};
    }
    std::string result;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        char* port = nullptr;
        if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
            curl_url_get(parsed, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
            result = std::string(scheme) + "://" + host + ":" + port;
            for (char& c : result) {
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
        }
        curl_free(scheme);
        curl_free(host);
        curl_free(port);
    }
    curl_url_cleanup(parsed);
    return result;
}

}  // namespace

struct HttpClient::Impl : std::enable_shared_from_this<HttpClient::Impl> {
    struct Delivery {
        HttpCallback callback;
        std::unique_ptr<HttpResponse> response;
    };

    Options options;
    HttpClient* owner = nullptr;
    CURLM* multi = nullptr;
    std::thread worker;

    std::mutex mutex;  // guards pending and stopping
    std::vector<HttpRequest> pending;
    bool stopping = false;
    // Sent and not yet answered on the main thread.
    std::atomic<int> inFlight{0};

    // Answers posted to the main queue and not yet run.
    std::mutex deliveryMutex;
    std::map<uint64_t, Delivery> deliveries;
    uint64_t nextDelivery = 0;
    bool delivering = true;

    // Worker only, until the worker has been joined.
    std::map<CURL*, std::unique_ptr<Transfer>> active;

    void run();
    void start(HttpRequest request, long redirects = 0,
               std::optional<std::chrono::steady_clock::time_point> deadline = std::nullopt);
    void finish(CURL* easy, CURLcode result);
    // For a POST answered by a redirect: starts the next transfer and returns true, or puts
    // into `refused` why it is not followed.
    bool followPostRedirect(CURL* easy, Transfer& t, std::string& refused);
    void deliver(HttpCallback callback, std::unique_ptr<HttpResponse> response);
    void runDelivery(uint64_t id);
};

void HttpClient::Impl::run() {
    for (;;) {
        std::vector<HttpRequest> fresh;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (stopping) {
                return;
            }
            fresh.swap(pending);
        }
        for (HttpRequest& request : fresh) {
            start(std::move(request));
        }
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg == CURLMSG_DONE) {
                finish(msg->easy_handle, msg->data.result);
            }
        }
        // Woken early by send() and shutdown().
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
}

void HttpClient::Impl::start(HttpRequest request, long redirects,
                             std::optional<std::chrono::steady_clock::time_point> deadline) {
    CURL* easy = curl_easy_init();
    if (easy == nullptr) {
        deliver(std::move(request.callback), nullptr);
        return;
    }
    auto t = std::make_unique<Transfer>();
    t->request = std::move(request);
    t->maxBody = options.maxBodyBytes;
    t->maxHeaders = options.maxHeaderBytes;
    t->redirects = redirects;
    t->deadline = deadline ? *deadline
                           : std::chrono::steady_clock::now() +
                                 std::chrono::seconds(std::max(1L, options.totalSeconds));
    const HttpRequest& r = t->request;
    const bool post = r.method == HttpRequest::Method::Post;

    curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Once on https, never down to plain http.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR,
                     startsWithHttps(r.url) ? "https" : "http,https");
    // A POST's redirects are followed here, not by the library, which would send the form (the
    // login and password) again to wherever a 307 or 308 points.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, post ? 0L : 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, std::max(0L, options.maxRedirects - redirects));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, options.stallSeconds);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        t->deadline - std::chrono::steady_clock::now());
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                     static_cast<long>(std::max<int64_t>(1, left.count())));
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Kletka");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, t.get());
    if (post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
    }
    for (const std::string& line : r.headers) {
        t->headerList = curl_slist_append(t->headerList, line.c_str());
    }
    // The body goes at once, without waiting for a 100 Continue.
    t->headerList = curl_slist_append(t->headerList, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t->headerList);

    if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        deliver(std::move(t->request.callback), nullptr);
        return;
    }
    active.emplace(easy, std::move(t));
}

void HttpClient::Impl::finish(CURL* easy, CURLcode result) {
    auto it = active.find(easy);
    curl_multi_remove_handle(multi, easy);
    if (it == active.end()) {
        curl_easy_cleanup(easy);
        return;
    }
    std::unique_ptr<Transfer> t = std::move(it->second);
    active.erase(it);
    std::string refused;
    if (result == CURLE_OK && t->request.method == HttpRequest::Method::Post &&
        followPostRedirect(easy, *t, refused)) {
        curl_easy_cleanup(easy);
        return;
    }
    auto response = std::make_unique<HttpResponse>(std::move(t->response));
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response->responseCode);
    curl_easy_cleanup(easy);
    response->succeed = result == CURLE_OK && refused.empty();
    if (!refused.empty()) {
        t->overLimit = refused;
    }
    if (!response->succeed) {
        const bool anythingCame = !response->headers.empty() || !response->data.empty();
        response->data.clear();
        if (!t->overLimit.empty()) {
            response->errorBuffer = t->overLimit;
        } else if (result == CURLE_OPERATION_TIMEDOUT) {
            response->errorBuffer = timeoutReason(*t, anythingCame, options.totalSeconds);
        } else if (t->errorBuffer[0] != 0) {
            response->errorBuffer = t->errorBuffer;
        } else {
            response->errorBuffer = curl_easy_strerror(result);
        }
    }
    deliver(std::move(t->request.callback), std::move(response));
}

bool HttpClient::Impl::followPostRedirect(CURL* easy, Transfer& t, std::string& refused) {
    long code = 0;
    char* location = nullptr;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
    curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location);
    const bool keepsMethod = code == 307 || code == 308;
    if (location == nullptr || !(keepsMethod || code == 301 || code == 302 || code == 303)) {
        return false;
    }
    const std::string next = location;
    if (t.redirects >= options.maxRedirects) {
        refused = "more than " + std::to_string(options.maxRedirects) + " redirects";
        return false;
    }
    if (startsWithHttps(t.request.url) && !startsWithHttps(next)) {
        refused = "redirect from https to http refused";
        return false;
    }
    HttpRequest request = std::move(t.request);
    if (keepsMethod) {
        // The form goes again only to the same scheme, host and port.
        const std::string from = origin(request.url);
        if (from.empty() || from != origin(next)) {
            t.request = std::move(request);
            refused = "redirect of a form to another host refused";
            return false;
        }
    } else {
        // 301, 302 and 303 continue as a GET without the form, as browsers do.
        request.method = HttpRequest::Method::Get;
        request.body.clear();
    }
    request.url = next;
    start(std::move(request), t.redirects + 1, t.deadline);
    return true;
}

void HttpClient::Impl::deliver(HttpCallback callback, std::unique_ptr<HttpResponse> response) {
    uint64_t id = 0;
    {
        std::lock_guard<std::mutex> lock(deliveryMutex);
        id = nextDelivery++;
        deliveries.emplace(id, Delivery{std::move(callback), std::move(response)});
    }
    MainQueue::post([self = shared_from_this(), id] { self->runDelivery(id); });
}

void HttpClient::Impl::runDelivery(uint64_t id) {
    Delivery d;
    {
        std::lock_guard<std::mutex> lock(deliveryMutex);
        auto it = deliveries.find(id);
        if (!delivering || it == deliveries.end()) {
            return;
        }
        d = std::move(it->second);
        deliveries.erase(it);
    }
    if (d.callback) {
        d.callback(owner, d.response.get());
    }
    --inFlight;
}

HttpClient::HttpClient() : HttpClient(Options{}) {}

HttpClient::HttpClient(Options options) : impl_(std::make_shared<Impl>()) {
    globalInit();
    impl_->options = options;
    impl_->owner = this;
    impl_->multi = curl_multi_init();
    impl_->worker = std::thread([impl = impl_.get()] { impl->run(); });
}

HttpClient::~HttpClient() {
    shutdown();
}

void HttpClient::send(HttpRequest request) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (impl_->stopping) {
        return;
    }
    ++impl_->inFlight;
    impl_->pending.push_back(std::move(request));
    curl_multi_wakeup(impl_->multi);
}

int HttpClient::inFlight() const {
    return impl_->inFlight.load();
}

void HttpClient::shutdown() {
    Impl& s = *impl_;
    std::vector<HttpRequest> dropped;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.stopping) {
            return;
        }
        s.stopping = true;
        curl_multi_wakeup(s.multi);
    }
    if (s.worker.joinable()) {
        s.worker.join();
    }
    // The worker is gone: what it left is released here, on the caller's thread.
    for (auto& [easy, transfer] : s.active) {
        curl_multi_remove_handle(s.multi, easy);
        curl_easy_cleanup(easy);
    }
    s.active.clear();
    dropped.swap(s.pending);
    curl_multi_cleanup(s.multi);
    s.multi = nullptr;

    std::map<uint64_t, Impl::Delivery> undelivered;
    {
        std::lock_guard<std::mutex> lock(s.deliveryMutex);
        s.delivering = false;
        undelivered.swap(s.deliveries);
    }
}
