# The packages, made by CPack from the install: `cpack` in a build folder, or
# `bash scripts/package` for all of them. One version, the project's, names them all.
if(WIN32)
    include(cmake/DorvakWindowsPackage.cmake)
    return()
endif()

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dorvak)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "L'équipe Dorvak <equipe@dorvak.fr>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries from the binaries themselves; the captions need a face of the right metrics.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation)
# Native on a Wayland desktop (GNOME's default) rather than through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calcul des clés RIB / French bank account key calculator")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[Dorvak calcule la clé d'un relevé d'identité bancaire (RIB) : on tape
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
include(CPack)
