# dorvak_options: the warnings and floating-point rules of our own targets, which link it
# PRIVATE; nothing here reaches the dependencies or the rest of a parent project.
add_library(dorvak_options INTERFACE)
target_compile_options(dorvak_options INTERFACE
    -Wall -Wextra -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast
    -Wnon-virtual-dtor -Woverloaded-virtual
    # The tests set the hardware's extended arithmetic beside ours: no contraction, no
    # fast-math, every step rounded as written.
    -ffp-contract=off -fno-fast-math
    # Inline variables weak rather than unique, which objcopy can make local (libdorvak.a).
    $<$<CXX_COMPILER_ID:GNU>:-fno-gnu-unique>)
if(DORVAK_WARNINGS_AS_ERRORS)
    target_compile_options(dorvak_options INTERFACE -Werror)
endif()
if(DORVAK_SANITIZE)
    # Every report ends the process, so that any report fails the tests.
    set(DORVAK_SANITIZER_FLAGS
        -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_compile_options(dorvak_options INTERFACE ${DORVAK_SANITIZER_FLAGS})
    target_link_options(dorvak_options INTERFACE ${DORVAK_SANITIZER_FLAGS})
endif()
if(DORVAK_SANITIZE_THREADS)
    # ribkey's threads: a data race or a lock taken in the wrong order ends the process.
    target_compile_options(dorvak_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(dorvak_options INTERFACE -fsanitize=thread)
endif()
if(DORVAK_BUILD_FUZZ)
    # Coverage for the fuzzer in everything it calls.
    target_compile_options(dorvak_options INTERFACE -fsanitize=fuzzer-no-link)
endif()
