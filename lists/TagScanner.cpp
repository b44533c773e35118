/*
 * Scans XML bytes fed in chunks and reports start and end tags to a listener, with no tree built
 * and text skipped. Feed joins a new chunk to what is left of the last one, then hands each '<' to
 * Construct, which passes over comments and CDATA and leaves start tags to Tag and their attribute
 * values to Value. A construct cut by the end of a chunk is kept in pending_ and read again from
 * its '<' once more bytes come. Giving up is final, and Finish, called after the last Feed, tells
 * whether anything was left unfinished.
 */
#include "TagScanner.h"

#include "Utf8.h"

#include <charconv>
#include <cstdint>
#include <system_error>

namespace lists {

namespace {

bool IsSpace(char c) noexcept {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Names as programs write them: ASCII letters, digits, "_:.-", and anything beyond ASCII.
bool IsNameChar(char c) noexcept {
    // Where char is signed, a byte beyond ASCII is negative and would fail the 0x80 test; hence
    // the cast.
    const auto byte = static_cast<unsigned char>(c);
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
           (byte >= '0' && byte <= '9') || byte == '_' || byte == ':' || byte == '.' ||
           byte == '-' || byte >= 0x80;
}

// The name that starts `text`: how many bytes it takes.
std::size_t NameLength(std::string_view text) noexcept {
    std::size_t length = 0;
    while (length < text.size() && IsNameChar(text[length])) {
        ++length;
    }
    return length;
}

// A character reference's code ("#65", "#x41"); 0 when it is not a character's.
std::uint32_t CharacterCode(std::string_view reference) noexcept {
    // The caller passes a reference that starts with '#', so there is a first byte to skip. "#x41"
    // leaves "41", read in base 16 as 65.
    const bool hex = reference.size() > 1 && reference[1] == 'x';
    const std::string_view digits = reference.substr(hex ? 2 : 1);
    std::uint32_t code = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
    // from_chars stops at the first byte that is no digit, so "#65a" is refused by the end test,
    // and a number too large for 32 bits by the error.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        return 0;
    }
    const bool character = (code >= 0x20 || code == 0x9 || code == 0xA || code == 0xD) &&
                           (code < 0xD800 || code > 0xDFFF) && code != 0xFFFE && code != 0xFFFF &&
                           code <= 0x10FFFF;
    return character ? code : 0;
}

// Whether `text` could still begin with `prefix` once more bytes come.
bool MayBecome(std::string_view text, std::string_view prefix) noexcept {
    // "<!-" may still become "<!--", "<!D" may not. A text as long as the prefix gives false, so
    // callers test for the whole prefix themselves.
    return text.size() < prefix.size() && prefix.starts_with(text);
}

} // namespace

bool TagScanner::Feed(std::string_view bytes) {
    if (gaveUp_) {
        return false;
    }
    std::string_view data = bytes;
    if (!pending_.empty()) {
        pending_ += bytes;
        // From here data looks into pending_, which must not change until the scan is over.
        data = pending_;
    }
    std::size_t at = 0;
    if (!markRead_) {
        // A byte order mark, then markup: UTF-16 and other encodings start otherwise.
        if (MayBecome(data, "\xEF\xBB\xBF")) {
            if (pending_.empty()) {
                pending_.assign(data);
            }
            return true;
        }
        markRead_ = true;
        at = data.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    }
    if (!started_ && at < data.size() && data[at] != '<') {
        gaveUp_ = true;
        return false;
    }
    while (at < data.size()) {
        if (data[at] != '<') {
            at = data.find('<', at); // text, which tells nothing of the elements
            // Text is dropped rather than held, so a long run of it never counts towards
            // MaxPending.
            if (at == std::string_view::npos) {
                at = data.size();
                break;
            }
        }
        std::size_t used = 0;
        const Step step = Construct(data.substr(at), used);
        // Events already sent are not taken back: a listener that turns to a parser afterwards
        // must start afresh, as SurveyPart does with a new ColumnSurvey.
        if (step == Step::GiveUp) {
            gaveUp_ = true;
            return false;
        }
        // Construct sends no event before it has the whole construct, so reading it again with the
        // next chunk reports nothing twice.
        if (step == Step::NeedMore) {
            break;
        }
        started_ = true;
        at += used;
    }
    // Only an unfinished construct is measured: one longer than the limit but whole within the
    // data at hand has already been read.
    if (data.size() - at > MaxPending) {
        gaveUp_ = true;
        return false;
    }
    // With pending_ empty, data is the caller's buffer and the rest is copied out of it; otherwise
    // data is pending_ itself, which only loses its front.
    if (pending_.empty()) {
        pending_.assign(data.substr(at));
    } else {
        pending_.erase(0, at);
    }
    return true;
}

bool TagScanner::Finish() {
    // Leftover bytes are a construct never closed; started_ still false means a document with no
    // markup at all.
    gaveUp_ = gaveUp_ || !pending_.empty() || !started_;
    return !gaveUp_;
}

TagScanner::Step TagScanner::Construct(std::string_view rest, std::size_t& used) {
    // The search starts past the opening, so that "<!-->" is not taken for a closed comment. In
    // "<!--a-->" the end is found at 5 and used becomes 8.
    const auto through = [&](std::size_t from, std::string_view end) {
        const std::size_t found = rest.find(end, from);
        if (found == std::string_view::npos) {
            return Step::NeedMore;
        }
        used = found + end.size();
        return Step::Done;
    };
    if (rest.size() < 2) {
        return Step::NeedMore;
    }
    switch (rest[1]) {
    case '?': {
        const Step step = through(2, "?>");
        // The space tells the declaration from "<?xml-stylesheet". The 7 bytes taken off are
        // "<?xml" and "?>": at least that many are there once the end is found.
        if (step == Step::Done && !started_ && rest.starts_with("<?xml") && IsSpace(rest[5]) &&
            !Declaration(rest.substr(5, used - 7))) {
            return Step::GiveUp;
        }
        return step;
    }
    case '!':
        if (rest.starts_with("<!--")) {
            return through(4, "-->");
        }
        if (rest.starts_with("<![CDATA[")) {
            return through(9, "]]>");
        }
        // A document type, whose entities only a parser expands, or what no program writes.
        return MayBecome(rest, "<!--") || MayBecome(rest, "<![CDATA[") ? Step::NeedMore
                                                                       : Step::GiveUp;
    case '/': {
        const Step step = through(2, ">");
        if (step == Step::Done) {
            events_.End(rest.substr(2, NameLength(rest.substr(2))));
        }
        return step;
    }
    default:
        return Tag(rest, used);
    }
}

TagScanner::Step TagScanner::Tag(std::string_view rest, std::size_t& used) {
    const std::size_t nameLength = NameLength(rest.substr(1));
    if (nameLength == 0) {
        return Step::GiveUp;
    }
    // A tag cut by a chunk's end starts over here; without clearing, the attributes of the first
    // try would be given again.
    values_.clear();
    offsets_.clear();
    std::size_t at = 1 + nameLength;
    for (;;) {
        while (at < rest.size() && IsSpace(rest[at])) {
            ++at;
        }
        if (at >= rest.size()) {
            return Step::NeedMore;
        }
        bool empty = false;
        if (rest[at] == '/') {
            if (at + 1 >= rest.size()) {
                return Step::NeedMore;
            }
            if (rest[at + 1] != '>') {
                return Step::GiveUp;
            }
            empty = true;
            ++at;
        }
        if (rest[at] == '>') {
            attributes_.clear();
            // Offsets become pointers only now, as values_ may move while it grows. For a="1"
            // b="22" they are 0, 2, 4 and 6. The pointers hold until the next tag is read.
            for (const std::size_t offset : offsets_) {
                attributes_.push_back(values_.data() + offset);
            }
            attributes_.push_back(nullptr);
            events_.Start(rest.substr(1, nameLength), attributes_.data());
            if (empty) {
                events_.End(rest.substr(1, nameLength));
            }
            used = at + 1;
            return Step::Done;
        }
        // An attribute: name = "value" or 'value'.
        const std::size_t attributeLength = NameLength(rest.substr(at));
        if (attributeLength == 0) {
            return Step::GiveUp;
        }
        offsets_.push_back(values_.size());
        values_.append(rest.substr(at, attributeLength));
        values_ += '\0';
        at += attributeLength;
        while (at < rest.size() && IsSpace(rest[at])) {
            ++at;
        }
        if (at < rest.size() && rest[at] != '=') {
            return Step::GiveUp;
        }
        // At the end of the data this steps one past it; the tests below still hold, and the tag
        // waits for more bytes.
        ++at;
        while (at < rest.size() && IsSpace(rest[at])) {
            ++at;
        }
        if (at >= rest.size()) {
            return Step::NeedMore;
        }
        const char quote = rest[at];
        if (quote != '"' && quote != '\'') {
            return Step::GiveUp;
        }
        // Searching for the same quote lets a value hold '>' or the other quote.
        const std::size_t close = rest.find(quote, at + 1);
        if (close == std::string_view::npos) {
            return Step::NeedMore;
        }
        offsets_.push_back(values_.size());
        if (!Value(rest.substr(at + 1, close - at - 1))) {
            return Step::GiveUp;
        }
        values_ += '\0';
        at = close + 1;
    }
}

// An attribute's value as a parser gives it: references replaced, line ends and tabs spaces.
bool TagScanner::Value(std::string_view raw) {
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        // XML allows no bare '<' in a value, and a zero byte would end the listener's string
        // early.
        if (c == '<' || c == '\0') {
            return false;
        }
        if (c == '\r') {
            values_ += ' ';
            if (i + 1 < raw.size() && raw[i + 1] == '\n') {
                ++i;
            }
        } else if (c == '\n' || c == '\t') {
            values_ += ' ';
        } else if (c != '&') {
            values_ += c;
        } else {
            const std::size_t end = raw.find(';', i);
            if (end == std::string_view::npos) {
                return false;
            }
            const std::string_view entity = raw.substr(i + 1, end - i - 1);
            if (entity == "lt") {
                values_ += '<';
            } else if (entity == "gt") {
                values_ += '>';
            } else if (entity == "amp") {
                values_ += '&';
            } else if (entity == "quot") {
                values_ += '"';
            } else if (entity == "apos") {
                // Zero stands for failure, as no valid reference gives it. A line feed written as
                // "&#10;" stays one, unlike a bare one, which became a space above.
                values_ += '\'';
            } else if (const std::uint32_t code =
                           entity.starts_with('#') ? CharacterCode(entity) : 0;
                       code != 0) {
                AppendUtf8(values_, static_cast<char32_t>(code));
            } else {
                return false;
            }
            // The loop's own step then passes the ';': in "AT&amp;T", i goes from 2 to 6 and
            // reading resumes at the last T.
            i = end;
        }
    }
    return true;
}

// The XML declaration's pseudo-attributes: read on only when the encoding is UTF-8.
bool TagScanner::Declaration(std::string_view declaration) {
    const std::size_t at = declaration.find("encoding");
    // XML without a declared encoding, and without a mark of another, is UTF-8.
    if (at == std::string_view::npos) {
        return true;
    }
    // Starting from "encoding" passes over the quotes of the version before it.
    std::size_t quote = declaration.find_first_of("\"'", at);
    if (quote == std::string_view::npos) {
        return false;
    }
    const std::size_t close = declaration.find(declaration[quote], quote + 1);
    if (close == std::string_view::npos) {
        return false;
    }
    std::string name(declaration.substr(quote + 1, close - quote - 1));
    for (char& c : name) {
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    return name == "UTF-8" || name == "UTF8";
}

} // namespace lists
