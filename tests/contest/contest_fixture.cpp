/*
 * Runs a small HTTP server for the tests and builds puzzle-page XML. The constructor opens a
 * loopback socket, points the address at it and starts a thread; there serve() accepts connections
 * and passes them to handle(), which reads until parseRequest() finds a whole request, records the
 * entry and then replies. The test and the server thread share the entries and the hold flag under
 * one mutex, and a condition variable wakes a held reply. The XML builders are independent of the
 * server.
 */
#include "contest_fixture.h"

#include <chrono>
#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "../support/loopback_port.h"
#include "library/site_address.h"
#include "platform/base/usual.h"

namespace contest_test {

namespace {

// `name` must be given in lower case, since it is sought in a lowered copy; the value is cut from
// the original, so a multipart boundary keeps its case. The leading line break ties the match to
// the start of a header line.
std::string headerValue(const std::string& head, const std::string& name) {
    std::string lower = head;
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    size_t at = lower.find("\r\n" + name + ":");
    if (at == std::string::npos) {
        return {};
    }
    size_t begin = at + 3 + name.size();
    // The last header has no line break after it: `end` is then npos and substr stops at the end
    // of the text.
    size_t end = head.find("\r\n", begin);
    std::string value = head.substr(begin, end - begin);
    while (!value.empty() && value.front() == ' ') {
        value.erase(0, 1);
    }
    return value;
}

// The first match wins, and `name="` also occurs inside `filename="`, so a part's header has to
// put name before filename.
std::string quoted(const std::string& head, const std::string& key) {
    size_t at = head.find(key + "=\"");
    if (at == std::string::npos) {
        return {};
    }
    size_t begin = at + key.size() + 2;
    return head.substr(begin, head.find('"', begin) - begin);
}

}  // namespace

bool parseRequest(const std::string& request, Entry& e, std::string& path) {
    size_t headEnd = request.find("\r\n\r\n");
    if (headEnd == std::string::npos) {
        return false;
    }
    const std::string head = request.substr(0, headEnd);
    size_t length = static_cast<size_t>(std::atol(headerValue(head, "content-length").c_str()));
    // The 4 is the blank line's "\r\n\r\n". Up to here neither `e` nor `path` has been written, so
    // the caller can retry with the same objects once more bytes are in.
    if (request.size() < headEnd + 4 + length) {
        return false;
    }
    size_t sp = head.find(' ');
    path = head.substr(sp + 1, head.find(' ', sp + 1) - sp - 1);
    e.path = path;
    e.contentType = headerValue(head, "content-type");
    e.body = request.substr(headEnd + 4, length);
    const std::string marker = "boundary=";
    size_t b = e.contentType.find(marker);
    if (e.contentType.rfind("multipart/form-data", 0) == 0 && b != std::string::npos) {
        const std::string boundary = "\r\n--" + e.contentType.substr(b + marker.size());
        size_t at = e.body.find(boundary);
        while (at != std::string::npos) {
            size_t partBegin = at + boundary.size();
            // Two dashes right after a boundary mark the end of the form.
            if (e.body.compare(partBegin, 2, "--") == 0) {
                break;
            }
            size_t next = e.body.find(boundary, partBegin);
            // The 2 skips the line break after the boundary. The break before the next boundary
            // belongs to `boundary` itself, so it does not end up in the content.
            std::string part = e.body.substr(partBegin + 2, next - partBegin - 2);
            size_t split = part.find("\r\n\r\n");
            std::string partHead = "\r\n" + part.substr(0, split);
            std::string content = part.substr(split + 4);
            std::string name = quoted(partHead, "name");
            std::string file = quoted(partHead, "filename");
            if (file.empty()) {
                e.fields[name] = content;
            } else {
                e.files[name] = content;
                e.fileNames[name] = file;
            }
            at = next;
        }
        return true;
    }
    size_t begin = 0;
    // Values are stored as received, without percent-decoding: "a1=x&a2=" gives a1 "x" and a2 "".
    // A repeated name keeps its last value.
    while (!e.body.empty() && begin <= e.body.size()) {
        size_t amp = e.body.find('&', begin);
        std::string pair = e.body.substr(begin, amp == std::string::npos ? amp : amp - begin);
        size_t eq = pair.find('=');
        e.fields[pair.substr(0, eq)] = eq == std::string::npos ? "" : pair.substr(eq + 1);
        if (amp == std::string::npos) {
            break;
        }
        begin = amp + 1;
    }
    return true;
}

Site::Site(SiteAddress& address)
    : reply_(
          "<?xml version=\"1.0\" encoding=\"utf-8\"?><VyrNet><errortext message=\"Заявка "
          "принята\"/></VyrNet>") {
    listenFd_ = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    int port = bindLoopback(listenFd_);
    listen(listenFd_, 8);
    address.set("http://127.0.0.1:" + std::to_string(port));
    // Started last: the thread uses the listening socket and the mutex, which must be ready by
    // then.
    thread_ = std::thread([this] { serve(); });
}

Site::~Site() {
    // A reply still held would keep the thread waiting and delay the join. The socket is closed
    // only after the join, because serve() polls it until then.
    holdReplies(false);
    stop_ = true;
    thread_.join();
    close(listenFd_);
}

void Site::holdReplies(bool hold) {
    {
        // Changing the flag under the mutex keeps a waiter from missing it between testing the
        // condition and going to sleep.
        std::lock_guard<std::mutex> lock(mutex_);
        hold_ = hold;
    }
    released_.notify_all();
}

std::vector<Entry> Site::entries() {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_;
}

void Site::serve() {
    while (!stop_) {
        pollfd p{listenFd_, POLLIN, 0};
        // The short timeout lets the loop notice `stop_` when nobody connects.
        if (poll(&p, 1, 20) <= 0) {
            continue;
        }
        int fd = accept(listenFd_, nullptr, nullptr);
        if (fd >= 0) {
            handle(fd);
            close(fd);
        }
    }
}

void Site::handle(int fd) {
    std::string request;
    Entry e;
    std::string path;
    bool continued = false;
    char buffer[65536];
    while (!parseRequest(request, e, path)) {
        pollfd p{fd, POLLIN, 0};
        // A client silent for five seconds, or one that closes early, is dropped without an entry.
        if (poll(&p, 1, 5000) <= 0) {
            return;
        }
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) {
            return;
        }
        request.append(buffer, static_cast<size_t>(n));
        // A client that sends this header may hold its body back until told to go on; the flag
        // makes sure it is told once.
        if (!continued && request.find("\r\n\r\n") != std::string::npos &&
            headerValue(request.substr(0, request.find("\r\n\r\n")), "expect") == "100-continue") {
            continued = true;
            const char* go = "HTTP/1.1 100 Continue\r\n\r\n";
            (void)!write(fd, go, std::strlen(go));
        }
    }
    std::string body;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        entries_.push_back(e);
        // The entry is already stored, and waiting releases the mutex, so a test can read it while
        // the reply is held. After 30 seconds the reply goes out even if still held.
        released_.wait_for(lock, std::chrono::seconds(30), [this] { return !hold_ || stop_; });
        body = reply_;
    }
    std::string response = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " +
                           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    (void)!write(fd, response.data(), response.size());
}

