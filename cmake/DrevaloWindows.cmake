# What the Windows build adds to a program (scripts/build-windows.sh cross-builds it).
#
#   drevalo_windows_resources(<target> DESCRIPTION <text> [ICON <file>])
#       builds dist/windows/program.rc.in into <target>: its version information (the
#       project's version, the description) and, with ICON, its icon, the first in the
#       program, which Explorer and the taskbar show.
function(drevalo_windows_resources target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "DESCRIPTION;ICON" "")
    set(DREVALO_RC_NAME ${target})
    set(DREVALO_RC_DESCRIPTION "${arg_DESCRIPTION}")
    set(DREVALO_RC_ICON "")
    if(arg_ICON)
        set(DREVALO_RC_ICON "1 ICON \"${arg_ICON}\"")
    endif()
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
    configure_file(${PROJECT_SOURCE_DIR}/dist/windows/program.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
endfunction()
