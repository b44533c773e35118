/*
 * dorvak.h: French and international bank account identifiers, checked and completed.
 *
 * RIB keys, IBANs of every country of the IBAN registry (with the national check digits of
 * the countries that have them) and BICs, with the answers of ribkey: its French messages,
 * or English ones, and a stable reason for each (since 1.3). Plain C99, usable from C++ as
 * it is. Every function works on the caller's buffers: no allocation, no global or locale
 * state (the countries' table is built once, read-only), safe from any number of threads at
 * once; it never reads past `length`, and a NULL pointer gives DORVAK_INVALID with a message.
 * Texts are UTF-8. See dorvak.h(3).
 */
#ifndef DORVAK_H
#define DORVAK_H

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32) && defined(DORVAK_BUILDING_DLL)
#define DORVAK_API __declspec(dllexport)
#elif defined(_WIN32) && !defined(DORVAK_STATIC)
#define DORVAK_API __declspec(dllimport)
#elif defined(__GNUC__)
#define DORVAK_API __attribute__((visibility("default")))
#else
#define DORVAK_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The version of the interface this header describes; dorvak_version() gives the library's. */
#define DORVAK_VERSION_MAJOR 1
#define DORVAK_VERSION_MINOR 4
#define DORVAK_VERSION_PATCH 0

/* The bytes a result's texts take, their NUL included. */
#define DORVAK_COUNTRY_SIZE 3
#define DORVAK_CORRECTION_SIZE 48
#define DORVAK_MESSAGE_SIZE 256
/* The bytes an IBAN takes with its NUL: the longest of the registry, 34 characters. */
#define DORVAK_IBAN_SIZE 35
/* The same, grouped by four with spaces. */
#define DORVAK_GROUPED_IBAN_SIZE 43

/* "MAJOR.MINOR.PATCH" of the library. */
DORVAK_API const char* dorvak_version(void);

/* Only DORVAK_VALID says that an identifier is right: a correctable or doubtful one has an
   error in it and is not to be taken as it is. */
typedef enum dorvak_verdict {
    DORVAK_VALID = 0,       /* right ("juste") */
    DORVAK_CORRECTABLE = 1, /* "à corriger": one check vouches for the account */
    DORVAK_DOUBTFUL = 2,    /* "à vérifier": nothing vouches for the account */
    DORVAK_INVALID = 3      /* not an identifier: message and position say what is wrong */
} dorvak_verdict;

typedef enum dorvak_kind {
    DORVAK_UNKNOWN = 0,
    DORVAK_RIB = 1,
    DORVAK_IBAN = 2,
    DORVAK_BIC = 3
} dorvak_kind;

typedef struct dorvak_result {
    dorvak_verdict verdict;
    dorvak_kind kind; /* what the text was taken for */
    /* "FR", "DE"... of an IBAN or a BIC, "FR" for a RIB; "" when unknown. */
    char country[DORVAK_COUNTRY_SIZE];
    /* DORVAK_CORRECTABLE: the right IBAN, electronic (no spaces); "" otherwise. */
    char correction[DORVAK_CORRECTION_SIZE];
    /* DORVAK_INVALID: 1-based position of the faulty character where the message places it
       (in the text for a character never allowed, in the identifier's letters and digits for
       one of the wrong kind); 0 when it names none. */
    int position;
    /* French, UTF-8: ribkey's sentence for the answer ("à corriger : FR76 …", "à vérifier :
       …", or for DORVAK_INVALID what is wrong, as ribkey writes it after "ligne N, " or
       "ligne N : "); "" when DORVAK_VALID. */
    char message[DORVAK_MESSAGE_SIZE];
} dorvak_result;

/*
 * Checks a RIB (23 characters), the IBAN of any registry country or a BIC (8 or 11), written
 * in any form ribkey --check takes: spaces, tabs and no-break spaces anywhere, either case,
 * `length` bytes of UTF-8 (read as Windows-1252 when they are not UTF-8), a line end at the
 * end ("\n" or "\r\n", as fgets leaves it) being no part of it. Returns the verdict, also
 * written with the rest of the answer into `result`, which may be NULL.
 */
DORVAK_API dorvak_verdict dorvak_check(const char* text, size_t length, dorvak_result* result);

