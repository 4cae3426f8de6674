# Part of the install: writes the demo library into the installed data
# folder. The book and group files name their files by Windows paths, which
# must name the files where they will be read; so the library is written
# afresh for its installed place rather than copied from the build. Drive
# Z: stands for the root the files are installed under (DESTDIR when a
# package is staged, else "/"), which a user's drive map holds by default;
# every other drive is left unmapped, so the builder's own drive map has no
# say.
#
# Set before this runs: FOLIVO_DEMO_GENERATOR (the generator program) and
# FOLIVO_DATA_INSTALL_DIR (the data folder, relative to the prefix or
# absolute).

cmake_path(ABSOLUTE_PATH FOLIVO_DATA_INSTALL_DIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}"
           OUTPUT_VARIABLE data_folder)
set(root "/")
set(demo_folder "${data_folder}/Demo")
if(DEFINED ENV{DESTDIR} AND NOT "$ENV{DESTDIR}" STREQUAL "")
  get_filename_component(root "$ENV{DESTDIR}" ABSOLUTE)
  # The prefix is absolute: the staged files lie below DESTDIR.
  set(demo_folder "${root}${demo_folder}")
endif()

set(drives "")
foreach(letter A B C D E F G H I J K L M N O P Q R S T U V W X Y)
  list(APPEND drives "FOLIVO_DRIVE_${letter}=")
endforeach()
list(APPEND drives "FOLIVO_DRIVE_Z=${root}")

message(STATUS "Writing the demo library: ${demo_folder}")
file(REMOVE_RECURSE "${demo_folder}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${drives} "${FOLIVO_DEMO_GENERATOR}" "${demo_folder}"
  RESULT_VARIABLE written
  OUTPUT_QUIET)
if(NOT written EQUAL 0)
  message(FATAL_ERROR "The demo library could not be written into ${demo_folder}")
endif()

file(GLOB_RECURSE demo_files LIST_DIRECTORIES false "${demo_folder}/*")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES ${demo_files})
