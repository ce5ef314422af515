// XML page elements: every child of the root element is loaded and, when usable, prepared.
#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "model/jc_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pugi::xml_document doc;
    if (!doc.load_buffer(data, size)) {
        return 0;
    }
    int number = 0;
    for (pugi::xml_node node : doc.document_element().children()) {
        JCData page;
        if (!page.loadXml(node, ++number)) {
            continue;
        }
        page.prepareColors();
        for (uint64_t x = 0; x <= page.width; ++x) {
            if (page.getNumLine(false, x).dots.size() > page.height) {
                std::abort();
            }
        }
        page.getPreview(1);
        page.getKonkursPoints();
    }
    return 0;
}
