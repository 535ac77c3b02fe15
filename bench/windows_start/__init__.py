"""Start-up of the Windows program against the raw Win32 yardstick."""
