/* The answers of dorvak_check to texts of every kind, for the tests of the C interface. */
#ifndef DORVAK_CHECK_CASES_H
#define DORVAK_CHECK_CASES_H

#include <dorvak.h>
#include <stddef.h>

/* Pairs each input text with the complete answer expected for it, so that one table pins down the
   C interface's verdict, kind, country, correction, position and French message together. The
   types are plain C and the data is static, so a C test can include the header and walk the rows
   with no setup. Rows are independent and hold string literals only, so nothing needs freeing and
   their order carries no meaning. A field that does not apply holds an empty string or 0, not a
   null pointer. */
struct CheckCase {
    const char* text;
    /* The shorthand cannot serve a text with a NUL inside, since strlen would stop there: that row
       gives 26, for 23 digits, the NUL and two more. A length below the text's own cuts it, as 4
       leaves just FR76 of a full IBAN. */
    size_t length; /* 0: strlen(text) */
    /* A wrong check digit is correctable only where a second, national check still vouches for the
       account. With no such check, or when it fails too, the row is doubtful. */
    dorvak_verdict verdict;
    /* Stays set on invalid texts whose form was recognised. One forbidden character makes it
       unknown, even after a complete RIB. */
    dorvak_kind kind;
    /* Taken from the text for IBANs and BICs, and FR for each RIB. It is empty for an unknown kind
       or country and for the malformed BICs, even where FR can be read in them. */
    const char* country;
    /* Filled in the correctable rows alone, in capitals without spaces, whereas the message shows
       the same IBAN in groups of four. */
    const char* correction;
    /* Counts characters from 1, not bytes; 0 means no single character is at fault. A forbidden
       character is counted in the text as typed, spaces included, but a misplaced one is counted
       without them: the B of "30004 0000B" is 10, not 11. A leading word IBAN is not counted
       either. */
    int position;
    /* UTF-8, and empty exactly when the verdict is valid. It may count within a field: where
       position is 10, the text says 5, the place inside the branch code. */
    const char* message;
};

/* A RIB alone has a single check, so a mismatch cannot tell which side is wrong and no correction
   is offered. */
static const char KeyDisagrees[] =
    "à vérifier : la clé RIB ne correspond pas au compte : l'erreur peut être dans le compte "
    "comme dans la clé";

/* The main account's key is 73: 89 × 30004 + 15 × 1 + 3 × 12345678901 leaves 24 modulo 97, and 97
   - 24 = 73. So FR77 with key 73 is corrected to FR76, while key 74 under FR76 fails both checks
   and is doubtful. A literal is split after a hex escape when a hex digit follows, because the
   escape would otherwise swallow that digit. */
