#pragma once

#include "TagScanner.h"

#include <expat.h>
#include <string>
#include <string_view>
#include <vector>

/// The elements of an XML document as lines, "<name a=value b=value>" and "</name>": what the
/// tag scanner finds, or expat, to be compared.
class TagEvents final : public lists::TagScanner::Events {
public:
    void Start(std::string_view name, const char** attributes) override {
        std::string event = "<" + std::string(name);
        for (std::size_t i = 0; attributes[i] != nullptr; i += 2) {
            event += " " + std::string(attributes[i]) + "=" + attributes[i + 1];
        }
        lines.push_back(event + ">");
    }
    void End(std::string_view name) override { lines.push_back("</" + std::string(name) + ">"); }

    std::vector<std::string> lines;
};

/// What expat, the parser that reads a workbook's part after the scanner, finds in
/// `document`; false when it is not well-formed.
inline bool ExpatTagEvents(std::string_view document, TagEvents& events) {
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, &events);
    XML_SetElementHandler(
        parser,
        [](void* user, const XML_Char* name, const XML_Char** attributes) {
            static_cast<TagEvents*>(user)->Start(name, attributes);
        },
        [](void* user, const XML_Char* name) { static_cast<TagEvents*>(user)->End(name); });
    const bool parsed = XML_Parse(parser, document.data(), static_cast<int>(document.size()),
                                  XML_TRUE) == XML_STATUS_OK;
    XML_ParserFree(parser);
    return parsed;
}

/// What the scanner finds in `document` given in pieces of `piece` bytes; false when it gave
/// up.
inline bool ScannedTagEvents(std::string_view document, std::size_t piece, TagEvents& events) {
    lists::TagScanner scanner(events);
    for (std::size_t at = 0; at < document.size(); at += piece) {
        if (!scanner.Feed(document.substr(at, piece))) {
            return false;
        }
    }
    return scanner.Finish();
}
