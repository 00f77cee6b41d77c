# SPDX-FileCopyrightText: 2026 The Quindle developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Compiles a help project into a .chm (cmake -P). The compiler writes the folder it
# runs in into the file's context map, so it runs in a fresh private folder of a
# neutral name in the system's temporary folder (made by mktemp, so no other user
# can hold or foresee it, and no two builds share it) rather than in the build tree.
#   CHMCMD      the help compiler the build found
#   SOURCE_DIR  the folder of the .hhp and everything it lists
#   PROJECT     the .hhp's file name
#   OUTPUT      where the compiled file goes
execute_process(COMMAND mktemp -d -t quindle-help-XXXXXXXX
    RESULT_VARIABLE made
    OUTPUT_VARIABLE staging
    OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT made EQUAL 0)
    message(FATAL_ERROR "compile_chm: no temporary folder could be made")
endif()
file(COPY ${SOURCE_DIR}/ DESTINATION ${staging})
execute_process(COMMAND ${CHMCMD} --no-html-scan ${PROJECT}
    WORKING_DIRECTORY ${staging}
    RESULT_VARIABLE result
    OUTPUT_VARIABLE log
    ERROR_VARIABLE log)
string(REGEX REPLACE "\\.hhp$" ".chm" compiled ${PROJECT})
if(NOT result EQUAL 0 OR NOT EXISTS ${staging}/${compiled})
    file(REMOVE_RECURSE ${staging})
    message(FATAL_ERROR "chmcmd failed on ${PROJECT}:\n${log}")
endif()
file(COPY_FILE ${staging}/${compiled} ${OUTPUT})
file(REMOVE_RECURSE ${staging})
