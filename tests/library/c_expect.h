/* What the C tests of the interface share: their checks, and texts with nothing after them. */
#ifndef DORVAK_C_EXPECT_H
#define DORVAK_C_EXPECT_H

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int failures = 0;

#define EXPECT(condition, what)                                                                    \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            ++failures;                                                                            \
            fprintf(stderr, "%s:%d: %s: %s\n", __FILE__, __LINE__, (what), #condition);            \
        }                                                                                          \
    } while (0)

#define EXPECT_TEXT(actual, expected, what)                                                        \
    do {                                                                                           \
        if (strcmp((actual), (expected)) != 0) {                                                   \
            ++failures;                                                                            \
            fprintf(stderr, "%s:%d: %s: « %s » au lieu de « %s »\n", __FILE__, __LINE__, (what),   \
                    (actual), (expected));                                                         \
        }                                                                                          \
    } while (0)

/* The text in a buffer of its length alone, no NUL after it: a read past `length` is caught. */
static char* Exactly(const char* text, size_t length) {
    char* copy = (char*)malloc(length > 0 ? length : 1);
    if (copy == NULL) {
        abort();
    }
    memcpy(copy, text, length);
    return copy;
}

#endif /* DORVAK_C_EXPECT_H */
