# The Debian package (`cpack -G DEB` in the build folder): what `cmake --install` installs, under
# /usr, which is the program, its desktop files, its manual page and its documents alone.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME fennmoor)
set(CPACK_PACKAGE_VENDOR "Brackmere Farm")
# The maintainer's address is under the application's own domain, as its identifier is; the
# changelog's entries are signed with the same.
set(CPACK_PACKAGE_CONTACT "Brackmere Farm <fennmoor@brackmerefarm.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "record keeper for a small farm and its household")
# Wrapped well inside the 80 columns that package managers show, each line indented by one.
set(CPACK_PACKAGE_DESCRIPTION "Fennmoor keeps a small farm's and its household's records on one
computer: the journal with its photos, the garden, harvests and seeds, the
pantry, freezer and meals, seasonal planning, home maintenance, money and
equipment. Nothing leaves the machine.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# Installed into a staging folder through DESTDIR, with the prefix that the package installs to:
# the desktop entry names the program by that prefix, not by the staging folder.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# What the program links, found by dpkg-shlibdeps; libvips it opens itself at the first image, so
# it is named here, at the version whose headers it was built against.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libvips42 (>= ${VIPS_VERSION})")
include(CPack)
