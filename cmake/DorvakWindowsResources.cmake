# dorvak_windows_resources(target NAME name DESCRIPTION text): a Windows program's resources:
# the application's icon, the manifest and a French VERSIONINFO that carries the project's
# version. The icon is drawn at build time from res/dorvak.svg (target dorvak_icon, in res/).
set(DORVAK_WINDOWS_ICON ${PROJECT_BINARY_DIR}/res/dorvak.ico)

function(dorvak_windows_resources target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "NAME;DESCRIPTION" "")
    set(DORVAK_ICON ${DORVAK_WINDOWS_ICON})
    set(DORVAK_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/${arg_NAME}.exe.manifest)
    set(DORVAK_INTERNAL_NAME ${arg_NAME})
    set(DORVAK_FILE_DESCRIPTION ${arg_DESCRIPTION})
    configure_file(${PROJECT_SOURCE_DIR}/res/Dorvak.exe.manifest.in ${DORVAK_MANIFEST} @ONLY)
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${arg_NAME}.rc)
    configure_file(${PROJECT_SOURCE_DIR}/res/Dorvak.rc.in ${rc} @ONLY)
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${DORVAK_ICON};${DORVAK_MANIFEST}")
    target_sources(${target} PRIVATE ${rc})
    add_dependencies(${target} dorvak_icon)
endfunction()
