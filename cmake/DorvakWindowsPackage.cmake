# The Windows packages: an installer in French (NSIS, 64-bit) and a portable ZIP, both
# Dorvak-<version>-win64, holding bin\Dorvak.exe, bin\ribkey.exe, LISEZMOI.txt and LICENCE.txt.
set(CPACK_GENERATOR NSIS ZIP)
# One installer, no choice of parts: the programs alone (the library's SDK, an install
# component of its own, is zipped apart by scripts/package).
set(CPACK_MONOLITHIC_INSTALL ON)
set(CPACK_PACKAGE_NAME Dorvak)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "L'équipe Dorvak")
set(CPACK_PACKAGE_FILE_NAME Dorvak-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Dorvak)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Dorvak)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# The installer's licence page reads its file as UTF-8 only with the mark in front.
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_BINARY_DIR}/nsis/LICENCE.txt)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/nsis)
execute_process(
    COMMAND sh -c "printf '\\357\\273\\277' && cat \"$0\"" ${PROJECT_SOURCE_DIR}/res/windows/LICENCE.txt
    OUTPUT_FILE ${CPACK_RESOURCE_FILE_LICENSE}
    COMMAND_ERROR_IS_FATAL ANY)
set(CPACK_STRIP_FILES ON)

# Our copy of the installer's template (64-bit, French): see its head.
list(PREPEND CMAKE_MODULE_PATH ${PROJECT_SOURCE_DIR}/cmake/nsis)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_PACKAGE_NAME Dorvak)
set(CPACK_NSIS_DISPLAY_NAME Dorvak)
set(CPACK_NSIS_MUI_ICON ${DORVAK_WINDOWS_ICON})
set(CPACK_NSIS_MUI_UNIICON ${DORVAK_WINDOWS_ICON})
set(CPACK_NSIS_INSTALLED_ICON_NAME bin\\\\Dorvak.exe)
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# The Start menu's "Dorvak"; the options page offers the desktop's, and ribkey.exe on the
# PATH (bin, where the two programs are), both unticked.
set(CPACK_PACKAGE_EXECUTABLES Dorvak Dorvak)
set(CPACK_CREATE_DESKTOP_LINKS Dorvak)
set(CPACK_NSIS_MODIFY_PATH ON)
# "Applications et fonctionnalités" shows the size of what was installed.
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "!include ${PROJECT_SOURCE_DIR}/cmake/nsis/EstimatedSize.nsh")
# The last page offers to start Dorvak, ticked.
set(CPACK_NSIS_MUI_FINISHPAGE_RUN Dorvak.exe)
# "Informations de support": the installed guide, which works offline, and the address of
# the team that the Debian packages give too. (Dorvak has no web site to point to.)
set(CPACK_NSIS_HELP_LINK "$INSTDIR\\\\LISEZMOI.txt")
set(CPACK_NSIS_CONTACT "equipe@dorvak.fr")

# The options page's file, in UTF-16 with its mark: InstallOptions reads any other file in the
# system's code page, and accents would come out garbled.
set(options_utf8 ${PROJECT_BINARY_DIR}/nsis/InstallOptions-utf8.ini)
set(CPACK_DORVAK_INSTALL_OPTIONS ${PROJECT_BINARY_DIR}/nsis/NSIS.InstallOptions.ini)
configure_file(${PROJECT_SOURCE_DIR}/cmake/nsis/InstallOptions.ini.in ${options_utf8} @ONLY)
execute_process(
    COMMAND sh -c "printf '\\377\\376' && iconv -f UTF-8 -t UTF-16LE \"$0\"" ${options_utf8}
    OUTPUT_FILE ${CPACK_DORVAK_INSTALL_OPTIONS}
    COMMAND_ERROR_IS_FATAL ANY)
set(CPACK_DORVAK_COPYRIGHT "© 2026 L'équipe Dorvak, licence MIT")

include(CPack)