static const struct CheckCase Cases[] = {
    /* RIBs: the fast path and the reader's, a wrong key, the format's errors. */
    {"30004000011234567890173", 0, DORVAK_VALID, DORVAK_RIB, "FR", "", 0, ""},
    {"30004 00001 12345678901 73", 0, DORVAK_VALID, DORVAK_RIB, "FR", "", 0, ""},
    {"30004\xC2\xA0"
     "00001\tabcdefghijk 40",
     0, DORVAK_VALID, DORVAK_RIB, "FR", "", 0, ""},
    {"30004000011234567890174", 0, DORVAK_DOUBTFUL, DORVAK_RIB, "FR", "", 0, KeyDisagrees},
    {"3000400001123456789017", 0, DORVAK_INVALID, DORVAK_RIB, "FR", "", 0,
     "22 lettres ou chiffres au lieu de 23 (RIB)"},
    {"30004 0000B 12345678901 73", 0, DORVAK_INVALID, DORVAK_RIB, "FR", "", 10,
     "code guichet 0000B : « B » (position 5) n'est pas un chiffre"},
    {"30004 00001 12345678901 73.", 0, DORVAK_INVALID, DORVAK_UNKNOWN, "", "", 27,
     "position 27 : caractère « . » non permis"},
    /* IBANs: France's with its RIB key, every form; corrections and doubts. */
    {"FR7630004000011234567890173", 0, DORVAK_VALID, DORVAK_IBAN, "FR", "", 0, ""},
    {"FR76 3000 4000 0112 3456 7890 173", 0, DORVAK_VALID, DORVAK_IBAN, "FR", "", 0, ""},
    {"fr76 3000 4000 0112 3456 7890 173", 0, DORVAK_VALID, DORVAK_IBAN, "FR", "", 0, ""},
    {"FR7730004000011234567890173", 0, DORVAK_CORRECTABLE, DORVAK_IBAN, "FR",
     "FR7630004000011234567890173", 0, "à corriger : FR76 3000 4000 0112 3456 7890 173"},
    {"FR7630004000011234567890174", 0, DORVAK_DOUBTFUL, DORVAK_IBAN, "FR", "", 0,
     "à vérifier : le compte ne s'accorde ni avec sa clé RIB ni avec les chiffres de contrôle "
     "de l'IBAN"},
    {"MC5830004000011234567890173", 0, DORVAK_VALID, DORVAK_IBAN, "MC", "", 0, ""},
    {"FR763000400001123456789017", 0, DORVAK_INVALID, DORVAK_IBAN, "FR", "", 0,
     "IBAN FR (France) : 26 caractères au lieu de 27"},
    /* Other countries: without national digits, and each kind of national rule once. */
    {"DE89 3704 0044 0532 0130 00", 0, DORVAK_VALID, DORVAK_IBAN, "DE", "", 0, ""},
    {"DE88370400440532013000", 0, DORVAK_DOUBTFUL, DORVAK_IBAN, "DE", "", 0,
     "à vérifier : les chiffres de contrôle de l'IBAN ne s'accordent pas avec le compte, et ce "
     "pays n'a pas de chiffres de contrôle nationaux qui disent où est l'erreur"},
    {"GB29NWBK6016133192681A", 0, DORVAK_INVALID, DORVAK_IBAN, "GB", "", 22,
     "IBAN GB (Royaume-Uni), position 22 : « A » au lieu d'un chiffre"},
    {"GB2XNWBK60161331926819", 0, DORVAK_INVALID, DORVAK_IBAN, "GB", "", 4,
     "chiffres de contrôle de l'IBAN 2X : « X » (position 2) n'est pas un chiffre"},
    {"BE68539007547034", 0, DORVAK_VALID, DORVAK_IBAN, "BE", "", 0, ""},
    {"BE69539007547034", 0, DORVAK_CORRECTABLE, DORVAK_IBAN, "BE", "BE68539007547034", 0,
     "à corriger : BE68 5390 0754 7034"},
    {"BE68539007547035", 0, DORVAK_DOUBTFUL, DORVAK_IBAN, "BE", "", 0,
     "à vérifier : le compte ne s'accorde ni avec ses chiffres de contrôle nationaux ni avec "
     "les chiffres de contrôle de l'IBAN"},
    {"IT60X0542811101000000123456", 0, DORVAK_VALID, DORVAK_IBAN, "IT", "", 0, ""},
    {"IT60Y0542811101000000123456", 0, DORVAK_DOUBTFUL, DORVAK_IBAN, "IT", "", 0,
     "à vérifier : le compte ne s'accorde ni avec sa lettre CIN ni avec les chiffres de contrôle "
     "de l'IBAN"},
    {"ES9121000418450200051332", 0, DORVAK_VALID, DORVAK_IBAN, "ES", "", 0, ""},
    {"NO9386011117947", 0, DORVAK_VALID, DORVAK_IBAN, "NO", "", 0, ""},
    {"FI2112345600000785", 0, DORVAK_VALID, DORVAK_IBAN, "FI", "", 0, ""},
    {"XX89370400440532013000", 0, DORVAK_INVALID, DORVAK_IBAN, "", "", 0,
     "IBAN : pays « XX » inconnu du registre des IBAN"},
    /* The paper form, the word IBAN in front: its positions are the IBAN's own. A BIC of a
       bank named IBAN stays one. */
    {"IBAN FR76 3000 4000 0112 3456 7890 173", 0, DORVAK_VALID, DORVAK_IBAN, "FR", "", 0, ""},
    {"iban fr77 3000 4000 0112 3456 7890 173", 0, DORVAK_CORRECTABLE, DORVAK_IBAN, "FR",
     "FR7630004000011234567890173", 0, "à corriger : FR76 3000 4000 0112 3456 7890 173"},
    {"IBAN GB29NWBK6016133192681A", 0, DORVAK_INVALID, DORVAK_IBAN, "GB", "", 22,
     "IBAN GB (Royaume-Uni), position 22 : « A » au lieu d'un chiffre"},
    {"IBAN RU03 0445 2522 5408 1781 0538 0913 1041 9", 0, DORVAK_VALID, DORVAK_IBAN, "RU", "", 0,
     ""},
    {"IBANFR12XXX", 0, DORVAK_VALID, DORVAK_BIC, "FR", "", 0, ""},
    /* BICs. */
    {"BNPAFRPP", 0, DORVAK_VALID, DORVAK_BIC, "FR", "", 0, ""},
    {"deutdeff500", 0, DORVAK_VALID, DORVAK_BIC, "DE", "", 0, ""},
    {"BNP1FRPP", 0, DORVAK_INVALID, DORVAK_BIC, "", "", 4,
     "BIC, position 4 : « 1 » au lieu d'une lettre (code de la banque)"},
    {"BNPAQQPP", 0, DORVAK_INVALID, DORVAK_BIC, "", "", 0, "BIC : pays « QQ » inconnu (ISO 3166)"},
    {"BNPAFRP", 0, DORVAK_INVALID, DORVAK_BIC, "", "", 0, "BIC : 7 caractères au lieu de 8 ou 11"},
    /* Nothing of these. */
    {"ABC", 0, DORVAK_INVALID, DORVAK_UNKNOWN, "", "", 0,
     "3 lettres ou chiffres : ni un RIB (23 chiffres et lettres), ni un IBAN (pays et chiffres "
     "de contrôle en tête), ni un BIC (8 ou 11)"},
    {"", 0, DORVAK_INVALID, DORVAK_UNKNOWN, "", "", 0, "vide"},
    {" \t ", 0, DORVAK_INVALID, DORVAK_UNKNOWN, "", "", 0, "vide"},
    {"\xE2\x82\xAC", 0, DORVAK_INVALID, DORVAK_UNKNOWN, "", "", 1,
     "position 1 : caractère « € » non permis"},
    /* Not UTF-8: read as Windows-1252, as ribkey reads such a line. */
    {"30004 00001 12345678901 73 \xE9", 0, DORVAK_INVALID, DORVAK_UNKNOWN, "", "", 28,
     "position 28 : caractère « é » non permis"},
    /* A NUL inside, and a length shorter than the text: only `length` bytes count. */
    {"30004000011234567890173\0"
     "99",
     26, DORVAK_INVALID, DORVAK_UNKNOWN, "", "", 24,
     "position 24 : caractère de contrôle U+0000 non permis"},
    {"30004000011234567890173 garbage", 23, DORVAK_VALID, DORVAK_RIB, "FR", "", 0, ""},
    /* The line end that fgets leaves, and no other. */
    {"FR7630004000011234567890173\n", 0, DORVAK_VALID, DORVAK_IBAN, "FR", "", 0, ""},
    {"30004000011234567890173\r\n", 0, DORVAK_VALID, DORVAK_RIB, "FR", "", 0, ""},
    {"BNPAFRPP\n\n", 0, DORVAK_INVALID, DORVAK_UNKNOWN, "", "", 9,
     "position 9 : caractère de contrôle U+000A non permis"},
    {"\nBNPAFRPP", 0, DORVAK_INVALID, DORVAK_UNKNOWN, "", "", 1,
     "position 1 : caractère de contrôle U+000A non permis"},
    {"FR7630004000011234567890173", 4, DORVAK_INVALID, DORVAK_IBAN, "FR", "", 0,
     "IBAN FR (France) : 4 caractères au lieu de 27"},
};

#endif
