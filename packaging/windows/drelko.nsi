; The drelko installer for Windows (makensis 3, Unicode).
;
;   makensis -DVERSION=0.3.0 -DSOURCE_DIR=<the gathered program folder: bin\drelko.exe and its DLLs, lib\…, share\…>
;            -DOUTFILE=<…/drelko-0.3.0-windows-x86_64-setup.exe> packaging/windows/drelko.nsi
;
; makensis works in this script's folder, so relative paths given to it start here: pass
; absolute ones. VERSION is x.y.z; NUMERIC_VERSION (x.y.z.w, for the file's version resource)
; defaults to it with ".0" added.
;
; It installs for the current user into %LOCALAPPDATA%\Programs\drelko: no administrator rights
; are asked for, so the game can run its own updates unattended. Started with /P (the game's
; updater does so) it runs passively: the progress shows, nothing is asked, and the new version
; starts when the installation is done. NSIS's /S stays fully silent and starts nothing.

Unicode true
ManifestDPIAware true
ManifestSupportedOS Win10
RequestExecutionLevel user
SetCompressor /SOLID lzma

!ifndef VERSION
  !error "give the version: makensis -DVERSION=x.y.z"
!endif
!ifndef SOURCE_DIR
  !error "give the program's folder: makensis -DSOURCE_DIR=path"
!endif
!ifndef OUTFILE
  !define OUTFILE "drelko-${VERSION}-windows-x86_64-setup.exe"
!endif
!ifndef ICON
  ; makensis works in the script's folder: relative paths start there.
  !define ICON "../../resources/icons/drelko.ico"
!endif

!define APP_NAME "drelko"
!define APP_EXE "bin\drelko.exe"
!define PUBLISHER "Kavoru"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\drelko"
; The switch the game's updater starts the installer with (host/update/handover.hpp).
!define PASSIVE_SWITCH "/P"

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"

Name "${APP_NAME}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\drelko"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${APP_NAME} ${VERSION}"

!ifndef NUMERIC_VERSION
  !define NUMERIC_VERSION "${VERSION}.0"
!endif
VIProductVersion "${NUMERIC_VERSION}"
VIAddVersionKey "ProductName" "${APP_NAME}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "FileDescription" "${APP_NAME} installer"
VIAddVersionKey "LegalCopyright" "${PUBLISHER}"

Var Passive

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

; Interactive: a welcome, the folder, the progress and a finish page that offers to start the
; game. Passive: the progress alone.
!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipWhenPassive
!insertmacro MUI_PAGE_WELCOME
!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipWhenPassive
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\${APP_EXE}"
!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipWhenPassive
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

Function .onInit
  StrCpy $Passive 0
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "${PASSIVE_SWITCH}" $R1
  ${IfNot} ${Errors}
    StrCpy $Passive 1
    ; The progress page closes by itself when the files are in place.
    SetAutoClose true
  ${EndIf}
FunctionEnd

Function SkipWhenPassive
  ${If} $Passive == 1
    Abort
  ${EndIf}
FunctionEnd

; The updater starts this installer as the game ends: the old drelko.exe may still be open for a
; moment. Waits up to 15 s for it to be free rather than failing on the first locked file.
Function WaitForTheGameToEnd
  ${IfNot} ${FileExists} "$INSTDIR\${APP_EXE}"
    Return
  ${EndIf}
  StrCpy $R2 0
  ${Do}
    ClearErrors
    FileOpen $R3 "$INSTDIR\${APP_EXE}" a
    ${IfNot} ${Errors}
      FileClose $R3
      Return
    ${EndIf}
    IntOp $R2 $R2 + 1
    ${If} $R2 >= 30
      Return
    ${EndIf}
    DetailPrint "Waiting for drelko to close..."
    Sleep 500
  ${Loop}
FunctionEnd

Section "drelko" SecMain
  SectionIn RO
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  Call WaitForTheGameToEnd
  ; An update replaces the whole program folder; the player's progress lives in the data folder
  ; elsewhere and is never touched.
  File /r "${SOURCE_DIR}/*"

  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${APP_NAME}.lnk" "$INSTDIR\${APP_EXE}" "" "$INSTDIR\${APP_EXE}" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${APP_NAME}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${APP_EXE}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $R0 $R1 $R2
  IntFmt $R0 "0x%08X" $R0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$R0"
SectionEnd

Function .onInstSuccess
  ${If} $Passive == 1
    Exec '"$INSTDIR\${APP_EXE}"'
  ${EndIf}
FunctionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\${APP_NAME}.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ; The folder goes as a whole only when it is drelko's own (the program is in it), so that an
  ; installation into a shared folder by /D= never takes other files with it.
  ${If} ${FileExists} "$INSTDIR\${APP_EXE}"
    RMDir /r "$INSTDIR"
  ${Else}
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
  ${EndIf}
SectionEnd
