// The HTTP client in the browser: the same interface and rules as the curl client, over the
// browser's fetch. The page has one thread, so a reply arrives on the main thread already; it
// still goes through MainQueue, so that answers run where and when they run on the desktop.
// Limits: the whole request within totalSeconds and no silence longer than stallSeconds (an
// AbortController ends it), the body and the headers within their caps (the read stops there),
// the redirects of a GET followed by the browser (which stops at its own limit of twenty, not
// at maxRedirects), and a form never sent again after a redirect: the reply of a POST that
// redirects is refused, as the browser would send the form to wherever a 307 points.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/base/http_client.h"
#include "platform/base/main_queue.h"

// clang-format off
EM_JS(void, kletka_fetch_start, (int ticket, const char* url, int post, const char* headers,
                                 const char* body, int bodyLength, int totalMs, int stallMs,
                                 int maxBody, int maxHeaders), {
  const abort = new AbortController();
  let why = "";
  let anything = false;
  const stop = (reason) => { if (!why) { why = reason; abort.abort(); } };
  const total = setTimeout(() => stop("total"), totalMs);
  let stall = setTimeout(() => stop("stall"), stallMs);
  const moved = () => { anything = true; clearTimeout(stall); stall = setTimeout(() => stop("stall"), stallMs); };
  const done = (ok, status, head, bytes, error) => {
    clearTimeout(total);
    clearTimeout(stall);
    const text = (s) => { const n = lengthBytesUTF8(s) + 1; const p = _malloc(n); stringToUTF8(s, p, n); return p; };
    const h = text(head);
    const e = text(error);
    const b = _malloc(Math.max(1, bytes.length));
    HEAPU8.set(bytes, b);
    _kletka_fetch_done(ticket, ok ? 1 : 0, status, h, b, bytes.length, e);
    _free(h);
    _free(b);
    _free(e);
  };
  const init = { method: post ? "POST" : "GET", signal: abort.signal, credentials: "omit",
                 cache: "no-store", redirect: post ? "manual" : "follow", headers: {} };
  // Line ends spelled by code: an escape in this C macro would reach the script unescaped.
  const lf = String.fromCharCode(10);
  const crlf = String.fromCharCode(13, 10);
  for (const line of UTF8ToString(headers).split(lf)) {
    const colon = line.indexOf(":");
    if (colon > 0) init.headers[line.slice(0, colon).trim()] = line.slice(colon + 1).trim();
  }
  if (post) init.body = HEAPU8.slice(body, body + bodyLength);
  (async () => {
    let response;
    try {
      response = await fetch(UTF8ToString(url), init);
    } catch (err) {
      done(false, 0, "", new Uint8Array(0), why ? why : "network");
      return;
    }
    moved();
    if (response.type === "opaqueredirect") {
      done(false, 0, "", new Uint8Array(0), "post-redirect");
      return;
    }
    let head = "HTTP/1.1 " + response.status + " " + response.statusText + crlf;
    response.headers.forEach((value, name) => { head += name + ": " + value + crlf; });
    head += crlf;
    if (head.length > maxHeaders) {
      stop("headers");
      done(false, response.status, "", new Uint8Array(0), "headers");
      return;
    }
    const chunks = [];
    let size = 0;
    try {
      const reader = response.body ? response.body.getReader() : null;
      while (reader) {
        const part = await reader.read();
        if (part.done) break;
        moved();
        size += part.value.length;
        if (size > maxBody) {
          stop("body");
          done(false, response.status, head, new Uint8Array(0), "body");
          return;
        }
        chunks.push(part.value);
      }
    } catch (err) {
      done(false, response.status, head, new Uint8Array(0), why ? why : "network");
      return;
    }
    const bytes = new Uint8Array(size);
    let at = 0;
    for (const c of chunks) { bytes.set(c, at); at += c.length; }
    done(true, response.status, head, bytes, "");
  })();
});
// clang-format on

namespace {

// One client's requests in flight.
struct FetchClient {
    HttpClient* owner = nullptr;
    HttpClient::Options options;
    int nextId = 0;
    bool stopping = false;
    int inFlight = 0;
    std::map<int, HttpCallback> waiting;