/*
 * The RIB key of an account of 21 characters (bank code, branch code, account number, in any
 * form ribkey takes): writes two digits and a NUL into `key`. DORVAK_VALID, or DORVAK_INVALID
 * with `result` (may be NULL) saying why, and `key` empty.
 */
DORVAK_API dorvak_verdict dorvak_rib_key(const char* account, size_t length, char key[3],
                                         dorvak_result* result);

/*
 * The IBAN, electronic and NUL-terminated, of a French-family account: 21 characters (the key
 * computed) or 23 (the key checked: DORVAK_INVALID if it is wrong, never an IBAN over a wrong
 * key), in `country` "FR" (also when NULL), "MC" or an overseas territory with its own code
 * (BL, GF, GP, MF, MQ, NC, PF, PM, RE, TF, WF, YT), either case. DORVAK_VALID, or
 * DORVAK_INVALID with `result` (may be NULL) saying why, and `iban` empty.
 */
DORVAK_API dorvak_verdict dorvak_iban_from_rib(const char* account, size_t length,
                                               const char* country, char iban[DORVAK_IBAN_SIZE],
                                               dorvak_result* result);

/*
 * The IBAN, electronic and NUL-terminated, of a domestic account of `country` (any country
 * of the IBAN registry or of the national formats Dorvak knows, either case): the characters
 * of the country's BBAN in their order, its parts separated by spaces or not ("37040044
 * 0532013000" in "DE"). Where Dorvak knows the country's national check characters, the
 * account may come without them (they are computed) or with them (they are checked:
 * DORVAK_INVALID if they are wrong, never an IBAN over wrong ones); elsewhere the account is
 * taken as given. French-family countries take their RIB as dorvak_iban_from_rib does.
 * DORVAK_VALID, or DORVAK_INVALID with `result` (may be NULL) saying why, and `iban` empty.
 * Since 1.2.
 */
DORVAK_API dorvak_verdict dorvak_iban_from_parts(const char* account, size_t length,
                                                 const char* country, char iban[DORVAK_IBAN_SIZE],
                                                 dorvak_result* result);

typedef enum dorvak_iban_form {
    DORVAK_ELECTRONIC = 0, /* no spaces, as payment files hold IBANs */
    DORVAK_GROUPED = 1     /* in print form: groups of four, single spaces */
} dorvak_iban_form;

/*
 * A right IBAN, given in any form dorvak_check takes, written in `form` with a NUL into
 * `iban`. DORVAK_VALID; otherwise the verdict dorvak_check gives the text (DORVAK_INVALID for
 * a text taken for a RIB or a BIC), `iban` empty (an IBAN to correct has its correction in
 * `result`), and `result` (may be NULL) saying why.
 */
DORVAK_API dorvak_verdict dorvak_iban_format(const char* text, size_t length, dorvak_iban_form form,
                                             char iban[DORVAK_GROUPED_IBAN_SIZE],
                                             dorvak_result* result);

/* ---- Since 1.3: reasons, English, the identifier taken apart, the countries. ---- */

typedef enum dorvak_language {
    DORVAK_FRENCH = 0, /* ribkey's messages, byte for byte */
    DORVAK_ENGLISH = 1
} dorvak_language;

/* Why an answer is not DORVAK_VALID. Values are kept from version to version; new ones are
   only added, so a program treats a value it does not know as "some other reason". */
