# Runs a painting program (drevalo-assetgen or drevalo-preview) into a tree on Qt's offscreen
# platform, with the fonts of the project's package lists alone (cmake/DrevaloPackageFonts.cmake).
#   cmake -DGENERATOR=<program> -DSOURCE_DIR=<repo> -DOUTPUT=<tree> -DSCRATCH=<dir>
#         [-DQUIET=ON] -P paint.cmake
# Included by tests/reproduce.cmake with the same variables set.
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/DrevaloPackageFonts.cmake")
drevalo_package_fonts_environment("${SOURCE_DIR}" "${SCRATCH}/fonts" fonts_environment)
if(QUIET)
    set(quiet OUTPUT_QUIET)
endif()
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${fonts_environment}
            "${GENERATOR}" "${OUTPUT}"
    RESULT_VARIABLE status
    ${quiet})
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${GENERATOR} failed (${status})")
endif()
