# SPDX-License-Identifier: GPL-3.0-or-later
# Install rules and the Debian package (CPack DEB). Included last from the top level, so that
# every target it installs already exists. Only the programs, their desktop and AppStream
# metadata, the file managers' menu entries, the systemd user unit, icons, manual pages and the
# package's documents are installed: tests, benchmarks
# and the test service have no install rules.
include(GNUInstallDirs)

# Directories as Debian wants them (0755), whatever the umask of the build.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The application id names the desktop entry, the icon and the AppStream component alike.
set(QUILLBY_APP_ID io.github.quillby.Quillby)

# The QML module is a static library linked into the executable, its qmldir and QML files are
# resources: nothing from the build tree is needed at run time.
install(TARGETS quillby RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET quillby-cli)
  install(TARGETS quillby-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(FILES ${CMAKE_CURRENT_LIST_DIR}/${QUILLBY_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${QUILLBY_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# "Compress with quillby" in the file managers' menus: Dolphin (KIO service menus) and Nemo
# read these system-wide; each runs "quillby %F", which hands the selection to the open window.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/filemanager/${QUILLBY_APP_ID}.servicemenu.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/kio/servicemenus)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/filemanager/quillby-compress.nemo_action
        DESTINATION ${CMAKE_INSTALL_DATADIR}/nemo/actions)
# GNOME Files has no menu files of its own: nautilus-python (python3-nautilus, suggested) loads
# this extension from its system-wide folder; it starts quillby with the selected paths.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/filemanager/quillby_compress.py
        DESTINATION ${CMAKE_INSTALL_DATADIR}/nautilus-python/extensions)
if(TARGET quillby-cli)
  # systemd looks for user units under /usr/lib, not the multiarch library folder.
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/systemd/quillby-watch@.service DESTINATION lib/systemd/user)
endif()
install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/${QUILLBY_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 32 48 64 128 256)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/hicolor/${size}x${size}/apps/${QUILLBY_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# Manual pages and the changelog, compressed as Debian policy asks (gzip -9, no name or time
# stored, so the package is reproducible).
find_program(QUILLBY_GZIP gzip REQUIRED)
set(quillby_pages quillby.1)
if(TARGET quillby-cli)
  list(APPEND quillby_pages quillby-cli.1)
endif()
set(quillby_compressed_dir ${CMAKE_BINARY_DIR}/packaging)
set(quillby_compressed)
foreach(source IN LISTS quillby_pages ITEMS changelog)
  if(source STREQUAL changelog)
    set(input ${CMAKE_CURRENT_LIST_DIR}/changelog)
  else()
    set(input ${CMAKE_CURRENT_LIST_DIR}/man/${source})
  endif()
  set(output ${quillby_compressed_dir}/${source}.gz)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${quillby_compressed_dir}
    COMMAND ${CMAKE_COMMAND} -E copy ${input} ${quillby_compressed_dir}/${source}
    COMMAND ${QUILLBY_GZIP} -9nf ${quillby_compressed_dir}/${source}
    DEPENDS ${input}
    COMMENT "Compressing ${source}"
    VERBATIM)
  list(APPEND quillby_compressed ${output})
endforeach()
add_custom_target(quillby_compressed_docs ALL DEPENDS ${quillby_compressed})
list(TRANSFORM quillby_pages PREPEND ${quillby_compressed_dir}/ OUTPUT_VARIABLE quillby_page_files)
list(TRANSFORM quillby_page_files APPEND .gz)
install(FILES ${quillby_page_files} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# A package built outside Debian's own tools is native: its changelog is changelog.gz.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${quillby_compressed_dir}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillby)
set(CPACK_PACKAGE_VENDOR "quillby maintainers")
set(CPACK_PACKAGE_CONTACT "quillby maintainers <maintainers@users.noreply.c-seed-3f3c4d53.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "shrink PNG, JPEG and WebP images through the TinyPNG web API")
# One line here is one line of the long description, each under 80 columns as Debian wants.
set(CPACK_PACKAGE_DESCRIPTION
  "quillby is a desktop application that compresses images with the TinyPNG\n\
service. Each picked image becomes a task that uploads the file under your\n\
own API key and downloads the smaller result into a new file in your output\n\
folder, while a list shows each task's stage, progress and saving. The API\n\
key is kept in the system's credential store (Secret Service).\n\
quillby-cli does the same in a terminal, without a display, and can watch\n\
folders, also as a systemd user service. Dolphin, Nemo and GNOME Files (with\n\
python3-nautilus) get an entry in their menus that compresses the selected\n\
images and folders.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://github.com/quillby/quillby)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Shared libraries come from dpkg-shlibdeps; what it cannot see is listed by hand: Qt's
# platform and image plugins and the QML modules that the views import, all loaded at run time,
# and the system's trusted roots, which libcurl only recommends but every upload needs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(quillby_runtime_packages
  ca-certificates qt6-qpa-plugins qt6-image-formats-plugins
  qml6-module-qtquick qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript
  qml6-module-qtquick-controls qml6-module-qtquick-templates qml6-module-qtquick-layouts
  qml6-module-qtquick-window qml6-module-qtquick-dialogs qml6-module-qt-labs-folderlistmodel)
# libcurl, libcrypto, libavif and the codecs are loaded when first needed (SharedLibrary.h), so
# dpkg-shlibdeps does not see them either: each package that owns a library built against, at
# the lowest version whose functions and options the code uses (QUILLBY_RUNTIME_MINIMUMS).
foreach(library IN LISTS QUILLBY_RUNTIME_LIBRARIES)
  get_filename_component(real "${library}" REALPATH)
  execute_process(COMMAND dpkg-query -S "${real}" OUTPUT_VARIABLE owner ERROR_QUIET)
  string(REGEX MATCH "^[^:, ]+" package "${owner}")
  if(package)
    set(minimum)
    foreach(entry IN LISTS QUILLBY_RUNTIME_MINIMUMS)
      string(FIND "${entry}" "${library}=" at)
      if(at EQUAL 0)
        string(LENGTH "${library}=" skip)
        string(SUBSTRING "${entry}" ${skip} -1 version)
        set(minimum " (>= ${version})")
      endif()
    endforeach()
    list(APPEND quillby_runtime_packages "${package}${minimum}")
  endif()
endforeach()
list(JOIN quillby_runtime_packages ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
# The Secret Service that keeps the API key; another provider (KWallet) also works.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring | kwalletmanager, qt6-xdgdesktopportal-platformtheme")
# The loader of the GNOME Files menu entry; only suggested, so that Nautilus is never pulled in.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "python3-nautilus")

# quillby_<version>_<arch>.deb, the Debian naming.
find_program(QUILLBY_DPKG dpkg)
if(QUILLBY_DPKG)
  execute_process(COMMAND ${QUILLBY_DPKG} --print-architecture
                  OUTPUT_VARIABLE quillby_deb_arch OUTPUT_STRIP_TRAILING_WHITESPACE)
else()
  set(quillby_deb_arch ${CMAKE_SYSTEM_PROCESSOR})
endif()
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${quillby_deb_arch})
set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_NAME}_${PROJECT_VERSION}_${quillby_deb_arch}")

include(CPack)
