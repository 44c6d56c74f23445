cmake_policy(SET CMP0057 NEW)
# Fails when the rooms under src/ do not layer: a room includes a room above it (ROOMS lists
# them from the bottom up, separated by commas) or names a class of one in a forward
# declaration, a folder of src/ is not a listed room, a namespace is declared in two rooms, or
# two files under src/, tests/ and bench/ share a name. Fails too when a room has no page of its
# own (src/<room>/README.md) or the developer guide (GUIDE) does not link it.
# Run as: cmake -DSRC=<src> -DTESTS=<tests> -DBENCH=<bench> -DGUIDE=<DEVELOPERS.md>
#         -DROOMS=base,platform,... -P this
string(REPLACE "," ";" rooms "${ROOMS}")
set(bad "")

file(GLOB folders LIST_DIRECTORIES true RELATIVE "${SRC}" "${SRC}/*")
foreach(folder IN LISTS folders)
    if(IS_DIRECTORY "${SRC}/${folder}" AND NOT folder IN_LIST rooms)
        string(APPEND bad "  src/${folder} is not in the list of rooms\n")
    endif()
endforeach()

set(namespaces "")
set(declared_ahead "")
# A file's text with its semicolons replaced, so that what a regular expression finds stays one
# element of a CMake list.
string(ASCII 30 semicolon)
foreach(room IN LISTS rooms)
    list(FIND rooms "${room}" rank)
    file(GLOB_RECURSE sources "${SRC}/${room}/*.h" "${SRC}/${room}/*.cpp")
    foreach(f IN LISTS sources)
        file(RELATIVE_PATH name "${SRC}" "${f}")
        file(STRINGS "${f}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z]+/")
        foreach(line IN LISTS includes)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([a-z]+)/.*" "\\1" target "${line}")
            list(FIND rooms "${target}" target_rank)
            if(target_rank GREATER rank)
                string(APPEND bad "  ${name} includes ${target}, a room above ${room}\n")
            endif()
        endforeach()
        # A class defined here, and the classes this file declares ahead, checked below once
        # every room's classes are known.
        file(READ "${f}" content)
        # Square brackets would hold list elements together; no pattern here needs them.
        string(REPLACE ";" "${semicolon}" content "${content}")
        string(REPLACE "[" " " content "${content}")
        string(REPLACE "]" " " content "${content}")
        # Each statement and block on a line of its own, so that "namespace N { class X; }" and
        # "class A; class B;" are found too.
        string(REPLACE "${semicolon}" "${semicolon}\n" statements "${content}")
        string(REPLACE "{" "{\n" statements "${statements}")
        string(REGEX MATCHALL "(^|\n)[ \t]*(class|struct)[ \t]+[A-Za-z_][A-Za-z0-9_]*[^${semicolon}{()]*{" definitions
            "${statements}")
        foreach(definition IN LISTS definitions)
            string(REGEX REPLACE "^\n?[ \t]*(class|struct)[ \t]+([A-Za-z_][A-Za-z0-9_]*).*" "\\2" class "${definition}")
            # The rooms are read from the bottom up: the lowest room defining the name counts.
            if(NOT DEFINED "class_${class}")
                set("class_${class}" "${rank}")
            endif()
        endforeach()
        string(REGEX MATCHALL "(^|\n)[ \t]*(class|struct)[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]*${semicolon}" ahead
            "${statements}")
        foreach(declaration IN LISTS ahead)
            string(REGEX REPLACE "^\n?[ \t]*(class|struct)[ \t]+([A-Za-z_][A-Za-z0-9_]*)[ \t]*${semicolon}" "\\2" class
                "${declaration}")
            list(APPEND declared_ahead "${rank}|${name}|${class}")
        endforeach()
        # A block that only declares classes ahead declares no namespace of this room.
        string(REGEX REPLACE
            "namespace[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]*{([ \t\r\n]*(class|struct)[ \t]+[A-Za-z_][A-Za-z0-9_]*${semicolon})*[ \t\r\n]*}"
            "" content "${content}")
        string(REGEX MATCHALL "(^|\n)[ \t]*namespace[ \t]+[A-Za-z_][A-Za-z0-9_:]*[ \t]*{" declarations "${content}")
        foreach(line IN LISTS declarations)
            string(REGEX REPLACE "^\n?[ \t]*namespace[ \t]+([A-Za-z_][A-Za-z0-9_:]*).*" "\\1" ns "${line}")
            if(DEFINED "room_of_${ns}" AND NOT "${room_of_${ns}}" STREQUAL "${room}")
                string(APPEND bad "  namespace ${ns} is declared in ${room_of_${ns}} and in ${name}\n")
            else()
                set("room_of_${ns}" "${room}")
            endif()
        endforeach()
    endforeach()
endforeach()

foreach(entry IN LISTS declared_ahead)
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 rank)
    list(GET entry 1 name)
    list(GET entry 2 class)
    if(DEFINED "class_${class}" AND "${class_${class}}" GREATER rank)
        list(GET rooms "${class_${class}}" owner)
        string(APPEND bad "  ${name} declares ${class} of ${owner}, a room above it\n")
    endif()
endforeach()

file(GLOB_RECURSE all "${SRC}/*.h" "${SRC}/*.cpp" "${TESTS}/*.h" "${TESTS}/*.cpp" "${BENCH}/*.h" "${BENCH}/*.cpp")
foreach(f IN LISTS all)
    get_filename_component(base "${f}" NAME)
    string(MAKE_C_IDENTIFIER "${base}" key)
    if(DEFINED "file_${key}")
        string(APPEND bad "  ${f} has the name of ${file_${key}}\n")
    else()
        set("file_${key}" "${f}")
    endif()
endforeach()

# Each room's reference lies beside its code, and the guide leads to it.
file(READ "${GUIDE}" guide)
get_filename_component(guide_name "${GUIDE}" NAME)
foreach(room IN LISTS rooms)
    if(NOT EXISTS "${SRC}/${room}/README.md")
        string(APPEND bad "  src/${room} has no README.md\n")
    endif()
    string(FIND "${guide}" "(src/${room}/README.md)" link)
    if(link EQUAL -1)
        string(APPEND bad "  ${guide_name} does not link src/${room}/README.md\n")
    endif()
endforeach()

if(bad)
    message(FATAL_ERROR "The rooms do not layer:\n${bad}")
endif()
