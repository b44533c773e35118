/* The C interface from C: every verdict and kind, errors with their positions, the key and
   the IBAN, NULL pointers, a NUL inside a text, and `length` honoured (each text is copied
   into a buffer of exactly its length, which AddressSanitizer guards). */
#include "c_expect.h"
#include "check_cases.h"

#include <dorvak.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Calls each function of the C interface with known inputs and compares verdict, message, position
   and written text with what is expected. Most tests walk a table: a row's text goes through
   Exactly into a heap copy without a spare byte, the library reads that copy, and the test frees
   it at the end of the row. Mismatches add up in the `failures` counter that main reads after the
   last test. No test depends on another having run, since each one prepares its own buffers and
   results. */
static void TestCheck(void) {
    size_t i;
    for (i = 0; i < sizeof Cases / sizeof Cases[0]; ++i) {
        const struct CheckCase* c = &Cases[i];
        /* A length of 0 in the table means "measure it". A text holding a NUL has to give its
           length, because strlen would stop at that NUL and the rest would go unchecked. */
        const size_t length = c->length != 0 ? c->length : strlen(c->text);
        char* text = Exactly(c->text, length);
        dorvak_result result;
        dorvak_verdict verdict;
        memset(&result, 0x5A, sizeof result); /* whatever was there is overwritten */
        verdict = dorvak_check(text, length, &result);
        EXPECT(verdict == c->verdict, c->text);
        EXPECT(result.verdict == c->verdict, c->text);
        EXPECT(result.kind == c->kind, c->text);
        EXPECT_TEXT(result.country, c->country, c->text);
        EXPECT_TEXT(result.correction, c->correction, c->text);
        EXPECT(result.position == c->position, c->text);
        EXPECT_TEXT(result.message, c->message, c->text);
        /* Without a result, the same verdict. */
        EXPECT(dorvak_check(text, length, NULL) == c->verdict, c->text);
        free(text);
    }
}

/* The expected keys follow 97 - (89 x bank + 15 x branch + 3 x account) mod 97. For 30004 00001
   12345678901 the sum is 37039707074, the remainder 24 and the key 73. Account 12345678925 brings
   the remainder to 96, so the key is 01 and needs its leading zero; an account of zeros leaves 0,
   so the key is 97 and never 00. */
static void TestKey(void) {
    static const struct {
        const char* account;
        const char* key;
    } keys[] = {
        /* Remainders that a slip in the weights or the letters would change. */
        {"30004 00001 12345678901", "73"}, {"30004 00001 12345678925", "01"},
        {"30004 00001 12345678922", "10"}, {"3000400001abcdefghijk", "40"},
        {"30004 00001 ABCDEFGHIJK", "40"}, {"00000 00000 00000000000", "97"},
        {"99999 99999 99999999999", "44"},
    };
    size_t i;
    /* Two digits and the terminating NUL. */
    char key[3];
    dorvak_result result;
    for (i = 0; i < sizeof keys / sizeof keys[0]; ++i) {
        char* account = Exactly(keys[i].account, strlen(keys[i].account));
        EXPECT(dorvak_rib_key(account, strlen(keys[i].account), key, &result) == DORVAK_VALID,
               keys[i].account);
        EXPECT_TEXT(key, keys[i].key, keys[i].account);
        EXPECT_TEXT(result.message, "", keys[i].account);
        free(account);
    }
    /* A refused account must leave an empty key, not the one from the last turn of the loop above,
       which is still in the buffer when this call starts. */
    EXPECT(dorvak_rib_key("3000400001", 10, key, &result) == DORVAK_INVALID, "10");
    EXPECT_TEXT(key, "", "no key for 10 characters");
    EXPECT_TEXT(result.message, "10 lettres ou chiffres au lieu de 21", "10");
    /* Spaces are accepted between the groups but a hyphen is not. Positions count from 1: five
       digits come first, so the hyphen is at 6. */
    EXPECT(dorvak_rib_key("30004-00001 12345678901", 23, key, &result) == DORVAK_INVALID, "-");
    EXPECT(result.position == 6, "position of the hyphen");
    EXPECT_TEXT(result.message, "position 6 : caractère « - » non permis", "-");
}

