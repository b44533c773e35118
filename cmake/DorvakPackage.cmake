# The packages, made by CPack from the install: `cpack` in a build folder, or
# `bash scripts/package` for all of them. One version, the project's, names them all.
if(WIN32)
    include(cmake/DorvakWindowsPackage.cmake)
    return()
endif()

# The Debian packages: dorvak (the window and ribkey, which link the rules statically: one
# self-contained package, as before), libdorvak1 (the shared library) and libdorvak-dev (its
# header, static library, link, dorvak.pc and CMake package), one for each install component.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dorvak)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL dorvak library development)
if(TARGET dorvak_python)
    list(APPEND CPACK_COMPONENTS_ALL python)
endif()
set(CPACK_DEBIAN_DORVAK_PACKAGE_NAME dorvak)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME libdorvak1)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libdorvak-dev)
set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-dorvak)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "L'équipe Dorvak <equipe@dorvak.fr>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries from the binaries themselves; the captions need a face of the right metrics.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_DORVAK_PACKAGE_DEPENDS fonts-liberation)
# Native on a Wayland desktop (GNOME's default) rather than through XWayland.
set(CPACK_DEBIAN_DORVAK_PACKAGE_RECOMMENDS qt6-wayland)
# The shared library's shlibs file and ldconfig trigger; the development files go with the
# same version of it.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "libdorvak1 (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_LIBRARY_PACKAGE_MULTIARCH same)
# The loader's cache updated by dpkg's ldconfig trigger, as Debian wants, rather than by the
# ldconfig calls CPack writes into scripts, which a script run after CPack takes out.
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/library/debian/triggers)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DebianLdconfigTrigger.cmake)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_MULTIARCH same)
# The module calls the shared library of its own version, which dpkg-shlibdeps cannot see
# while both are being packaged: its dependencies are said here, for the one Python it was
# built for.
if(TARGET dorvak_python)
    set(CPACK_DEBIAN_PYTHON_PACKAGE_SHLIBDEPS OFF)
    set(python_next "${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR}")
    math(EXPR python_minor_next "${Python3_VERSION_MINOR} + 1")
    set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
        "libdorvak1 (= ${PROJECT_VERSION}), python3 (>= ${python_next}~), python3 (<< ${Python3_VERSION_MAJOR}.${python_minor_next}), libc6 (>= 2.34), libstdc++6 (>= 11)")
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Each package's description, its synopsis on the first line (CPack would otherwise put one
# summary, the project's, before all three).
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
set(CPACK_DEBIAN_DORVAK_DESCRIPTION [=[calcul des clés RIB / French bank account key calculator
Dorvak calcule la clé d'un relevé d'identité bancaire (RIB) : on tape
les 21 caractères du code banque, du code guichet et du numéro de
compte, et la clé, de 01 à 97, s'affiche. La commande ribkey, installée
avec lui, calcule les clés, vérifie des RIB et des IBAN de France, de
Monaco et des territoires d'outre-mer, et écrit les IBAN, pour des
fichiers de millions de comptes.
.
Dorvak computes the key of a French bank account identifier (RIB): type
the 21 characters of the bank code, the branch code and the account
number, and the key, 01 to 97, appears. The ribkey command, installed
with it, computes keys, checks RIBs and the IBANs of France, Monaco and
the overseas territories, and writes IBANs, for files of millions of
accounts.]=])
set(library_description [=[libdorvak checks French RIBs, the IBANs of every country of the IBAN
registry (with the national check digits of the countries that have
them) and BICs, computes RIB keys and the IBANs of French accounts, and
answers with the verdicts and French messages of ribkey, through a
plain C interface, <dorvak.h>, that never allocates and is safe from
any number of threads.]=])
set(CPACK_DEBIAN_LIBRARY_DESCRIPTION "RIB, IBAN and BIC checks with French messages (library)
${library_description}
.
This package holds the shared library.")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "RIB, IBAN and BIC checks with French messages (development files)
${library_description}
.
This package holds the header, the static library, the pkg-config file,
the CMake package and the manual page dorvak.h(3).")
set(CPACK_DEBIAN_PYTHON_DESCRIPTION "RIB, IBAN and BIC checks with French messages (Python 3)
${library_description}
.
This package holds the Python 3 module dorvak, over the shared library:
check, check_many (without the GIL, for pandas and Dask), rib_key,
iban_from_rib, parts, check_row, countries, bank and check_frame.")
include(CPack)
