; The Windows installer of Sumora, built with NSIS (makensis) by
; scripts/build-windows-installer.sh:
;
;   makensis -INPUTCHARSET UTF8 -DVERSION=1.8.0 -DOUTFILE=<setup.exe>
;            -DCALC_EXE=<sumora-calc.exe> [-DWINDOW_EXE=<sumora.exe>] sumora.nsi
;
; Installs sumora-calc.exe, and sumora.exe with a Start-menu entry when
; WINDOW_EXE is given, into Program Files\Sumora for all users, and
; registers an uninstaller in Apps & features. /S installs and uninstalls
; silently. The user's settings (%APPDATA%\Sumora) are theirs and stay.
; It speaks the user's language, simplified Chinese or English (NSIS takes
; the one of the user's UI language, else the first), and names the
; Start-menu entry in it.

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

; The Start-menu entry's name and tooltip in each language.
!define START_MENU_ENGLISH "${NAME}"
!define START_MENU_CHINESE "${NAME} 计算器"
LangString START_MENU_NAME ${LANG_ENGLISH} "${START_MENU_ENGLISH}"
LangString START_MENU_NAME ${LANG_SIMPCHINESE} "${START_MENU_CHINESE}"
LangString START_MENU_COMMENT ${LANG_ENGLISH} \
  "Computes the arithmetic written in free text, one line at a time"
LangString START_MENU_COMMENT ${LANG_SIMPCHINESE} "计算文本中的数学算式（每行）"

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
  CreateShortCut "$SMPROGRAMS\$(START_MENU_NAME).lnk" "$INSTDIR\sumora.exe" \
    "" "" 0 SW_SHOWNORMAL "" "$(START_MENU_COMMENT)"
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
  ; The entry has the name of the language it was installed in.
  Delete "$SMPROGRAMS\${START_MENU_ENGLISH}.lnk"
  Delete "$SMPROGRAMS\${START_MENU_CHINESE}.lnk"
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
