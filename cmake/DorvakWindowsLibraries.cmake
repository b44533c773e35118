# The libraries ribkey reads workbooks with (expat, libzip over zlib), and the one its tests
# write them with (libxlsxwriter), for Windows: Debian has zlib for mingw-w64 but not the
# others, so Debian 12's own sources of them (scripts/debian-sources) are cross-built here,
# once, at configure time, into the build tree, and linked in statically as ribkey links
# everything. Defines dorvak_workbook_libraries and dorvak_xlsxwriter.

set(dorvak_sources ${PROJECT_BINARY_DIR}/debian-sources)
set(dorvak_prefix ${dorvak_sources}/prefix)
set(dorvak_packages expat=2.5.0 libzip=1.7.3 libxlsxwriter=1.1.4)
if(NOT EXISTS ${dorvak_sources}/versions.txt)
    message(STATUS "Sources Debian de expat, libzip et libxlsxwriter pour Windows")
    file(REMOVE_RECURSE ${dorvak_sources})
    execute_process(COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/debian-sources ${dorvak_sources}
            ${dorvak_packages}
        COMMAND_ERROR_IS_FATAL ANY)
endif()

# dorvak_cross_build(package source-subfolder options...): configured, built and installed
# into the prefix with the build's own toolchain, unless done already.
function(dorvak_cross_build package folder)
    set(build ${dorvak_sources}/build-${package})
    if(EXISTS ${build}/installed)
        return()
    endif()
    message(STATUS "Compilation de ${package} pour Windows")
    execute_process(COMMAND ${CMAKE_COMMAND} -S ${dorvak_sources}/${folder} -B ${build} -G Ninja
            -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE} -DCMAKE_BUILD_TYPE=Release
            -DCMAKE_INSTALL_PREFIX=${dorvak_prefix} -DCMAKE_PREFIX_PATH=${dorvak_prefix}
            -DBUILD_SHARED_LIBS=OFF ${ARGN}
        OUTPUT_FILE ${build}-configure.log ERROR_FILE ${build}-configure.log
        COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${build} --target install
        OUTPUT_FILE ${build}-build.log ERROR_FILE ${build}-build.log COMMAND_ERROR_IS_FATAL ANY)
    file(TOUCH ${build}/installed)
endfunction()

set(dorvak_zlib -DZLIB_LIBRARY=${CMAKE_FIND_ROOT_PATH}/lib/libz.a
    -DZLIB_INCLUDE_DIR=${CMAKE_FIND_ROOT_PATH}/include)
# Without the DTD's parameter entities, which workbooks never have (a DOCTYPE is refused):
# Debian 12's fixes test XML_DTD's value, which expat's CMake build leaves empty.
dorvak_cross_build(expat expat/expat -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF
    -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF -DEXPAT_DTD=OFF)
# Deflate alone: no other compression, no encryption (an encrypted workbook is refused).
dorvak_cross_build(libzip libzip ${dorvak_zlib} -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF
    -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF -DENABLE_WINDOWS_CRYPTO=OFF -DENABLE_BZIP2=OFF
    -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF
    -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF)
dorvak_cross_build(libxlsxwriter libxlsxwriter ${dorvak_zlib})

add_library(dorvak_workbook_libraries INTERFACE IMPORTED GLOBAL)
target_include_directories(dorvak_workbook_libraries INTERFACE ${dorvak_prefix}/include)
# Static: no import from a DLL.
target_compile_definitions(dorvak_workbook_libraries INTERFACE XML_STATIC ZIP_STATIC)
target_link_libraries(dorvak_workbook_libraries INTERFACE ${dorvak_prefix}/lib/libzip.a
    ${dorvak_prefix}/lib/libexpat.a ${CMAKE_FIND_ROOT_PATH}/lib/libz.a advapi32)
add_library(dorvak_xlsxwriter INTERFACE IMPORTED GLOBAL)
target_link_libraries(dorvak_xlsxwriter INTERFACE ${dorvak_prefix}/lib/libxlsxwriter.a
    dorvak_workbook_libraries)
