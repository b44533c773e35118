# dorvak_windows_resources(target NAME name DESCRIPTION text [CONSOLE]): a Windows program's
# resources: the application's icon, a French VERSIONINFO that carries the project's version,
# and for a window program its manifest (a console program keeps the system's defaults). The
# icon is drawn at build time from res/dorvak.svg (target dorvak_icon, in res/).
set(DORVAK_WINDOWS_ICON ${PROJECT_BINARY_DIR}/res/dorvak.ico)

function(dorvak_windows_resources target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "CONSOLE" "NAME;DESCRIPTION" "")
    set(DORVAK_ICON ${DORVAK_WINDOWS_ICON})
    set(DORVAK_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/${arg_NAME}.exe.manifest)
    set(DORVAK_INTERNAL_NAME ${arg_NAME})
    set(DORVAK_FILE_DESCRIPTION ${arg_DESCRIPTION})
    configure_file(${PROJECT_SOURCE_DIR}/res/Dorvak.exe.manifest.in ${DORVAK_MANIFEST} @ONLY)
    if(arg_CONSOLE)
        set(DORVAK_MANIFEST_RESOURCE "")
    else()
        set(DORVAK_MANIFEST_RESOURCE
            "CREATEPROCESS_MANIFEST_RESOURCE_ID RT_MANIFEST \"${DORVAK_MANIFEST}\"")
    endif()
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${arg_NAME}.rc)
    configure_file(${PROJECT_SOURCE_DIR}/res/Dorvak.rc.in ${rc} @ONLY)
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${DORVAK_ICON};${DORVAK_MANIFEST}")
    target_sources(${target} PRIVATE ${rc})
    add_dependencies(${target} dorvak_icon)
endfunction()
