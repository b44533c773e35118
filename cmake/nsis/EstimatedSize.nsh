; The size that "Applications et fonctionnalités" shows: what the installer puts in its
; folder, in KiB, as the compiler counted the core section's files, in the uninstall entry
; (CPACK_PACKAGE_INSTALL_REGISTRY_KEY, Dorvak; the uninstaller removes it whole). Counted
; here rather than by walking the folder, whose helper writes its count in English on the
; progress page.
SectionGetSize ${DorvakCore} $0
IntFmt $0 "0x%08X" $0
WriteRegDWORD SHCTX "Software\Microsoft\Windows\CurrentVersion\Uninstall\Dorvak" "EstimatedSize" "$0"
