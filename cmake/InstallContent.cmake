# Install step: copies the built content from VK_CONTENT_DIR to <prefix>/share/vokabro.
# Left out: the learner's files (compared without regard to case, as the program
# does), scratch and backup folders, hidden files and programs (ELF files).
cmake_minimum_required(VERSION 3.22)
# file(INSTALL) puts DESTDIR (set by CPack and by `DESTDIR=... cmake --install`) in front itself.
set(_dest "${CMAKE_INSTALL_PREFIX}/share/vokabro")
if(NOT EXISTS "${VK_CONTENT_DIR}/data/Keys.ini")
  message(FATAL_ERROR "No built content in ${VK_CONTENT_DIR}: run `make content` "
    "(vokabro-content --content content --out ${VK_CONTENT_DIR}) before installing.")
endif()
set(_learners u_data.dat tempdb.dat wzstrlist.dat config.ini)
set(_skipDirs temp backup)

file(GLOB_RECURSE _files LIST_DIRECTORIES false RELATIVE "${VK_CONTENT_DIR}" "${VK_CONTENT_DIR}/*")
list(SORT _files)
set(_count 0)
foreach(_rel IN LISTS _files)
  string(TOLOWER "${_rel}" _low)
  get_filename_component(_name "${_low}" NAME)
  string(REGEX MATCH "^[^/]+" _top "${_low}")
  if(_name IN_LIST _learners OR (_low MATCHES "/" AND _top IN_LIST _skipDirs) OR _low MATCHES "(^|/)\\.")
    continue()
  endif()
  file(READ "${VK_CONTENT_DIR}/${_rel}" _magic LIMIT 4 HEX)
  if(_magic STREQUAL "7f454c46")
    continue()
  endif()
  get_filename_component(_dir "${_rel}" DIRECTORY)
  file(INSTALL DESTINATION "${_dest}/${_dir}" TYPE FILE PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
    FILES "${VK_CONTENT_DIR}/${_rel}")
  math(EXPR _count "${_count} + 1")
endforeach()
message(STATUS "Content: ${_count} files in ${_dest}")
