# Paints every picture into a scratch tree and checks each against the committed file, byte for
# byte: the committed pictures are exactly what the generator makes, with the fonts of the
# project's package lists alone, whatever other fonts the machine has (../paint.cmake).
#   cmake -DGENERATOR=<drevalo-assetgen or drevalo-preview> -DSOURCE_DIR=<repo> -DSCRATCH=<dir>
#         -DLEAST=<how many pictures it paints at least> -DTARGET=<the target that rewrites them>
#         -P reproduce.cmake
file(REMOVE_RECURSE "${SCRATCH}")
set(OUTPUT "${SCRATCH}/painted")
file(MAKE_DIRECTORY "${OUTPUT}")
set(QUIET ON)
include("${CMAKE_CURRENT_LIST_DIR}/../paint.cmake")
file(GLOB_RECURSE painted RELATIVE "${OUTPUT}" "${OUTPUT}/*")
list(LENGTH painted count)
if(count LESS LEAST)
    message(FATAL_ERROR "only ${count} pictures painted: ${painted}")
endif()
set(differing "")
foreach(name IN LISTS painted)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E compare_files "${OUTPUT}/${name}" "${SOURCE_DIR}/${name}"
        RESULT_VARIABLE same)
    if(NOT same EQUAL 0)
        list(APPEND differing "${name}")
    endif()
endforeach()
if(differing)
    list(JOIN differing ", " differing)
    message(FATAL_ERROR "not what the generator paints: ${differing} (this run's pictures are in "
        "${OUTPUT}). After a change to what is painted, run the ${TARGET} target and commit "
        "the pictures. Without such a change do not: the pictures are drawn with the fonts of "
        "the package lists alone, so the difference is this machine's (another Qt, or a font "
        "package of scripts/packages-*.txt missing or of another version), and regenerating "
        "would commit what other machines do not draw.")
endif()
file(REMOVE_RECURSE "${SCRATCH}")
message(STATUS "${count} pictures reproduced byte for byte")
