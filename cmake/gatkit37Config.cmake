# find_package(gatkit37): gatkit37::headers for a door that binds the kit at
# run time, gatkit37::gatkit37 for one that links it.
include(${CMAKE_CURRENT_LIST_DIR}/gatkit37Targets.cmake)
