/* Checks the identifiers given on the command line with libdorvak: the verdict and why, a
   right RIB or IBAN taken apart with its bank where Dorvak's lists name it, the key and the
   IBAN of a 21-character account, and the IBAN of another country's account written
   "DE:37040044 0532013000"; "--en" first for English messages:
       cc example.c $(pkg-config --cflags --libs dorvak) -o example
       ./example "FR76 3000 4000 0112 3456 7890 174" BNPAFRPP "30004 00001 12345678901"  */
#include <dorvak.h>
#include <stdio.h>
#include <string.h>

/* A part of a right identifier, as a printf argument: its length, then where it starts. */
#define PART(answer, part) (int)(answer).part.length, (answer).iban + (answer).part.start

int main(int argc, char** argv) {
    dorvak_language language = DORVAK_FRENCH;
    int status = 0;
    int i = 1;
    if (argc > 1 && strcmp(argv[1], "--en") == 0) {
        language = DORVAK_ENGLISH;
        ++i;
    }
    for (; i < argc; ++i) {
        const char* text = argv[i];
        dorvak_answer answer;
        answer.size = sizeof answer;              /* always, before a call */
        if (strlen(text) > 3 && text[2] == ':') { /* a country's code, then its account */
            const dorvak_country* country = dorvak_country_find(text, 2);
            if (dorvak_make_iban(text + 3, strlen(text + 3), text, 2, language, &answer) ==
                DORVAK_VALID) {
                printf("%s : IBAN %s (%s)\n", text, answer.iban,
                       language == DORVAK_ENGLISH ? country->name_en : country->name_fr);
            } else {
                printf("%s : erreur : %s (%s)\n", text, answer.message,
                       dorvak_reason_name(answer.reason));
                status = 1;
            }
            continue;
        }
        if (dorvak_make_rib(text, strlen(text), language, &answer) == DORVAK_VALID) {
            printf("%s : clé %.*s, IBAN %s\n", text, PART(answer, key), answer.iban);
            continue;
        }
        switch (dorvak_examine(text, strlen(text), language, &answer)) {
        case DORVAK_VALID:
            if (answer.kind == DORVAK_BIC) {
                printf("%s : juste\n", text);
            } else {
                dorvak_bank bank;
                bank.size = sizeof bank; /* as for dorvak_answer */
                printf("%s : juste (banque %.*s, compte %.*s)", text, PART(answer, bank),
                       PART(answer, account));
                /* The bank behind the code, where Dorvak's lists name it. */
                if (dorvak_find_bank(text, strlen(text), language, &bank, NULL) == DORVAK_VALID &&
                    bank.found) {
                    printf(" : %s, %s", bank.name,
                           bank.bic_count > 0 ? bank.bics[0] : "BIC inconnu");
                }
                printf("\n");
            }
            break;
        case DORVAK_CORRECTABLE: /* message: "à corriger : " and the right IBAN, grouped */
            printf("%s : %s (%s)\n", text, answer.message, dorvak_reason_name(answer.reason));
            status = 1;
            break;
        case DORVAK_DOUBTFUL:
            printf("%s : %s (%s)\n", text, answer.message, dorvak_reason_name(answer.reason));
            status = 1;
            break;
        case DORVAK_INVALID:
            printf("%s : erreur : %s (%s)\n", text, answer.message,
                   dorvak_reason_name(answer.reason));
            status = 1;
            break;
        }
    }
    return status;
}
