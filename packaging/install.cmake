# Install rules and the Debian package (CPack DEB). Included last from the top level, so that
# every target it installs already exists. Only the programs, the desktop entry and the icons
# are installed: tests, benchmarks and the test service have no install rules.
include(GNUInstallDirs)

# The QML module is a static library linked into the executable, its qmldir and QML files are
# resources: nothing from the build tree is needed at run time.
install(TARGETS quillby RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET quillby-cli)
  install(TARGETS quillby-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(FILES ${CMAKE_CURRENT_LIST_DIR}/quillby.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/quillby.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 32 48 64 128 256)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/hicolor/${size}x${size}/apps/quillby.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillby)
set(CPACK_PACKAGE_VENDOR "quillby maintainers")
set(CPACK_PACKAGE_CONTACT "quillby maintainers <maintainers@users.noreply.c-seed-3f3c4d53.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "shrink PNG, JPEG and WebP images through the TinyPNG web API")
set(CPACK_PACKAGE_DESCRIPTION
  "quillby is a desktop application that compresses images with the TinyPNG service.\n\
Each picked image becomes a task that uploads the file under your own API key and\n\
downloads the smaller result into a new file in your output folder, while a list\n\
shows each task's stage, progress and saving. The API key is kept in the system's\n\
credential store (Secret Service).")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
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
# The SQLite driver is a plugin too, once the project uses Qt SQL.
if(TARGET Qt6::Sql)
  list(APPEND quillby_runtime_packages libqt6sql6-sqlite)
endif()
list(JOIN quillby_runtime_packages ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
# The Secret Service that keeps the API key; another provider (KWallet) also works.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring | kwalletmanager")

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