    // The reason told to the user for a request the page ended, in the curl client's words.
    std::string reason(const std::string& why, bool anythingCame) const {
        if (why == "total") {
            std::string text = "сайт не прислал ответ целиком за ";
            text += std::to_string(options.totalSeconds);
            text += " с";
            return text;
        }
        if (why == "stall") {
            return anythingCame ? "сайт перестал отвечать" : "сайт не отвечает";
        }
        if (why == "body") {
            std::string text = "reply body larger than ";
            text += std::to_string(options.maxBodyBytes);
            text += " bytes";
            return text;
        }
        if (why == "headers") {
            std::string text = "reply headers larger than ";
            text += std::to_string(options.maxHeaderBytes);
            text += " bytes";
            return text;
        }
        if (why == "post-redirect") {
            return "redirect of a form refused";
        }
        return "нет связи с сайтом";
    }
};

// What a reply finds its request by: the client, unless it is gone (the reply is then dropped),
// and the request's number. Made when the request starts; its reply takes it back.
struct ReplyTicket {
    std::weak_ptr<FetchClient> client;
    int id = 0;
};

}  // namespace

struct HttpClient::Impl : FetchClient {};

extern "C" EMSCRIPTEN_KEEPALIVE void kletka_fetch_done(int ticket, int ok, int status,
                                                       const char* headers, const char* body,
                                                       int bodyLength, const char* error) {
    const std::unique_ptr<ReplyTicket> taken(
        reinterpret_cast<ReplyTicket*>(static_cast<intptr_t>(ticket)));
    const std::shared_ptr<FetchClient> client = taken->client.lock();
    if (!client) {
        return;
    }
    auto response = std::make_shared<HttpResponse>();
    response->succeed = ok != 0;
    response->responseCode = status;
    response->headers = headers;
    if (response->succeed) {
        response->data.assign(body, body + bodyLength);
    } else {
        response->errorBuffer = client->reason(error, headers[0] != 0);
    }
    MainQueue::post([weak = taken->client, id = taken->id, response] {
        const std::shared_ptr<FetchClient> alive = weak.lock();
        if (!alive) {
            return;
        }
        FetchClient& impl = *alive;
        auto it = impl.waiting.find(id);
        if (impl.stopping || it == impl.waiting.end()) {
            return;
        }
        HttpCallback callback = std::move(it->second);
        impl.waiting.erase(it);
        --impl.inFlight;
        if (callback) {
            callback(impl.owner, response.get());
        }
    });
}

HttpClient::HttpClient() : HttpClient(Options{}) {}

HttpClient::HttpClient(Options options) : impl_(std::make_shared<Impl>()) {
    impl_->options = options;
    impl_->owner = this;
}

HttpClient::~HttpClient() {
    shutdown();
}

void HttpClient::send(HttpRequest request) {
    Impl& s = *impl_;
    if (s.stopping) {
        return;
    }
    const int id = ++s.nextId;
    ++s.inFlight;
    s.waiting.emplace(id, std::move(request.callback));
    std::string headers;
    for (const std::string& line : request.headers) {
        headers += line;
        headers += '\n';
    }
    const Options& o = s.options;
    const auto ms = [](long seconds) { return static_cast<int>(std::max(1L, seconds) * 1000); };
    // The script hands the ticket back with the reply; wasm's pointers fit an int.
    auto* ticket = new ReplyTicket{impl_, id};
    kletka_fetch_start(static_cast<int>(reinterpret_cast<intptr_t>(ticket)), request.url.c_str(),
                       request.method == HttpRequest::Method::Post ? 1 : 0, headers.c_str(),
                       request.body.data(), static_cast<int>(request.body.size()),
                       ms(o.totalSeconds), ms(o.stallSeconds),
                       static_cast<int>(std::min<size_t>(o.maxBodyBytes, 1u << 30)),
                       static_cast<int>(std::min<size_t>(o.maxHeaderBytes, 1u << 30)));
}

int HttpClient::inFlight() const {
    return impl_->inFlight;
}

void HttpClient::shutdown() {
    Impl& s = *impl_;
    s.stopping = true;
    s.waiting.clear();
    s.inFlight = 0;
}
