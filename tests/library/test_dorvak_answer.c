/* The full answer of the C interface (dorvak_examine, dorvak_make_rib, dorvak_make_iban,
   dorvak_check_row), its reasons, both languages, the identifier taken apart, and the
   countries. */

#include "c_expect.h"

#include <dorvak.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* An answer full of garbage but for its size, as a caller's stack would hold it. */
static void Fresh(dorvak_answer* answer) {
    /* 0x5A is the letter Z, so a text field that the library forgets to write is not empty by
       chance, and a number is not 0 by chance. */
    memset(answer, 0x5A, sizeof *answer);
    /* Must come after the memset, which would overwrite it. The library reads this size before
       writing anything and refuses a struct smaller than it expects, as TestSizeAndNulls checks. */
    answer->size = sizeof *answer;
}

/* Bank 30004, branch 00001, account 12345678901, key 73. FrenchIban is the same account with FR76
   in front, so the tests can go from one to the other. Both are arrays and not pointers because
   the static tables below use them as initializers: an array's address is a constant in C, a
   pointer variable's value is not. */
static const char Rib[] = "30004000011234567890173";
static const char FrenchIban[] = "FR7630004000011234567890173";

/* One text and the whole answer expected for it. TestExamine compares every column;
   TestExamineIsCheck reuses the texts alone. */
struct ExamineCase {
    const char* text;
    dorvak_language language;
    dorvak_verdict verdict;
    dorvak_kind kind;
    /* Names the check that failed, while the verdict says whether a correction follows. With two
       checks, one failing alone can be put right: in FR77...173 the RIB key agrees, in FR49...174
       the IBAN's digits do. In FR76...174 both fail, so the answer is a doubt. A German IBAN or a
       bare RIB has a single check, and its failure is a doubt too. */
    dorvak_reason reason;
    const char* country;
    /* Counted in characters from 1 over the text as given, spaces and the word IBAN included; 0
       when the error has no place. In "IBAN GB29 NWBK 6016 1331 9268 1A" the A is the 22nd
       character of the IBAN, and 5 more for "IBAN " and 5 spaces put it at 32. */
    unsigned position;
    /* Counted in bytes from 0. Before the B of "0000B", a no-break space takes two bytes in UTF-8
       and one in code page 1252: the position is 11 in both, the offset 11 in the first and 10 in
       the second. An offset of 0 is also that of the first byte, so it means something only when
       position is not 0. */
    unsigned offset;
    const char* normal; /* DORVAK_VALID; else the correction */
    const char* message;
};

/* Every reason that a text can have, in both languages for most. */
static const struct ExamineCase ExamineCases[] = {
    {"30004 00001 12345678901 73", DORVAK_FRENCH, DORVAK_VALID, DORVAK_RIB, DORVAK_REASON_NONE,
     "FR", 0, 0, Rib, ""},
    {"IBAN fr76 3000 4000 0112 3456 7890 173\n", DORVAK_ENGLISH, DORVAK_VALID, DORVAK_IBAN,
     DORVAK_REASON_NONE, "FR", 0, 0, FrenchIban, ""},
    {"bnpa fr pp xxx", DORVAK_FRENCH, DORVAK_VALID, DORVAK_BIC, DORVAK_REASON_NONE, "FR", 0, 0,
     "BNPAFRPPXXX", ""},
    {" \t ", DORVAK_FRENCH, DORVAK_INVALID, DORVAK_UNKNOWN, DORVAK_REASON_EMPTY, "", 0, 0, "",
     "vide"},
    {"", DORVAK_ENGLISH, DORVAK_INVALID, DORVAK_UNKNOWN, DORVAK_REASON_EMPTY, "", 0, 0, "",
     "empty"},
    /* A character no identifier holds: placed in the text, counted in characters, a byte
       offset besides; UTF-8 of two bytes before it, or code page 1252 of one. */
    {"30004 00001 12345678901 73.", DORVAK_FRENCH, DORVAK_INVALID, DORVAK_UNKNOWN,
     DORVAK_REASON_CHARACTER, "", 27, 26, "", "position 27 : caractère « . » non permis"},
    {"30004\xC2\xA0"
     "00001 é",
     DORVAK_ENGLISH, DORVAK_INVALID, DORVAK_UNKNOWN, DORVAK_REASON_CHARACTER, "", 13, 13, "",
     "position 13: character “é” not allowed"},
    {"3000\x01", DORVAK_ENGLISH, DORVAK_INVALID, DORVAK_UNKNOWN, DORVAK_REASON_CHARACTER, "", 5, 4,
     "", "position 5: control character U+0001 not allowed"},
    {"3000400001123456789017", DORVAK_ENGLISH, DORVAK_INVALID, DORVAK_RIB, DORVAK_REASON_LENGTH,
     "FR", 0, 0, "", "22 letters or digits instead of 23 (RIB)"},
    {"FR763000400001123456789017", DORVAK_FRENCH, DORVAK_INVALID, DORVAK_IBAN, DORVAK_REASON_LENGTH,
     "FR", 0, 0, "", "IBAN FR (France) : 26 caractères au lieu de 27"},
    {"hello", DORVAK_ENGLISH, DORVAK_INVALID, DORVAK_BIC, DORVAK_REASON_LENGTH, "", 0, 0, "",
     "BIC: 5 characters instead of 8 or 11"},
    {"A1234", DORVAK_ENGLISH, DORVAK_INVALID, DORVAK_UNKNOWN, DORVAK_REASON_NOT_IDENTIFIER, "", 0,
     0, "",
     "5 letters or digits: neither a RIB (23 digits and letters), nor an IBAN (country and check "
     "digits first), nor a BIC (8 or 11)"},
    {"XX12 3456 7890 1234", DORVAK_FRENCH, DORVAK_INVALID, DORVAK_IBAN,
     DORVAK_REASON_UNKNOWN_COUNTRY, "", 0, 0, "",
     "IBAN : pays « XX » inconnu du registre des IBAN"},
    {"XX12 3456 7890 1234", DORVAK_ENGLISH, DORVAK_INVALID, DORVAK_IBAN,
     DORVAK_REASON_UNKNOWN_COUNTRY, "", 0, 0, "",
     "IBAN: country “XX” unknown to the IBAN registry"},
    /* A character of the wrong kind: placed among the identifier's letters and digits by the
       message, in the text by `position`, past spaces, a no-break space of two bytes (or of
       one in code page 1252) and the word IBAN. */
    {"GB29NWBK6016133192681A", DORVAK_ENGLISH, DORVAK_INVALID, DORVAK_IBAN, DORVAK_REASON_FORMAT,
     "GB", 22, 21, "", "IBAN GB (United Kingdom), position 22: “A” instead of a digit"},
    {"IBAN GB29 NWBK 6016 1331 9268 1A", DORVAK_FRENCH, DORVAK_INVALID, DORVAK_IBAN,
     DORVAK_REASON_FORMAT, "GB", 32, 31, "",
     "IBAN GB (Royaume-Uni), position 22 : « A » au lieu d'un chiffre"},
    {"30004\xC2\xA0"
     "0000B 12345678901 73",
     DORVAK_FRENCH, DORVAK_INVALID, DORVAK_RIB, DORVAK_REASON_FORMAT, "FR", 11, 11, "",
     "code guichet 0000B : « B » (position 5) n'est pas un chiffre"},
    {"30004\xA0"
     "0000B 12345678901 73",
     DORVAK_ENGLISH, DORVAK_INVALID, DORVAK_RIB, DORVAK_REASON_FORMAT, "FR", 11, 10, "",
     "branch code 0000B: “B” (position 5) is not a digit"},
    {"GB2X NWBK 6016 1331 9268 19", DORVAK_ENGLISH, DORVAK_INVALID, DORVAK_IBAN,
     DORVAK_REASON_FORMAT, "GB", 4, 3, "", "IBAN check digits 2X: “X” (position 2) is not a digit"},
    {"BNPA1RPP", DORVAK_ENGLISH, DORVAK_INVALID, DORVAK_BIC, DORVAK_REASON_FORMAT, "", 5, 4, "",
     "BIC, position 5: “1” instead of a letter (country code)"},
    {"BNPAQQPP", DORVAK_FRENCH, DORVAK_INVALID, DORVAK_BIC, DORVAK_REASON_BIC_COUNTRY, "", 0, 0, "",
     "BIC : pays « QQ » inconnu (ISO 3166)"},
    /* The checks: which one is wrong, whether the answer is a correction or a doubt. */
    {"FR7730004000011234567890173", DORVAK_ENGLISH, DORVAK_CORRECTABLE, DORVAK_IBAN,
     DORVAK_REASON_IBAN_CHECK_DIGITS, "FR", 0, 0, FrenchIban,
     "to correct: FR76 3000 4000 0112 3456 7890 173"},
    {"FR4930004000011234567890174", DORVAK_FRENCH, DORVAK_CORRECTABLE, DORVAK_IBAN,
     DORVAK_REASON_RIB_KEY, "FR", 0, 0, FrenchIban,
     "à corriger : FR76 3000 4000 0112 3456 7890 173"},
    {"BE41539007547035", DORVAK_ENGLISH, DORVAK_CORRECTABLE, DORVAK_IBAN,
     DORVAK_REASON_NATIONAL_CHECK, "BE", 0, 0, "BE68539007547034",
     "to correct: BE68 5390 0754 7034"},
    {"DE88370400440532013000", DORVAK_ENGLISH, DORVAK_DOUBTFUL, DORVAK_IBAN,
     DORVAK_REASON_IBAN_CHECK_DIGITS, "DE", 0, 0, "",
     "to verify: the IBAN's check digits do not agree with the account, and this country has no "
     "national check digits to say where the mistake is"},
    {"30004 00001 12345678901 74", DORVAK_ENGLISH, DORVAK_DOUBTFUL, DORVAK_RIB,
     DORVAK_REASON_RIB_KEY, "FR", 0, 0, "",
     "to verify: the RIB key does not match the account: the mistake may be in the account as "
     "well as in the key"},
    {"FR7630004000011234567890174", DORVAK_FRENCH, DORVAK_DOUBTFUL, DORVAK_IBAN,
     DORVAK_REASON_BOTH_CHECKS, "FR", 0, 0, "",
     "à vérifier : le compte ne s'accorde ni avec sa clé RIB ni avec les chiffres de contrôle de "
     "l'IBAN"},
    {"FR7630004000011234567890174", DORVAK_ENGLISH, DORVAK_DOUBTFUL, DORVAK_IBAN,
     DORVAK_REASON_BOTH_CHECKS, "FR", 0, 0, "",
     "to verify: the account agrees neither with its RIB key nor with the IBAN's check digits"},
    {"ES9121000418450200051333", DORVAK_ENGLISH, DORVAK_DOUBTFUL, DORVAK_IBAN,
     DORVAK_REASON_BOTH_CHECKS, "ES", 0, 0, "",
     "to verify: the account agrees neither with its national check digits nor with the IBAN's "
     "check digits"},
};

