# Keeps the door author's reference honest: every public routine (from the
# routine lists) and every element of the blocks (from blocks.h) must be named
# in it in backquotes (a routine may show its parameters: `QEXIST(name, found)`),
# every example fenced as ```cpp door-example (or ```cpp door-example runs,
# which a test door runs as well) or ```c door-example must compile against
# the public headers (C as C99), and every one fenced as ```python
# door-example must compile and use only the module's names.
#
# cmake -DREFERENCE=md -DINCLUDE_DIR=kit/include -DGENERATED_DIR=... -DCXX=c++ -DCC=cc
#       -DPYTHON=python3 -DPYTHON_DIR=build/python -DWORK=dir -P check_reference.cmake
cmake_minimum_required(VERSION 3.25)
file(READ ${REFERENCE} reference)
set(missing "")

file(GLOB def_files ${INCLUDE_DIR}/gatkit37/routines/*.def)
foreach(def IN LISTS def_files)
  file(STRINGS ${def} lines REGEX "^GK_ROUTINE\\(")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^GK_ROUTINE\\(([A-Za-z0-9_]+),.*" "\\1" name "${line}")
    string(FIND "${reference}" "`${name}`" at)
    string(FIND "${reference}" "`${name}(" called_at)
    if(at EQUAL -1 AND called_at EQUAL -1)
      list(APPEND missing "routine ${name}")
    endif()
  endforeach()
endforeach()

# Members of the blocks: lines "    type NAME;" (the blocks hold one member a line).
# Brackets and semicolons of the comments are taken out first: both would
# upset CMake's lists.
file(READ ${INCLUDE_DIR}/gatkit37/blocks.h blocks)
string(REGEX REPLACE "[][;]" " " blocks "${blocks}")
string(REPLACE "\n" ";" blocks "${blocks}")
list(FILTER blocks INCLUDE REGEX "^    [A-Za-z:<>_0-9]+ [A-Z][A-Z0-9_]* ")
set(members ${blocks})
list(LENGTH members member_count)
if(member_count LESS 100)
  message(FATAL_ERROR "read only ${member_count} elements from blocks.h: its layout changed")
endif()
foreach(line IN LISTS members)
  string(REGEX REPLACE "^    [A-Za-z:<>_0-9]+ ([A-Z][A-Z0-9_]*) .*" "\\1" name "${line}")
  string(FIND "${reference}" "`${name}`" at)
  if(at EQUAL -1)
    list(APPEND missing "element ${name}")
  endif()
endforeach()

if(missing)
  list(JOIN missing "\n  " text)
  message(FATAL_ERROR "${REFERENCE} does not name:\n  ${text}")
endif()

# The examples: each fenced block is a file of its own; a C++ one has the
# kit's one header included ahead of it, a C one includes its header itself.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# Brackets and semicolons stand in for themselves only outside CMake's lists.
string(REPLACE "[" "<gk-open>" reference "${reference}")
string(REPLACE "]" "<gk-close>" reference "${reference}")
string(REPLACE ";" "<gk-semicolon>" reference "${reference}")
string(REPLACE "\n" ";" reference_lines "${reference}")
set(in_example FALSE)
set(count 0)
set(languages "")
foreach(line IN LISTS reference_lines)
  if(in_example)
    if(line STREQUAL "```")
      set(in_example FALSE)
      string(REPLACE "<gk-open>" "[" example "${example}")
      string(REPLACE "<gk-close>" "]" example "${example}")
      string(REPLACE "<gk-semicolon>" ";" example "${example}")
      if(language STREQUAL "cpp")
        set(example "#include <gatkit37/gatkit37.h>\n${example}")
      endif()
      file(WRITE ${WORK}/example_${count}.${language} "${example}")
      list(APPEND languages ${language})
    else()
      string(APPEND example "${line}\n")
    endif()
  elseif(line MATCHES "^```(cpp|c|python) door-example( runs)?$")
    set(in_example TRUE)
    set(language ${CMAKE_MATCH_1})
    if(language STREQUAL "python")
      set(language py)
    endif()
    math(EXPR count "${count} + 1")
    set(example "")
  endif()
endforeach()
if(in_example)
  message(FATAL_ERROR "example ${count} of ${REFERENCE} is not closed")
endif()
if(count EQUAL 0)
  message(FATAL_ERROR "${REFERENCE} has no examples marked door-example")
endif()

set(failed "")
foreach(n RANGE 1 ${count})
  math(EXPR at "${n} - 1")
  list(GET languages ${at} language)
  set(source ${WORK}/example_${n}.${language})
  if(language STREQUAL "cpp")
    set(command ${CXX} -std=c++20 -Wall -Wextra -Werror -I${INCLUDE_DIR} -I${GENERATED_DIR} -c ${source}
                -o ${WORK}/example_${n}.o)
  elseif(language STREQUAL "c")
    set(command ${CC} -std=c99 -pedantic -Wall -Wextra -Werror -I${GENERATED_DIR} -c ${source}
                -o ${WORK}/example_${n}.o)
  else()
    set(command ${CMAKE_COMMAND} -E env PYTHONPATH=${PYTHON_DIR}
                ${PYTHON} ${CMAKE_CURRENT_LIST_DIR}/check_python_example.py ${source})
  endif()
  execute_process(COMMAND ${command} RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_VARIABLE errors)
  if(NOT result EQUAL 0)
    list(APPEND failed "example ${n}:\n${errors}")
  endif()
endforeach()
if(failed)
  list(JOIN failed "\n" text)
  message(FATAL_ERROR "examples of ${REFERENCE} that do not compile:\n${text}")
endif()
message(STATUS "${count} examples compiled; every routine and element is named")
