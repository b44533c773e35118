/*
 * dorvak.h: French and international bank account identifiers, checked and completed.
 *
 * RIB keys, IBANs of every country of the IBAN registry (with the national check digits of
 * the countries that have them) and BICs, with the answers and French messages of ribkey.
 * Plain C99, usable from C++ as it is. Every function works on the caller's buffers: no
 * allocation, no global or locale state, safe from any number of threads at once; it never
 * reads past `length`, and a NULL pointer gives DORVAK_INVALID with a message.
 * Texts are UTF-8. See dorvak.h(3).
 */
#ifndef DORVAK_H
#define DORVAK_H

#include <stddef.h>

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
#define DORVAK_VERSION_MINOR 2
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

#ifdef __cplusplus
}
#endif

#endif /* DORVAK_H */