/* The language of each row changes the message and nothing else: the pairs of rows with the same
   text, such as "XX12 3456 7890 1234", expect the same verdict, reason and position. */
static void TestExamine(void) {
    size_t i;
    for (i = 0; i < sizeof ExamineCases / sizeof ExamineCases[0]; ++i) {
        const struct ExamineCase* c = &ExamineCases[i];
        const size_t length = strlen(c->text);
        char* text = Exactly(c->text, length);
        dorvak_answer answer;
        Fresh(&answer);
        EXPECT(dorvak_examine(text, length, c->language, &answer) == c->verdict, c->text);
        /* The size belongs to the caller and must come back unchanged, so that the same struct can
           be passed again. */
        EXPECT(answer.size == sizeof answer, c->text);
        /* The answer holds its enums as 32-bit integers, so that its layout does not depend on the
           compiler's choice for enums; hence the casts here and below. */
        EXPECT(answer.verdict == (int32_t)c->verdict, c->text);
        EXPECT(answer.kind == (int32_t)c->kind, c->text);
        EXPECT(answer.reason == (int32_t)c->reason, c->text);
        EXPECT_TEXT(answer.country, c->country, c->text);
        EXPECT(answer.position == c->position, c->text);
        EXPECT(answer.offset == c->offset, c->text);
        /* The table's `normal` column serves two fields. For a valid text it is expected in
           answer.normal and the correction must be empty; for a correctable one it is the reverse;
           for the other verdicts both are empty. A caller can therefore use answer.normal without
           fearing that it was altered. */
        EXPECT_TEXT(answer.normal, c->verdict == DORVAK_VALID ? c->normal : "", c->text);
        EXPECT_TEXT(answer.correction, c->verdict == DORVAK_CORRECTABLE ? c->normal : "", c->text);
        EXPECT_TEXT(answer.message, c->message, c->text);
        free(text);
    }
}

/* dorvak_check and dorvak_examine in French: the same answer. */
static void TestExamineIsCheck(void) {
    size_t i;
    /* The language column is ignored here: dorvak_check takes no language and answers in French,
       so French is what dorvak_examine is asked for. */
    for (i = 0; i < sizeof ExamineCases / sizeof ExamineCases[0]; ++i) {
        const char* text = ExamineCases[i].text;
        dorvak_result result;
        dorvak_answer answer;
        Fresh(&answer);
        /* C does not say which side of == is called first. That is harmless, since the two calls
           write to different structs. */
        EXPECT(dorvak_check(text, strlen(text), &result) ==
                   dorvak_examine(text, strlen(text), DORVAK_FRENCH, &answer),
               text);
        EXPECT(answer.kind == (int32_t)result.kind, text);
        EXPECT_TEXT(answer.country, result.country, text);
        EXPECT_TEXT(answer.correction, result.correction, text);
        EXPECT_TEXT(answer.message, result.message, text);
    }
}

