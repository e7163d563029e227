# The examples of the door author's reference fenced as ```cpp door-example runs
# (those about the score table and the alias register), one after the other,
# for a door that runs them.
#
# cmake -DREFERENCE=md -DOUTPUT=file -P runnable_examples.cmake
cmake_minimum_required(VERSION 3.25)
file(READ ${REFERENCE} rest)
set(marker "```cpp door-example runs\n")
string(LENGTH "${marker}" marker_length)
set(examples "")
while(TRUE)
  string(FIND "${rest}" "${marker}" start)
  if(start EQUAL -1)
    break()
  endif()
  math(EXPR start "${start} + ${marker_length}")
  string(SUBSTRING "${rest}" ${start} -1 rest)
  string(FIND "${rest}" "\n```" end)
  string(SUBSTRING "${rest}" 0 ${end} example)
  string(APPEND examples "${example}\n\n")
  string(SUBSTRING "${rest}" ${end} -1 rest)
endwhile()
if(examples STREQUAL "")
  message(FATAL_ERROR "${REFERENCE} has no examples marked door-example runs")
endif()
file(WRITE ${OUTPUT} "${examples}")
