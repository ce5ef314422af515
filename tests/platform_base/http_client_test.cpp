/*
 * Tests an HTTP client against a real server running on a loopback port in a background thread. A
 * test sends a request, then drains the main queue until the callback has filled an Answer,
 * because replies are delivered through that queue and not on the network thread. Server handlers
 * run on other threads and share a mutex, a condition variable and a release flag with the test,
 * which lets a reply be held open for as long as a test needs. TearDown lifts that hold before it
 * stops the server.
 */
#include "platform/base/http_client.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../support/local_server.h"
#include "../support/loopback_port.h"
#include "../support/main_queue_wait.h"
#include "platform/base/main_queue.h"

namespace {

// What a callback saw, copied so that the test can examine it after the callback has returned.
struct Answer {
    bool called = false;
    std::thread::id thread;
    std::optional<HttpResponse> response;  // empty when the client gave none
};

// The callback keeps a reference, so the Answer must live until the callback has run or can no
// longer run.
HttpCallback recordInto(Answer& answer) {
    return [&answer](HttpClient*, HttpResponse* response) {
        answer.called = true;
        answer.thread = std::this_thread::get_id();
        if (response != nullptr) {
            answer.response = *response;
        }
    };
}

class HttpClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Reply", "yes");
            res.set_content("hello", "text/plain");
        });
        server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("X-Token") + "|" + req.body, "text/plain");
        });
        server_.Get("/moved", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Hop", "first");
            res.set_redirect("/hello");
        });
        server_.Get("/loop", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/loop");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("<VyrNet/>", "text/xml");
        });
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(4096, 'x'), "application/octet-stream");
        });
        // "/stall" sends a few bytes, "/silent" none; then both wait until the test lets go.
        server_.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            stallingReply(res, "abc");
        });
        server_.Get("/silent", [this](const httplib::Request&, httplib::Response& res) {
            stallingReply(res, "");
        });
        // "/trickle" sends two bytes every 200 ms until the test lets go or the client goes.
        server_.Get("/trickle", [this](const httplib::Request&, httplib::Response& res) {
            // The mutex is held while writing and let go during the wait, which is when TearDown
            // can set release_. A failed write means that the client has gone, and returning false
            // ends the reply.
            res.set_chunked_content_provider(
                "application/octet-stream", [this](size_t, httplib::DataSink& sink) {
                    std::unique_lock<std::mutex> lock(mutex_);
                    while (!release_) {
                        if (!sink.write("ab", 2)) {
                            return false;
                        }
                        released_.wait_for(lock, std::chrono::milliseconds(200));
                    }
                    sink.done();
                    return true;
                });
        });
        // "/form" notes every body it receives; the "/to-*" pages redirect a form to it, on
        // this host or on "localhost" (another host name for the same server).
        auto noteForm = [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex_);
            formBodies_.push_back(req.method + " " + req.body);
            res.set_content("got", "text/plain");
        };
        server_.Post("/form", noteForm);
        server_.Get("/form", noteForm);
        auto redirect = [this](int status, bool otherHost) {
            // The address is built when a request arrives, since port_ is still 0 when the
            // handlers are registered.
            return [this, status, otherHost](const httplib::Request&, httplib::Response& res) {
                const std::string host = otherHost ? "localhost" : "127.0.0.1";
                res.set_redirect("http://" + host + ":" + std::to_string(port_) + "/form", status);
            };
        };
        server_.Post("/to-same-307", redirect(307, false));
        server_.Post("/to-other-307", redirect(307, true));
        server_.Post("/to-other-308", redirect(308, true));
        server_.Post("/to-other-303", redirect(303, true));
        // Binding is separate from listening, so the port is known before the server thread
        // starts.
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = test_support::listenInBackground(server_);
    }

    void TearDown() override {
        {
            // The flag is set under the mutex so that a waiting handler cannot miss it. Handlers
            // must be woken before the join, or one still waiting for the release would keep the
            // server thread from ending.
            std::lock_guard<std::mutex> lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
        server_.stop();
        thread_.join();
        // Runs what is still queued, so that no callback is left for the next test.
        MainQueue::drain();
    }

    // The server calls the provider again until done() is called. With "abc", the first call has
    // offset 0 and writes 3 bytes; the next has offset 3 and waits for the release. With an empty
    // first part the first call waits at once, so the client gets headers and no body.
    void stallingReply(httplib::Response& res, std::string first) {
        // Counted before the wait, so a test can tell that the server has the request.
        ++stalls_;
        auto provider = [this, first](size_t offset, httplib::DataSink& sink) {
            if (offset == 0 && !first.empty()) {
                sink.write(first.data(), first.size());
                return true;
            }
            std::unique_lock<std::mutex> lock(mutex_);
            released_.wait(lock, [this] { return release_; });
            sink.done();
            return true;
        };
        res.set_chunked_content_provider("application/octet-stream", provider);
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable released_;
    // Guarded by mutex_, as is formBodies_.
    bool release_ = false;
    // Atomic because a test reads it without the mutex while a handler may be adding to it.
    std::atomic<int> stalls_{0};
    std::vector<std::string> formBodies_;
};

TEST_F(HttpClientTest, GetDeliversStatusHeadersAndBodyOnTheMainThread) {
    HttpClient client;
    Answer answer;
    client.send({url("/hello"), HttpRequest::Method::Get, {}, {}, recordInto(answer)});
    // The callback runs inside the drain, which is why the thread it notes is this one.
    ASSERT_TRUE(drainUntil([&] { return answer.called; }));

    EXPECT_EQ(answer.thread, std::this_thread::get_id());
    ASSERT_TRUE(answer.response);
    EXPECT_TRUE(answer.response->succeed);
    EXPECT_EQ(answer.response->responseCode, 200);
    EXPECT_EQ(std::string(answer.response->data.begin(), answer.response->data.end()), "hello");
    EXPECT_NE(answer.response->headers.find("X-Reply: yes\r\n"), std::string::npos);
}

TEST_F(HttpClientTest, PostSendsBodyAndHeaders) {
    HttpClient client;
    Answer answer;
    // The length is given because the body has a zero byte in it, which must reach the server and
    // come back.
    std::string body("a=1&\0b", 6);
    client.send(
        {url("/echo"), HttpRequest::Method::Post, {"X-Token: t1"}, body, recordInto(answer)});
    ASSERT_TRUE(drainUntil([&] { return answer.called; }));
    ASSERT_TRUE(answer.response && answer.response->succeed);
    EXPECT_EQ(std::string(answer.response->data.begin(), answer.response->data.end()),
              "t1|" + body);
}

TEST_F(HttpClientTest, RedirectIsFollowedAndOnlyTheLastHeadersKept) {
    HttpClient client;
    Answer moved, loop;
    client.send({url("/moved"), HttpRequest::Method::Get, {}, {}, recordInto(moved)});
    client.send({url("/loop"), HttpRequest::Method::Get, {}, {}, recordInto(loop)});
    ASSERT_TRUE(drainUntil([&] { return moved.called && loop.called; }));

    ASSERT_TRUE(moved.response && moved.response->succeed);
    EXPECT_EQ(std::string(moved.response->data.begin(), moved.response->data.end()), "hello");
    // X-Hop belongs to the redirect reply, so it must not show among the headers of the final one.
    EXPECT_EQ(moved.response->headers.find("X-Hop"), std::string::npos);
    EXPECT_NE(moved.response->headers.find("X-Reply: yes"), std::string::npos);

    // An endless redirect ends as a failure with a text, not as a hang.
    ASSERT_TRUE(loop.response);
    EXPECT_FALSE(loop.response->succeed);
    EXPECT_FALSE(loop.response->errorBuffer.empty());
}

TEST_F(HttpClientTest, ErrorStatusIsAReplyWithItsBody) {
    HttpClient client;
    Answer answer;
    client.send({url("/missing"), HttpRequest::Method::Get, {}, {}, recordInto(answer)});
    ASSERT_TRUE(drainUntil([&] { return answer.called; }));
    ASSERT_TRUE(answer.response);
    // succeed tells that a reply arrived, not that its status was good: 404 counts.
    EXPECT_TRUE(answer.response->succeed);
    EXPECT_EQ(answer.response->responseCode, 404);
    EXPECT_EQ(std::string(answer.response->data.begin(), answer.response->data.end()), "<VyrNet/>");
}

TEST_F(HttpClientTest, RefusedConnectionIsAFailureWithTheClientText) {
    HttpClient client;
    Answer answer;
    std::string target = "http://127.0.0.1:" + std::to_string(closedPort()) + "/";
    client.send({target, HttpRequest::Method::Get, {}, {}, recordInto(answer)});
    ASSERT_TRUE(drainUntil([&] { return answer.called; }));
    ASSERT_TRUE(answer.response);
    EXPECT_FALSE(answer.response->succeed);
    // The first letter is left out so that "Connect" and "connect" both match.
    EXPECT_NE(answer.response->errorBuffer.find("onnect"), std::string::npos)
        << answer.response->errorBuffer;
    EXPECT_TRUE(answer.response->data.empty());
}

TEST_F(HttpClientTest, ForbiddenSchemesAndOversizedRepliesFail) {
    HttpClient::Options options;
    // The reply of 4096 bytes is over this limit, and none of it is handed on.
    options.maxBodyBytes = 1000;
    HttpClient client(options);
    Answer file, big;
    client.send({"file:///etc/passwd", HttpRequest::Method::Get, {}, {}, recordInto(file)});
    client.send({url("/big"), HttpRequest::Method::Get, {}, {}, recordInto(big)});
    ASSERT_TRUE(drainUntil([&] { return file.called && big.called; }));

    ASSERT_TRUE(file.response);
    EXPECT_FALSE(file.response->succeed);
    EXPECT_TRUE(file.response->data.empty());
    ASSERT_TRUE(big.response);
    EXPECT_FALSE(big.response->succeed);
    EXPECT_TRUE(big.response->data.empty());
    EXPECT_NE(big.response->errorBuffer.find("1000 bytes"), std::string::npos);
}

// A stalled transfer does not hold up another one started after it.
TEST_F(HttpClientTest, RequestsRunConcurrently) {
    HttpClient client;
    Answer slow, fast;
    client.send({url("/stall"), HttpRequest::Method::Get, {}, {}, recordInto(slow)});
    client.send({url("/hello"), HttpRequest::Method::Get, {}, {}, recordInto(fast)});
    ASSERT_TRUE(drainUntil([&] { return fast.called; }));
    // The server still holds the stalled reply, so the fast one cannot have waited for it.
    EXPECT_FALSE(slow.called);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        release_ = true;
    }
    released_.notify_all();
    ASSERT_TRUE(drainUntil([&] { return slow.called; }));
    ASSERT_TRUE(slow.response && slow.response->succeed);
    EXPECT_EQ(std::string(slow.response->data.begin(), slow.response->data.end()), "abc");
}