typedef enum dorvak_reason {
    DORVAK_REASON_NONE = 0,              /* right */
    DORVAK_REASON_EMPTY = 1,             /* nothing but spaces */
    DORVAK_REASON_CHARACTER = 2,         /* a character that no identifier holds */
    DORVAK_REASON_LENGTH = 3,            /* too many or too few letters and digits */
    DORVAK_REASON_NOT_IDENTIFIER = 4,    /* neither a RIB, nor an IBAN, nor a BIC */
    DORVAK_REASON_UNKNOWN_COUNTRY = 5,   /* no IBAN of that country is known (or, to make an
                                            IBAN from a RIB, not a French-family country) */
    DORVAK_REASON_FORMAT = 6,            /* a letter where the format wants a digit, or the
                                            reverse (a RIB's codes, a country's BBAN, a BIC) */
    DORVAK_REASON_IBAN_CHECK_DIGITS = 7, /* the IBAN's check digits are not the account's */
    DORVAK_REASON_NATIONAL_CHECK = 8,    /* the national check characters are not the
                                            account's, or none can be */
    DORVAK_REASON_RIB_KEY = 9,           /* the RIB key is not the account's */
    DORVAK_REASON_BOTH_CHECKS = 10,      /* the account agrees with none of its checks: the
                                            account itself is most likely mistyped */
    DORVAK_REASON_BIC_COUNTRY = 11,      /* a BIC's country that ISO 3166 does not have */
    DORVAK_REASON_ARGUMENT = 12,         /* the call's own error: a null pointer, a value out of
                                            range */
    DORVAK_REASON_NOT_SAME_ACCOUNT = 13, /* a row's identifiers are not the same account */
    DORVAK_REASON_OTHER_COUNTRY = 14,    /* a row's identifiers are of different countries */
    DORVAK_REASON_OTHER_BANK = 15        /* since 1.4: a row's BIC is, by the bank lists,
                                            another bank's than its account's */
} dorvak_reason;

/* The reason's name in lower case, as bindings and logs may show it: "rib_key" for
   DORVAK_REASON_RIB_KEY; "unknown" for a value this library does not know. */
DORVAK_API const char* dorvak_reason_name(dorvak_reason reason);

/* A part of an identifier taken apart: where it stands in dorvak_answer.iban (0-based) and
   how many characters it has; length 0 where the identifier has no such part. */
typedef struct dorvak_part {
    uint32_t start;
    uint32_t length;
} dorvak_part;

/* The bytes of dorvak_answer's texts, their NUL included. */
#define DORVAK_ANSWER_TEXT_SIZE 48
#define DORVAK_ANSWER_MESSAGE_SIZE 512

/*
 * The whole answer to an identifier. Fixed-width fields, no enum stored as such (compilers
 * may size enums differently), and the caller says how large the struct it passes is: set
 * `size` to sizeof(dorvak_answer) before the call. A later library appends fields and writes
 * only those a caller's `size` has room for; a call whose `size` is smaller than this
 * version's struct (or whose answer is NULL) returns DORVAK_INVALID and writes nothing.
 */
typedef struct dorvak_answer {
    uint32_t size;   /* set by the caller: sizeof(dorvak_answer) */
    int32_t verdict; /* a dorvak_verdict: only DORVAK_VALID is a right identifier */
    int32_t kind;    /* a dorvak_kind: what the text was taken for */
    int32_t reason;  /* a dorvak_reason: DORVAK_REASON_NONE when DORVAK_VALID */
    /* DORVAK_INVALID: the faulty character's place in the text, 1-based, counted in the
       text's characters (Unicode code points of UTF-8, or bytes where the text is read as
       Windows-1252), spaces included; 0 when the message names no character. */
    uint64_t position;
    /* The same character's first byte in the text, 0-based; 0 when `position` is. */
    uint64_t offset;
    /* "FR", "DE"... of an IBAN or a BIC, "FR" for a RIB; "" when unknown. */
    char country[4];
    /* DORVAK_VALID: the identifier in its normal form: an IBAN electronic (no spaces, no word
       "IBAN" in front), a RIB's 23 characters, a BIC's 8 or 11, upper case; of
       dorvak_make_rib the whole RIB, of dorvak_make_iban the IBAN. "" otherwise. */
    char normal[DORVAK_ANSWER_TEXT_SIZE];
    /* DORVAK_CORRECTABLE: the right IBAN, electronic; "" otherwise. */
    char correction[DORVAK_ANSWER_TEXT_SIZE];
    /* A right RIB or IBAN: its IBAN, electronic (a RIB's is French), which the parts below
       place; "" otherwise (a BIC, an answer that is not DORVAK_VALID). */
    char iban[DORVAK_ANSWER_TEXT_SIZE];
    dorvak_part check_digits; /* the IBAN's two check digits */
    dorvak_part bank;         /* the bank code */
    dorvak_part branch;       /* the branch code, where the country has one */
    dorvak_part account;      /* the account number */
    /* The national check characters where they stand apart from the codes and the account
       (France's RIB key, Spain's two digits, Italy's CIN); elsewhere they are digits of the
       part they check, and `key` is empty. */
    dorvak_part key;
    /* UTF-8, in the language asked: what dorvak_result.message says ("à corriger : FR76 …",
       what is wrong); "" when DORVAK_VALID. */
    char message[DORVAK_ANSWER_MESSAGE_SIZE];
} dorvak_answer;

