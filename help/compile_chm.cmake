# Compiles a help project into a .chm (cmake -P). The compiler writes the folder it
# runs in into the file's context map, so it runs in a staging folder of a fixed,
# neutral name rather than in the build tree. The caller holds a lock on that name.
#   SOURCE_DIR  the folder of the .hhp and everything it lists
#   PROJECT     the .hhp's file name
#   STAGING     the staging folder (made and removed here)
#   OUTPUT      where the compiled file goes
foreach(var SOURCE_DIR PROJECT STAGING OUTPUT)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "compile_chm: ${var} is not set")
    endif()
endforeach()

file(REMOVE_RECURSE ${STAGING})
file(COPY ${SOURCE_DIR}/ DESTINATION ${STAGING})
execute_process(COMMAND chmcmd --no-html-scan ${PROJECT}
    WORKING_DIRECTORY ${STAGING}
    RESULT_VARIABLE result
    OUTPUT_VARIABLE log
    ERROR_VARIABLE log)
string(REGEX REPLACE "\\.hhp$" ".chm" compiled ${PROJECT})
if(NOT result EQUAL 0 OR NOT EXISTS ${STAGING}/${compiled})
    file(REMOVE_RECURSE ${STAGING})
    message(FATAL_ERROR "chmcmd failed on ${PROJECT}:\n${log}")
endif()
file(COPY_FILE ${STAGING}/${compiled} ${OUTPUT})
file(REMOVE_RECURSE ${STAGING})