/* An identifier taken apart: each part's text, as --details writes it. */
static void ExpectPart(const dorvak_answer* answer, dorvak_part part, const char* expected,
                       const char* what) {
    /* A part is a start and a length within answer->iban, not a text of its own: it has no NUL
       after it, so it is copied out and terminated before it is compared. Starts count from 0: in
       FR7630004..., the bank code 30004 starts at 4 and has length 5. */
    char text[DORVAK_ANSWER_TEXT_SIZE];
    /* The part has to end within the IBAN's characters. An absent part has length 0 and passes as
       an empty text. */
    EXPECT(part.start + part.length <= strlen(answer->iban), what);
    memcpy(text, answer->iban + part.start, part.length);
    text[part.length] = '\0';
    EXPECT_TEXT(text, expected, what);
}

/* The parts always refer to answer.iban, even when the text was a RIB: the first row has no check
   digits of its own, yet 76 is expected, from the IBAN made for it. */
static void TestParts(void) {
    static const struct {
        const char* text;
        const char* iban;
        const char* check_digits;
        const char* bank;
        const char* branch;
        const char* account;
        /* The national check characters, wherever the country puts them: after the account in
           France (start 25), between branch and account in Spain (start 12), before the bank code
           in Italy (start 4). Code that reads the parts must use their starts and not assume an
           order. */
        const char* key;
    } cases[] = {
        {"30004 00001 12345678901 73", FrenchIban, "76", "30004", "00001", "12345678901", "73"},
        {"FR14 2004 1010 0505 0001 3M02 606", "FR1420041010050500013M02606", "14", "20041", "01005",
         "0500013M026", "06"},
        {"DE89370400440532013000", "DE89370400440532013000", "89", "37040044", "", "0532013000",
         ""},
        {"GB29NWBK60161331926819", "GB29NWBK60161331926819", "29", "NWBK", "601613", "31926819",
         ""},
        {"ES9121000418450200051332", "ES9121000418450200051332", "91", "2100", "0418", "0200051332",
         "45"},
        {"IT60X0542811101000000123456", "IT60X0542811101000000123456", "60", "05428", "11101",
         "000000123456", "X"},
    };
    size_t i;
    for (i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        dorvak_answer answer;
        Fresh(&answer);
        EXPECT(dorvak_examine(cases[i].text, strlen(cases[i].text), DORVAK_FRENCH, &answer) ==
                   DORVAK_VALID,
               cases[i].text);
        EXPECT_TEXT(answer.iban, cases[i].iban, cases[i].text);
        ExpectPart(&answer, answer.check_digits, cases[i].check_digits, cases[i].text);
        ExpectPart(&answer, answer.bank, cases[i].bank, cases[i].text);
        ExpectPart(&answer, answer.branch, cases[i].branch, cases[i].text);
        ExpectPart(&answer, answer.account, cases[i].account, cases[i].text);
        ExpectPart(&answer, answer.key, cases[i].key, cases[i].text);
    }
    /* A BIC and a wrong identifier are not taken apart. */
    {
        /* Fresh fills the lengths with garbage, so a length of 0 shows that the library wrote it.
           Callers can test the length without looking at the kind first. */
        dorvak_answer answer;
        Fresh(&answer);
        dorvak_examine("BNPAFRPP", 8, DORVAK_FRENCH, &answer);
        EXPECT_TEXT(answer.iban, "", "BIC");
        EXPECT(answer.bank.length == 0 && answer.account.length == 0, "BIC");
        Fresh(&answer);
        /* One wrong IBAN check digit, so a correction exists, but the parts stay empty: they would
           describe an IBAN that the text did not hold. A caller who accepts the correction can
           examine it in turn, and it comes out valid. */
        dorvak_examine("FR7730004000011234567890173", 27, DORVAK_FRENCH, &answer);
        EXPECT_TEXT(answer.iban, "", "correctable");
        EXPECT(answer.bank.length == 0 && answer.key.length == 0, "correctable");
    }
}

/* The account comes without its key, 21 letters and digits in 23 bytes with the two spaces. The
   answer holds the completed RIB in `normal`, and in `iban` the French IBAN that the parts are
   taken from. */
static void TestMakeRib(void) {
    dorvak_answer answer;
    char* account = Exactly("30004 00001 12345678901", 23);
    Fresh(&answer);
    EXPECT(dorvak_make_rib(account, 23, DORVAK_FRENCH, &answer) == DORVAK_VALID, "make_rib");
    EXPECT_TEXT(answer.normal, Rib, "make_rib");
    EXPECT_TEXT(answer.iban, FrenchIban, "make_rib");
    ExpectPart(&answer, answer.key, "73", "make_rib");
    ExpectPart(&answer, answer.account, "12345678901", "make_rib");
    free(account);

    Fresh(&answer);
    /* 19 characters cannot be completed: the function adds the key alone and does not pad a short
       account with zeros, which might make it somebody else's. */
    EXPECT(dorvak_make_rib("3000400001123456789", 19, DORVAK_ENGLISH, &answer) == DORVAK_INVALID,
           "make_rib short");
    EXPECT(answer.reason == DORVAK_REASON_LENGTH, "make_rib short");
    EXPECT_TEXT(answer.message, "19 letters or digits instead of 21", "make_rib short");
    EXPECT_TEXT(answer.normal, "", "make_rib short");
}

/* The same work as dorvak_iban_from_parts, with the reason, a choice of language and a country
   given by pointer and length. The country may be in small letters, and when it is unknown the
   message quotes it as it was written: "xx", not "XX". */
