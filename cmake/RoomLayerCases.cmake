# Runs the room check (CHECK, CheckRoomLayers.cmake) on small trees of two rooms, "low" below
# "high": it must pass on the clean tree and fail, naming the fault, on the clean tree with one
# file added, replaced or, where its text is "(removed)", taken away. In the file texts below "@"
# stands for a semicolon.
# Run as: cmake -DCHECK=<CheckRoomLayers.cmake> -DWORK=<folder to use> -P this
set(clean
    "src/low/Low.h" "namespace Low {\nclass LowThing {\n}@\n} // namespace Low\n"
    "src/high/High.h" "#include \"low/Low.h\"\nnamespace High {\nclass HighThing : public Low::LowThing {\n}@\n}\n"
    "src/high/Ahead.h" "namespace Low { class LowThing@ }\nclass Global@\n"
    "src/low/README.md" "# low\n" "src/high/README.md" "# high\n"
    "DEVELOPERS.md" "- [low](src/low/README.md)\n- [high](src/high/README.md)\n")

# Each case: its name, the file it adds, that file's text, and what the check must say.
set(cases
    "upward include" "src/low/Up.h" "#include \"high/High.h\"\n" "low/Up.h includes high, a room above low"
    "upper class declared ahead" "src/low/Up.h" "namespace High {\nclass HighThing@\n}\n"
    "low/Up.h declares HighThing of high"
    "upper class declared ahead on one line" "src/low/Up.h" "namespace High { class HighThing@ }\n"
    "low/Up.h declares HighThing of high"
    "second declaration of a line" "src/low/Up.h" "class Other@ struct HighThing @\n"
    "low/Up.h declares HighThing of high"
    "namespace of two rooms" "src/low/Up.h" "namespace High {\nint shared = 0@\n}\n"
    "namespace High is declared in low and in high/High.h"
    "folder that is no room" "src/extra/Extra.h" "int extra = 0@\n" "src/extra is not in the list of rooms"
    "file name twice" "tests/low/Low.h" "int twice = 0@\n" "has the name of"
    "room without its page" "src/high/README.md" "(removed)" "src/high has no README.md"
    "page the guide does not link" "DEVELOPERS.md" "- [low](src/low/README.md)\n"
    "DEVELOPERS.md does not link src/high/README.md")

function(write_tree folder)
    file(REMOVE_RECURSE "${folder}")
    file(MAKE_DIRECTORY "${folder}/src" "${folder}/tests" "${folder}/bench")
    set(files ${ARGN})
    list(LENGTH files count)
    math(EXPR last "${count} - 1")
    foreach(i RANGE 0 ${last} 2)
        math(EXPR j "${i} + 1")
        list(GET files ${i} path)
        list(GET files ${j} text)
        if(text STREQUAL "(removed)")
            file(REMOVE "${folder}/${path}")
        else()
            string(REPLACE "@" ";" text "${text}")
            file(WRITE "${folder}/${path}" "${text}")
        endif()
    endforeach()
endfunction()

function(check folder result_var output_var)
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -DSRC=${folder}/src -DTESTS=${folder}/tests -DBENCH=${folder}/bench
            -DGUIDE=${folder}/DEVELOPERS.md -DROOMS=low,high
            -P "${CHECK}"
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    set(${result_var} "${result}" PARENT_SCOPE)
    set(${output_var} "${output}" PARENT_SCOPE)
endfunction()

set(failures "")
write_tree("${WORK}/clean" ${clean})
check("${WORK}/clean" result output)
if(NOT result EQUAL 0)
    string(APPEND failures "the clean tree did not pass:\n${output}\n")
endif()

list(LENGTH cases count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 4)
    math(EXPR p "${i} + 1")
    math(EXPR t "${i} + 2")
    math(EXPR m "${i} + 3")
    list(GET cases ${i} name)
    list(GET cases ${p} path)
    list(GET cases ${t} text)
    list(GET cases ${m} message)
    string(MAKE_C_IDENTIFIER "${name}" folder)
    write_tree("${WORK}/${folder}" ${clean} "${path}" "${text}")
    check("${WORK}/${folder}" result output)
    string(REGEX REPLACE "[ \t\r\n]+" " " output "${output}")
    if(result EQUAL 0)
        string(APPEND failures "${name}: the check passed\n")
    elseif(NOT output MATCHES "${message}")
        string(APPEND failures "${name}: the check did not say \"${message}\":\n${output}\n")
    endif()
endforeach()

if(failures)
    message(FATAL_ERROR "${failures}")
endif()
