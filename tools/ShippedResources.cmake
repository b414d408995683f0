# Writes OUT from the resource script SCRIPT: one C++ initialiser a resource,
# {"type", "name"} in script order (the type lower-cased as the script reader
# takes it). The start-up data check asks the pack's script for each of them
# (src/app/DataCheck.cpp). A header this does not understand stops the build,
# so that the list never leaves a resource out.
file(STRINGS ${SCRIPT} headers REGEX "^[ \t]*\\[")
set(body "// Made by tools/ShippedResources.cmake from data/verdigrove.res; do not edit.\n")
foreach(header IN LISTS headers)
  if(header MATCHES "^[ \t]*\\[[ \t]*([A-Za-z]+)[ \t]+([A-Za-z0-9_.-]+)[ \t]*\\][ \t\r]*$")
    string(TOLOWER "${CMAKE_MATCH_1}" type)
    string(APPEND body "{\"${type}\", \"${CMAKE_MATCH_2}\"},\n")
  else()
    message(FATAL_ERROR "${SCRIPT}: a resource header the shipped list cannot take: ${header}")
  endif()
endforeach()
file(WRITE ${OUT} "${body}")