/* A RIB may come with its key (23 characters) or without it (21), in which case the key is
   computed first. The count is of letters and digits: the first call passes 23 bytes, two of them
   spaces, and is still an account without a key. The country changes the check digits but not the
   account, so the same RIB gives FR76, MC58 and NC49. */
static void TestIban(void) {
    char iban[DORVAK_IBAN_SIZE];
    dorvak_result result;
    EXPECT(dorvak_iban_from_rib("30004 00001 12345678901", 23, NULL, iban, &result) == DORVAK_VALID,
           "21 characters");
    EXPECT_TEXT(iban, "FR7630004000011234567890173", "FR by default");
    EXPECT_TEXT(result.country, "FR", "FR by default");
    EXPECT(dorvak_iban_from_rib("30004000011234567890173", 23, "mc", iban, &result) == DORVAK_VALID,
           "23 characters");
    EXPECT_TEXT(iban, "MC5830004000011234567890173", "Monaco");
    EXPECT_TEXT(result.country, "MC", "Monaco");
    EXPECT(dorvak_iban_from_rib("300040000112345678901", 21, "nc", iban, &result) == DORVAK_VALID,
           "21 digits");
    EXPECT_TEXT(iban, "NC4930004000011234567890173", "New Caledonia");
    EXPECT_TEXT(result.country, "NC", "New Caledonia");
    /* A key that is given is checked, never replaced by the right one: 74 instead of 73 is refused
       and the IBAN buffer is emptied, although it held New Caledonia's IBAN just before. */
    EXPECT(dorvak_iban_from_rib("30004000011234567890174", 23, "FR", iban, &result) ==
               DORVAK_INVALID,
           "a wrong key");
    EXPECT_TEXT(iban, "", "no IBAN over a wrong key");
    EXPECT_TEXT(result.message,
                "la clé RIB 74 ne correspond pas au compte : pas d'IBAN sans la bonne clé",
                "a wrong key");
    EXPECT(dorvak_iban_from_rib("3000A000011234567890173", 23, "FR", iban, &result) ==
               DORVAK_INVALID,
           "a letter in the bank code");
    EXPECT(result.position == 5, "a letter in the bank code");
    /* Germany has IBANs, but this function takes the countries that use the French RIB, and the
       message lists them. The refused code is quoted when there is one; for an empty country the
       message leaves the quotation out. */
    EXPECT(dorvak_iban_from_rib("30004000011234567890173", 23, "DE", iban, &result) ==
               DORVAK_INVALID,
           "Germany");
    EXPECT_TEXT(result.message,
                "pays « DE » non pris en charge : FR, MC, BL, GF, GP, MF, MQ, NC, PF, PM, RE, "
                "TF, WF ou YT",
                "Germany");
    EXPECT(dorvak_iban_from_rib("30004000011234567890173", 23, "FRA", iban, &result) ==
               DORVAK_INVALID,
           "three letters");
    EXPECT(dorvak_iban_from_rib("30004000011234567890173", 23, "", iban, &result) == DORVAK_INVALID,
           "no country");
    EXPECT_TEXT(result.message,
                "pays non pris en charge : FR, MC, BL, GF, GP, MF, MQ, NC, PF, PM, RE, TF, WF "
                "ou YT",
                "no country");
}