static void TestMakeIban(void) {
    static const struct {
        const char* account;
        const char* country;
        /* The country needs no NUL after it. Of "FRA", length 2 reads FR and gives the French
           IBAN, while length 3 is refused, not cut down to FR. */
        size_t country_length;
        dorvak_language language;
        dorvak_verdict verdict;
        /* Making an IBAN is stricter than examining an account: "30004 00001 12345678901 74" is
           doubtful for dorvak_examine and invalid here, with the same reason, because no IBAN may
           be built on an account that disagrees with its own key. */
        dorvak_reason reason;
        /* The place in the text as given, spaces included, while the message counts letters and
           digits alone. In "NWBK 6016A3 31926819" the A is at 10 here and at 9 in the message. */
        unsigned position;
        const char* iban; /* or the message */
    } cases[] = {
        {"37040044 0532013000", "de", 2, DORVAK_ENGLISH, DORVAK_VALID, DORVAK_REASON_NONE, 0,
         "DE89370400440532013000"},
        {"30004 00001 12345678901", "MC", 2, DORVAK_FRENCH, DORVAK_VALID, DORVAK_REASON_NONE, 0,
         "MC5830004000011234567890173"},
        {"2100 0418 0200051332", "ES", 2, DORVAK_FRENCH, DORVAK_VALID, DORVAK_REASON_NONE, 0,
         "ES9121000418450200051332"},
        /* The country's length is the caller's: "FRA" read as its first two bytes, or not. */
        {"30004 00001 12345678901", "FRA", 2, DORVAK_FRENCH, DORVAK_VALID, DORVAK_REASON_NONE, 0,
         FrenchIban},
        {"30004 00001 12345678901", "FRA", 3, DORVAK_ENGLISH, DORVAK_INVALID,
         DORVAK_REASON_UNKNOWN_COUNTRY, 0,
         "country unknown to the IBAN registry and the national formats"},
        {"1234", "xx", 2, DORVAK_FRENCH, DORVAK_INVALID, DORVAK_REASON_UNKNOWN_COUNTRY, 0,
         "pays « xx » inconnu du registre des IBAN et des formats nationaux"},
        {"2100 0418 46 0200051332", "ES", 2, DORVAK_ENGLISH, DORVAK_INVALID,
         DORVAK_REASON_NATIONAL_CHECK, 0,
         "the account does not agree with its national check digits “46”: no IBAN without the "
         "right ones"},
        {"SN010 01520 000485000030 36", "SN", 2, DORVAK_FRENCH, DORVAK_INVALID,
         DORVAK_REASON_RIB_KEY, 0,
         "le compte ne s'accorde pas avec sa clé RIB « 36 » : pas d'IBAN sans la bonne"},
        {"30004 00001 12345678901 74", "FR", 2, DORVAK_ENGLISH, DORVAK_INVALID,
         DORVAK_REASON_RIB_KEY, 0,
         "the RIB key 74 does not match the account: no IBAN without the right key"},
        {"NWBK 6016A3 31926819", "GB", 2, DORVAK_ENGLISH, DORVAK_INVALID, DORVAK_REASON_FORMAT, 10,
         "account GB (United Kingdom), position 9: “A” instead of a digit"},
        {"8601 11", "NO", 2, DORVAK_ENGLISH, DORVAK_INVALID, DORVAK_REASON_LENGTH, 0,
         "6 letters or digits instead of 11 (or 10 without its national check character) for an "
         "account of NO (Norway)"},
    };
    size_t i;
    for (i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const size_t length = strlen(cases[i].account);
        char* account = Exactly(cases[i].account, length);
        /* The country in a buffer of its given length: nothing is read past it. */
        char* country = Exactly(cases[i].country, cases[i].country_length);
        dorvak_answer answer;
        Fresh(&answer);
        EXPECT(dorvak_make_iban(account, length, country, cases[i].country_length,
                                cases[i].language, &answer) == cases[i].verdict,
               cases[i].account);
        EXPECT(answer.reason == (int32_t)cases[i].reason, cases[i].account);
        EXPECT(answer.position == cases[i].position, cases[i].account);
        if (cases[i].verdict == DORVAK_VALID) {
            EXPECT_TEXT(answer.normal, cases[i].iban, cases[i].account);
            EXPECT_TEXT(answer.iban, cases[i].iban, cases[i].account);
            EXPECT(strncmp(answer.country, cases[i].iban, 2) == 0, cases[i].account);
        } else {
            /* After a refusal no IBAN is left in `normal`, and the table's `iban` column holds the
               message instead. */
            EXPECT_TEXT(answer.normal, "", cases[i].account);
            EXPECT_TEXT(answer.message, cases[i].iban, cases[i].account);
        }
        free(country);
        free(account);
    }
}

/* A struct too small for this version's fields, or none: nothing written. */
static void TestSizeAndNulls(void) {
    dorvak_answer answer;
    unsigned char before[sizeof answer];
    Fresh(&answer);
    /* One byte short is enough: a caller built with a smaller struct would otherwise have the
       memory behind it overwritten. */
    answer.size = sizeof answer - 1;
    /* Taken after the size is changed, so that the copy differs from the answer only if the
       library writes to it. The comparison covers every byte, padding included. */
    memcpy(before, &answer, sizeof answer);
    EXPECT(dorvak_examine(Rib, 23, DORVAK_FRENCH, &answer) == DORVAK_INVALID, "small");
    EXPECT(memcmp(before, &answer, sizeof answer) == 0, "small: untouched");
    /* The first 21 characters of Rib are the account without its key, a right input for both
       functions. The size is thus the one reason to refuse, and a single comparison afterwards
       covers both calls. */
    EXPECT(dorvak_make_rib(Rib, 21, DORVAK_FRENCH, &answer) == DORVAK_INVALID, "small");
    EXPECT(dorvak_make_iban(Rib, 21, "FR", 2, DORVAK_FRENCH, &answer) == DORVAK_INVALID, "small");
    EXPECT(memcmp(before, &answer, sizeof answer) == 0, "small: untouched");
    EXPECT(dorvak_examine(Rib, 23, DORVAK_FRENCH, NULL) == DORVAK_INVALID, "NULL answer");

    Fresh(&answer);
    /* With a struct of the right size, a null pointer is explained like any other error: a reason
       of its own and a message in the language asked for. */
    EXPECT(dorvak_examine(NULL, 23, DORVAK_ENGLISH, &answer) == DORVAK_INVALID, "NULL text");
    EXPECT(answer.reason == DORVAK_REASON_ARGUMENT, "NULL text");
    EXPECT_TEXT(answer.message, "no text: the pointer is null", "NULL text");
    Fresh(&answer);
    EXPECT(dorvak_make_iban("123", 3, NULL, 2, DORVAK_FRENCH, &answer) == DORVAK_INVALID,
           "NULL country");
    EXPECT(answer.reason == DORVAK_REASON_ARGUMENT, "NULL country");
    EXPECT_TEXT(answer.message, "pays manquant : le pointeur est nul", "NULL country");
    Fresh(&answer);
    EXPECT(dorvak_make_rib(NULL, 21, DORVAK_FRENCH, &answer) == DORVAK_INVALID, "NULL account");
    EXPECT(answer.reason == DORVAK_REASON_ARGUMENT, "NULL account");
    /* A language this library does not know: French. */
    Fresh(&answer);
    /* The cast makes a value that the enum does not name, as a binding in another language could
       pass. */
    dorvak_examine("hello", 5, (dorvak_language)7, &answer);
    EXPECT_TEXT(answer.message, "BIC : 5 caractères au lieu de 8 ou 11", "language 7");
}

/* A text of the row, in a buffer of its length alone; NULL for a cell the row does not have. */
static dorvak_text Cell(const char* text) {
    /* NULL and "" differ: NULL is a cell that the row does not have, "" one that it has and left
       empty. In the table below, a key of "" gives "Clé RIB : vide", while a key of NULL beside a
       branch code is an error in the call itself. */
    dorvak_text cell;
    cell.text = text == NULL ? NULL : Exactly(text, strlen(text));
    cell.length = text == NULL ? 0 : strlen(text);
    return cell;
}

/* Releases the copies made by Cell. Absent cells need no test, since free does nothing with NULL;
   the casts are there because the row's texts are pointers to const. */
static void FreeRow(dorvak_row* row) {
    size_t i;
    free((void*)row->rib.text);
    for (i = 0; i < 4; ++i) {
        free((void*)row->rib_parts[i].text);
    }
    free((void*)row->iban.text);
    free((void*)row->bic.text);
}

/* A row may give the same account several times, as a RIB, as a RIB in four parts and as an IBAN,
   with a BIC besides. Each text is judged on its own, then they are compared with one another:
   same account, same country, same bank. The message joins the findings with " ; ", worst first,
   and the verdict and reason are those of the first. */
