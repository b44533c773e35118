// libFuzzer entry: the tag scanner that surveys a workbook's sheet, against expat. Whatever
// the bytes, it ends; where it reads a document that expat parses, it finds the same elements
// and attributes, wherever the document is cut. The first byte says where to cut it.
#include "TagScanner.h"

#include <cstdint>
#include <cstdlib>
#include <expat.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

class Recorder final : public ribkey::TagScanner::Events {
public:
    void Start(std::string_view name, const char** attributes) override {
        std::string event = "<" + std::string(name);
        for (std::size_t i = 0; attributes[i] != nullptr; i += 2) {
            event += std::string(1, '\0') + attributes[i] + '=' + attributes[i + 1];
        }
        events.push_back(event);
    }
    void End(std::string_view name) override { events.push_back("/" + std::string(name)); }
    std::vector<std::string> events;
};

bool ExpatEvents(std::string_view document, Recorder& recorder) {
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, &recorder);
    XML_SetElementHandler(
        parser,
        [](void* user, const XML_Char* name, const XML_Char** attributes) {
            static_cast<Recorder*>(user)->Start(name, attributes);
        },
        [](void* user, const XML_Char* name) { static_cast<Recorder*>(user)->End(name); });
    const bool parsed = XML_Parse(parser, document.data(), static_cast<int>(document.size()),
                                  XML_TRUE) == XML_STATUS_OK;
    XML_ParserFree(parser);
    return parsed;
}

bool Scanned(std::string_view document, std::size_t piece, Recorder& recorder) {
    ribkey::TagScanner scanner(recorder);
    for (std::size_t at = 0; at < document.size(); at += piece) {
        if (!scanner.Feed(document.substr(at, piece))) {
            return false;
        }
    }
    return scanner.Finish();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view document(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t piece = data[0] == 0 ? document.size() + 1 : data[0] % 32 + 1U;
    Recorder whole;
    Recorder cut;
    const bool read = Scanned(document, document.size() + 1, whole);
    if (Scanned(document, piece, cut) != read || (read && cut.events != whole.events)) {
        std::abort(); // the cut changed what was found
    }
    Recorder parsed;
    if (read && ExpatEvents(document, parsed) && parsed.events != whole.events) {
        std::abort(); // found otherwise than expat
    }
    return 0;
}
