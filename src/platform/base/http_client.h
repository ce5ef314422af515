#pragma once
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class HttpClient;

// The outcome of one request. `succeed` means the transfer completed and an HTTP reply arrived,
// whatever its status; otherwise `errorBuffer` holds the client's error text.
struct HttpResponse {
    bool succeed = false;
    long responseCode = 0;
    std::string errorBuffer;
    // Header lines of the final reply (after redirects), as received, CR LF included.
    std::string headers;
    std::vector<char> data;
};

// Runs on the main thread. `response` is null when the request could not be started at all.
using HttpCallback = std::function<void(HttpClient* client, HttpResponse* response)>;

struct HttpRequest {
    enum class Method { Get, Post };

    std::string url;
    Method method = Method::Get;
    // Complete header lines, "Name: value".
    std::vector<std::string> headers;
    // Sent with a POST only.
    std::string body;
    HttpCallback callback;
};

// Asynchronous HTTP(S) on one worker thread that runs any number of transfers at once. Every
// answer is handed to the main thread through MainQueue; none runs after shutdown().
class HttpClient {
  public:
    struct Options {
        long connectTimeoutSeconds = 10;
        // A transfer slower than one byte per second for this long is aborted.
        long stallSeconds = 30;
        // No request, redirects included, takes longer than this: a reply that trickles in
        // is ended too. Long enough for the largest issue file on a slow mobile line.
        long totalSeconds = 120;
        long maxRedirects = 5;
        size_t maxBodyBytes = size_t{64} << 20;
        size_t maxHeaderBytes = size_t{256} << 10;
    };

    HttpClient();
    explicit HttpClient(Options options);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Queues the request; may be called from any thread. Ignored after shutdown().
    void send(HttpRequest request);

    // Requests sent whose answer has not run on the main thread yet (a headless script waits
    // for it to reach 0).
    int inFlight() const;
    // Aborts transfers in flight, drops queued requests and answers not yet delivered, and joins
    // the worker. Call on the main thread; later calls do nothing.
    void shutdown();

  private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};
