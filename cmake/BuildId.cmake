# The build identifier: a hash of the kit's public headers, the version and the
# compiler. A door compiled against other headers (another element layout,
# other routine signatures) or with another C++ ABI refuses to bind.
file(GLOB_RECURSE GATKIT37_PUBLIC_HEADERS CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/kit/include/*.h ${PROJECT_SOURCE_DIR}/kit/include/*.def)
list(SORT GATKIT37_PUBLIC_HEADERS)
set(_gk_material "${PROJECT_VERSION} ${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION}")
foreach(_gk_header IN LISTS GATKIT37_PUBLIC_HEADERS)
  file(READ ${_gk_header} _gk_text)
  string(APPEND _gk_material "${_gk_text}")
endforeach()
string(SHA256 GATKIT37_BUILD_ID "${_gk_material}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${GATKIT37_PUBLIC_HEADERS})
set(GATKIT37_GENERATED_INCLUDE ${PROJECT_BINARY_DIR}/generated/include)
configure_file(${CMAKE_CURRENT_LIST_DIR}/build_id.h.in ${GATKIT37_GENERATED_INCLUDE}/gatkit37/build_id.h @ONLY)
