#pragma once
#include <httplib.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "entry_recorder.h"
#include "issue_shelf.h"

// The demo site: the catalog, the downloads and the contest form of the publisher's site on
// 127.0.0.1, over a folder of issue files (docs/demo-site.md, docs/site-protocol.md).
class DemoSite {
  public:
    struct Options {
        int port = 8642;  // 0: a free port
        std::string issues = ".";
        std::string entries = "entries";
        std::string login;  // empty: any login and password are let in
        std::string password;
        std::string token;
        // A folder served as static files at the root (the web app), empty for none.
        std::string web;
        // Test knobs: issues listed in the catalog whose download is refused as unknown,
        // issues whose file goes out damaged, issues whose file trickles out two bytes a
        // second, and issues whose file goes out whole after a second.
        std::set<int64_t> missing;
        std::set<int64_t> damaged;
        std::set<int64_t> slow;
        std::set<int64_t> late;
    };
    struct Counts {
        int catalog = 0;
        int download = 0;
        int entry = 0;
        int refused = 0;
        int total = 0;
    };

    explicit DemoSite(Options options);
    // Binds the socket; the port is then known. False when it cannot be bound.
    bool bind();
    int port() const { return port_; }
    // Serves until stop(); returns false when serving failed.
    bool listen();
    void stop();
    Counts counts() const;

  private:
    // The site's coded refusal of an authorised page, or empty when the request is let in.
    std::string refusal(const std::string& zz, const std::string& login, const std::string& pass,
                        bool checkToken) const;
    void catalog(const httplib::Request& req, httplib::Response& res);
    void download(const httplib::Request& req, httplib::Response& res);
    void entry(const httplib::Request& req, httplib::Response& res,
               const httplib::ContentReader& reader);
    void stats(httplib::Response& res) const;
    void count(int Counts::*field);

    Options options_;
    IssueShelf shelf_;
    EntryRecorder recorder_;
    httplib::Server server_;
    int port_ = -1;
    mutable std::mutex mutex_;
    Counts counts_;
};