/* Domestic accounts of every kind of country: check characters computed, checked, absent. */
static void TestIbanFromParts(void) {
    /* Leaving out the national check characters makes the library compute them and put them where
       the country wants them: 45 between Spain's branch and account, X in front of Italy's bank
       code, 7 at the end of Norway's number, and in Iceland a 3 before the last digit, 551073039
       becoming 5510730339. When they are given they must be right, as with Spain's 46. */
    static const struct {
        const char* account;
        const char* country;
        dorvak_verdict verdict;
        const char* iban; /* or the message */
        /* Counted among the letters and digits, spaces left out: in "NWBK 6016A3 31926819" the A
           is the ninth, though it is the tenth byte. 0 when the error has no single place. */
        int position;
    } cases[] = {
        {"37040044 0532013000", "DE", DORVAK_VALID, "DE89370400440532013000", 0},
        {"2100 0418 0200051332", "es", DORVAK_VALID, "ES9121000418450200051332", 0},
        {"2100 0418 45 0200051332", "ES", DORVAK_VALID, "ES9121000418450200051332", 0},
        {"2100 0418 46 0200051332", "ES", DORVAK_INVALID,
         "le compte ne s'accorde pas avec ses chiffres de contrôle nationaux « 46 » : pas "
         "d'IBAN sans les bons",
         0},
        {"05428 11101 000000123456", "IT", DORVAK_VALID, "IT60X0542811101000000123456", 0},
        {"30014 00001 01203683601", "CG", DORVAK_VALID, "CG3930014000010120368360135", 0},
        {"SN010 01520 000485000030", "SN", DORVAK_VALID, "SN08SN0100152000048500003035", 0},
        {"SN010 01520 000485000030 36", "SN", DORVAK_INVALID,
         "le compte ne s'accorde pas avec sa clé RIB « 36 » : pas d'IBAN sans la bonne", 0},
        {"250 1200000589", "MK", DORVAK_VALID, "MK07250120000058984", 0},
        {"250 12000A0589", "MK", DORVAK_INVALID,
         "le contrôle national ne pèse pas les lettres de ce compte : donnez-le avec ses "
         "chiffres de contrôle nationaux",
         0},
        {"250 12000A0589 84", "MK", DORVAK_VALID, "MK4425012000A058984", 0},
        {"0159 26 007654 551073039", "IS", DORVAK_VALID, "IS140159260076545510730339", 0},
        {"NWBK 601613 31926819", "GB", DORVAK_VALID, "GB29NWBK60161331926819", 0},
        {"NWBK 6016A3 31926819", "GB", DORVAK_INVALID,
         "compte GB (Royaume-Uni), position 9 : « A » au lieu d'un chiffre", 9},
        {"8601 11 1794", "NO", DORVAK_VALID, "NO9386011117947", 0},
        {"8601 11", "NO", DORVAK_INVALID,
         "6 lettres ou chiffres au lieu de 11 (ou 10 sans son caractère de contrôle national) "
         "pour un compte NO (Norvège)",
         0},
        {"30004 00001 12345678901", "mc", DORVAK_VALID, "MC5830004000011234567890173", 0},
        {"1234", "XX", DORVAK_INVALID,
         "pays « XX » inconnu du registre des IBAN et des formats nationaux", 0},
        {"1234", NULL, DORVAK_INVALID, "pays manquant : le pointeur est nul", 0},
    };
    size_t i;
    for (i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const size_t length = strlen(cases[i].account);
        char* account = Exactly(cases[i].account, length);
        /* Starts non-empty so that the empty text expected after a refusal shows that the call
           cleared the buffer. */
        char iban[DORVAK_IBAN_SIZE] = "xx";
        dorvak_result result;
        EXPECT(dorvak_iban_from_parts(account, length, cases[i].country, iban, &result) ==
                   cases[i].verdict,
               cases[i].account);
        if (cases[i].verdict == DORVAK_VALID) {
            EXPECT_TEXT(iban, cases[i].iban, cases[i].account);
            /* The country in the result is in capitals even when the caller wrote "es" or "mc",
               hence the comparison with the IBAN's first two letters and not with the argument. */
            EXPECT(strncmp(result.country, cases[i].iban, 2) == 0, cases[i].account);
        } else {
            EXPECT_TEXT(iban, "", cases[i].account);
            EXPECT_TEXT(result.message, cases[i].iban, cases[i].account);
            EXPECT(result.position == cases[i].position, cases[i].account);
        }
        free(account);
    }
}

/* One buffer serves all the calls, sized for the longer, grouped form. Input may be in small
   letters and spaced anyhow; the output is rebuilt from the letters and digits, so "fr 76
   3000400001 ..." comes out in regular groups of four. */
