# The C interface (gatkit37_c.h and the library's C functions), the lists of
# the Python module and a C program reaching all of it, generated from the
# routine lists and blocks.h whenever the build identifier is worked out
# again, so that a routine or element added once is there in every language.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
# The interpreter itself, not a launcher in front of it: tests start doors
# with a bare environment.
execute_process(COMMAND ${Python3_EXECUTABLE} -c "import sys; print(sys.executable)"
                OUTPUT_VARIABLE GATKIT37_PYTHON OUTPUT_STRIP_TRAILING_WHITESPACE)
set(GATKIT37_PYTHON_DIR ${PROJECT_BINARY_DIR}/python)
set(GATKIT37_C_FUNCTIONS ${PROJECT_BINARY_DIR}/generated/kit/c_routines.cpp)
set(GATKIT37_C_REACH_TEST ${PROJECT_BINARY_DIR}/generated/tests/c_reach_test.c)
execute_process(
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/c_interface.py ${PROJECT_SOURCE_DIR}/kit/include
          ${GATKIT37_BUILD_ID} ${GATKIT37_GENERATED_INCLUDE}/gatkit37/gatkit37_c.h ${GATKIT37_C_FUNCTIONS}
          ${GATKIT37_PYTHON_DIR}/gatkit37/_lists.py ${GATKIT37_C_REACH_TEST}
  RESULT_VARIABLE _gk_result)
if(NOT _gk_result EQUAL 0)
  message(FATAL_ERROR "the C interface could not be generated")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/c_interface.py)

# A Python door's interpreter is not built with the sanitizers: in that build
# their runtimes are preloaded into it, ahead of the kit it loads.
set(GATKIT37_SANITIZER_PRELOAD "")
if(GATKIT37_SANITIZE)
  foreach(_gk_runtime libasan.so libubsan.so)
    execute_process(COMMAND ${CMAKE_C_COMPILER} -print-file-name=${_gk_runtime}
                    OUTPUT_VARIABLE _gk_path OUTPUT_STRIP_TRAILING_WHITESPACE)
    list(APPEND GATKIT37_SANITIZER_PRELOAD ${_gk_path})
  endforeach()
  string(REPLACE ";" ":" GATKIT37_SANITIZER_PRELOAD "${GATKIT37_SANITIZER_PRELOAD}")
endif()
