#include "app/start_scene.h"

#include <algorithm>
#include <string>

#include "platform/base/message_box.h"
#include "platform/ui/director.h"
#include "platform/ui/draw_node.h"
#include "platform/ui/file_utils.h"
#include "platform/ui/label.h"
#include "platform/ui/layer_color.h"
#include "platform/ui/sprite.h"

namespace {
const char* kFont = "fonts/arial.ttf";
constexpr int kTagTitle = 1;
constexpr int kTagButton = 2;
constexpr int kTagDots = 3;
constexpr int kTagGrid = 4;
}  // namespace

std::unique_ptr<Scene> createStartScene() {
    Director* d = Director::getInstance();
    Size win = d->getVisibleSize();
    float unit = std::max(16.f, std::min(win.width, win.height) / 12);
    auto scene = Scene::create();

    float side = std::max(win.width, win.height) + unit;
    scene->addChild(
        LayerGradient::create(Color4B{127, 175, 127, 255}, Color4B{63, 127, 63, 255}, side, side),
        -1);

    auto title = Label::createWithTTF("Клетка", kFont, unit * 1.2f);
    title->setAnchorPoint(Vec2(0.5f, 0.5f));
    title->setPosition(win.width / 2, win.height - unit * 1.5f);
    title->setColor(Color3B{255, 255, 255});
    scene->addChild(std::move(title), 1, kTagTitle);

    auto subtitle = Label::createWithTTF("японские кроссворды", kFont, unit * 0.5f);
    subtitle->setAnchorPoint(Vec2(0.5f, 0.5f));
    subtitle->setPosition(win.width / 2, win.height - unit * 2.6f);
    subtitle->setColor(Color3B{239, 255, 239});
    scene->addChild(std::move(subtitle), 1);

    // A small nonogram-like grid: a few filled cells, a cross, grid lines.
    float cell = unit * 0.9f;
    int n = 5;
    float gx = (win.width - n * cell) / 2, gy = win.height / 2 - n * cell / 2;
    auto grid = DrawNode::create(2);
    grid->drawSolidRect(Vec2(0, 0), Vec2(n * cell, n * cell), Color4F(0.9f, 0.9f, 0.9f, 1));
    const int filled[][2] = {{1, 0}, {2, 0}, {3, 0}, {0, 1}, {4, 1}, {0, 2}, {2, 2},
                             {4, 2}, {0, 3}, {4, 3}, {1, 4}, {2, 4}, {3, 4}};
    for (auto& f : filled) {
        grid->drawSolidRect(Vec2(f[0] * cell, f[1] * cell),
                            Vec2((f[0] + 1) * cell, (f[1] + 1) * cell),
                            Color4F(0.15f, 0.25f, 0.15f, 1));
    }
    float q = cell / 4;
    grid->drawSegment(Vec2(q, 4 * cell + q), Vec2(cell - q, 5 * cell - q), 1.5f,
                      Color4F(0.3f, 0.3f, 0.3f, 1));
    grid->drawSegment(Vec2(q, 5 * cell - q), Vec2(cell - q, 4 * cell + q), 1.5f,
                      Color4F(0.3f, 0.3f, 0.3f, 1));
    for (int i = 0; i <= n; ++i) {
        grid->drawLine(Vec2(i * cell, 0), Vec2(i * cell, n * cell), Color4F(0.3f, 0.3f, 0.3f, 1));
        grid->drawLine(Vec2(0, i * cell), Vec2(n * cell, i * cell), Color4F(0.3f, 0.3f, 0.3f, 1));
    }
    Vec2 diamond[] = {{n * cell + unit * 0.5f, unit * 0.3f},
                      {n * cell + unit * 0.8f, unit * 0.6f},
                      {n * cell + unit * 0.5f, unit * 0.9f},
                      {n * cell + unit * 0.2f, unit * 0.6f}};
    grid->drawSolidPoly(diamond, 4, Color4F(0.9f, 0.3f, 0.2f, 1), 1, Color4F(0, 0, 0, 1));
    grid->setPosition(gx, gy);
    scene->addChild(std::move(grid), 0, kTagGrid);

    // A button: a picture with a caption; a tap shows a message box.
    float bw = unit * 6, bh = unit * 1.2f;
    Vec2 bc(win.width / 2, gy - unit * 1.8f);
    if (FileUtils::isFileExist("64_gbutton.png")) {
        auto face = Scale9Sprite::create("64_gbutton.png");
        face->setContentSize(Size(bw, bh));
        face->setPosition(bc);
        scene->addChild(std::move(face), 0);
    }
    auto caption = Label::createWithTTF("Открыть", kFont, bh * 0.45f, Size(bw, bh),
                                        TextHAlign::Center, TextVAlign::Center);
    caption->setAnchorPoint(Vec2(0.5f, 0.5f));
    caption->setPosition(bc);
    caption->setColor(Color3B{51, 102, 51});
    scene->addChild(std::move(caption), 1, kTagButton);

    const char* icons[] = {"undo", "redo", "clear", "mark", "cross"};
    for (int i = 0; i < 5; ++i) {
        std::string file = "64_" + std::string(icons[i]) + ".png";
        if (auto s = Sprite::create(file)) {
            s->setScale(unit / 64);
            s->setPosition(win.width / 2 + (i - 2) * unit * 1.1f, unit * 1.2f);
            scene->addChild(std::move(s), 0);
        }
    }

    auto dots = DrawNode::create(1);
    DrawNode* dotsRaw = scene->addChild(std::move(dots), 2, kTagDots);

    Scene* raw = scene.get();
    auto touch = TouchListener::create();
    touch->onTouchesBegan = [](const Touches&) { return true; };
    touch->onTouchesEnded = [raw, dotsRaw, bc, bw, bh, unit](const Touches& t) {
        Vec2 p = t[0].getLocation();
        Rect button(bc.x - bw / 2, bc.y - bh / 2, bw, bh);
        if (button.containsPoint(p)) {
            MessageBox::show("Здесь появится список номеров.", "Клетка");
            return;
        }
        dotsRaw->drawDot(raw->convertToNodeSpace(p), unit * 0.15f, Color4F(1, 0.85f, 0.2f, 1));
    };
    raw->addTouchListener(std::move(touch));
    auto keys = KeyListener::create();
    keys->onKeyReleased = [](KeyCode k) {
        if (k == KeyCode::Back) {
            Director::getInstance()->end();
        }
    };
    raw->addKeyListener(std::move(keys));
    return scene;
}
