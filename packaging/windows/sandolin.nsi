; The Windows installer of Sandolin: a per-user install that needs no administrator rights, with a
; Start-menu shortcut, an entry in "Apps and features" and an uninstaller that asks whether to keep
; the settings and the replays. tools/release.sh builds it with Debian's makensis:
;   makensis -DVERSION=1.0 -DVERSION4=1.0.0.0 -DFILES=DIR -DICON=FILE -DOUTFILE=FILE sandolin.nsi
; where DIR holds sandolin.exe, README.txt, LICENSE.txt and THIRD-PARTY-NOTICES.txt.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include MUI2.nsh
!include LogicLib.nsh

!define PRODUCT "Sandolin"
!define PUBLISHER "brimlo"
; The maker's site, which the game's own buttons open too.
!define MAKER_SITE "http://www.brimlo.example/"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Sandolin"
; The keys the program keeps its settings and the machine's identifier in.
!define SETTINGS_KEY "SOFTWARE\brimlo\Sandolin"
!define IDENTITY_KEY "SOFTWARE\brim-lo\ComputerID"
; The folder the program keeps its replays in (the last game, each player's best game).
!define DATA_FOLDER "$LOCALAPPDATA\brimlo\Sandolin"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION4}"
VIFileVersion "${VERSION4}"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} installer"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "The Sandolin developers, MIT License"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\sandolin.exe"
!insertmacro MUI_PAGE_LICENSE "${FILES}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "Sandolin"
    SetOutPath "$INSTDIR"
    File "${FILES}\sandolin.exe"
    File "${FILES}\README.txt"
    File "${FILES}\LICENSE.txt"
    File "${FILES}\THIRD-PARTY-NOTICES.txt"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\sandolin.exe" "" "$INSTDIR\sandolin.exe" 0

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\sandolin.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "URLInfoAbout" "${MAKER_SITE}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "HelpLink" "${MAKER_SITE}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    SectionGetSize 0 $0
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    Delete "$INSTDIR\sandolin.exe"
    Delete "$INSTDIR\README.txt"
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\THIRD-PARTY-NOTICES.txt"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    ; A silent uninstall keeps the settings and the replays, as an update by uninstalling first
    ; expects.
    MessageBox MB_YESNO|MB_ICONQUESTION \
        "Keep your Sandolin settings (language, play time, last user name) and your recorded games for a later install?" \
        /SD IDYES IDYES keep
    RMDir /r "${DATA_FOLDER}\replays"
    RMDir "${DATA_FOLDER}"
    RMDir "$LOCALAPPDATA\brimlo"
    DeleteRegKey HKCU "${SETTINGS_KEY}"
    DeleteRegKey HKCU "${IDENTITY_KEY}"
    DeleteRegKey /ifempty HKCU "SOFTWARE\brimlo"
    DeleteRegKey /ifempty HKCU "SOFTWARE\brim-lo"
keep:
SectionEnd