static void TestRows(void) {
    static const struct {
        const char* rib;
        /* Bank code, branch code, account number and key, in that order. Give all four or none:
           the last row has a branch code alone and is refused with DORVAK_REASON_ARGUMENT. */
        const char* parts[4];
        const char* iban;
        const char* bic;
        dorvak_language language;
        dorvak_verdict verdict;
        dorvak_reason reason;
        /* For a right row this is one text out of several: the IBAN if the row has one, else the
           RIB, else the BIC. The first three rows show each case. */
        const char* normal; /* DORVAK_VALID; else the correction */
        const char* message;
    } cases[] = {
        {Rib,
         {NULL, NULL, NULL, NULL},
         FrenchIban,
         "BNPAFRPP",
         DORVAK_FRENCH,
         DORVAK_VALID,
         DORVAK_REASON_NONE,
         FrenchIban,
         ""},
        {NULL,
         {"30004", "00001", "12345678901", "73"},
         NULL,
         "bnpafrpp",
         DORVAK_ENGLISH,
         DORVAK_VALID,
         DORVAK_REASON_NONE,
         Rib,
         ""},
        {NULL,
         {NULL, NULL, NULL, NULL},
         NULL,
         "BNPAFRPPXXX",
         DORVAK_FRENCH,
         DORVAK_VALID,
         DORVAK_REASON_NONE,
         "BNPAFRPPXXX",
         ""},
        /* Monaco's IBAN and a French bank's BIC: one banking country. */
        {NULL,
         {NULL, NULL, NULL, NULL},
         "MC5830004000011234567890173",
         "BNPAFRPP",
         DORVAK_ENGLISH,
         DORVAK_VALID,
         DORVAK_REASON_NONE,
         "MC5830004000011234567890173",
         ""},
        {Rib,
         {NULL, NULL, NULL, NULL},
         "FR1420041010050500013M02606",
         NULL,
         DORVAK_ENGLISH,
         DORVAK_DOUBTFUL,
         DORVAK_REASON_NOT_SAME_ACCOUNT,
         "",
         "to verify: the IBAN is not the RIB's"},
        {"20041010050500013M02606",
         {"30004", "00001", "12345678901", "73"},
         NULL,
         NULL,
         DORVAK_FRENCH,
         DORVAK_DOUBTFUL,
         DORVAK_REASON_NOT_SAME_ACCOUNT,
         "",
         "à vérifier : RIB et RIB ne sont pas le même compte"},
        {Rib,
         {NULL, NULL, NULL, NULL},
         "DE89370400440532013000",
         NULL,
         DORVAK_FRENCH,
         DORVAK_DOUBTFUL,
         DORVAK_REASON_OTHER_COUNTRY,
         "",
         "à vérifier : l'IBAN est d'un autre pays (DE) que le RIB"},
        {NULL,
         {NULL, NULL, NULL, NULL},
         "DE89370400440532013000",
         "BNPAFRPP",
         DORVAK_ENGLISH,
         DORVAK_DOUBTFUL,
         DORVAK_REASON_OTHER_COUNTRY,
         "",
         "to verify: the BIC is of another country (FR) than the IBAN (DE)"},
        /* A BIC that the bank lists give another bank, in either direction; nothing claimed
           where either bank is unknown, or where the BIC is the same code's in Monaco. */
        {Rib,
         {NULL, NULL, NULL, NULL},
         NULL,
         "CRLYFRPP",
         DORVAK_FRENCH,
         DORVAK_DOUBTFUL,
         DORVAK_REASON_OTHER_BANK,
         "",
         "à vérifier : le BIC CRLYFRPP est celui du Crédit lyonnais, le code banque 30004 celui de "
         "BNP Paribas"},
        {NULL,
         {NULL, NULL, NULL, NULL},
         "FR14 2004 1010 0505 0001 3M02 606",
         "BNPAFRPPXXX",
         DORVAK_ENGLISH,
         DORVAK_DOUBTFUL,
         DORVAK_REASON_OTHER_BANK,
         "",
         "to verify: BIC BNPAFRPPXXX belongs to BNP Paribas, bank code 20041 to La Banque "
         "Postale"},
        {Rib,
         {NULL, NULL, NULL, NULL},
         NULL,
         "ZZZZFRPP",
         DORVAK_FRENCH,
         DORVAK_VALID,
         DORVAK_REASON_NONE,
         Rib,
         ""},
        {"99999000011234567890152",
         {NULL, NULL, NULL, NULL},
         NULL,
         "CRLYFRPP",
         DORVAK_FRENCH,
         DORVAK_VALID,
         DORVAK_REASON_NONE,
         "99999000011234567890152",
         ""},
        {Rib,
         {NULL, NULL, NULL, NULL},
         NULL,
         "BNPAMCM1",
         DORVAK_FRENCH,
         DORVAK_VALID,
         DORVAK_REASON_NONE,
         Rib,
         ""},
        /* Findings worst first: the doubt, then the correction, whose IBAN is the answer's. */
        {NULL,
         {"30004", "00001", "12345678901", "73"},
         "FR7730004000011234567890173",
         "DEUTDEFF",
         DORVAK_ENGLISH,
         DORVAK_DOUBTFUL,
         DORVAK_REASON_OTHER_COUNTRY,
         "",
         "to verify: the BIC is of another country (DE) than the RIB ; to correct: IBAN: FR76 "
         "3000 4000 0112 3456 7890 173"},
        {NULL,
         {NULL, NULL, NULL, NULL},
         "FR7730004000011234567890173",
         "BNPAFRPP",
         DORVAK_FRENCH,
         DORVAK_CORRECTABLE,
         DORVAK_REASON_IBAN_CHECK_DIGITS,
         FrenchIban,
         "à corriger : IBAN : FR76 3000 4000 0112 3456 7890 173"},
        /* An error first, whatever follows; a part named by its own name. */
        {"3000400001123456789017",
         {NULL, NULL, NULL, NULL},
         "BE69539007547034",
         NULL,
         DORVAK_ENGLISH,
         DORVAK_INVALID,
         DORVAK_REASON_LENGTH,
         "",
         "RIB: 22 letters or digits instead of 23 (RIB) ; to correct: IBAN: BE68 5390 0754 7034"},
        {NULL,
         {"30004", "1", "12345678901", "73"},
         NULL,
         NULL,
         DORVAK_FRENCH,
         DORVAK_INVALID,
         DORVAK_REASON_LENGTH,
         "",
         "Code guichet : 1 caractère au lieu de 5 (des zéros en tête perdus par le tableur ?)"},
        {NULL,
         {"3000A", "00001", "12345678901", "73"},
         NULL,
         NULL,
         DORVAK_ENGLISH,
         DORVAK_INVALID,
         DORVAK_REASON_FORMAT,
         "",
         "Bank code: “A” (position 5) is not a digit"},
        {NULL,
         {"30004", "00001", "12345678901", ""},
         NULL,
         NULL,
         DORVAK_FRENCH,
         DORVAK_INVALID,
         DORVAK_REASON_LENGTH,
         "",
         "Clé RIB : vide"},
        {NULL,
         {NULL, NULL, NULL, NULL},
         "FR76 3000 4000 0112 3456 7890 17é",
         NULL,
         DORVAK_ENGLISH,
         DORVAK_INVALID,
         DORVAK_REASON_CHARACTER,
         "",
         "IBAN, position 33: character “é” not allowed"},
        {NULL,
         {NULL, NULL, NULL, NULL},
         "",
         " ",
         DORVAK_FRENCH,
         DORVAK_INVALID,
         DORVAK_REASON_EMPTY,
         "",
         "vide"},
        {NULL,
         {NULL, "00001", NULL, NULL},
         NULL,
         NULL,
         DORVAK_ENGLISH,
         DORVAK_INVALID,
         DORVAK_REASON_ARGUMENT,
         "",
         "RIB in parts: the bank code, the branch code, the account number and the key, all "
         "four"},
    };
    size_t i;
    for (i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        dorvak_row row;
        dorvak_answer answer;
        size_t part;
        const char* what = cases[i].message;
        /* Zero first, then the size, which the memset would erase. Zeroed cells are absent cells,
           so a row built this way needs only the texts it has. */
        memset(&row, 0, sizeof row);
        row.size = sizeof row;
        row.rib = Cell(cases[i].rib);
        for (part = 0; part < 4; ++part) {
            row.rib_parts[part] = Cell(cases[i].parts[part]);
        }
        row.iban = Cell(cases[i].iban);
        row.bic = Cell(cases[i].bic);
        Fresh(&answer);
        EXPECT(dorvak_check_row(&row, cases[i].language, &answer) == cases[i].verdict, what);
        EXPECT(answer.reason == (int32_t)cases[i].reason, what);
        EXPECT_TEXT(answer.message, cases[i].message, what);
        EXPECT_TEXT(answer.normal, cases[i].verdict == DORVAK_VALID ? cases[i].normal : "", what);
        /* The correction is expected only when the whole row is correctable. In the row with
           DEUTDEFF the message does give the corrected IBAN, but the BIC's country raises a doubt,
           so the field stays empty. */
        EXPECT_TEXT(answer.correction,
                    cases[i].verdict == DORVAK_CORRECTABLE ? cases[i].normal : "", what);
        /* A row has several texts, so one number could not say which of them it refers to. The
           place is in the message, with the name of the cell: "IBAN, position 33" for the é, after
           32 characters, spaces included. */
        EXPECT(answer.position == 0, what);
        FreeRow(&row);
    }
    /* A right row taken apart: the IBAN's account, else the RIB's. */
    {
        /* When a row holds both RIB and IBAN, the answer describes the IBAN: its kind is
           DORVAK_IBAN and the parts are starts and lengths within that IBAN. */
        dorvak_row row;
        dorvak_answer answer;
        memset(&row, 0, sizeof row);
        row.size = sizeof row;
        row.rib = Cell(Rib);
        row.iban = Cell(FrenchIban);
        Fresh(&answer);
        EXPECT(dorvak_check_row(&row, DORVAK_FRENCH, &answer) == DORVAK_VALID, "parts of a row");
        EXPECT(answer.kind == DORVAK_IBAN, "parts of a row");
        EXPECT_TEXT(answer.iban, FrenchIban, "parts of a row");
        ExpectPart(&answer, answer.branch, "00001", "parts of a row");
        ExpectPart(&answer, answer.key, "73", "parts of a row");
        FreeRow(&row);
    }
    /* No row, or one too small for this version: refused. */
    {
        /* The row has a size of its own, checked like the answer's. The outcome differs, though:
           with a good answer and a bad row there is room to report, so the reason is written,
           whereas a bad answer is left untouched. */
        dorvak_row row;
        dorvak_answer answer;
        memset(&row, 0, sizeof row);
        row.size = sizeof row - 1;
        Fresh(&answer);
        EXPECT(dorvak_check_row(&row, DORVAK_FRENCH, &answer) == DORVAK_INVALID, "small row");
        EXPECT(answer.reason == DORVAK_REASON_ARGUMENT, "small row");
        Fresh(&answer);
        EXPECT(dorvak_check_row(NULL, DORVAK_FRENCH, &answer) == DORVAK_INVALID, "NULL row");
        EXPECT(answer.reason == DORVAK_REASON_ARGUMENT, "NULL row");
    }
}

