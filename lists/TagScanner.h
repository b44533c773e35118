#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lists {

/// The elements of an XML document, with their attributes, found at a fraction of a full
/// parser's cost: for a first look at a large part, which a parser reads afterwards anyway.
/// It reads documents as programs write them, in UTF-8, and gives up on anything else (a
/// document type, another encoding, markup it does not know, a construct longer than it
/// holds, an entity it does not know in an attribute): a parser is then to read the part
/// instead. It does not check that the document is well formed: the parser that reads it
/// next does.
class TagScanner {
public:
    /// What is found, in document order; an empty element gives both.
    class Events {
    public:
        virtual ~Events() = default;
        /// An element starts: its name as written ("table:table-cell") and its attributes,
        /// name and value in turn (entities replaced), ended by a null pointer.
        virtual void Start(std::string_view name, const char** attributes) = 0;
        virtual void End(std::string_view name) = 0;
    };

    explicit TagScanner(Events& events) : events_(events) {}

    /// The document's next bytes; false once it gave up.
    bool Feed(std::string_view bytes);
    /// The document's end: true when it was read whole, every construct closed.
    bool Finish();
    [[nodiscard]] bool GaveUp() const noexcept { return gaveUp_; }

    /// The longest construct (a tag, a comment) it holds while waiting for its end.
    static constexpr std::size_t MaxPending = std::size_t{1} << 20;

private:
    enum class Step { Done, NeedMore, GiveUp };
    Step Construct(std::string_view rest, std::size_t& used);
    Step Tag(std::string_view rest, std::size_t& used);
    bool Declaration(std::string_view declaration);
    bool Value(std::string_view raw);

    Events& events_;
    std::string pending_; // an unfinished construct, from its '<'
    std::string values_;  // the attributes of the tag in hand, each ended by a zero byte
    std::vector<std::size_t> offsets_;
    std::vector<const char*> attributes_;
    bool markRead_ = false; // the byte order mark, or its absence
    bool started_ = false;  // a first construct read
    bool gaveUp_ = false;
};

} // namespace lists
