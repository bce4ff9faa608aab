# The Windows installer, build/windows/sumora-<version>-setup.exe, made by
# NSIS from packaging/windows/sumora.nsi (target windows_installer). It holds
# sumora-calc.exe, and sumora.exe when this build has the window.
find_program(SUMORA_MAKENSIS makensis)
if(NOT SUMORA_MAKENSIS)
  return()
endif()
set(SUMORA_INSTALLER
    ${PROJECT_BINARY_DIR}/sumora-${PROJECT_VERSION}-setup.exe)
set(SUMORA_NSIS_SCRIPT ${PROJECT_SOURCE_DIR}/packaging/windows/sumora.nsi)
# The notices of the third-party parts the programs hold, installed beside
# them.
set(SUMORA_WINDOWS_NOTICES ${PROJECT_BINARY_DIR}/third-party-notices.txt)
file(GLOB SUMORA_NOTICES CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/third_party/*/NOTICE)
add_custom_command(
  OUTPUT ${SUMORA_WINDOWS_NOTICES}
  COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/third-party-notices.sh windows
          > ${SUMORA_WINDOWS_NOTICES}
  DEPENDS ${SUMORA_NOTICES}
          ${PROJECT_SOURCE_DIR}/scripts/third-party-notices.sh
  VERBATIM)
set(SUMORA_NSIS_DEFINES
    -DVERSION=${PROJECT_VERSION} -DOUTFILE=${SUMORA_INSTALLER}
    -DCALC_EXE=$<TARGET_FILE:sumora-calc> -DNOTICES=${SUMORA_WINDOWS_NOTICES})
set(SUMORA_INSTALLER_PROGRAMS sumora-calc)
if(TARGET sumora)
  list(APPEND SUMORA_NSIS_DEFINES -DWINDOW_EXE=$<TARGET_FILE:sumora>)
  list(APPEND SUMORA_INSTALLER_PROGRAMS sumora)
endif()
add_custom_command(
  OUTPUT ${SUMORA_INSTALLER}
  COMMAND ${SUMORA_MAKENSIS} -V2 -INPUTCHARSET UTF8 ${SUMORA_NSIS_DEFINES}
          ${SUMORA_NSIS_SCRIPT}
  DEPENDS ${SUMORA_INSTALLER_PROGRAMS} ${SUMORA_NSIS_SCRIPT}
          ${SUMORA_WINDOWS_NOTICES}
  COMMENT "Building the installer sumora-${PROJECT_VERSION}-setup.exe"
  VERBATIM)
add_custom_target(windows_installer DEPENDS ${SUMORA_INSTALLER})