static void TestFormat(void) {
    char iban[DORVAK_GROUPED_IBAN_SIZE];
    dorvak_result result;
    const char* any = "fr 76 3000400001 1234567890173";
    EXPECT(dorvak_iban_format(any, strlen(any), DORVAK_GROUPED, iban, &result) == DORVAK_VALID,
           any);
    EXPECT_TEXT(iban, "FR76 3000 4000 0112 3456 7890 173", "grouped");
    EXPECT(dorvak_iban_format(any, strlen(any), DORVAK_ELECTRONIC, iban, &result) == DORVAK_VALID,
           any);
    EXPECT_TEXT(iban, "FR7630004000011234567890173", "electronic");
    /* The longest IBAN of the registry, grouped, fills the buffer to its NUL. */
    any = "RU0304452522540817810538091310419";
    /* 33 characters make eight groups of four and a last one of one: 33 + 8 spaces = 41 bytes, and
       the NUL makes 42. */
    EXPECT(dorvak_iban_format(any, strlen(any), DORVAK_GROUPED, iban, &result) == DORVAK_VALID,
           any);
    EXPECT_TEXT(iban, "RU03 0445 2522 5408 1781 0538 0913 1041 9", "Russia");
    any = "IBAN RU03 0445 2522 5408 1781 0538 0913 1041 9"; /* the paper form */
    EXPECT(dorvak_iban_format(any, strlen(any), DORVAK_ELECTRONIC, iban, &result) == DORVAK_VALID,
           any);
    EXPECT_TEXT(iban, "RU0304452522540817810538091310419", "the word IBAN dropped");
    any = "FR7730004000011234567890173";
    /* The RIB key 73 agrees with the account and the check digits 77 do not, so 76 can be worked
       out. The corrected IBAN goes to result.correction alone; the output buffer stays empty so
       that a caller who ignores the verdict does not use a corrected IBAN unawares. */
    EXPECT(dorvak_iban_format(any, strlen(any), DORVAK_GROUPED, iban, &result) ==
               DORVAK_CORRECTABLE,
           any);
    EXPECT_TEXT(iban, "", "no IBAN written when it is wrong");
    EXPECT_TEXT(result.correction, "FR7630004000011234567890173", any);
    any = "30004000011234567890173";
    EXPECT(dorvak_iban_format(any, strlen(any), DORVAK_GROUPED, iban, &result) == DORVAK_INVALID,
           any);
    EXPECT_TEXT(result.message, "c'est un RIB, pas un IBAN", any);
    EXPECT(dorvak_iban_format(any, strlen(any), (dorvak_iban_form)7, iban, &result) ==
               DORVAK_INVALID,
           "form 7");
    /* What is taken for another identifier is no IBAN, said as such: never a BIC's length. */
    {
        /* The order matters: the loop expects the BIC message at index 1 and the general one
           elsewhere. The third text is a RIB with a wrong key, which gets the general message and
           not the one for a right RIB. */
        const char* others[] = {"hello", "BNPAFRPP", "30004000011234567890174", "3000400001"};
        size_t i;
        for (i = 0; i < sizeof others / sizeof others[0]; ++i) {
            EXPECT(dorvak_iban_format(others[i], strlen(others[i]), DORVAK_GROUPED, iban,
                                      &result) == DORVAK_INVALID,
                   others[i]);
            EXPECT_TEXT(iban, "", others[i]);
            EXPECT_TEXT(result.message,
                        i == 1 ? "c'est un BIC, pas un IBAN"
                               : "pas un IBAN : un IBAN commence par les deux lettres de son "
                                 "pays et deux chiffres de contrôle",
                        others[i]);
        }
    }
}

/* A null input or output pointer gives DORVAK_INVALID, and a message where a result is passed. The
   output buffers start as "xx", so finding them empty shows that they are cleared even when there
   was no text to read. */
