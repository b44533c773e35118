/* Checks the identifiers given on the command line with libdorvak, and writes the key and the
   IBAN of a 21-character account:
       cc example.c $(pkg-config --cflags --libs dorvak) -o example
       ./example "FR76 3000 4000 0112 3456 7890 174" BNPAFRPP "30004 00001 12345678901"  */
#include <dorvak.h>
#include <stdio.h>
#include <string.h>

int main(int argc, char** argv) {
    int status = 0;
    int i;
    for (i = 1; i < argc; ++i) {
        const char* text = argv[i];
        dorvak_result result;
        char key[3];
        char iban[DORVAK_IBAN_SIZE];
        if (dorvak_rib_key(text, strlen(text), key, NULL) == DORVAK_VALID &&
            dorvak_iban_from_rib(text, strlen(text), "FR", iban, NULL) == DORVAK_VALID) {
            printf("%s : clé %s, IBAN %s\n", text, key, iban);
            continue;
        }
        switch (dorvak_check(text, strlen(text), &result)) {
        case DORVAK_VALID:
            printf("%s : juste\n", text);
            break;
        case DORVAK_CORRECTABLE:
            printf("%s : %s (%s)\n", text, result.message, result.correction);
            status = 1;
            break;
        case DORVAK_DOUBTFUL:
            printf("%s : %s\n", text, result.message);
            status = 1;
            break;
        case DORVAK_INVALID:
            printf("%s : erreur : %s\n", text, result.message);
            status = 1;
            break;
        }
    }
    return status;
}
