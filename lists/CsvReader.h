#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace lists {

/// The value of one field as a row of CSV holds it, unquoted: its first bytes, and how many
/// it has in all, so that a value of any length takes the same memory.
struct CsvField {
    static constexpr std::size_t MaxKept =
        128; // an IBAN grouped by four with spaces of any kind, and room

    std::array<char, MaxKept> bytes{};
    std::size_t length = 0;

    [[nodiscard]] bool Whole() const noexcept { return length <= MaxKept; }
    [[nodiscard]] std::string_view Kept() const noexcept {
        return {bytes.data(), length < MaxKept ? length : MaxKept};
    }
    void Append(char c) noexcept {
        if (length < MaxKept) {
            bytes[length] = c;
        }
        ++length;
    }
    void Append(const char* text, std::size_t count) noexcept {
        if (length < MaxKept) {
            std::memcpy(bytes.data() + length, text, std::min(count, MaxKept - length));
        }
        length += count;
    }
};

/// Reads CSV as spreadsheets write it (RFC 4180: fields between the separator, a field in
/// double quotes holding separators, doubled quotes and line breaks), piece by piece as the
/// input comes, in constant memory. The fields asked for are gathered; the rest are only
/// counted, for the row's bytes go out as they came. Rows end in a line feed (CRLF too), or
/// in a carriage return alone for the files of old Macs (`lineEnd` '\r').
class CsvReader {
public:
    explicit CsvReader(char separator, char lineEnd = '\n')
        : separator_(separator), lineEnd_(lineEnd) {}

    [[nodiscard]] char Separator() const noexcept { return separator_; }
    [[nodiscard]] char LineEnd() const noexcept { return lineEnd_; }

    /// Where field `field` (0-based) of each row lies in the row's bytes, to be rewritten.
    void Track(std::size_t field) noexcept { tracked_ = field; }
    /// The tracked field's bytes in the row that ended, from its start: [start, end), quotes
    /// included; start is npos when the row has no such field.
    [[nodiscard]] std::size_t TrackedStart() const noexcept { return trackedStart_; }
    [[nodiscard]] std::size_t TrackedEnd() const noexcept { return trackedEnd_; }

    /// Gathers field `field` (0-based) of every row into Field(slot).
    void Gather(std::size_t field, std::size_t slot);
    /// Gathers every field of the rows to come, each into its own slot: for the header.
    void GatherAll(bool all) noexcept { gatherAll_ = all; }

    /// Reads `chunk` up to the end of a row (its line feed, not in quotes) or to the chunk's
    /// end; returns whether a row ended, and removes what was read from `chunk`. `read` is what
    /// was read, the line feed included.
    bool Read(std::string_view& chunk, std::string_view& read);
    /// The input ended: whether a row was still open (it ends here).
    [[nodiscard]] bool End() noexcept;

    /// The row that ended: its fields, whether it ended in CRLF, whether a quote was left
    /// open. Valid until the next Read.
    [[nodiscard]] std::size_t FieldCount() const noexcept { return fieldCount_; }
    [[nodiscard]] bool Crlf() const noexcept { return crlf_; }
    [[nodiscard]] bool QuoteLeftOpen() const noexcept { return quoteLeftOpen_; }
    [[nodiscard]] const CsvField& Field(std::size_t slot) const { return fields_[slot]; }
    [[nodiscard]] const std::vector<CsvField>& Fields() const noexcept { return fields_; }
    [[nodiscard]] std::size_t Slots() const noexcept { return fields_.size(); }
    /// Nothing at all between the row's start and its end.
    [[nodiscard]] bool EmptyRow() const noexcept { return rowBytes_ == 0; }

private:
    enum class State {
        FieldStart, // nothing of the field read yet
        Plain,      // in a field without quotes
        Quoted,     // in quotes
        QuoteSeen,  // a quote in quotes: the end of them, or the first of two
    };

    void StartRow() noexcept;
    // At `at`, the byte that ends them, counted from the row's start.
    void EndField(std::size_t at) noexcept;
    void EndRow(std::size_t at) noexcept;
    // Where field `field` of the row goes, if anywhere.
    [[nodiscard]] CsvField* Gathered(std::size_t field) {
        if (field < slotOfField_.size() && slotOfField_[field] >= 0) {
            return &fields_[static_cast<std::size_t>(slotOfField_[field])];
        }
        return gatherAll_ ? GatheredAll(field) : nullptr;
    }
    [[nodiscard]] CsvField* GatheredAll(std::size_t field);

    char separator_;
    char lineEnd_;
    std::size_t tracked_ = static_cast<std::size_t>(-1);
    std::size_t trackedStart_ = static_cast<std::size_t>(-1);
    std::size_t trackedEnd_ = 0;
    bool gatherAll_ = false;
    std::vector<int> slotOfField_; // -1 for a field not gathered
    std::vector<CsvField> fields_;
    State state_ = State::FieldStart;
    std::size_t field_ = 0; // the field being read, 0-based
    CsvField* current_ = nullptr;
    std::size_t rowBytes_ = 0;
    std::size_t fieldCount_ = 0;
    bool crlf_ = false;
    bool quoteLeftOpen_ = false;
    bool rowStarted_ = false;
    char lastByte_ = 0; // of the previous chunk: a CRLF may be cut between two
};

} // namespace lists