// A reply that stops, or one that trickles in faster than the stall limit but never ends, is
// ended with the reason the user is shown.
TEST_F(HttpClientTest, StalledOrEndlessTransferIsAbortedWithItsReason) {
    // Each case makes one limit 1 second and the other 60, so the reason shows which limit ended
    // it. About 10 bytes arrive per second on "/trickle", so it does not count as stalled, but it
    // runs past the total.
    const struct {
        const char* path;
        long stallSeconds;
        long totalSeconds;
        const char* reason;
    } cases[] = {
        {"/silent", 1, 60, "сайт перестал отвечать"},  // after its headers
        {"/trickle", 60, 1, "сайт не прислал ответ целиком за 1 с"},
    };
    for (const auto& c : cases) {
        HttpClient::Options options;
        options.stallSeconds = c.stallSeconds;
        options.totalSeconds = c.totalSeconds;
        HttpClient client(options);
        Answer answer;
        client.send({url(c.path), HttpRequest::Method::Get, {}, {}, recordInto(answer)});
        ASSERT_TRUE(drainUntil([&] { return answer.called; })) << c.path;
        ASSERT_TRUE(answer.response);
        EXPECT_FALSE(answer.response->succeed);
        EXPECT_TRUE(answer.response->data.empty());
        EXPECT_EQ(answer.response->errorBuffer, c.reason);
    }
}