/*
 * dorvak_check's answer in full: the verdict with its reason, the message in `language`, the
 * position in the text, the identifier's normal form and, for a right RIB or IBAN, the
 * identifier taken apart (ribkey --details' fields). Returns the verdict, also written into
 * `answer`.
 */
DORVAK_API dorvak_verdict dorvak_examine(const char* text, size_t length, dorvak_language language,
                                         dorvak_answer* answer);

/*
 * dorvak_rib_key's answer in full: the RIB of an account of 21 characters, its key computed,
 * into answer->normal (23 characters; the key is its last two, answer->key places them in
 * answer->iban), with the account taken apart.
 */
DORVAK_API dorvak_verdict dorvak_make_rib(const char* account, size_t length,
                                          dorvak_language language, dorvak_answer* answer);

/*
 * The IBAN of a domestic account of a country, as dorvak_iban_from_parts makes it (and, for
 * France's family, dorvak_iban_from_rib), into answer->normal and answer->iban, taken apart;
 * the country given by its `country_length` bytes (two letters, either case), read no further.
 */
DORVAK_API dorvak_verdict dorvak_make_iban(const char* account, size_t length, const char* country,
                                           size_t country_length, dorvak_language language,
                                           dorvak_answer* answer);

/* A text and its length in bytes; a NULL text is no text at all. */
typedef struct dorvak_text {
    const char* text;
    size_t length;
} dorvak_text;

/* The identifiers one row of a list gives for one account; a NULL text is a cell the row does
   not have. */
typedef struct dorvak_row {
    uint32_t size;            /* set by the caller: sizeof(dorvak_row) */
    dorvak_text rib;          /* a RIB in one text */
    dorvak_text rib_parts[4]; /* and/or in four: bank code, branch code, account number, key */
    dorvak_text iban;
    dorvak_text bic;
} dorvak_row;

/*
 * A row's identifiers, each checked, then against each other, as ribkey --csv --check answers
 * a row whose columns are named "RIB", "Code banque", "Code guichet", "Numéro de compte",
 * "Clé RIB", "IBAN" and "BIC": DORVAK_VALID when every identifier is right and they agree
 * (the same account, countries that go together); else each finding, joined by " ; ", errors
 * first, then what to verify, then what to correct, the verdict and the reason being the
 * first finding's (DORVAK_REASON_NOT_SAME_ACCOUNT, DORVAK_REASON_OTHER_COUNTRY, or an
 * identifier's own). A right row has its account, the IBAN's or else the RIB's, in `normal`
 * and taken apart; `position` is 0, the message naming each identifier instead. A row with
 * no identifier at all is DORVAK_INVALID, DORVAK_REASON_EMPTY.
 */
DORVAK_API dorvak_verdict dorvak_check_row(const dorvak_row* row, dorvak_language language,
                                           dorvak_answer* answer);

/* How a country's national check characters are computed, by rule. */
typedef enum dorvak_national_check {
    DORVAK_CHECK_NONE = 0,     /* none that Dorvak checks */
    DORVAK_CHECK_RIB_KEY = 1,  /* the RIB key: France and its family, Central and West Africa,
                                  the Maghreb... */
    DORVAK_CHECK_BELGIAN = 2,  /* the account's first ten digits modulo 97 */
    DORVAK_CHECK_SPANISH = 3,  /* two digits modulo 11 */
    DORVAK_CHECK_ITALIAN = 4,  /* the CIN letter (Italy, San Marino) */
    DORVAK_CHECK_MOD97_10 = 5, /* ISO 7064 MOD 97-10 over the BBAN */
    DORVAK_CHECK_NORWEGIAN = 6,
    DORVAK_CHECK_FINNISH = 7,
    DORVAK_CHECK_ESTONIAN = 8,
    DORVAK_CHECK_CROATIAN = 9,
    DORVAK_CHECK_CZECH_SLOVAK = 10,
    DORVAK_CHECK_POLISH = 11,
    DORVAK_CHECK_HUNGARIAN = 12,
    DORVAK_CHECK_ALBANIAN = 13,
    DORVAK_CHECK_ICELANDIC = 14
} dorvak_national_check;

