# What an installed copy needs beyond the programs, the desktop entry and the
# icons (manual pages, AppStream data, the package's documents), and the
# Debian package made of it all by CPack:
#
#   cmake --build BUILD && cpack --config BUILD/CPackConfig.cmake
#
# gives sumora_<version>_<architecture>.deb, whose dependencies come from
# dpkg-shlibdeps. scripts/build-package.sh does this with Debian's build
# flags (make package).
set(SUMORA_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging/linux)
set(SUMORA_PACKAGING_BUILD_DIR ${PROJECT_BINARY_DIR}/packaging)
set(SUMORA_CONTACT "Sumora team <hello@sumora.test>")
set(SUMORA_HOMEPAGE "https://sumora.test/")
set(SUMORA_APPSTREAM_ID example.sumora.Sumora)

# The manual pages list the scientific functions from their table, one row a
# line: {"sqrt", "<placeholder>", "Math.sqrt", "square root"},
set(SUMORA_FUNCTIONS_FILE ${PROJECT_SOURCE_DIR}/src/calc/functions.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${SUMORA_FUNCTIONS_FILE})
file(STRINGS ${SUMORA_FUNCTIONS_FILE} SUMORA_FUNCTION_ROWS
     REGEX "^ *{\"[a-z]+\", ")
file(STRINGS ${SUMORA_FUNCTIONS_FILE} SUMORA_FUNCTION_COUNT
     REGEX "std::array<ScientificFunction, [0-9]+>")
string(REGEX REPLACE ".*, ([0-9]+)>.*" "\\1" SUMORA_FUNCTION_COUNT
       "${SUMORA_FUNCTION_COUNT}")
list(LENGTH SUMORA_FUNCTION_ROWS SUMORA_FUNCTION_ROW_COUNT)
if(NOT SUMORA_FUNCTION_ROW_COUNT EQUAL SUMORA_FUNCTION_COUNT)
  message(FATAL_ERROR "src/calc/functions.h: ${SUMORA_FUNCTION_ROW_COUNT} "
          "rows read of ${SUMORA_FUNCTION_COUNT}: keep one row a line")
endif()
set(SUMORA_FUNCTIONS_ROFF ".RS\n.PD 0")
foreach(row IN LISTS SUMORA_FUNCTION_ROWS)
  string(REGEX REPLACE "^ *{\"([a-z]+)\",.*\"([^\"]*)\"}.*$" "\\1;\\2"
         fields "${row}")
  list(GET fields 0 name)
  list(GET fields 1 help)
  string(APPEND SUMORA_FUNCTIONS_ROFF "\n.TP 6\n.B ${name}\n${help}")
endforeach()
string(APPEND SUMORA_FUNCTIONS_ROFF "\n.PD\n.RE")

# Manual pages and the change log carry the version and are installed
# compressed, without a time stamp in the gzip header (reproducible).
set(SUMORA_COMPRESSED "")
foreach(source IN ITEMS sumora.1 sumora-calc.1 changelog)
  set(VERSION ${PROJECT_VERSION})
  configure_file(${SUMORA_PACKAGING_DIR}/${source}
                 ${SUMORA_PACKAGING_BUILD_DIR}/${source} @ONLY)
  add_custom_command(
    OUTPUT ${SUMORA_PACKAGING_BUILD_DIR}/${source}.gz
    COMMAND gzip -9 -n -f -k ${SUMORA_PACKAGING_BUILD_DIR}/${source}
    DEPENDS ${SUMORA_PACKAGING_BUILD_DIR}/${source}
    VERBATIM)
  list(APPEND SUMORA_COMPRESSED ${SUMORA_PACKAGING_BUILD_DIR}/${source}.gz)
endforeach()
add_custom_target(sumora_documents ALL DEPENDS ${SUMORA_COMPRESSED})

configure_file(${SUMORA_PACKAGING_DIR}/${SUMORA_APPSTREAM_ID}.metainfo.xml
               ${SUMORA_PACKAGING_BUILD_DIR}/${SUMORA_APPSTREAM_ID}.metainfo.xml
               @ONLY)

install(FILES ${SUMORA_PACKAGING_BUILD_DIR}/sumora.1.gz
              ${SUMORA_PACKAGING_BUILD_DIR}/sumora-calc.1.gz
        DESTINATION share/man/man1)
install(FILES ${SUMORA_PACKAGING_BUILD_DIR}/${SUMORA_APPSTREAM_ID}.metainfo.xml
        DESTINATION share/metainfo)
# The copyright file: Sumora's own stanza, then every third-party part the
# programs hold (third_party/*/NOTICE).
file(GLOB SUMORA_NOTICES CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/third_party/*/NOTICE)
add_custom_command(
  OUTPUT ${SUMORA_PACKAGING_BUILD_DIR}/copyright
  COMMAND ${CMAKE_COMMAND} -E copy ${SUMORA_PACKAGING_DIR}/copyright
          ${SUMORA_PACKAGING_BUILD_DIR}/copyright
  COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/third-party-notices.sh debian
          >> ${SUMORA_PACKAGING_BUILD_DIR}/copyright
  DEPENDS ${SUMORA_PACKAGING_DIR}/copyright ${SUMORA_NOTICES}
          ${PROJECT_SOURCE_DIR}/scripts/third-party-notices.sh
  VERBATIM)
add_custom_target(sumora_copyright ALL
                  DEPENDS ${SUMORA_PACKAGING_BUILD_DIR}/copyright)
install(FILES ${SUMORA_PACKAGING_BUILD_DIR}/copyright
              ${SUMORA_PACKAGING_BUILD_DIR}/changelog.gz
        DESTINATION share/doc/sumora)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sumora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${SUMORA_CONTACT})
set(CPACK_PACKAGE_VENDOR "Sumora team")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "line calculator for arithmetic written in free text")
set(CPACK_PACKAGE_DESCRIPTION
    "Sumora computes the arithmetic written in free text, one expression per
line: type or paste text into its window and every line is cleaned into an
expression, computed and shown below as expression=value, again on every
keystroke. Words, currency signs and other noise are dropped, full-width
digits and signs count like ASCII ones, and broken arithmetic is repaired.
A scientific mode adds functions, percentages and powers.

The package holds the window, sumora, and the same calculation as a
command-line filter, sumora-calc.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${SUMORA_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
