/* A text of more bytes than an int counts, its faulty character past them: the message says
   where, and `position`, an int, says the largest position it holds, never a negative one. */
#include <dorvak.h>
#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(void) {
    /* "3", then spaces (which a RIB or an IBAN may hold anywhere), then a hyphen. */
    const size_t length = (size_t)INT_MAX + 3;
    char* text = (char*)malloc(length);
    if (text == NULL) {
        fputs("test_dorvak_huge : pas assez de mémoire pour le texte\n", stderr);
        return 1;
    }
    memset(text, ' ', length);
    text[0] = '3';
    text[length - 1] = '-';
    dorvak_result result;
    const dorvak_verdict verdict = dorvak_check(text, length, &result);
    free(text);
    int failures = 0;
    if (verdict != DORVAK_INVALID || result.position != INT_MAX) {
        fprintf(stderr, "verdict %d, position %d au lieu de %d, %d\n", (int)verdict,
                result.position, (int)DORVAK_INVALID, INT_MAX);
        ++failures;
    }
    if (strcmp(result.message, "position 2147483650 : caractère « - » non permis") != 0) {
        fprintf(stderr, "message « %s »\n", result.message);
        ++failures;
    }
    printf("%d passed, %d failed\n", 2 - failures, failures);
    return failures == 0 ? 0 : 1;
}
