# What a target may include. Every include names a path from the top of the source tree
# ("core/size_fields.h"), but no target has that top on its include path: each has a view of
# the tree that holds only the headers it may see, <build>/include/<target>/<path in the tree>,
# one symbolic link a header. A library's view goes to whatever links it (its headers come
# with the link), so a target sees its own headers and those of the libraries it links,
# directly or through their public links, and nothing else; an include against the layering
# then fails to compile. tools/include_check/check_includes.py checks the same rules over the
# sources, and what an include path cannot see (see its header). What these views catch that the
# script cannot: an include of a library the target does not link, per target rather than per
# folder (drevalo_teardown_limit cannot include ui/, though app/ may; a test program that does
# not link drevalo_desktop_fake cannot include the fake desktop, though tests may), at compile
# time, in every build, tests or not.
#
#   drevalo_target_headers(<target> PUBLIC|PRIVATE|INTERFACE)
#       the headers among the target's sources
#   drevalo_target_headers(<target> PRIVATE FOLDER)
#       the whole folder of the CMakeLists.txt calling it (a test program's own helpers)
function(drevalo_target_headers target scope)
    cmake_parse_arguments(PARSE_ARGV 2 arg "FOLDER" "" "")
    set(view ${PROJECT_BINARY_DIR}/include/${target})
    file(REMOVE_RECURSE ${view})
    if(arg_FOLDER)
        set(headers ${CMAKE_CURRENT_SOURCE_DIR})
    else()
        get_target_property(sources ${target} SOURCES)
        set(headers)
        foreach(source IN LISTS sources)
            if(source MATCHES "\\.h$")
                cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
                           NORMALIZE)
                # Generated headers live in the build tree and have include paths of their own.
                cmake_path(IS_PREFIX PROJECT_BINARY_DIR ${source} NORMALIZE generated)
                if(NOT generated)
                    list(APPEND headers ${source})
                endif()
            endif()
        endforeach()
    endif()
    foreach(header IN LISTS headers)
        cmake_path(RELATIVE_PATH header BASE_DIRECTORY ${PROJECT_SOURCE_DIR}
                   OUTPUT_VARIABLE relative)
        cmake_path(GET relative PARENT_PATH parent)
        file(MAKE_DIRECTORY ${view}/${parent})
        file(CREATE_LINK ${header} ${view}/${relative} SYMBOLIC)
    endforeach()
    file(MAKE_DIRECTORY ${view})
    target_include_directories(${target} ${scope} ${view})
endfunction()