/* These names are part of the interface, since a program may store or compare them: they do not
   change with the language. */
static void TestReasonNames(void) {
    EXPECT_TEXT(dorvak_reason_name(DORVAK_REASON_NONE), "none", "names");
    EXPECT_TEXT(dorvak_reason_name(DORVAK_REASON_RIB_KEY), "rib_key", "names");
    EXPECT_TEXT(dorvak_reason_name(DORVAK_REASON_IBAN_CHECK_DIGITS), "iban_check_digits", "names");
    EXPECT_TEXT(dorvak_reason_name(DORVAK_REASON_ARGUMENT), "argument", "names");
    EXPECT_TEXT(dorvak_reason_name(DORVAK_REASON_OTHER_COUNTRY), "other_country", "names");
    EXPECT_TEXT(dorvak_reason_name(DORVAK_REASON_OTHER_BANK), "other_bank", "names");
    /* This takes DORVAK_REASON_OTHER_BANK to be the last reason. If one is added after it, this
       line must use the new last one, or the value will have a name and the test will fail. */
    EXPECT_TEXT(dorvak_reason_name((dorvak_reason)(DORVAK_REASON_OTHER_BANK + 1)), "unknown",
                "names");
    /* Below the range. A lookup that checked the upper bound alone would read before the start of
       its table. */
    EXPECT_TEXT(dorvak_reason_name((dorvak_reason)-1), "unknown", "names");
}