static void TestNullPointers(void) {
    char key[3] = "xx";
    char iban[DORVAK_GROUPED_IBAN_SIZE] = "xx";
    dorvak_result result;
    EXPECT(dorvak_check(NULL, 23, &result) == DORVAK_INVALID, "check(NULL)");
    EXPECT_TEXT(result.message, "aucun texte : le pointeur est nul", "check(NULL)");
    EXPECT(dorvak_check(NULL, 0, NULL) == DORVAK_INVALID, "check(NULL, NULL)");
    EXPECT(dorvak_rib_key(NULL, 21, key, &result) == DORVAK_INVALID, "rib_key(NULL)");
    EXPECT_TEXT(key, "", "rib_key(NULL)");
    EXPECT(dorvak_rib_key("30004000011234567890", 21, NULL, &result) == DORVAK_INVALID,
           "rib_key(key NULL)");
    EXPECT_TEXT(result.message, "aucune place pour la clé : le pointeur est nul", "key NULL");
    EXPECT(dorvak_iban_from_rib(NULL, 21, NULL, iban, NULL) == DORVAK_INVALID, "iban(NULL)");
    EXPECT_TEXT(iban, "", "iban(NULL)");
    /* The account is right, so the null output buffer is the one cause of the refusal. */
    EXPECT(dorvak_iban_from_rib("300040000112345678901", 21, NULL, NULL, &result) == DORVAK_INVALID,
           "iban(iban NULL)");
    EXPECT(dorvak_iban_from_parts(NULL, 3, "DE", iban, &result) == DORVAK_INVALID, "parts(NULL)");
    EXPECT_TEXT(result.message, "aucun compte : le pointeur est nul", "parts(NULL)");
    EXPECT(dorvak_iban_from_parts("123", 3, "DE", NULL, &result) == DORVAK_INVALID,
           "parts(iban NULL)");
    EXPECT(dorvak_iban_format(NULL, 3, DORVAK_GROUPED, iban, &result) == DORVAK_INVALID,
           "format(NULL)");
    EXPECT(dorvak_iban_format("FR", 2, DORVAK_GROUPED, NULL, &result) == DORVAK_INVALID,
           "format(iban NULL)");
}

/* What C callers and other languages' bindings lay out by hand: kept as the ABI is. */
static void TestLayout(void) {
    /* The offsets leave 3 bytes for the country, two letters and a NUL (8 to 11), and 256 for the
       message (64 to 320). A change in any field's size or order breaks programs already built
       against the old layout, so a failure here means an incompatible interface, not a number to
       update. */
    EXPECT(sizeof(dorvak_result) == 320, "sizeof(dorvak_result)");
    EXPECT(offsetof(dorvak_result, verdict) == 0, "verdict");
    EXPECT(offsetof(dorvak_result, kind) == 4, "kind");
    EXPECT(offsetof(dorvak_result, country) == 8, "country");
    EXPECT(offsetof(dorvak_result, correction) == 11, "correction");
    EXPECT(offsetof(dorvak_result, position) == 60, "position");
    EXPECT(offsetof(dorvak_result, message) == 64, "message");
    /* C lets the compiler choose the integer type of an enum, and some options make it shorter
       than int. The offsets above hold only while verdict and kind take four bytes each. */
    EXPECT(sizeof(dorvak_verdict) == sizeof(int), "enums are ints");
}

static void TestVersion(void) {
    char expected[32];
    /* The macros are fixed when this test is compiled, while dorvak_version() answers from the
       library it is linked with; a header and a library of different versions are caught here. */
    sprintf(expected, "%d.%d.%d", DORVAK_VERSION_MAJOR, DORVAK_VERSION_MINOR, DORVAK_VERSION_PATCH);
    EXPECT_TEXT(dorvak_version(), expected, "the library's version is the header's");
}

int main(void) {
    TestCheck();
    TestKey();
    TestIban();
    TestIbanFromParts();
    TestFormat();
    TestNullPointers();
    TestLayout();
    TestVersion();
    /* The exit status tells a test runner the outcome: 1 if at least one expectation failed, 0
       otherwise. */
    if (failures != 0) {
        fprintf(stderr, "%d échec(s)\n", failures);
        return 1;
    }
    puts("dorvak.h : tout est juste");
    return 0;
}
