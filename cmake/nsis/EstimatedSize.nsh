; The size that "Applications et fonctionnalités" shows: what the installer put in its folder,
; in KiB, in the uninstall entry (CPACK_PACKAGE_INSTALL_REGISTRY_KEY, Dorvak; the uninstaller
; removes it whole).
; GetSize reports what it counted on the progress page, in English: not shown.
SetDetailsPrint none
${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
SetDetailsPrint lastused
IntFmt $0 "0x%08X" $0
WriteRegDWORD SHCTX "Software\Microsoft\Windows\CurrentVersion\Uninstall\Dorvak" "EstimatedSize" "$0"