/* First the rules that every entry keeps, then a few countries compared value by value. */
static void TestCountries(void) {
    const size_t count = dorvak_country_count();
    size_t i;
    size_t sepa = 0;
    /* A lower bound, so that countries can be added without touching the test. */
    EXPECT(count >= 118, "count");
    /* Valid indexes go from 0 to count - 1, and the first one past them gives NULL, so a caller
       may also loop until NULL. */
    EXPECT(dorvak_country_at(count) == NULL, "past the end");
    for (i = 0; i < count; ++i) {
        const dorvak_country* country = dorvak_country_at(i);
        dorvak_answer answer;
        EXPECT(country != NULL, "at");
        /* The failure is already counted; going on would read through a null pointer and end the
           run before the other tests. */
        if (country == NULL) {
            continue;
        }
        EXPECT(strlen(country->code) == 2, country->code);
        /* Strictly ascending codes: the list is sorted and has no duplicate. For i == 0 the ||
           stops before i - 1, which would wrap round to the largest size_t. */
        EXPECT(i == 0 || strcmp(dorvak_country_at(i - 1)->code, country->code) < 0, country->code);
        /* Compares pointers: both functions give the address of the same entry, not copies that
           the caller would have to free. */
        EXPECT(dorvak_country_find(country->code, 2) == country, country->code);
        EXPECT(strlen(country->name_fr) > 0 && strlen(country->name_en) > 0, country->code);
        EXPECT(strlen(country->example) == country->iban_length, country->code);
        EXPECT(strncmp(country->example, country->code, 2) == 0, country->code);
        /* In the IBAN registry's notation, "!" marks a fixed length: 5!n is exactly five digits. */
        EXPECT(strchr(country->bban_format, '!') != NULL, country->code);
        /* DORVAK_CHECK_NONE and DORVAK_CHECK_ICELANDIC are used as the ends of the enum. A new
           kind of check added after the Icelandic one has to replace it here. */
        EXPECT(country->national_check >= DORVAK_CHECK_NONE &&
                   country->national_check <= DORVAK_CHECK_ICELANDIC,
               country->code);
        /* Each example is right, and of its country. */
        Fresh(&answer);
        EXPECT(dorvak_examine(country->example, strlen(country->example), DORVAK_FRENCH, &answer) ==
                   DORVAK_VALID,
               country->example);
        EXPECT_TEXT(answer.country, country->code, country->example);
        /* `sepa` is a flag of 0 or 1, so adding it up counts the countries. */
        sepa += (size_t)country->sepa;
    }
    EXPECT(sepa >= 41, "SEPA's countries, with France's territories");
    {
        /* Codes in small and mixed letters, "fr" and "Ch", check that the search ignores case. The
           rows also separate things easily confused: NC has a RIB key like FR but is not flagged
           as SEPA. */
        static const struct {
            const char* code;
            const char* name_fr;
            const char* name_en;
            unsigned iban_length;
            dorvak_national_check check;
            int sepa;
            /* 0 for a country that the library knows without its being in the IBAN registry, such
               as SN. Being found is therefore no proof of being in the registry. */
            int registry;
        } known[] = {
            {"fr", "France", "France", 27, DORVAK_CHECK_RIB_KEY, 1, 1},
            {"DE", "Allemagne", "Germany", 22, DORVAK_CHECK_NONE, 1, 1},
            {"Ch", "Suisse", "Switzerland", 21, DORVAK_CHECK_NONE, 1, 1},
            {"RE", "La Réunion", "Réunion", 27, DORVAK_CHECK_RIB_KEY, 1, 1},
            {"NC", "Nouvelle-Calédonie", "New Caledonia", 27, DORVAK_CHECK_RIB_KEY, 0, 1},
            {"SN", "Sénégal", "Senegal", 28, DORVAK_CHECK_RIB_KEY, 0, 0},
            {"IT", "Italie", "Italy", 27, DORVAK_CHECK_ITALIAN, 1, 1},
            {"TN", "Tunisie", "Tunisia", 24, DORVAK_CHECK_RIB_KEY, 0, 1},
            {"IS", "Islande", "Iceland", 26, DORVAK_CHECK_ICELANDIC, 1, 1},
        };
        for (i = 0; i < sizeof known / sizeof known[0]; ++i) {
            const dorvak_country* country = dorvak_country_find(known[i].code, 2);
            EXPECT(country != NULL, known[i].code);
            if (country == NULL) {
                continue;
            }
            EXPECT_TEXT(country->name_fr, known[i].name_fr, known[i].code);
            EXPECT_TEXT(country->name_en, known[i].name_en, known[i].code);
            EXPECT(country->iban_length == known[i].iban_length, known[i].code);
            EXPECT(country->national_check == (int32_t)known[i].check, known[i].code);
            EXPECT(country->sepa == known[i].sepa, known[i].code);
            EXPECT(country->registry == known[i].registry, known[i].code);
        }
    }
    EXPECT(dorvak_country_find("QQ", 2) == NULL, "QQ");
    /* One byte is read, "F", even though the text goes on. */
    EXPECT(dorvak_country_find("FR", 1) == NULL, "F");
    /* Three letters are not cut down to FR: the length must be exactly 2. */
    EXPECT(dorvak_country_find("FRA", 3) == NULL, "FRA");
    EXPECT(dorvak_country_find(NULL, 2) == NULL, "NULL");
}

/* The counterpart of Fresh for dorvak_bank. Here too the size must be set after the memset, and
   again before each call that follows a change to it. */
static void FreshBank(dorvak_bank* bank) {
    memset(bank, 0x5a, sizeof *bank); /* what a call leaves unwritten shows */
    bank->size = sizeof *bank;
}

/* dorvak_find_bank gives two answers at once: the verdict judges the text, `found` says whether
   the bank list knows the code. They are independent, as 99999 shows: a valid text with nothing
   found. The text may be a bank code alone, a RIB or an IBAN. */
