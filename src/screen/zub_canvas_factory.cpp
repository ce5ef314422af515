/*
 * Chooses the canvas class for a page, by the page's own type first and the settings second, and
 * builds it.
 */
#include "screen/zub_canvas_factory.h"

#include "model/jc_data.h"
#include "platform/base/log.h"
#include "screen/zub_canvas_jc.h"
#include "screen/zub_canvas_phil.h"
#include "screen/zub_canvas_x3.h"
#include "settings/jc_options.h"

ZUBCanvasFactory::Kind ZUBCanvasFactory::kindOf(const JCData& page, JCOptions& options) {
    if (page.isPhil()) {
        return Kind::LinkedNumbers;
    }
    // Tested after isPhil(), so this setting has no effect on a linked-number page.
    if (options.is(OptionKeys::kCurType)) {
        return Kind::X3;
    }
    return Kind::Nonogram;
}

// The caller owns the canvas, which keeps a reference to `options`, so the settings must outlive
// it.
std::unique_ptr<ZUBCanvas> ZUBCanvasFactory::create(JCData& page, JCOptions& options) {
    switch (kindOf(page, options)) {
        case Kind::LinkedNumbers:
            return std::make_unique<ZUBCanvasPhil>(&page, options);
        case Kind::X3:
            return std::make_unique<ZUBCanvasX3>(&page, options);
        case Kind::Nonogram:
            break;
    }
    return std::make_unique<ZUBCanvasJC>(&page, options);
}