std::string cp1251(const std::string& utf8) {
    return Usual::to1251string(utf8);
}

std::string XmlPage::xml() const {
    std::string table;
    for (size_t i = 0; i < colors.size(); ++i) {
        table += (i ? "-" : "") + colors[i];
    }
    // The background is not counted, so the default two colours give usedcolcount 1. `colors` must
    // not be empty, or the subtraction wraps round. Texts are inserted without XML escaping.
    std::string out = "<page difficult=\"" + std::to_string(difficulty) + "\" name=\"" + name +
                      "\" author=\"" + author + "\" usedcolcount=\"" +
                      std::to_string(colors.size() - 1) + "\" usedcolors=\"" + table +
                      "\" konkurs=\"" + std::to_string(konkurs) + "\"";
    if (!ciphers.empty()) {
        out += " ciphers=\"" + ciphers + "\"";
    }
    if (!letters.empty()) {
        out += " letters=\"" + letters + "\"";
    }
    out += std::string(" realtime=\"") + (realtime ? "1" : "0") + "\" sizex=\"" +
           std::to_string(width) + "\" sizey=\"" + std::to_string(height) + "\">" + grid +
           "</page>";
    return out;
}

std::string pagesXml(const std::vector<XmlPage>& pages) {
    std::string out = "<pages>";
    for (const XmlPage& p : pages) {
        out += p.xml();
    }
    return out + "</pages>";
}

}  // namespace contest_test