static void TestBanks(void) {
    static const struct {
        const char* text;
        dorvak_verdict verdict;
        int found;
        /* The country whose list was searched, not always the IBAN's: a GP account is looked up in
           France's list and gives FR, while Monaco has its own list, where 30004 has another BIC
           than in France. Empty when there is no list, as for DE, and then the code is empty too. */
        const char* country;
        const char* code;
        const char* name;
        /* The first of the bank's BICs, or "" for a bank known without one, such as 00006. An
           empty BIC therefore does not mean that the bank was not found. */
        const char* bic;
        /* 1 for a bank that has left the list, such as 30076. It is still found and named, so a
           caller who wants active banks has to look at this flag as well as at `found`. */
        int delisted;
    } cases[] = {
        {"30004", DORVAK_VALID, 1, "FR", "30004", "BNP Paribas", "BNPAFRPP", 0},
        {"30004 00001 12345678901 73", DORVAK_VALID, 1, "FR", "30004", "BNP Paribas", "BNPAFRPP",
         0},
        {"fr76 3000 2000 0112 3456 7890 157", DORVAK_VALID, 1, "FR", "30002", "Crédit lyonnais",
         "CRLYFRPP", 0},
        /* A territory's IBAN: France's list; Monaco's: its own. */
        {"GP1120041010050500013M02606", DORVAK_VALID, 1, "FR", "20041", "La Banque Postale",
         "PSSTFRPP", 0},
        {"MC5830004000011234567890173", DORVAK_VALID, 1, "MC", "30004", "BNP PARIBAS", "BNPAMCM1",
         0},
        {"30076", DORVAK_VALID, 1, "FR", "30076", "CREDIT DU NORD", "NORDFRPP", 1},
        {"00006", DORVAK_VALID, 1, "FR", "00006",
         "Caisse des dépôts et consignations - fonds d'épargne", "", 0},
        /* Wrong check digits alone: the correction's bank. */
        {"FR7730004000011234567890173", DORVAK_CORRECTABLE, 1, "FR", "30004", "BNP Paribas",
         "BNPAFRPP", 0},
        /* Unknown to the list, or no list: found 0, and no error. */
        {"99999", DORVAK_VALID, 0, "FR", "99999", "", "", 0},
        {"MC5811222000010123456789030", DORVAK_VALID, 0, "MC", "11222", "", "", 0},
        {"DE89370400440532013000", DORVAK_VALID, 0, "", "", "", "", 0},
        /* Not an account: the text's own answer. */
        {"30004 00001 12345678901 74", DORVAK_DOUBTFUL, 0, "", "", "", "", 0},
        {"BNPAFRPP", DORVAK_VALID, 0, "", "", "", "", 0},
        {"3000", DORVAK_INVALID, 0, "", "", "", "", 0},
        {"", DORVAK_INVALID, 0, "", "", "", "", 0},
    };
    size_t i;
    for (i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        dorvak_bank bank;
        dorvak_answer answer;
        char* text = Exactly(cases[i].text, strlen(cases[i].text));
        FreshBank(&bank);
        Fresh(&answer);
        EXPECT(dorvak_find_bank(text, strlen(cases[i].text), DORVAK_FRENCH, &bank, &answer) ==
                   cases[i].verdict,
               cases[i].text);
        EXPECT(answer.verdict == (int32_t)cases[i].verdict, cases[i].text);
        EXPECT(bank.size == sizeof bank, cases[i].text);
        EXPECT(bank.found == cases[i].found, cases[i].text);
        EXPECT(bank.delisted == cases[i].delisted, cases[i].text);
        EXPECT_TEXT(bank.country, cases[i].country, cases[i].text);
        EXPECT_TEXT(bank.code, cases[i].code, cases[i].text);
        EXPECT_TEXT(bank.name, cases[i].name, cases[i].text);
        /* The date of the list is filled in whether or not a bank is found, even for an invalid
           text. */
        EXPECT_TEXT(bank.date, dorvak_bank_list_date(), cases[i].text);
        EXPECT((bank.bic_count > 0) == (cases[i].bic[0] != '\0'), cases[i].text);
        /* bics[0] is read only when the count says that there is one. */
        EXPECT_TEXT(bank.bic_count > 0 ? bank.bics[0] : "", cases[i].bic, cases[i].text);
        /* The same without an answer. */
        FreshBank(&bank);
        /* The answer is optional: with NULL the bank and the verdict are the same. Asking in
           English this time shows that the bank's name does not depend on the language. */
        EXPECT(dorvak_find_bank(text, strlen(cases[i].text), DORVAK_ENGLISH, &bank, NULL) ==
                   cases[i].verdict,
               cases[i].text);
        EXPECT_TEXT(bank.name, cases[i].name, cases[i].text);
        free(text);
    }
    {
        dorvak_bank bank;
        dorvak_answer answer;
        const char* date = dorvak_bank_list_date();
        /* Four characters, a hyphen and two more: a year and a month, without a day. */
        EXPECT(strlen(date) == 7 && date[4] == '-', date);
        /* What is wrong, in the language asked. */
        FreshBank(&bank);
        Fresh(&answer);
        /* 22 bytes holding 20 letters and digits, so three are missing from a RIB. The test looks
           for a piece of the message, enough to tell English from French without fixing the rest
           of the sentence. */
        EXPECT(dorvak_find_bank("30004 00001 1234567890", 22, DORVAK_ENGLISH, &bank, &answer) ==
                   DORVAK_INVALID,
               "short RIB");
        EXPECT(strstr(answer.message, "letters or digits instead of 23") != NULL, answer.message);
        /* The call's own errors. */
        FreshBank(&bank);
        /* The bank struct is good and the text is not, so `found` is cleared from its garbage
           value to 0. */
        EXPECT(dorvak_find_bank(NULL, 5, DORVAK_FRENCH, &bank, NULL) == DORVAK_INVALID, "NULL");
        EXPECT(bank.found == 0, "NULL");
        EXPECT(dorvak_find_bank("30004", 5, DORVAK_FRENCH, NULL, NULL) == DORVAK_INVALID,
               "no bank");
        FreshBank(&bank);
        /* One byte short, as for the answer in TestSizeAndNulls. */
        bank.size = sizeof bank - 1;
        EXPECT(dorvak_find_bank("30004", 5, DORVAK_FRENCH, &bank, NULL) == DORVAK_INVALID,
               "small bank");
        /* Four bytes of 0x5a read as one 32-bit number: `found` still holds what FreshBank put
           there. */
        EXPECT(bank.found == 0x5a5a5a5a, "nothing written");
    }
}

/* What bindings lay out by hand: fixed, whatever the compiler does with enums. */
static void TestLayout(void) {
    /* A language that calls the library through hand-written offsets reads wrong bytes, without
       any error, if a field moves. These numbers are thus promises to keep and not results to
       bring up to date. */
    EXPECT(sizeof(dorvak_answer) == 736, "sizeof(dorvak_answer)");
    EXPECT(offsetof(dorvak_answer, size) == 0, "size");
    EXPECT(offsetof(dorvak_answer, verdict) == 4, "verdict");
    EXPECT(offsetof(dorvak_answer, reason) == 12, "reason");
    EXPECT(offsetof(dorvak_answer, position) == 16, "position");
    EXPECT(offsetof(dorvak_answer, offset) == 24, "offset");
    EXPECT(offsetof(dorvak_answer, country) == 32, "country");
    /* The three identifier texts are 48 bytes apart: 36 + 48 = 84 for the correction, 84 + 48 =
       132 for the IBAN, 132 + 48 = 180 for the first of the parts. */
    EXPECT(offsetof(dorvak_answer, normal) == 36, "normal");
    EXPECT(offsetof(dorvak_answer, correction) == 84, "correction");
    EXPECT(offsetof(dorvak_answer, iban) == 132, "iban");
    EXPECT(offsetof(dorvak_answer, check_digits) == 180, "check_digits");
    EXPECT(offsetof(dorvak_answer, key) == 212, "key");
    EXPECT(offsetof(dorvak_answer, message) == 220, "message");
    EXPECT(sizeof(dorvak_bank) == 392, "sizeof(dorvak_bank)");
    EXPECT(offsetof(dorvak_bank, found) == 4, "found");
    EXPECT(offsetof(dorvak_bank, bic_count) == 12, "bic_count");
    EXPECT(offsetof(dorvak_bank, country) == 16, "country");
    EXPECT(offsetof(dorvak_bank, code) == 20, "code");
    /* The name has 256 bytes, from 28 to 284, and the BICs 96, from 284 to 380; the date takes the
       last 12, up to 392. */
    EXPECT(offsetof(dorvak_bank, name) == 28, "name");
    EXPECT(offsetof(dorvak_bank, bics) == 284, "bics");
    EXPECT(offsetof(dorvak_bank, date) == 380, "date");
}

/* The order is for reading only: each test fills its own structs, and the tables they share are
   constant. */
int main(void) {
    TestExamine();
    TestExamineIsCheck();
    TestParts();
    TestMakeRib();
    TestMakeIban();
    TestSizeAndNulls();
    TestRows();
    TestReasonNames();
    TestCountries();
    TestBanks();
    TestLayout();
    /* Checked once, after all the tests, so that one run reports the failures of every test and
       not just the first. */
    if (failures != 0) {
        fprintf(stderr, "%d échec(s)\n", failures);
        return 1;
    }
    puts("dorvak.h, réponses complètes : tout est juste");
    return 0;
}
