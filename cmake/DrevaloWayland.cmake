# libwayland-client, and client code for the Wayland protocols Qt does not offer us, made by
# wayland-scanner from the descriptions in wayland-protocols.
#
#   drevalo_wayland_protocol(<target> <description>)
#       <description>: a path under wayland-protocols' folder, such as
#       unstable/primary-selection/primary-selection-unstable-v1.xml. Adds its code to the
#       target and its header, <name>-client-protocol.h, to the target's include path.
find_package(PkgConfig REQUIRED)
pkg_check_modules(WaylandClient REQUIRED IMPORTED_TARGET wayland-client)
pkg_get_variable(DREVALO_WAYLAND_PROTOCOLS wayland-protocols pkgdatadir)
pkg_get_variable(DREVALO_WAYLAND_SCANNER wayland-scanner wayland_scanner)
if(NOT DREVALO_WAYLAND_PROTOCOLS OR NOT DREVALO_WAYLAND_SCANNER)
    message(FATAL_ERROR "wayland-protocols or wayland-scanner is missing "
                        "(Debian: wayland-protocols, libwayland-bin)")
endif()
# The scanner writes its code in C.
enable_language(C)

function(drevalo_wayland_protocol target description)
    cmake_path(GET description STEM name)
    set(folder ${CMAKE_CURRENT_BINARY_DIR}/wayland-protocols)
    set(header ${folder}/${name}-client-protocol.h)
    set(code ${folder}/${name}-protocol.c)
    set(xml ${DREVALO_WAYLAND_PROTOCOLS}/${description})
    add_custom_command(
        OUTPUT ${header} ${code}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND ${DREVALO_WAYLAND_SCANNER} client-header ${xml} ${header}
        COMMAND ${DREVALO_WAYLAND_SCANNER} private-code ${xml} ${code}
        DEPENDS ${xml}
        VERBATIM)
    target_sources(${target} PRIVATE ${header} ${code})
    target_include_directories(${target} PRIVATE ${folder})
    target_link_libraries(${target} PRIVATE PkgConfig::WaylandClient)
endfunction()