TEST_F(HttpClientTest, NothingRunsAfterShutdownAndHeldStateIsReleased) {
    Answer answer;
    // Stands for state that a callback holds. After reset() below only the callback keeps it
    // alive, so watch expires once the client has let go of the callback.
    auto held = std::make_shared<int>(0);
    std::weak_ptr<int> watch = held;
    {
        HttpClient client;
        client.send(
            {url("/stall"),
             HttpRequest::Method::Get,
             {},
             {},
             [&answer, held](HttpClient* c, HttpResponse* r) { recordInto(answer)(c, r); }});
        held.reset();
        // Waits until the server has the request, so that shutdown() meets a transfer under way.
        ASSERT_TRUE(drainUntil([&] { return stalls_ > 0; }));
        client.shutdown();
        EXPECT_TRUE(watch.expired());
        // A request sent after the shutdown must not call back either.
        client.send({url("/hello"), HttpRequest::Method::Get, {}, {}, recordInto(answer)});
    }
    // Would run a callback that had been queued in spite of the shutdown.
    MainQueue::drain();
    EXPECT_FALSE(answer.called);
}

}  // namespace

// A form holds the login and password: it goes again only to the host it was sent to.
TEST_F(HttpClientTest, RedirectedFormReachesNoOtherHost) {
    struct Case {
        const char* page;
        bool succeed;
        const char* received;  // what "/form" got; empty for nothing
    } cases[] = {
        {"/to-same-307", true, "POST login=a&pass=b"},
        {"/to-other-307", false, ""},
        {"/to-other-308", false, ""},
        {"/to-other-303", true, "GET "},
    };
    for (const Case& c : cases) {
        {
            // The cases share one server, so what an earlier one received is cleared first.
            std::lock_guard<std::mutex> lock(mutex_);
            formBodies_.clear();
        }
        HttpClient client;
        Answer answer;
        client.send(
            {url(c.page), HttpRequest::Method::Post, {}, "login=a&pass=b", recordInto(answer)});
        ASSERT_TRUE(drainUntil([&] { return answer.called; })) << c.page;
        ASSERT_TRUE(answer.response) << c.page;
        EXPECT_EQ(answer.response->succeed, c.succeed) << c.page;
        std::lock_guard<std::mutex> lock(mutex_);
        if (*c.received == 0) {
            EXPECT_TRUE(formBodies_.empty()) << c.page;
        } else {
            EXPECT_EQ(formBodies_, std::vector<std::string>{c.received}) << c.page;
        }
    }
}
