#pragma once
#include <memory>
#include <string>

#include "platform/ui/core/node.h"
#include "platform/ui/draw/image.h"

// A picture from a PNG file (or a region of a loaded image) at its pixel size; the node colour
// tints it. create() gives null when the file is missing or unreadable.
class Sprite : public Node {
  public:
    Sprite(std::shared_ptr<Image> image, Rect region);
    static std::unique_ptr<Sprite> create(const std::string& file);
    static std::unique_ptr<Sprite> createWithImage(std::shared_ptr<Image> image);

    void setTextureRect(Rect region);
    const std::string& getFile() const { return file_; }

    void draw(DrawTarget& target) override;
    Rect contentBounds() const override;
    const char* typeName() const override { return "Sprite"; }
    void describe(JsonWriter& out) const override;

  private:
    std::shared_ptr<Image> image_;
    Rect region_;
    std::string file_;
};

// A picture stretched in nine parts: corners keep their size, edges stretch one way, the
// middle both. The cap insets mark the middle part inside the region (default: the middle
// third each way).
class Scale9Sprite : public Node {
  public:
    Scale9Sprite(std::shared_ptr<Image> image, Rect region);
    static std::unique_ptr<Scale9Sprite> create(const std::string& file);
    static std::unique_ptr<Scale9Sprite> createWithImage(std::shared_ptr<Image> image, Rect region);

    // The middle part, in pixels of the region from its top-left corner.
    void setCapInsets(Rect insets);
    Size getOriginalSize() const { return region_.size; }

    void draw(DrawTarget& target) override;
    Rect contentBounds() const override;
    const char* typeName() const override { return "Scale9Sprite"; }

  private:
    std::shared_ptr<Image> image_;
    Rect region_;
    Rect insets_;
};
