; The Windows installer of Sumora, built with NSIS (makensis) by
; scripts/build-windows-installer.sh:
;
;   makensis -DVERSION=1.8.0 -DOUTFILE=<setup.exe> -DCALC_EXE=<sumora-calc.exe>
;            [-DWINDOW_EXE=<sumora.exe>] sumora.nsi
;
; Installs sumora-calc.exe, and sumora.exe with a Start-menu entry when
; WINDOW_EXE is given, into Program Files\Sumora for all users, and
; registers an uninstaller in Apps & features. /S installs and uninstalls
; silently. The user's settings (%APPDATA%\Sumora) are theirs and stay.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!include "MUI2.nsh"
!include "x64.nsh"

!define NAME "Sumora"
!define PUBLISHER "Sumora team"
!define HOMEPAGE "https://sumora.test/"
!define UNINSTALL_KEY \
  "Software\Microsoft\Windows\CurrentVersion\Uninstall\${NAME}"

Name "${NAME} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${NAME}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${NAME}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${NAME} ${VERSION} setup"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "${PUBLISHER}"

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!ifdef WINDOW_EXE
  !define MUI_FINISHPAGE_RUN "$INSTDIR\sumora.exe"
!endif
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "SimpChinese"

Function .onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Section "Sumora"
  SetOutPath "$INSTDIR"
  File "/oname=sumora-calc.exe" "${CALC_EXE}"
  File "/oname=third-party-notices.txt" "${NOTICES}"
!ifdef WINDOW_EXE
  File "/oname=sumora.exe" "${WINDOW_EXE}"
  CreateShortCut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\sumora.exe"
!endif
  WriteUninstaller "$INSTDIR\uninstall.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "URLInfoAbout" "${HOMEPAGE}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" \
    '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" \
    '"$INSTDIR\uninstall.exe" /S'
!ifdef WINDOW_EXE
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\sumora.exe"
!endif
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  SectionGetSize 0 $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\${NAME}.lnk"
  Delete "$INSTDIR\sumora.exe"
  Delete "$INSTDIR\sumora-calc.exe"
  Delete "$INSTDIR\third-party-notices.txt"
  ; A settings file beside the program exists only where someone made the
  ; folder writable; it goes with the program.
  Delete "$INSTDIR\sumora_setting.ini"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
