# The Debian package links one release's libraries and installs on that
# release alone, so its version names the release it was built on, the way
# Debian's own updates to a stable release do (base-files 12.4+deb12u5):
# 1.0.0.0+deb12, 1.0.0.0+deb13. "+" sorts after the bare version and 12
# before 13, so apt takes the newer release's build when a machine moves on.
# Read from the build machine's /etc/os-release; where that names no
# numbered Debian release (testing, unstable, other systems), the bare version.
set(LUDORIA_DEB_VERSION "${PROJECT_VERSION}")
set(LUDORIA_DEB_DISTRIBUTION unstable)
if(EXISTS /etc/os-release)
  file(STRINGS /etc/os-release os_release REGEX "^(ID|VERSION_ID|VERSION_CODENAME)=")
  set(os_id "")
  set(os_version "")
  set(os_codename "")
  foreach(line IN LISTS os_release)
    if(line MATCHES "^ID=\"?([a-z]+)\"?$")
      set(os_id "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^VERSION_ID=\"?([0-9]+)\"?$")
      set(os_version "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^VERSION_CODENAME=\"?([a-z]+)\"?$")
      set(os_codename "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  if(os_id STREQUAL "debian" AND os_version)
    set(LUDORIA_DEB_VERSION "${PROJECT_VERSION}+deb${os_version}")
    if(os_codename)
      set(LUDORIA_DEB_DISTRIBUTION "${os_codename}")
    endif()
  endif()
endif()
message(STATUS "Debian package version: ${LUDORIA_DEB_VERSION}")
