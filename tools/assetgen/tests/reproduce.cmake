# Paints every picture into a scratch tree and checks each against the committed file, byte for
# byte: the committed pictures are exactly what the generator makes.
#   cmake -DGENERATOR=<drevalo-assetgen or drevalo-preview> -DSOURCE_DIR=<repo> -DSCRATCH=<dir>
#         -DLEAST=<how many pictures it paints at least> -DTARGET=<the target that rewrites them>
#         -P reproduce.cmake
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen "${GENERATOR}" "${SCRATCH}"
    RESULT_VARIABLE status
    OUTPUT_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "drevalo-assetgen failed (${status})")
endif()
file(GLOB_RECURSE painted RELATIVE "${SCRATCH}" "${SCRATCH}/*")
list(LENGTH painted count)
if(count LESS LEAST)
    message(FATAL_ERROR "only ${count} pictures painted: ${painted}")
endif()
set(differing "")
foreach(name IN LISTS painted)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E compare_files "${SCRATCH}/${name}" "${SOURCE_DIR}/${name}"
        RESULT_VARIABLE same)
    if(NOT same EQUAL 0)
        list(APPEND differing "${name}")
    endif()
endforeach()
if(differing)
    message(FATAL_ERROR "not what the generator paints (run the ${TARGET} target): ${differing}")
endif()
file(REMOVE_RECURSE "${SCRATCH}")
message(STATUS "${count} pictures reproduced byte for byte")
