#include "demo_site.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/base/usual.h"
#include "platform/base/whole_file.h"
#include "site_form.h"

namespace {

const char* const kXml = "text/xml; charset=utf-8";
// 32 MiB, or 33554432 bytes; httplib refuses a longer request body itself.
constexpr size_t kMaxRequestBytes = size_t{32} << 20;

std::string codeReply(const std::string& code) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VyrNet><message error=\"" + code +
           "\"/></VyrNet>\n";
}

// With an empty `code` the message element is left out. An accepted entry and one that could not
// be saved both come that way and differ by their text alone. Neither string is escaped, so they
// must hold no quotes, "&" or "<".
std::string entryReply(const std::string& message, const std::string& code) {
    std::string reply = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VyrNet>";
    if (!code.empty()) {
        reply += "<message error=\"" + code + "\"/>";
    }
    return reply + "<errortext message=\"" + message + "\"/></VyrNet>\n";
}

}  // namespace

// shelf_ and recorder_ read options_, since `options` has been moved from by then. This relies on
// options_ being declared before them in the class.
DemoSite::DemoSite(Options options)
    : options_(std::move(options)), shelf_(options_.issues), recorder_(options_.entries) {
    server_.set_payload_max_length(kMaxRequestBytes);
    // One request per connection, so an idle client does not hold a server thread.
    server_.set_keep_alive_max_count(1);
    auto catalogHandler = [this](const httplib::Request& req, httplib::Response& res) {
        catalog(req, res);
    };
    server_.Post("/auto/price_list_auth.php", catalogHandler);
    server_.Get("/auto/price_list_auth.php", catalogHandler);
    auto downloadHandler = [this](const httplib::Request& req, httplib::Response& res) {
        download(req, res);
    };
    server_.Post("/auto/download_mobile.php", downloadHandler);
    server_.Get("/auto/download_mobile.php", downloadHandler);
    // Taking a content reader leaves the body unread, and entry() collects the parts itself in the
    // order they come.
    server_.Post("/contest/auto/post_answers.php",
                 [this](const httplib::Request& req, httplib::Response& res,
                        const httplib::ContentReader& reader) { entry(req, res, reader); });
    server_.Get("/stats", [this](const httplib::Request&, httplib::Response& res) { stats(res); });
    if (!options_.web.empty()) {
        server_.set_mount_point("/", options_.web);
        // The web app's .wasm must come with its own type for the browser to compile it as
        // it downloads.
        server_.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
        server_.set_file_extension_and_mimetype_mapping("webmanifest", "application/manifest+json");
    }
    // Runs for static files and /stats too, so total can exceed the sum of the other counters. The
    // lock covers the counter and also keeps the printed lines in step with it.
    server_.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        std::lock_guard<std::mutex> lock(mutex_);
        ++counts_.total;
        std::printf("%s %s %d\n", req.method.c_str(), req.target.c_str(), res.status);
        std::fflush(stdout);
    });
}

// Both branches end in one convention: a positive port_ on success and -1 on failure. With port
// 8642 already taken, port_ becomes -1 and the result is false.
bool DemoSite::bind() {
    if (options_.port == 0) {
        port_ = server_.bind_to_any_port("127.0.0.1");
    } else {
        port_ = server_.bind_to_port("127.0.0.1", options_.port) ? options_.port : -1;
    }
    return port_ > 0;
}

bool DemoSite::listen() {
    return server_.listen_after_bind();
}

void DemoSite::stop() {
    server_.stop();
}

// Returns a copy made under the lock, so the numbers belong to one moment.
DemoSite::Counts DemoSite::counts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return counts_;
}

void DemoSite::count(int Counts::*field) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++(counts_.*field);
}

// The token is checked first, so a request with both a wrong token and a wrong password gets
// ZZ_WRONG. When options_.login is empty the password is not looked at, even if one is set.
std::string DemoSite::refusal(const std::string& zz, const std::string& login,
                              const std::string& pass, bool checkToken) const {
    if (checkToken && zz != options_.token) {
        return "ZZ_WRONG";
    }
    if (!options_.login.empty() && (login != options_.login || pass != options_.password)) {
        return "NOT_AUTH";
    }
    return {};
}

void DemoSite::catalog(const httplib::Request& req, httplib::Response& res) {
    count(&Counts::catalog);
    const FormFields form = parseFormText(req.body);
    const std::string refused =
        refusal(formValue(form, "zz"), formValue(form, "login"), formValue(form, "pass"), true);
    if (!refused.empty()) {
        count(&Counts::refused);
        res.set_content(codeReply(refused), kXml);
        return;
    }
    // The shelf knows nothing of options_.missing: such an issue is listed here and refused only
    // in download().
    res.set_content(shelf_.catalogXml(), kXml);
}

