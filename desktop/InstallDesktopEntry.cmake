# Run by cmake --install: writes the desktop entry with the installed
# program's full path in Exec and installs it. Takes VG_DESKTOP_IN (the
# template), VG_DESKTOP_OUT (a folder of the build to write it in first),
# VG_BINDIR and VG_APPLICATIONS_DIR (relative to the prefix unless absolute).

cmake_policy(PUSH)
cmake_policy(VERSION 3.20)

if(IS_ABSOLUTE "${VG_BINDIR}")
  set(program "${VG_BINDIR}/verdigrove")
else()
  set(program "${CMAKE_INSTALL_PREFIX}/${VG_BINDIR}/verdigrove")
endif()

# A path of plain characters stands as it is; any other is put in double
# quotes with ", `, $ and \ escaped by a backslash, and then, as every value
# of a desktop entry, each backslash is doubled. A % is written %%.
if(program MATCHES "^[A-Za-z0-9_./+,:@=-]+$")
  set(exec "${program}")
else()
  string(REPLACE "\\" "\\\\" exec "${program}")
  string(REPLACE "\"" "\\\"" exec "${exec}")
  string(REPLACE "`" "\\`" exec "${exec}")
  string(REPLACE "$" "\\$" exec "${exec}")
  set(exec "\"${exec}\"")
  string(REPLACE "\\" "\\\\" exec "${exec}")
endif()
string(REPLACE "%" "%%" exec "${exec}")

# Written first into a folder of this prefix's own, so that installs into
# two prefixes at once do not write over each other's entry.
set(VG_DESKTOP_EXEC "${exec}")
string(MD5 place "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(entry "${VG_DESKTOP_OUT}/${place}/verdigrove.desktop")
configure_file("${VG_DESKTOP_IN}" "${entry}" @ONLY)
if(IS_ABSOLUTE "${VG_APPLICATIONS_DIR}")
  set(target "${VG_APPLICATIONS_DIR}")
else()
  set(target "${CMAKE_INSTALL_PREFIX}/${VG_APPLICATIONS_DIR}")
endif()
file(INSTALL DESTINATION "${target}" TYPE FILE FILES "${entry}")
file(REMOVE_RECURSE "${VG_DESKTOP_OUT}/${place}")
cmake_policy(POP)
