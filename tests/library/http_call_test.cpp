/*
 * Sends requests through zzHttpCallInterface to servers on the loopback address and checks both
 * the bytes that arrive and the callbacks that come back. Requests run in the background and their
 * answers wait in the main queue, so a test sees nothing until it drains that queue, usually with
 * drainUntil. The fixture's server notes the last request under a mutex, as it runs on another
 * thread. Multipart bodies are read from a bare socket, failures come from closed ports, and the
 * rules for answers are also tried by calling onRequest directly. A short test of MessageTranslate
 * ends the file.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../support/local_server.h"
#include "../support/loopback_port.h"
#include "../support/main_queue_wait.h"
#include "library/callback_interface.h"
#include "library/message_translate.h"
#include "library/zz_http_call_interface.h"
#include "platform/base/environment.h"
#include "platform/base/http_client.h"
#include "platform/base/main_queue.h"

namespace {

struct Call {
    std::string data;
    std::string error;
    std::string filename;
    // The thread that ran the callback, compared with the test's own thread to show that answers
    // come through the main queue and not straight from a network thread.
    std::thread::id thread;
};

// Collects callbacks in order of arrival. It has no lock because callbacks are expected on the
// thread that drains the queue, the same one that reads calls. The data is copied by its range, so
// zero bytes survive.
struct Receiver : CallbackInterface {
    void callback(std::vector<char> data, std::string error, std::string filename) override {
        calls.push_back({std::string(data.begin(), data.end()), std::move(error),
                         std::move(filename), std::this_thread::get_id()});
    }
    std::vector<Call> calls;
};

// What the server saw of the last request.
struct Seen {
    // Stays empty until a request arrives, which is how a test can tell that nothing was sent.
    std::string method;
    std::string path;
    std::string body;
    std::string contentType;
};

// Gives each test a running server, an interface and a receiver. A test has to wait for its
// answers before it ends, because TearDown expects no request to hold the interface any more.
class HttpCallTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto record = [this](const httplib::Request& req, httplib::Response& res,
                             const std::string& body) {
            {
                // Handlers run on the server's side while the test reads through seen(). The note
                // is written before the reply is filled in, so a test that already has the answer
                // finds its own request here.
                std::lock_guard<std::mutex> lock(mutex_);
                seen_ = {req.method, req.path, body, req.get_header_value("Content-Type")};
            }
            // The path comes without the query string, so "download_mobile.php?num=4613" matches
            // as well.
            if (req.path == "/auto/download_mobile.php") {
                res.set_header("Content-Disposition", "attachment; filename=\"1-31-4613.znum\"");
                // The length is given because the literal contains a zero byte: four letters, the
                // zero and \x01 make 6. Without it the string would end after "ZNUM".
                res.set_content(std::string("ZNUM\0\x01", 6), "application/octet-stream");
            } else {
                res.set_content("reply:" + req.path, "text/plain");
            }
        };
        // The handlers hold copies of record, since the local one is gone when SetUp returns. The
        // copies still point to the fixture, which must therefore outlive the server's thread.
        server_.Get(".*", [record](const httplib::Request& req, httplib::Response& res) {
            record(req, res, req.body);
        });
        server_.Post(".*", [record](const httplib::Request& req, httplib::Response& res) {
            record(req, res, req.body);
        });
        // One request per connection, so stopping the server never waits on an idle one.
        server_.set_keep_alive_max_count(1);
        // The system picks a free port. It has to be known before the tests run, since url()
        // builds every address from it.
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = test_support::listenInBackground(server_);
    }

    void TearDown() override {
        // The thread ends only once the server is stopped, so joining first would wait forever.
        server_.stop();
        thread_.join();
        // One reference is the fixture's own. A higher count means that a request has not let go
        // of the interface.
        EXPECT_EQ(http_.getReferenceCount(), 1);
    }

    std::string url(const std::string& page) const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/auto/" + page;
    }

    Seen seen() {
        // Returns a copy made under the lock, so the test can go on using it while the server
        // handles another request.
        std::lock_guard<std::mutex> lock(mutex_);
        return seen_;
    }

    // Waits for `count` answers in all to reach `receiver`.
    void awaitCalls(Receiver& receiver, size_t count = 1) {
        // The count includes answers collected earlier: after one answer, waiting for a second
        // request needs 2. A failed ASSERT leaves only this helper and the calling test goes on.
        ASSERT_TRUE(drainUntil([&] { return receiver.calls.size() >= count; }));
        for (const Call& call : receiver.calls) {
            EXPECT_EQ(call.thread, std::this_thread::get_id());
        }
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    Seen seen_;
    zzHttpCallInterface http_;
    Receiver receiver_;
};

TEST_F(HttpCallTest, QueryWithoutFormIsAGetWithoutBody) {
    http_.query(&receiver_, url("price_list_auth.php"));
    awaitCalls(receiver_);
    EXPECT_EQ(seen().method, "GET");
    EXPECT_EQ(seen().body, "");
    ASSERT_EQ(receiver_.calls.size(), 1u);
    EXPECT_EQ(receiver_.calls[0].data, "reply:/auto/price_list_auth.php");
    EXPECT_EQ(receiver_.calls[0].error, "");
    EXPECT_EQ(receiver_.calls[0].filename, "");
}

TEST_F(HttpCallTest, QueryPostsTheFormInCp1251) {
    // Passing a form turns the request into a POST. The text is UTF-8 here and must arrive as
    // cp1251, one byte per letter and with no percent encoding.
    http_.query(&receiver_, url("price_list_auth.php"), "ext=znum&login=Ёж&pass=№1");
    awaitCalls(receiver_);
    EXPECT_EQ(seen().method, "POST");
    // The literal is split because a hex escape takes in all hex digits that follow: "\xB91" would
    // be read as one escape and not as \xB9 and the digit 1.
    EXPECT_EQ(seen().body,
              "ext=znum&login=\xA8\xE6&pass=\xB9"
              "1");
    EXPECT_EQ(seen().contentType.find("multipart"), std::string::npos);
}

TEST_F(HttpCallTest, SendPlainFormInNameOrder) {
    // Fields go out sorted by name, not as listed: b, a, fio arrives as a, b, fio. With no files
    // the form is a plain one.
    http_.send(&receiver_, url("post_answers.php"), {{"b", "2"}, {"a", "1"}, {"fio", "Иванов"}},
               {});
    awaitCalls(receiver_);
    EXPECT_EQ(seen().method, "POST");
    EXPECT_EQ(seen().body, "a=1&b=2&fio=\xC8\xE2\xE0\xED\xEE\xE2");
    EXPECT_EQ(seen().contentType.find("multipart"), std::string::npos);

    // With neither fields nor files there is nothing to post, and the request becomes a GET, as
    // with a query without a form. The wait is for 2, as the first answer is still in the list.
    http_.send(&receiver_, url("post_answers.php"), {}, {});
    awaitCalls(receiver_, 2);
    EXPECT_EQ(seen().method, "GET");
}

TEST_F(HttpCallTest, FormLongerThanOneConversionIsSentWhole) {
    // Each "ж" takes two bytes in UTF-8 and one in cp1251, so 10000 bytes go in and 5000 come out.
    // The short field after it shows that the text behind the long value is not lost either.
    std::string longText;
    for (int i = 0; i < 5000; ++i) {
        longText += "ж";
    }
    http_.send(&receiver_, url("post_answers.php"), {{"address", longText}, {"fio", "Ёж"}}, {});
    awaitCalls(receiver_);
    EXPECT_EQ(seen().body, "address=" + std::string(5000, '\xE6') + "&fio=\xA8\xE6");
}

TEST_F(HttpCallTest, TextTheCodePageLacksFailsTheRequestAndNothingIsSent) {
    // No cp1251 byte: U+0100, Chinese, an emoji, Latin letters with marks, broken UTF-8.
    const char* texts[] = {"Ā", "漢字-漢字", "😀😀-😀😀", "pässwörd", "ab\xFF"};
    // Running total of answers expected so far; the receiver is not cleared between texts.
    size_t calls = 0;
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        http_.query(&receiver_, url("price_list_auth.php"), std::string("login=") + text);
        // The first field converts without trouble, yet one bad field is enough to fail the whole
        // request.
        http_.send(&receiver_, url("post_answers.php"), {{"a1", "ОК"}, {"fio", text}}, {});
        http_.send(&receiver_, url("post_answers.php"), {{"pass", text}}, {{"rt", "/no/file"}});
        // Not answered inside the call, as a request never is.
        EXPECT_EQ(receiver_.calls.size(), calls);
        // Three requests were made for this text: a ready form, plain fields, and fields with a
        // file. The last three answers are checked, and each must carry the same error and no
        // data.
        calls += 3;
        awaitCalls(receiver_, calls);
        for (size_t i = calls - 3; i < calls; ++i) {
            EXPECT_EQ(receiver_.calls[i].error, zzHttpCallInterface::kUnsendable);
            EXPECT_EQ(receiver_.calls[i].data, "");
        }
    }
    EXPECT_EQ(seen().method, "");  // the server saw no request
}

// The test server parses multipart forms before a handler sees them, so the exact bytes are
// taken from a bare socket that answers one request.
class RawServer {
  public:
    RawServer() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        port_ = bindLoopback(fd_);
        // Listening starts before the thread does, so a client can connect as soon as the
        // constructor returns; the connection waits until accept takes it.
        listen(fd_, 1);
        thread_ = std::thread([this] { serveOne(); });
    }
    ~RawServer() {
        shutdown(fd_, SHUT_RDWR);  // wakes an accept that got no request
        join();
        // Closed only after the join, so the thread never works on a descriptor that is already
        // closed.
        close(fd_);
    }
    void join() {
        // Lets a test join early to read head and body, after which the destructor joins again
        // without harm. The join also makes what the thread wrote visible to the caller.
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    int port() const { return port_; }
    // Header block and body of the request, after join().
    std::string head, body;

  private:
    void serveOne() {
        int c = accept(fd_, nullptr, nullptr);
        if (c < 0) {
            return;
        }
        std::string in;
        char buf[4096];
        // Total size of the request, unknown until the headers are complete; npos stands for
        // unknown and keeps the loop reading.
        size_t need = std::string::npos;
        while (need == std::string::npos || in.size() < need) {
            ssize_t n = recv(c, buf, sizeof buf, 0);
            if (n <= 0) {
                break;
            }
            in.append(buf, static_cast<size_t>(n));
            // Searches everything received so far, because the blank line after the headers can be
            // split between two reads.
            size_t end = in.find("\r\n\r\n");
            if (need == std::string::npos && end != std::string::npos) {
                size_t at = in.find("Content-Length: ");
                // The header name with its colon and space is 16 characters long, and stoul stops
                // at the line end. With the headers ending at 200 and a length of 50, need is 200
                // + 4 + 50 = 254. If the header is missing, at is npos, the comparison fails and
                // the body counts as empty.
                need = end + 4 + (at < end ? std::stoul(in.substr(at + 16)) : 0);
            }
        }
        size_t end = in.find("\r\n\r\n");
        // Keeps the line break of the last header, so a search for a whole header line ending in
        // "\r\n" also works for the last one. The body starts after all four characters of the
        // separator.
        head = in.substr(0, end + 2);
        body = in.substr(end + 4);
        const char reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
        // One less than the array size, to leave out the terminating zero.
        send(c, reply, sizeof reply - 1, 0);
        close(c);
    }

    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
};

TEST(HttpCallMultipart, BodyByteForByte) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // directory.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kletka_http_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / "33-306-2777.zjs.rt").string();
    // Seven bytes that text handling would spoil: a zero, a line break followed by two dashes as
    // at the start of a boundary, and a byte that is not valid UTF-8. They must arrive unchanged,
    // without conversion to cp1251.
    const std::string file("\x00\x01\r\n--\xFF", 7);
    std::ofstream(path, std::ios::binary) << file;

    zzHttpCallInterface http;
    Receiver receiver;
    {
        RawServer raw;
        http.send(
            &receiver,
            "http://127.0.0.1:" + std::to_string(raw.port()) + "/contest/auto/post_answers.php",
            {{"type", "zub"}, {"fio", "Ёж"}}, {{"rt", path}});
        // The answer shows that the request has been sent, so only after it may the directory with
        // the uploaded file go. The join then makes head and body ready to read.
        ASSERT_TRUE(drainUntil([&] { return !receiver.calls.empty(); }));
        raw.join();
        std::filesystem::remove_all(dir);
        EXPECT_EQ(receiver.calls[0].data, "ok");
        EXPECT_EQ(receiver.calls[0].thread, std::this_thread::get_id());

        // The boundary is a fixed string, which makes it possible to compare the whole body at
        // once.
        const std::string b = "---------------------------14737809831466499882746641449";
        // Fields come first, sorted by name, so fio stands before type although it was given
        // second; the file follows. Each part opens with a line break, the first one too. Only the
        // last component of the path is sent as the file name.
        const std::string expected =
            "\r\n--" + b + "\r\nContent-Disposition: form-data; name=\"fio\"\r\n\r\n\xA8\xE6" +
            "\r\n--" + b + "\r\nContent-Disposition: form-data; name=\"type\"\r\n\r\nzub" +
            "\r\n--" + b +
            "\r\nContent-Disposition: form-data; name=\"rt\"; filename=\"33-306-2777.zjs.rt\"\r\n" +
            "Content-Type: application/octet-stream\r\n\r\n" + file + "\r\n--" + b + "--\r\n";
        // rfind with position 0 can match only at the very start, so this checks a prefix.
        EXPECT_EQ(raw.head.rfind("POST /contest/auto/post_answers.php HTTP/1.1\r\n", 0), 0u);
        EXPECT_NE(raw.head.find("\r\nContent-Type: multipart/form-data; boundary=" + b + "\r\n"),
                  std::string::npos)
            << raw.head;
        EXPECT_EQ(raw.body, expected);
    }
}

TEST_F(HttpCallTest, DownloadCarriesTheAnnouncedFileName) {
    http_.query(&receiver_, url("download_mobile.php?num=4613"), "ext=znum");
    awaitCalls(receiver_);
    ASSERT_EQ(receiver_.calls.size(), 1u);
    EXPECT_EQ(receiver_.calls[0].filename, "1-31-4613.znum");
    // Compared with an explicit length, so the zero byte and the one after it are checked too.
    EXPECT_EQ(receiver_.calls[0].data, std::string("ZNUM\0\x01", 6));
}

// Both answers go to the receiver of the latest request; each request in flight holds a
// reference to the interface.
TEST_F(HttpCallTest, AnswersGoToTheLatestReceiver) {
    Receiver first;
    http_.query(&first, url("price_list_auth.php"), "ext=znum");
    http_.query(&receiver_, url("download_mobile.php?num=1"), "ext=znum");
    // One reference is the interface's own and the rest belong to requests. The count falls back
    // to 1 once both answers are in.
    EXPECT_GE(http_.getReferenceCount(), 2);
    awaitCalls(receiver_, 2);
    EXPECT_TRUE(first.calls.empty());
    EXPECT_EQ(http_.getReferenceCount(), 1);
}

// A screen holds its interface by value and is its receiver; it may go (a tab made again for a
// new window size) while its request is on its way. The answer is then dropped: nothing of the
// screen is touched.
struct Screen : CallbackInterface {
    // The body of the destructor runs before the members are destroyed, so the flag is already off
    // while http goes away.
    ~Screen() override { alive = false; }
    void callback(std::vector<char>, std::string, std::string) override {
        // The condition picks which of the two counters is raised.
        ++(alive ? calls : callsAfterDeath);
    }
    zzHttpCallInterface http;
    bool alive = true;
    // Static, so that the counters can still be read after the screen is gone. They are shared by
    // all screens, and the test has to reset them first.
    static inline int calls = 0;
    static inline int callsAfterDeath = 0;
};

TEST(HttpCallOwnerGone, AnswerAfterTheOwnerIsDestroyedIsDropped) {
    Screen::calls = Screen::callsAfterDeath = 0;
    // Nothing listens on the port, so each request ends with an error, which is an answer too and
    // would normally reach the callback.
    const std::string url = "http://127.0.0.1:" + std::to_string(closedPort()) + "/auto/x";
    auto screen = std::make_unique<Screen>();
    screen->http.query(screen.get(), url, "ext=znum");
    screen->http.send(screen.get(), url, {{"a", "1"}}, {});
    // Answers run on this thread only when the queue is drained: both are still on their way.
    screen.reset();
    ASSERT_TRUE(drainUntil([] { return Environment::current().http().inFlight() == 0; }));
    // With nothing in flight, one more drain runs whatever is still queued. Without it a late
    // answer could be waiting unseen, and the zero counters would prove nothing.
    MainQueue::drain();
    EXPECT_EQ(Screen::callsAfterDeath, 0);
    EXPECT_EQ(Screen::calls, 0);

    // A screen that stays gets its answer as before.
    Screen kept;
    kept.http.query(&kept, url, "ext=znum");
    ASSERT_TRUE(drainUntil([] { return Screen::calls == 1; }));
    EXPECT_EQ(kept.http.getReferenceCount(), 1);
}

// An interface made on the heap lives on while a request holds it, after its creator dropped
// its own reference, and goes once the answer has been handled.
TEST(HttpCallOwnerGone, HeapInterfaceLivesUntilItsAnswer) {
    Receiver receiver;
    auto* http = new zzHttpCallInterface;
    http->query(&receiver, "http://127.0.0.1:" + std::to_string(closedPort()) + "/auto/x");
    // One reference from new and one from the request.
    EXPECT_EQ(http->getReferenceCount(), 2);
    // Only the request holds the object now. The pointer must not be used after this, since
    // handling the answer gives up the last reference.
    http->release();
    ASSERT_TRUE(drainUntil([&] { return !receiver.calls.empty(); }));
    EXPECT_EQ(receiver.calls.size(), 1u);
}

TEST(HttpCallRefused, ReportsTheRequestError) {
    zzHttpCallInterface http;
    Receiver receiver;
    http.query(&receiver, "http://127.0.0.1:" + std::to_string(closedPort()) + "/auto/x",
               "ext=znum");
    ASSERT_TRUE(drainUntil([&] { return !receiver.calls.empty(); }));
    const Call& call = receiver.calls[0];
    EXPECT_EQ(call.thread, std::this_thread::get_id());
    EXPECT_EQ(call.error.rfind("Ошибка запроса: ", 0), 0u) << call.error;
    // Some detail must follow the prefix; its wording is left open.
    EXPECT_GT(call.error.size(), std::string("Ошибка запроса: ").size());
    EXPECT_EQ(call.data, "");
}

// The answer rules, on replies made by hand.
TEST(HttpCallOnRequest, TurnsRepliesIntoCallbacks) {
    // The data is "ok" in every reply, failed ones included, so an empty result shows that the
    // data of a failed request is dropped.
    auto reply = [](bool succeed, std::string headers, std::string error) {
        HttpResponse r;
        r.succeed = succeed;
        r.headers = std::move(headers);
        r.errorBuffer = std::move(error);
        r.data = {'o', 'k'};
        return r;
    };
    const std::string prefix = "Ошибка запроса: ";
    const std::string longError(300, 'e');
    // The single "x" shifts the two-byte letters by one, so that the limit of 255 bytes falls in
    // the middle of a letter.
    std::string rusError = "x";
    for (int i = 0; i < 200; ++i) {
        rusError += "я";
    }
    std::string rusCut = prefix + "x";
    // The prefix takes 29 bytes and the "x" one more, which leaves 225 of the 255. That is 112
    // letters of two bytes and one spare byte, so the text must end at 254 and not with half a
    // letter. The one-byte text of longError fills all 255.
    for (int i = 0; i < 112; ++i) {
        rusCut += "я";
    }
    // A reply and the three values the callback must get. The first quoted filename wins, a
    // missing closing quote takes the rest of the headers, and a name without quotes is ignored. A
    // failed reply gives neither data nor a name.
    struct Case {
        HttpResponse response;
        std::string data, error, filename;
    } cases[] = {
        {reply(true, "HTTP/1.1 200 OK\r\nX: y\r\n\r\n", ""), "ok", "", ""},
        {reply(true, "A: filename=\"a.znum\"\r\nB: filename=\"b.znum\"\r\n", ""), "ok", "",
         "a.znum"},
        // Passed on as announced; whoever stores it reduces it to a plain name.
        {reply(true, "A: filename=\"../x-y-1.znum\r\n\r\n", ""), "ok", "", "../x-y-1.znum\r\n\r\n"},
        {reply(true, "A: filename=x.znum\r\n", ""), "ok", "", ""},
        {reply(false, "A: filename=\"a.znum\"\r\n", "Connection refused"), "",
         prefix + "Connection refused", ""},
        {reply(false, "", longError), "", (prefix + longError).substr(0, 255), ""},
        {reply(false, "", rusError), "", rusCut, ""},
    };
    // Checks the expected text itself: 29 + 1 + 224.
    ASSERT_EQ(rusCut.size(), 254u);

    zzHttpCallInterface http;
    Receiver receiver;
    // A real request makes `receiver` the receiver; its own answer is waited for and dropped.
    http.query(&receiver, "http://127.0.0.1:1/", std::nullopt);
    ASSERT_TRUE(drainUntil([&] { return !receiver.calls.empty(); }));
    for (Case& c : cases) {
        receiver.calls.clear();
        // The receiver is still the one from the query above, as onRequest is not given one. It
        // answers within the call, so no draining is needed.
        http.onRequest(nullptr, &c.response);
        ASSERT_EQ(receiver.calls.size(), 1u);
        EXPECT_EQ(receiver.calls[0].data, c.data) << c.response.headers;
        EXPECT_EQ(receiver.calls[0].error, c.error) << c.response.headers;
        EXPECT_EQ(receiver.calls[0].filename, c.filename) << c.response.headers;
    }
    receiver.calls.clear();
    // Without a response object there is still exactly one callback, with a message of its own and
    // no data.
    http.onRequest(nullptr, nullptr);
    ASSERT_EQ(receiver.calls.size(), 1u);
    EXPECT_EQ(receiver.calls[0].error, "Нет ответа");
    EXPECT_EQ(receiver.calls[0].data, "");
}

TEST(MessageTranslateTest, KnownCodesAndOthers) {
    EXPECT_EQ(MessageTranslate::get("NOT_AUTH"), "Ошибка авторизации");
    EXPECT_EQ(MessageTranslate::get("ZZ_WRONG"), "Ошибка в Шифре ВырНета");
    EXPECT_EQ(MessageTranslate::get("FILE_NOT_FOUND"), "На сайте нет такого номера");
    // An unknown code comes back unchanged, so the caller always has some text to show.
    EXPECT_EQ(MessageTranslate::get("SOMETHING_ELSE"), "SOMETHING_ELSE");
    // Asked after the unknown code, so it also shows that looking one up adds no entry.
    EXPECT_EQ(MessageTranslate::getDictionary().size(), 3u);
}

}  // namespace
