# Run as a script (cmake -P) before the base library compiles. Refuses a file of the base
# that includes Qt Widgets or a header of the project outside the base. The base does not
# link Qt Widgets, so <QWidget> already fails to compile; the "QtWidgets/..." form would still
# be found through Qt's common include folder, and a project header would be found through src/.
#   SOURCE_DIR  the src/ folder
#   FILE_LIST   a file holding the base's source files as a CMake list (absolute paths)
cmake_minimum_required(VERSION 3.25)
file(READ "${FILE_LIST}" base_files)
set(faults "")
foreach(source ${base_files})
    file(STRINGS "${source}" include_lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${include_lines})
        if(line MATCHES "[<\"]QtWidgets[/>\"]")
            string(APPEND faults "\n  ${source}: ${line} (a Qt Widgets header)")
        elseif(line MATCHES "\"([^\"]+)\"")
            set(header "${SOURCE_DIR}/${CMAKE_MATCH_1}")
            if(EXISTS "${header}" AND NOT header IN_LIST base_files)
                string(APPEND faults "\n  ${source}: ${line} (not a header of the base library)")
            endif()
        endif()
    endforeach()
endforeach()
if(faults)
    message(FATAL_ERROR "The base library must not include widgets or the gui library:${faults}")
endif()
