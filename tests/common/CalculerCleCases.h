#pragma once

/// The calculation command's cases, the same for every platform's window: what is typed in
/// the account field and what the window must then show. Texts are UTF-8.

/// How the command is run: the button clicked, or Enter in the account field.
enum class Trigger { Click, Enter };

/// Texts of another length than 21 characters: the warning, each by click and by Enter.
struct WrongLengthCase {
    const char* name;
    const char* account;
};
inline constexpr WrongLengthCase WrongLengthCases[] = {
    {"empty", ""},
    {"20", "30004000011234567890"},
    {"22", "3000400001123456789012"},
    {"21 and a space", "300040000112345678901 "},
    {"30", "300040000112345678901234567890"},
    // 21 bytes: the length is counted in characters.
    {"20 with an accent", "3000400001123456789é"},
};

/// Texts of 21 characters that give a key.
struct KeyCase {
    const char* name;
    const char* account;
    const char* key;
    Trigger trigger;
};
inline constexpr KeyCase KeyCases[] = {
    {"click", "300040000112345678901", "73", Trigger::Click},
    {"Enter", "300040000112345678901", "73", Trigger::Enter},
    {"letters", "abcdefghijklmnopqrstu", "26", Trigger::Enter},
    {"spaces pass the length test", "  3450055000000000001", "36", Trigger::Click},
    {"sign", "-02230100000000000032", "-2", Trigger::Click},
};

/// Texts of 21 characters with a group that is no number: the error naming that group.
struct ConversionCase {
    const char* name;
    const char* account;
    const char* group;
};
inline constexpr ConversionCase ConversionCases[] = {
    {"space and letter", "30 0a0000112345678901", "30 01"},
    {"second group", "30004000/112345678901", "000/1"},
    // 22 and 24 bytes: each counts as one character.
    {"accented letter counts one", "30004000011234567890é", "1234567890é"},
    {"emoji counts one", "3000400001123456789😀0", "123456789😀0"},
    {"markup shown as typed", "&#49;0000012345678901", "&#49;"},
};

/// Odd texts that people paste: each gets the warning (no group) or the error naming its
/// group, and stays in the field. (Texts that a platform's fields hold in their own way, a NUL
/// or a lone surrogate, are its own tests' rows.)
struct OddTextCase {
    const char* name;
    const char* account;
    const char* group; // null: the warning
};
inline constexpr OddTextCase OddTextCases[] = {
    {"control characters",
     "3000\x01"
     "00001123\x1b"
     "5678901",
     "3000\x01"},
    {"tab", "\t000400001123456789012", nullptr},
    {"tab, 21", "\t00040000112345678901", "\t0004"},
    {"emoji", "😀😀😀😀😀0000112345678901", "😀😀😀😀😀"},
    {"right-to-left letters", "שלום٣0000112345678901", "שלום٣"},
    {"Arabic digits", "٣٠٠٠٤0000112345678901", "٣٠٠٠٤"},
    // "e" and a combining acute accent: two characters, the letter counted as 5.
    {"combining accent is a character of its own",
     "e\u0301"
     "1111111111111111111",
     "5\u0301"
     "111"},
    {"only spaces", "                     ", "     "},
};
