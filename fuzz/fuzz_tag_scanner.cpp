// libFuzzer entry: the tag scanner that surveys a workbook's sheet, against expat. Whatever
// the bytes, it ends; where it reads a document that expat parses, it finds the same elements
// and attributes, wherever the document is cut. The first byte says where to cut it.
#include "TagEvents.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view document(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t piece = data[0] == 0 ? document.size() + 1 : data[0] % 32 + 1U;
    TagEvents whole;
    TagEvents cut;
    const bool read = ScannedTagEvents(document, document.size() + 1, whole);
    if (ScannedTagEvents(document, piece, cut) != read || (read && cut.lines != whole.lines)) {
        std::abort(); // the cut changed what was found
    }
    TagEvents parsed;
    if (read && ExpatTagEvents(document, parsed) && parsed.lines != whole.lines) {
        std::abort(); // found otherwise than expat
    }
    return 0;
}
