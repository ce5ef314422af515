/*
 * Text for the site is encoded to cp1251 and packed as a request, and the outcome travels back as
 * data, an error text and a file name. query() and send() shape the body and pass it to start(),
 * whose callback leads to onRequest(); a text that cannot be encoded goes through refuse()
 * instead. Both paths end in the callback of `receiver`, which is read when the answer arrives, so
 * the latest call decides who gets it. The shared Liveness lets a pending answer find out whether
 * the interface still exists.
 */
#include "library/zz_http_call_interface.h"
#include "platform/base/environment.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <utility>

#include "platform/base/form_text.h"
#include "platform/base/http_client.h"
#include "platform/base/http_file_name.h"
#include "platform/base/main_queue.h"
#include "platform/base/text_cut.h"
#include "platform/base/usual.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // A file that cannot be opened gives the same result as an empty one.
        return {};
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string baseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "Ошибка запроса: " and the client's text, at most 255 bytes, never ending inside a character.
std::string requestError(const std::string& clientText) {
    // The prefix takes 29 bytes in UTF-8, which leaves at most 226 for the client's text.
    constexpr size_t kMax = 255;
    std::string error = "Ошибка запроса: ";
    error += clientText;
    return TextCut::bytePrefix(error, kMax);
}

}  // namespace

zzHttpCallInterface::zzHttpCallInterface()
    : liveness_(std::make_shared<Liveness>(Liveness{this})) {}

// The copy needs its own Liveness: with a shared one, destroying either object would detach the
// other's requests.
zzHttpCallInterface::zzHttpCallInterface(const zzHttpCallInterface& other)
    : Ref(other), receiver(other.receiver), liveness_(std::make_shared<Liveness>(Liveness{this})) {}

zzHttpCallInterface& zzHttpCallInterface::operator=(const zzHttpCallInterface& other) {
    // `liveness_` stays as it is, because it must keep pointing at this object and serves the
    // requests already under way.
    receiver = other.receiver;
    return *this;
}

zzHttpCallInterface::~zzHttpCallInterface() {
    // Closures still pending keep the Liveness itself in memory, so they can read this null and
    // skip both the answer and the release.
    liveness_->self = nullptr;
}

void zzHttpCallInterface::query(CallbackInterface* node, const std::string& url,
                                std::optional<std::string> params) {
    std::optional<std::string> body;
    if (params) {
        // An engaged body, even an empty one, makes start() choose POST; no body leaves the
        // request a GET.
        body.emplace();
        if (!Usual::encode1251(*params, *body)) {
            refuse(node);
            return;
        }
    }
    start(node, url, std::move(body), std::nullopt);
}

void zzHttpCallInterface::send(CallbackInterface* node, const std::string& url,
                               const std::map<std::string, std::string>& fields,
                               const std::map<std::string, std::string>& files) {
    if (fields.empty() && files.empty()) {
        start(node, url, std::nullopt, std::nullopt);
        return;
    }
    std::string encoded;
    if (files.empty()) {
        std::string body;
        bool first = true;
        for (const auto& [name, value] : fields) {
            if (!Usual::encode1251(name + "=" + FormText::escape(value), encoded)) {
                refuse(node);
                return;
            }
            // The separator goes before each pair but the first: two fields give "a=1&b=2", in the
            // map's name order.
            if (!first) {
                body += '&';
            }
            first = false;
            body += encoded;
        }
        start(node, url, std::move(body), std::nullopt);
        return;
    }
    const std::string boundary = kBoundary;
    std::string body;
    // Values go in unescaped here, since the boundary marks where each one ends.
    for (const auto& [name, value] : fields) {
        if (!Usual::encode1251(value, encoded)) {
            refuse(node);
            return;
        }
        body += "\r\n--" + boundary + "\r\n";
        body += "Content-Disposition: form-data; name=\"" + name + "\"\r\n\r\n";
        body += encoded;
    }
    for (const auto& [name, path] : files) {
        // The leading line break belongs to the delimiter, not to the content before it, so file
        // bytes arrive without an added ending.
        body += "\r\n--" + boundary + "\r\n";
        body += "Content-Disposition: form-data; name=\"" + name + "\"; filename=\"" +
                baseName(path) + "\"\r\n";
        body += "Content-Type: application/octet-stream\r\n\r\n";
        body += readFile(path);
    }
    // The two dashes after the boundary close the form; the header below names the boundary
    // without the dashes put around it here.
    body += "\r\n--" + boundary + "--\r\n";
    start(node, url, std::move(body), "Content-Type: multipart/form-data; boundary=" + boundary);
}

std::shared_ptr<zzHttpCallInterface::Liveness> zzHttpCallInterface::hold() {
    // The request holds a reference until its answer has been handled or dropped, and gives
    // neither the answer nor the reference back to an interface that is gone.
    retain();
    // The deleter runs once, when the last copy of the closure is gone, so copying a callback does
    // not unbalance retain(). It captures `liveness_` because release() may destroy the interface
    // while the deleter is still running.
    return std::shared_ptr<Liveness>(liveness_.get(), [life = liveness_](Liveness*) {
        if (life->self != nullptr) {
            life->self->release();
        }
    });
}

void zzHttpCallInterface::refuse(CallbackInterface* node) {
    receiver = node;
    // Answered like a request that failed, and as late as one: the caller is not re-entered.
    MainQueue::post([hold = hold()] {
        if (hold->self != nullptr && hold->self->receiver != nullptr) {
            hold->self->receiver->callback({}, kUnsendable, {});
        }
    });
}

void zzHttpCallInterface::start(CallbackInterface* node, const std::string& url,
                                std::optional<std::string> body,
                                std::optional<std::string> contentType) {
    receiver = node;
    HttpRequest request;
    request.url = url;
    if (body) {
        request.method = HttpRequest::Method::Post;
        request.body = std::move(*body);
    }
    if (contentType) {
        request.headers.push_back(std::move(*contentType));
    }
    request.callback = [hold = hold()](HttpClient* client, HttpResponse* response) {
        if (hold->self != nullptr) {
            hold->self->onRequest(client, response);
        }
    };
    Environment::current().http().send(std::move(request));
}

void zzHttpCallInterface::onRequest(HttpClient* /*client*/, HttpResponse* response) {
    std::vector<char> data;
    std::string error;
    std::string filename;
    if (response == nullptr) {
        error = "Нет ответа";
    } else if (response->succeed) {
        data = response->data;
        filename = httpAnnouncedFileName(response->headers);
    } else {
        error = requestError(response->errorBuffer);
    }
    // Exactly one outcome was filled in above: on failure the data and name stay empty, on success
    // the error does. The callback comes last, with no member used after it.
    if (receiver != nullptr) {
        receiver->callback(std::move(data), std::move(error), std::move(filename));
    }
}
