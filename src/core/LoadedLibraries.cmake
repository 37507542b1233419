# SPDX-License-Identifier: GPL-3.0-or-later
# Libraries loaded when first needed rather than linked (SharedLibrary.h): only their headers
# are used at build time, and each is opened by the SONAME of the library the build was made
# against. Included by src/core and by fuzz/, which compiles some of the same classes.

function(quillby_soname variable library_file)
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${library_file} OUTPUT_VARIABLE headers)
  string(REGEX MATCH "SONAME +([^\n]+)" line "${headers}")
  if(NOT CMAKE_MATCH_1)
    message(FATAL_ERROR "Cannot read the SONAME of ${library_file}")
  endif()
  set(${variable} "${CMAKE_MATCH_1}" CACHE INTERNAL "a library loaded at run time")
endfunction()

# quillby_loaded_library(NAME MODULE LIBRARY [MINIMUM VERSION]): the pkg-config MODULE and its
# library file lib<LIBRARY>.so, at least VERSION when the code uses what that version brought.
# Sets QUILLBY_<NAME>_SONAME (cached, for the tests too), makes PkgConfig::<NAME> for a test
# that calls the library itself and, in the caller's scope, appends the file to
# QUILLBY_LOADED_FILES, "file=VERSION" to QUILLBY_LOADED_MINIMUMS (the package's Depends name
# it), the headers' folders to QUILLBY_LOADED_INCLUDE_DIRS and QUILLBY_<NAME>_SONAME="…" to
# QUILLBY_LOADED_DEFINITIONS.
function(quillby_loaded_library name module library)
  cmake_parse_arguments(ARG "" "MINIMUM" "" ${ARGN})
  if(ARG_MINIMUM)
    set(module "${module}>=${ARG_MINIMUM}")
  endif()
  pkg_check_modules(${name} REQUIRED IMPORTED_TARGET GLOBAL ${module})
  find_library(${name}_LIBRARY_FILE NAMES ${library} HINTS ${${name}_LIBRARY_DIRS} REQUIRED)
  quillby_soname(QUILLBY_${name}_SONAME ${${name}_LIBRARY_FILE})
  set(QUILLBY_LOADED_FILES ${QUILLBY_LOADED_FILES} ${${name}_LIBRARY_FILE} PARENT_SCOPE)
  if(ARG_MINIMUM)
    set(QUILLBY_LOADED_MINIMUMS ${QUILLBY_LOADED_MINIMUMS} "${${name}_LIBRARY_FILE}=${ARG_MINIMUM}" PARENT_SCOPE)
  endif()
  set(QUILLBY_LOADED_INCLUDE_DIRS ${QUILLBY_LOADED_INCLUDE_DIRS} ${${name}_INCLUDE_DIRS} PARENT_SCOPE)
  set(QUILLBY_LOADED_DEFINITIONS ${QUILLBY_LOADED_DEFINITIONS} QUILLBY_${name}_SONAME="${QUILLBY_${name}_SONAME}"
      PARENT_SCOPE)
endfunction()

# quillby_loaded_library_file(NAME HEADER LIBRARY): the same for a library that ships no
# pkg-config module (libzopfli): its HEADER's folder and lib<LIBRARY>.so, found by name.
function(quillby_loaded_library_file name header library)
  find_path(${name}_INCLUDE_DIR NAMES ${header} REQUIRED)
  find_library(${name}_LIBRARY_FILE NAMES ${library} REQUIRED)
  quillby_soname(QUILLBY_${name}_SONAME ${${name}_LIBRARY_FILE})
  set(QUILLBY_LOADED_FILES ${QUILLBY_LOADED_FILES} ${${name}_LIBRARY_FILE} PARENT_SCOPE)
  set(QUILLBY_LOADED_INCLUDE_DIRS ${QUILLBY_LOADED_INCLUDE_DIRS} ${${name}_INCLUDE_DIR} PARENT_SCOPE)
  set(QUILLBY_LOADED_DEFINITIONS ${QUILLBY_LOADED_DEFINITIONS} QUILLBY_${name}_SONAME="${QUILLBY_${name}_SONAME}"
      PARENT_SCOPE)
endfunction()
