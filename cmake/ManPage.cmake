# Build step: the manual page with the project's version in its title line, then
# compressed as Debian wants it (gzip -9n: no file name, no time stamp inside).
#   cmake -DSRC=dist/vokabro.1 -DOUT=build/man/vokabro.1 -DVERSION=3.0.0 -DGZIP=/bin/gzip -P ManPage.cmake
cmake_minimum_required(VERSION 3.22)
file(READ "${SRC}" _page)
string(REGEX REPLACE "\"Vokabro [0-9.]+\"" "\"Vokabro ${VERSION}\"" _page "${_page}")
file(WRITE "${OUT}" "${_page}")
execute_process(COMMAND "${GZIP}" -9nf "${OUT}" RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "gzip failed on ${OUT}")
endif()
