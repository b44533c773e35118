/* The C interface from many threads at once, each on every case, in both languages, the
   countries' table on its first use, and the bank lists: the same answers as alone
   (ThreadSanitizer, in its build, reports any shared state). */
#include "check_cases.h"

#include <dorvak.h>
#include <pthread.h>
#include <stdio.h>
#include <string.h>

/* Makes the same library calls in eight threads at once and counts the answers that differ from
   the expected ones. main gives each thread its own slot of wrong, CheckAll adds to that slot
   alone, and main sums the slots after joining, so the counting itself needs no lock. The
   countries come first, then 200 rounds over the cases. */
enum { Threads = 8, Rounds = 200 };

static void* CheckAll(void* argument) {
    long* wrong = (long*)argument;
    int round;
    size_t i;
    /* The countries' table, built on its first use, from every thread at once. */
    for (i = 0; i < dorvak_country_count(); ++i) {
        const dorvak_country* country = dorvak_country_at(i);
        if (country == NULL || country->code == NULL || strlen(country->code) != 2 ||
            dorvak_country_find(country->code, 2) != country) {
            ++*wrong;
        }
    }
    for (round = 0; round < Rounds; ++round) {
        for (i = 0; i < sizeof Cases / sizeof Cases[0]; ++i) {
            const struct CheckCase* c = &Cases[i];
            /* A case's length of 0 means the text is measured with strlen; another value is passed
               as it is. */
            const size_t length = c->length != 0 ? c->length : strlen(c->text);
            dorvak_result result;
            dorvak_answer answer;
            dorvak_bank bank;
            char key[3];
            if (dorvak_check(c->text, length, &result) != c->verdict ||
                strcmp(result.message, c->message) != 0 ||
                strcmp(result.correction, c->correction) != 0 || result.position != c->position) {
                ++*wrong;
            }
            answer.size = sizeof answer;
            /* Even rounds ask in French and odd ones in English, 100 of each, and the verdict must
               not depend on it. */
            if (dorvak_examine(c->text, length, round % 2 == 0 ? DORVAK_FRENCH : DORVAK_ENGLISH,
                               &answer) != c->verdict ||
                answer.verdict != (int32_t)c->verdict) {
                ++*wrong;
            }
            /* The 23 counts the two spaces: 5 + 1 + 5 + 1 + 11. */
            if (dorvak_rib_key("30004 00001 12345678901", 23, key, NULL) != DORVAK_VALID ||
                strcmp(key, "73") != 0) {
                ++*wrong;
            }
            bank.size = sizeof bank;
            /* Both calls fill the same bank, so the name compared is that of the second, for
               30004. */
            if (dorvak_find_bank(c->text, length, DORVAK_FRENCH, &bank, NULL) != c->verdict ||
                dorvak_find_bank("30004", 5, DORVAK_ENGLISH, &bank, NULL) != DORVAK_VALID ||
                strcmp(bank.name, "BNP Paribas") != 0) {
                ++*wrong;
            }
        }
    }
    return NULL;
}

int main(void) {
    pthread_t threads[Threads];
    long wrong[Threads] = {0};
    long total = 0;
    int i;
    for (i = 0; i < Threads; ++i) {
        if (pthread_create(&threads[i], NULL, CheckAll, &wrong[i]) != 0) {
            fprintf(stderr, "pthread_create a échoué\n");
            return 1;
        }
    }
    for (i = 0; i < Threads; ++i) {
        /* The slot is read only after the join, when its thread has finished writing. */
        pthread_join(threads[i], NULL);
        total += wrong[i];
    }
    if (total != 0) {
        fprintf(stderr, "%ld réponses fausses sur %d fils d'exécution\n", total, Threads);
        return 1;
    }
    puts("dorvak.h sur plusieurs fils : tout est juste");
    return 0;
}
