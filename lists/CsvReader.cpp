/*
 * Splits CSV into fields with a state machine whose state outlives each call, so a row, a quoted
 * field or a CRLF may be cut anywhere between chunks. Read stops after each row's end and leaves
 * the rest of the chunk to the caller, who calls again; End closes a last row that has no line
 * end. Positions are counted from the row's start, across chunks.
 */
#include "CsvReader.h"

namespace lists {

void CsvReader::Gather(std::size_t field, std::size_t slot) {
    // To be called between rows: growing fields_ may move the field that current_ points to, and
    // only the next StartRow or EndField looks it up again.
    if (slotOfField_.size() <= field) {
        slotOfField_.resize(field + 1, -1);
    }
    if (fields_.size() <= slot) {
        fields_.resize(slot + 1);
    }
    slotOfField_[field] = static_cast<int>(slot);
}

CsvField* CsvReader::GatheredAll(std::size_t field) {
    if (fields_.size() <= field) {
        fields_.resize(field + 1);
    }
    return &fields_[field];
}

void CsvReader::StartRow() noexcept {
    if (gatherAll_) {
        fields_.clear();
    }
    for (CsvField& field : fields_) {
        field.length = 0;
    }
    field_ = 0;
    current_ = Gathered(0);
    rowBytes_ = 0;
    // Field 0 has no separator before it to set its start; any other stays npos until EndField
    // passes that separator.
    trackedStart_ = tracked_ == 0 ? 0 : static_cast<std::size_t>(-1);
    trackedEnd_ = 0;
    crlf_ = false;
    quoteLeftOpen_ = false;
    state_ = State::FieldStart;
    rowStarted_ = true;
}

// With field 1 tracked in "ab;cd", the separator at 2 sets the start to 3, and EndRow at 5 sets
// the end: [3, 5).
inline void CsvReader::EndField(std::size_t at) noexcept {
    if (field_ == tracked_) {
        trackedEnd_ = at;
    }
    ++field_;
    if (field_ == tracked_) {
        trackedStart_ = at + 1;
    }
    current_ = Gathered(field_);
    state_ = State::FieldStart;
}

void CsvReader::EndRow(std::size_t at) noexcept {
    fieldCount_ = field_ + 1;
    if (field_ == tracked_) {
        trackedEnd_ = at - (crlf_ ? 1 : 0);
    }
    if (crlf_ && current_ != nullptr && current_->length > 0) {
        --current_->length; // the carriage return is the line's end, not the field's
    }
    rowStarted_ = false;
}

bool CsvReader::Read(std::string_view& chunk, std::string_view& read) {
    if (!rowStarted_) {
        StartRow();
    }
    const char* const data = chunk.data();
    const std::size_t size = chunk.size();
    std::size_t i = 0;
    bool ended = false;
    while (i < size && !ended) {
        const char c = data[i];
        switch (state_) {
        case State::FieldStart:
            if (c == '"') {
                state_ = State::Quoted;
                ++i;
                break;
            }
            state_ = State::Plain;
            [[fallthrough]];
        case State::Plain: {
            // The common case: a field's bytes up to its end, without a look at the state.
            std::size_t stop = i;
            while (stop < size && data[stop] != separator_ && data[stop] != lineEnd_) {
                ++stop;
            }
            if (current_ != nullptr) {
                current_->Append(data + i, stop - i);
            }
            i = stop;
            if (i == size) {
                break;
            }
            if (data[i] == separator_) {
                // rowBytes_ still counts earlier chunks only, as it grows after the loop, so the
                // sum is the offset in the row.
                EndField(rowBytes_ + i);
            } else {
                crlf_ = lineEnd_ == '\n' && (i > 0 ? data[i - 1] == '\r' : lastByte_ == '\r');
                EndRow(rowBytes_ + i);
                ended = true;
            }
            ++i;
            break;
        }
        case State::Quoted: {
            std::size_t stop = i;
            while (stop < size && data[stop] != '"') {
                ++stop;
            }
            if (current_ != nullptr) {
                current_->Append(data + i, stop - i);
            }
            i = stop;
            if (i < size) {
                state_ = State::QuoteSeen;
                ++i;
            }
            break;
        }
        case State::QuoteSeen:
            if (c == '"') { // a doubled quote: one quote in the value
                if (current_ != nullptr) {
                    current_->Append('"');
                }
                state_ = State::Quoted;
                ++i;
            } else {
                // The byte is not consumed: Plain reads it again, so a separator or line end here
                // still ends the field.
                state_ = State::Plain; // the separator, the line's end, or bytes after quotes
            }
            break;
        }
    }
    rowBytes_ += i;
    // "a;b\r\n" read at once gives 5, then 4, then 3; a bare "\r\n" comes to 0, which EmptyRow
    // relies on.
    if (ended) {
        --rowBytes_; // the line feed
        rowBytes_ -= crlf_ ? 1 : 0;
    }
    if (i > 0) {
        lastByte_ = data[i - 1];
    }
    read = chunk.substr(0, i);
    chunk.remove_prefix(i);
    return ended;
}

bool CsvReader::End() noexcept {
    // An empty chunk starts a row without giving it a byte; that is no row.
    if (!rowStarted_ || rowBytes_ == 0) {
        rowStarted_ = false;
        return false;
    }
    quoteLeftOpen_ = state_ == State::Quoted;
    crlf_ = false;
    EndRow(rowBytes_);
    return true;
}

} // namespace lists
