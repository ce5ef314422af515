#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "library/callback_interface.h"
#include "platform/ui/core/ref.h"

class HttpClient;
struct HttpResponse;

// Builds the requests to the site on the platform's HTTP client and hands every answer to the
// screen that asked. Each request in flight holds a reference to this object, which keeps one
// made on the heap alive until its answers have run. A screen holds its interface by value, so
// the screen may be destroyed (a tab made again for a new window size) while its requests are on
// their way: the interface's destructor detaches them, and their answers are then dropped.
class zzHttpCallInterface : public Ref {
  public:
    zzHttpCallInterface();
    // A copy has requests of its own: those of the original stay with the original.
    zzHttpCallInterface(const zzHttpCallInterface& other);
    zzHttpCallInterface& operator=(const zzHttpCallInterface& other);
    ~zzHttpCallInterface() override;

    // Boundary of the multipart form: 27 dashes and 29 digits.
    static constexpr const char* kBoundary =
        "---------------------------14737809831466499882746641449";

    // Told to the receiver, as the error of a request that failed, when a text of the request
    // has characters the site's code page lacks: such a request is not sent at all.
    static constexpr const char* kUnsendable =
        "Запрос не отправлен: в нём есть знаки, которые нельзя отправить на сайт.";

    // POST with `params` (a form text in UTF-8) sent in cp1251, or a GET when there are none.
    void query(CallbackInterface* node, const std::string& url,
               std::optional<std::string> params = std::nullopt);
    // A plain form when `files` is empty, a multipart form otherwise (files map an entry name
    // to a local path); a GET when both maps are empty.
    void send(CallbackInterface* node, const std::string& url,
              const std::map<std::string, std::string>& fields,
              const std::map<std::string, std::string>& files);

    // The answer handler of every request; runs on the main thread.
    void onRequest(HttpClient* client, HttpResponse* response);

  private:
    void start(CallbackInterface* node, const std::string& url, std::optional<std::string> body,
               std::optional<std::string> contentType);

    CallbackInterface* receiver = nullptr;

    // Shared with every request in flight; points back here until this object is destroyed.
    struct Liveness {
        zzHttpCallInterface* self;
    };
    std::shared_ptr<Liveness> liveness_;

    // A reference held for one request in flight, given back when the request is done with.
    std::shared_ptr<Liveness> hold();
    // Answers a request that cannot be sent with the error kUnsendable, on the main queue.
    void refuse(CallbackInterface* node);
};
