# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the asset manifest: a JSON object whose keys are the bundled asset paths
# ("images/error.png", "images/loading/00.png", ...) in sorted order. Density variants
# (name@2x.png, name@3x.png) are not keys of their own: they are listed in the value array of
# their base asset, so a walk over the keys sees every picture once.
#
#   cmake -DASSET_ROOT=<folder holding images/> -DOUTPUT=<file> -P asset_manifest.cmake
if(NOT ASSET_ROOT OR NOT OUTPUT)
  message(FATAL_ERROR "asset_manifest.cmake needs ASSET_ROOT and OUTPUT")
endif()

file(GLOB_RECURSE assets RELATIVE ${ASSET_ROOT} ${ASSET_ROOT}/images/*)
# Hidden files (.DS_Store and the like) are never bundled.
list(FILTER assets EXCLUDE REGEX "(^|/)\\.")
list(SORT assets)

set(bases "")
foreach(asset IN LISTS assets)
  string(REGEX REPLACE "@[0-9.]+x(\\.[^./]*)$" "\\1" base "${asset}")
  list(APPEND bases "${base}")
  string(MD5 var "${base}")
  list(APPEND "variants_${var}" "${asset}")
endforeach()
list(REMOVE_DUPLICATES bases)
list(SORT bases)

function(json_string out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

set(entries "")
foreach(base IN LISTS bases)
  string(MD5 var "${base}")
  set(items "")
  foreach(variant IN LISTS "variants_${var}")
    json_string(item "${variant}")
    list(APPEND items "${item}")
  endforeach()
  list(JOIN items ", " items)
  json_string(key "${base}")
  list(APPEND entries "  ${key}: [${items}]")
endforeach()
list(JOIN entries ",\n" body)
if(body)
  set(body "\n${body}\n")
endif()

# Only rewrite on change, so an unchanged manifest does not rebuild the resources.
set(content "{${body}}\n")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT "${old}" STREQUAL "${content}")
  file(WRITE ${OUTPUT} "${content}")
endif()
