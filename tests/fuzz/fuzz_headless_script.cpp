// Feeds arbitrary scripts to the headless runner: every line must either run or be refused
// with a message, never crash. Lines that only cost time (wait, resize, shot) are left out.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>

#include "platform/base/clock.h"
#include "platform/base/environment.h"
#include "platform/base/message_box.h"
#include "platform/ui/backend/headless_runner.h"
#include "platform/ui/core/director.h"
#include "platform/ui/draw/label.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string out = [] {
        std::string dir = "/tmp/fuzz_headless_script." + std::to_string(getpid());
        mkdir(dir.c_str(), 0700);
        return dir;
    }();
    Director* d = Director::getInstance();
    d->setWinSizeInPixels(Size(64, 48));
    auto scene = Scene::create();
    Label* label = scene->addChild(Label::createWithTTF(
        "0", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf", 10));
    auto l = TouchListener::create();
    l->onTouchesBegan = [](const Touches&) { return true; };
    l->onTouchesEnded = [label](const Touches& t) {
        if (t[0].getLocation().x < 10) {
            MessageBox::show("text", "title");
        }
        label->setString(std::to_string(t.size()));
    };
    scene->addTouchListener(std::move(l));
    d->runWithScene(std::move(scene));
    {
        HeadlessRunner runner(out);
        std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
        std::string line, error;
        int lines = 0;
        while (std::getline(in, line) && ++lines < 64) {
            std::istringstream words(line);
            std::string cmd;
            words >> cmd;
            if (cmd == "wait" || cmd == "resize" || cmd == "shot") {
                continue;
            }
            runner.execute(line, error);
        }
    }
    Director::destroyInstance();
    Environment::current().clock.useWallClock();
    // Dumps and the message log of this input go with it.
    std::error_code ec;
    std::filesystem::remove_all(out, ec);
    std::filesystem::create_directories(out, ec);
    return 0;
}
