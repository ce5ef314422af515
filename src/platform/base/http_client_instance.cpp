#include "platform/base/http_client.h"
#include "platform/base/main_queue.h"

// The process-wide client, the same for the curl and the fetch client.
namespace {

HttpClient::Options& instanceOptions() {
    static HttpClient::Options options;
    return options;
}

}  // namespace

HttpClient& HttpClient::instance() {
    // Answers are posted into the main queue until the client shuts down, so the queue must
    // outlive the client: touching it first makes it be destroyed after the client at exit.
    static const bool queueFirst = (MainQueue::post([] {}), true);
    (void)queueFirst;
    static HttpClient client(instanceOptions());
    return client;
}

void HttpClient::setInstanceOptions(Options options) {
    instanceOptions() = options;
}
