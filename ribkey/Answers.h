#pragma once

#include "LineReader.h"

#include <string>
#include <string_view>

namespace ribkey {

enum class Mode {
    Key,   // 21 characters in, the key out
    Iban,  // 21 characters in, the IBAN out
    Check, // a whole RIB (23) or an IBAN (27) in, whether it is right out
};

/// What a line turned out to be.
enum class LineStatus {
    Blank, // nothing but spaces: its answer is blank too
    Good,  // answered
    Wrong, // a RIB or IBAN to check, whose answer says what to correct or to verify
    Bad,   // no account: the error says what and where
};

/// The answer to a line in a mode, IBANs made for `country`, or its error (", position P :
/// what" or " : what", to follow the line's name).
LineStatus Answer(const Line& line, Mode mode, std::string_view country, std::string& answer,
                  std::string& error);

} // namespace ribkey
