#pragma once
#include <memory>

class JCData;
class JCOptions;
class ZUBCanvas;

// The canvas for a page's kind: linked-number pages (numbered cells), the X3 way of playing
// (setting "CurType" in `options`) or a nonogram, showing `page` under those settings.
class ZUBCanvasFactory {
  public:
    ZUBCanvasFactory() = delete;

    enum class Kind { Nonogram, LinkedNumbers, X3 };
    static Kind kindOf(const JCData& page, JCOptions& options);
    static std::unique_ptr<ZUBCanvas> create(JCData& page, JCOptions& options);
};