/* A country whose IBANs Dorvak knows. Its texts are the library's, NUL-terminated, valid for
   as long as the library is loaded. Fields may be appended in later versions. */
typedef struct dorvak_country {
    const char* code;        /* ISO 3166: "FR" */
    const char* name_fr;     /* "Allemagne" */
    const char* name_en;     /* "Germany" */
    const char* bban_format; /* the registry's notation: "8!n10!n" */
    const char* example;     /* an example IBAN, electronic */
    uint32_t iban_length;    /* characters of its IBAN, electronic */
    int32_t national_check;  /* a dorvak_national_check */
    int32_t sepa;            /* 1 in the Single Euro Payments Area's scope, 0 not */
    int32_t registry;        /* 1 in the ISO 13616 registry; 0 a national format that the
                                country's central bank publishes (West and Central Africa...) */
} dorvak_country;

/* How many countries Dorvak knows. */
DORVAK_API size_t dorvak_country_count(void);

/* The country at `index`, by code (0 to dorvak_country_count() - 1); NULL past the end. */
DORVAK_API const dorvak_country* dorvak_country_at(size_t index);

/* The country of a code of `length` bytes (two letters, either case); NULL when unknown. */
DORVAK_API const dorvak_country* dorvak_country_find(const char* code, size_t length);

/* ---- Since 1.4: the bank behind a code. ---- */

/* The bytes of dorvak_bank's texts, their NUL included. */
#define DORVAK_BANK_NAME_SIZE 256
#define DORVAK_BANK_BIC_SIZE 12
#define DORVAK_BANK_BICS 8

/*
 * A bank of the lists of bank codes that Dorvak holds (France with its territories, and
 * Monaco: the register of the Autorité de contrôle prudentiel et de résolution, with BICs from
 * GLEIF). Fixed-width fields; set `size` to sizeof(dorvak_bank) before the call, as for
 * dorvak_answer.
 */
typedef struct dorvak_bank {
    uint32_t size;      /* set by the caller: sizeof(dorvak_bank) */
    int32_t found;      /* 1: the list names the bank; 0: the code is unknown to the list of
                           that date (not an error of the account), or its country has no list */
    int32_t delisted;   /* 1: a code the register no longer lists, kept because accounts still
                           carry it */
    uint32_t bic_count; /* BICs in `bics`, the bank's own first; 0 where none is known */
    char country[4];    /* the list's country, "FR" or "MC"; "" when no list */
    char code[8];       /* the bank code looked up, "30004"; "" when none was */
    char name[DORVAK_BANK_NAME_SIZE]; /* UTF-8, as the register writes it */
    char bics[DORVAK_BANK_BICS][DORVAK_BANK_BIC_SIZE];
    char date[12]; /* the lists' date, "2026-11", found or not */
} dorvak_bank;

/*
 * The bank behind `text`: a French bank code (five digits), a RIB or an IBAN (as
 * dorvak_examine reads them). Returns the text's verdict: DORVAK_VALID for a code or a right
 * account, its bank in `bank` (found or not); DORVAK_CORRECTABLE for an IBAN whose check
 * digits alone are wrong, its account vouched for by its national key: the bank of the
 * correction; otherwise, as dorvak_examine, with `found` 0 (a BIC too: its bank is not
 * looked up). The text's answer is in `answer`, as dorvak_examine gives it (a code's normal
 * form is the code), which may be NULL when the caller does not want it. A `bank` NULL or
 * too small for this version's struct: DORVAK_INVALID, nothing written.
 */
DORVAK_API dorvak_verdict dorvak_find_bank(const char* text, size_t length,
                                           dorvak_language language, dorvak_bank* bank,
                                           dorvak_answer* answer);

/* The lists' date, "2026-11": the month of their sources' data. */
DORVAK_API const char* dorvak_bank_list_date(void);

#ifdef __cplusplus
}
#endif

#endif /* DORVAK_H */
