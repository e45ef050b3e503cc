# A fontconfig set-up that offers exactly the fonts of the font packages the project installs
# (the "fonts-" lines of scripts/packages-run.txt and packages-test.txt, which ./test.sh
# installs; fonts-dejavu-core also comes with fontconfig itself), under Debian's rules, and none of
# the machine's other fonts or of the user's own configuration. Pictures compared byte for byte
# are drawn under it, so that a machine with more fonts (fonts-noto-cjk, fonts-arphic-uming)
# draws what every other machine draws. Usable in script mode (cmake -P).
#
#   drevalo_package_fonts_environment(<source dir> <scratch dir> <out variable>)
#       writes <scratch dir>/fonts.conf and sets <out variable> to the VAR=value words that
#       point a program at it (for cmake -E env); a font package that is not installed is
#       named in a warning, and its fonts are then missing from the pictures.
function(drevalo_package_fonts_environment source_dir scratch out)
    file(STRINGS "${source_dir}/scripts/packages-run.txt" lines)
    file(STRINGS "${source_dir}/scripts/packages-test.txt" test_lines)
    list(APPEND lines ${test_lines})
    set(packages)
    foreach(line IN LISTS lines)
        if(line MATCHES "^(fonts-[^ #]+)")
            list(APPEND packages ${CMAKE_MATCH_1})
        endif()
    endforeach()
    set(files)
    foreach(package IN LISTS packages)
        execute_process(COMMAND dpkg-query -L ${package}
            RESULT_VARIABLE status OUTPUT_VARIABLE listed ERROR_QUIET)
        if(NOT status EQUAL 0)
            message(WARNING "the font package ${package} is not installed (./test.sh installs it)")
            continue()
        endif()
        string(REGEX MATCHALL "[^\n]+\\.(ttf|ttc|otf|pfb|t1)" found "${listed}")
        list(APPEND files ${found})
    endforeach()
    set(dirs)
    set(accepted)
    foreach(font IN LISTS files)
        cmake_path(GET font PARENT_PATH dir)
        list(APPEND dirs "  <dir>${dir}</dir>\n")
        string(APPEND accepted "      <glob>${font}</glob>\n")
    endforeach()
    list(REMOVE_DUPLICATES dirs)
    list(JOIN dirs "" dirs)
    file(MAKE_DIRECTORY "${scratch}/home")
    file(WRITE "${scratch}/fonts.conf"
"<?xml version=\"1.0\"?>
<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">
<!-- Written by cmake/DrevaloPackageFonts.cmake: the fonts of the package lists alone. -->
<fontconfig>
${dirs}  <cachedir>${scratch}/fontconfig-cache</cachedir>
  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>
  <selectfont>
    <acceptfont>
${accepted}    </acceptfont>
    <rejectfont><glob>*</glob></rejectfont>
  </selectfont>
</fontconfig>
")
    # The user's fontconfig files (read through the home and XDG folders) could change how the
    # accepted fonts are drawn: a home of the scratch folder's own keeps them out.
    set(${out} "FONTCONFIG_FILE=${scratch}/fonts.conf" "HOME=${scratch}/home"
        "XDG_CONFIG_HOME=${scratch}/home/.config" "XDG_DATA_HOME=${scratch}/home/.local/share"
        PARENT_SCOPE)
endfunction()
