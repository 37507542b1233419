# SPDX-License-Identifier: GPL-3.0-or-later
# The artwork under images/ and the asset manifest that lists it, bundled into quillby_ui as
# resources: qrc:/images/... and qrc:/AssetManifest.json.
file(GLOB_RECURSE QUILLBY_IMAGES CONFIGURE_DEPENDS
  RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/images/*.png)

set(QUILLBY_ASSET_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/AssetManifest.json)
set(QUILLBY_MANIFEST_SCRIPT ${PROJECT_SOURCE_DIR}/tools/artwork/asset_manifest.cmake)
list(TRANSFORM QUILLBY_IMAGES PREPEND ${PROJECT_SOURCE_DIR}/ OUTPUT_VARIABLE QUILLBY_IMAGE_FILES)
# The list is a dependency of its own: a removed picture changes no remaining file, but it
# changes this one (written only when it differs), so the manifest is written again.
list(JOIN QUILLBY_IMAGES "\n" QUILLBY_IMAGE_LINES)
set(QUILLBY_IMAGE_LIST ${CMAKE_CURRENT_BINARY_DIR}/asset_images.txt)
file(CONFIGURE OUTPUT ${QUILLBY_IMAGE_LIST} CONTENT "${QUILLBY_IMAGE_LINES}\n")
add_custom_command(
  OUTPUT ${QUILLBY_ASSET_MANIFEST}
  COMMAND ${CMAKE_COMMAND} -DASSET_ROOT=${PROJECT_SOURCE_DIR} -DOUTPUT=${QUILLBY_ASSET_MANIFEST}
          -P ${QUILLBY_MANIFEST_SCRIPT}
  DEPENDS ${QUILLBY_MANIFEST_SCRIPT} ${QUILLBY_IMAGE_LIST} ${QUILLBY_IMAGE_FILES}
  COMMENT "Writing the asset manifest"
  VERBATIM)

qt_add_resources(quillby_ui quillby_images
  PREFIX "/"
  BASE ${PROJECT_SOURCE_DIR}
  FILES ${QUILLBY_IMAGE_FILES})
qt_add_resources(quillby_ui quillby_asset_manifest
  PREFIX "/"
  BASE ${CMAKE_CURRENT_BINARY_DIR}
  FILES ${QUILLBY_ASSET_MANIFEST})

# The application icon's PNGs (the same files the package installs), for the window's icon
# when the installed one is not found: qrc:/appicon/hicolor/<N>x<N>/apps/io.github.quillby.Quillby.png.
file(GLOB QUILLBY_APP_ICONS CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/packaging/icons/hicolor/*/apps/io.github.quillby.Quillby.png)
qt_add_resources(quillby_ui quillby_app_icon
  PREFIX "/appicon"
  BASE ${PROJECT_SOURCE_DIR}/packaging/icons
  FILES ${QUILLBY_APP_ICONS})
