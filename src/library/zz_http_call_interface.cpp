#include "library/zz_http_call_interface.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <utility>

#include "platform/base/form_text.h"
#include "platform/base/http_client.h"
#include "platform/base/http_file_name.h"
#include "platform/base/usual.h"

namespace {

// The cp1251 conversion holds 4095 characters at a time; longer texts go in pieces of that many
// characters so nothing past the limit is lost.
std::string to1251(const std::string& text) {
    constexpr size_t kChars = 4095;
    std::string out;
    size_t begin = 0;
    while (begin < text.size()) {
        size_t end = begin;
        size_t chars = 0;
        while (end < text.size()) {
            bool lead = (static_cast<unsigned char>(text[end]) & 0xC0) != 0x80;
            if (lead && chars == kChars) {
                break;
            }
            chars += lead ? 1 : 0;
            ++end;
        }
        out += Usual::to1251string(text.substr(begin, end - begin));
        begin = end;
    }
    return out;
}

// A form text is converted pair by pair, so a character the code page lacks (it ends a
// conversion) costs at most the rest of its own pair.
std::string formTo1251(const std::string& form) {
    std::string out;
    size_t begin = 0;
    for (;;) {
        size_t amp = form.find('&', begin);
        out += to1251(form.substr(begin, amp == std::string::npos ? amp : amp - begin));
        if (amp == std::string::npos) {
            return out;
        }
        out += '&';
        begin = amp + 1;
    }
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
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
    constexpr size_t kMax = 255;
    std::string error = "Ошибка запроса: " + clientText;
    if (error.size() > kMax) {
        size_t cut = kMax;
        while (cut > 0 && (static_cast<unsigned char>(error[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        error.resize(cut);
    }
    return error;
}

}  // namespace

zzHttpCallInterface::zzHttpCallInterface()
    : liveness_(std::make_shared<Liveness>(Liveness{this})) {}

zzHttpCallInterface::zzHttpCallInterface(const zzHttpCallInterface& other)
    : Ref(other), receiver(other.receiver), liveness_(std::make_shared<Liveness>(Liveness{this})) {}

zzHttpCallInterface& zzHttpCallInterface::operator=(const zzHttpCallInterface& other) {
    receiver = other.receiver;
    return *this;
}

zzHttpCallInterface::~zzHttpCallInterface() {
    liveness_->self = nullptr;
}

void zzHttpCallInterface::query(CallbackInterface* node, const std::string& url,
                                std::optional<std::string> params) {
    std::optional<std::string> body;
    if (params) {
        body = formTo1251(*params);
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
    if (files.empty()) {
        std::string body;
        bool first = true;
        for (const auto& [name, value] : fields) {
            if (!first) {
                body += '&';
            }
            first = false;
            body += to1251(name + "=" + FormText::escape(value));
        }
        start(node, url, std::move(body), std::nullopt);
        return;
    }
    const std::string boundary = kBoundary;
    std::string body;
    for (const auto& [name, value] : fields) {
        body += "\r\n--" + boundary + "\r\n";
        body += "Content-Disposition: form-data; name=\"" + name + "\"\r\n\r\n";
        body += to1251(value);
    }
    for (const auto& [name, path] : files) {
        body += "\r\n--" + boundary + "\r\n";
        body += "Content-Disposition: form-data; name=\"" + name + "\"; filename=\"" +
                baseName(path) + "\"\r\n";
        body += "Content-Type: application/octet-stream\r\n\r\n";
        body += readFile(path);
    }
    body += "\r\n--" + boundary + "--\r\n";
    start(node, url, std::move(body), "Content-Type: multipart/form-data; boundary=" + boundary);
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
    // The request holds a reference until its answer has been handled or dropped, and gives
    // neither the answer nor the reference back to an interface that is gone.
    retain();
    std::shared_ptr<Liveness> hold(liveness_.get(), [life = liveness_](Liveness*) {
        if (life->self != nullptr) {
            life->self->release();
        }
    });
    request.callback = [hold](HttpClient* client, HttpResponse* response) {
        if (hold->self != nullptr) {
            hold->self->onRequest(client, response);
        }
    };
    HttpClient::instance().send(std::move(request));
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
    if (receiver != nullptr) {
        receiver->callback(std::move(data), std::move(error), std::move(filename));
    }
}