void DemoSite::download(const httplib::Request& req, httplib::Response& res) {
    count(&Counts::download);
    const FormFields form = parseFormText(req.body);
    std::string refused =
        refusal(formValue(form, "zz"), formValue(form, "login"), formValue(form, "pass"), true);
    std::optional<IssueShelf::Issue> issue;
    std::string bytes;
    if (refused.empty()) {
        const long number = Usual::str2long(req.get_param_value("num"));
        issue =
            number > 0 && options_.missing.count(number) == 0 ? shelf_.find(number) : std::nullopt;
        // The test of `issue` comes first, as its file name cannot be read when nothing was found.
        // A file that cannot be read within 64 MiB is refused with the same code as an unknown
        // number.
        if (!issue || WholeFile::read(shelf_.path(issue->fileName), size_t{64} << 20, bytes) !=
                          WholeFile::Result::Ok) {
            refused = "FILE_NOT_FOUND";
        } else if (options_.damaged.count(number) != 0) {
            // A 1001-byte file goes out as 500 bytes. The response itself is complete at that
            // length, so the damage shows only in the content.
            bytes.resize(bytes.size() / 2);
        }
    }
    if (!refused.empty()) {
        count(&Counts::refused);
        res.set_content(codeReply(refused), kXml);
        return;
    }
    // `issue` surely holds a value here: without one, `refused` would have been set above.
    res.set_header("Content-Disposition", "attachment; filename=\"" + issue->fileName + "\"");
    const auto number = static_cast<int64_t>(issue->numbers[2]);
    if (options_.late.count(number) != 0) {
        // A download that is surely still on its way when the app's next input comes.
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    if (options_.slow.count(number) == 0) {
        res.set_content(bytes, "application/octet-stream");
        return;
    }
    // Two bytes a second, until the file is out or the client has gone.
    const size_t size = bytes.size();
    // httplib calls the provider again with a growing offset until `size` bytes are out. That
    // happens after this handler has returned, so the lambda owns the bytes; `size` is taken
    // before they are moved away.
    res.set_content_provider(
        size, "application/octet-stream",
        [file = std::move(bytes)](size_t offset, size_t /*length*/, httplib::DataSink& sink) {
            // The last piece may be shorter: a 5-byte file goes out as 2, 2 and 1 bytes, with a
            // second's pause after each.
            const size_t n = std::min<size_t>(2, file.size() - offset);
            if (!sink.write(file.data() + offset, n)) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::seconds(1));
            // False ends the transfer, so a client that has gone does not keep the thread busy.
            return sink.is_writable();
        });
}

void DemoSite::entry(const httplib::Request& req, httplib::Response& res,
                     const httplib::ContentReader& reader) {
    count(&Counts::entry);
    FormFields fields;
    std::vector<EntryRecorder::Upload> uploads;
    if (req.is_multipart_form_data()) {
        struct Part {
            httplib::MultipartFormData header;
            std::string content;
        };
        std::vector<Part> parts;
        // The first callback opens a part, the second may run several times for its content, so
        // data is appended to the newest part. Returning true asks for more.
        reader(
            [&](const httplib::MultipartFormData& file) {
                parts.push_back({file, {}});
                return true;
            },
            [&](const char* data, size_t length) {
                if (!parts.empty()) {
                    parts.back().content.append(data, length);
                }
                return true;
            });
        for (Part& part : parts) {
            // A part without a file name is a form field and is turned from Windows-1251 into
            // UTF-8; an upload keeps its bytes as sent.
            if (part.header.filename.empty()) {
                fields.emplace_back(part.header.name,
                                    Usual::from1251(part.content.data(), part.content.size()));
            } else {
                uploads.push_back(
                    {part.header.name, part.header.filename, std::move(part.content)});
            }
        }
    } else {
        std::string body;
        reader([&](const char* data, size_t length) {
            body.append(data, length);
            return true;
        });
        fields = parseFormText(body);
    }
    const std::string refused =
        refusal({}, formValue(fields, "login"), formValue(fields, "pass"), false);
    // Refused entries are recorded too, with a verdict such as "refused NOT_AUTH". That is the
    // only code possible here, because the token is not checked.
    const int number =
        recorder_.record(fields, uploads, refused.empty() ? "accepted" : "refused " + refused);
    // The refusal is tested before the write result, so a refused entry gets its code even when it
    // could not be saved.
    if (!refused.empty()) {
        count(&Counts::refused);
        res.set_content(entryReply("Ошибка авторизации", refused), kXml);
    } else if (number == 0) {
        res.set_content(entryReply("Заявка не сохранена, попробуйте ещё раз", ""), kXml);
    } else {
        res.set_content(entryReply("Заявка принята", ""), kXml);
    }
}

void DemoSite::stats(httplib::Response& res) const {
    const Counts c = counts();
    res.set_content("catalog " + std::to_string(c.catalog) + "\ndownload " +
                        std::to_string(c.download) + "\nentry " + std::to_string(c.entry) +
                        "\nrefused " + std::to_string(c.refused) + "\ntotal " +
                        std::to_string(c.total) + "\n",
                    "text/plain");
}
