#pragma once
#include <memory>

class JCData;
class ZUBCanvas;

// The canvas for a page's kind: linked-number pages (numbered cells), the X3 way of playing
// (setting "CurType") or a nonogram, showing `page`.
class ZUBCanvasFactory {
  public:
    ZUBCanvasFactory() = delete;

    enum class Kind { Nonogram, LinkedNumbers, X3 };
    static Kind kindOf(const JCData& page);
    static std::unique_ptr<ZUBCanvas> create(JCData& page);
};
