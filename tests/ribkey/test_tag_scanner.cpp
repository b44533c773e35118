// The tag scanner that surveys a workbook's sheet before it is edited: the same elements and
// attributes as expat finds, wherever the bytes are cut, and a refusal, never a guess, for
// what it does not read.
#include "TagEvents.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<std::string> ExpatEvents(const std::string& document) {
    TagEvents events;
    EXPECT_TRUE(ExpatTagEvents(document, events)) << document;
    return events.lines;
}

// The scanner's events, the document given in pieces of `piece` bytes.
std::vector<std::string> ScannedEvents(const std::string& document, std::size_t piece, bool& read) {
    TagEvents events;
    read = ScannedTagEvents(document, piece, events);
    return events.lines;
}

const char* const Read[] = {
    // As spreadsheets write a sheet.
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<worksheet "
    "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData><row "
    "r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"F1\"/></row></sheetData><mergeCells "
    "count=\"1\"><mergeCell ref=\"G2:H3\"/></mergeCells></worksheet>",
    // A byte order mark; single quotes; spaces around "="; ">" and "/" inside a value.
    "\xEF\xBB\xBF<a x = 'un > deux' y=\"a/b\" ><b/><c  z='\"'  /></a >",
    // References, line ends and tabs in values, as a parser gives them.
    "<t:table t:name=\"Fournisseurs &amp; co &lt;2026&gt; &quot;A&quot; &apos;B&apos;\" "
    "n=\"&#65;&#x42;&#xe9;&#x20AC;&#128512;\" s=\"a\tb\nc\r\nd\re\"/>",
    // Markup that holds tags which are not elements: comments, CDATA, instructions.
    "<?xml version='1.0'?><s><!-- <c r=\"Z9\"><v>1</v></c> --><c r=\"B2\"><is><t><![CDATA[<c "
    "r=\"Y1\">]]></t></is></c><?pi <c r=\"X1\"/>?>texte &amp; > suite</s>",
    // Names beyond ASCII, a text of its own after the root.
    "<racine xmlns:é=\"urn:x\"><é:cellule é:valeur=\"1\"/></racine>\n",
};

TEST(TagScanner, FindsWhatExpatFindsWhereverTheBytesAreCut) {
    for (const std::string document : Read) {
        SCOPED_TRACE(document);
        const std::vector<std::string> expected = ExpatEvents(document);
        for (std::size_t piece = 1; piece <= document.size(); ++piece) {
            SCOPED_TRACE(piece);
            bool read = false;
            const std::vector<std::string> events = ScannedEvents(document, piece, read);
            EXPECT_TRUE(read);
            EXPECT_EQ(events, expected);
        }
    }
}

TEST(TagScanner, GivesUpOnWhatItDoesNotRead) {
    const std::string cases[] = {
        // A document type, whose entities only a parser expands.
        "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e \"<c r='Z1'/>\">]><a>&e;</a>",
        // Other encodings.
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a n=\"\xE9\"/>",
        std::string("\xFF\xFE<\0a\0/\0>\0", 10),
        std::string("<\0a\0/\0>\0", 8),
        "\xEF\xBB\xBF\xEF\xBB\xBF<a/>", // a mark, then text
        // Entities a parser alone knows, or none.
        "<a n=\"&eacute;\"/>",
        "<a n=\"&#0;\"/>",
        "<a n=\"&#xD800;\"/>",
        "<a n=\"& \"/>",
        // Markup that is not XML.
        "texte <a/>",
        "<a n=\"<\"/>",
        "<a n=1/>",
        "<a n/>",
        "<a/ >",
        "< a/>",
        "<!ELEMENT a ANY><a/>",
        // Unfinished, or nothing.
        "<a><b c=\"1",
        "<a><!-- ",
        "",
    };
    for (const std::string& document : cases) {
        SCOPED_TRACE(document.substr(0, 80));
        for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, document.size() + 1}) {
            bool read = true;
            ScannedEvents(document, piece, read);
            EXPECT_FALSE(read) << piece;
        }
    }
    // A construct longer than it holds while waiting for its end, in pieces as an archive
    // hands them out.
    const std::string longComment =
        "<a><!--" + std::string(2 * lists::TagScanner::MaxPending, 'x') + "--></a>";
    for (const std::size_t piece : {std::size_t{1} << 12, std::size_t{1} << 16}) {
        bool read = true;
        ScannedEvents(longComment, piece, read);
        EXPECT_FALSE(read) << piece;
    }
}

} // namespace
