# The Debian package: what `cmake --install` puts under /usr, plus the
# manual page, the copyright file and the changelog that Debian's policy asks
# for, packed by CPack. Its run-time dependencies are worked out from the
# binary by dpkg-shlibdeps; the libraries and fonts the program opens itself
# (cairo for PDF output, libcups for printers, atk-bridge for screen
# readers, the three font packages) are named here because no linker
# records them. tools/package builds it.

set(VORLE_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/vorle)

# Debian wants the changelog and the manual page compressed with gzip -9n
# (no name or time stamp inside, so the package builds the same twice).
function(vorle_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND gzip -9nc ${source} > ${output}
    DEPENDS ${source}
    COMMENT "Compressing ${source}")
endfunction()
set(man_gz ${CMAKE_CURRENT_BINARY_DIR}/vorle.1.gz)
set(changelog_gz ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
vorle_gzip(${CMAKE_SOURCE_DIR}/resources/vorle.1 ${man_gz})
vorle_gzip(${CMAKE_SOURCE_DIR}/resources/debian/changelog ${changelog_gz})
add_custom_target(vorle_docs ALL DEPENDS ${man_gz} ${changelog_gz})

install(FILES ${man_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/resources/debian/copyright ${changelog_gz} DESTINATION ${VORLE_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorle)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Vorle developers <developers@vorle.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "roll dice and see how the sums fall")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Vorle throws dice and draws how often each sum came up. Choose the number
of sides of a die, how many dice are thrown together and how many times;
one bar per possible sum shows how the sums are distributed.
.
Tests can be saved to results files and opened again. Vorle is a small
program from the Windows 3.1 era, rebuilt for Linux with the look it had.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcairo2, fonts-liberation2, fonts-freefont-ttf, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libcups2, libatk-bridge2.0-0")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
