# Builds the installer reproducibly: cmake -D Wixl=... -D Msibuild=... -D Strip=... -D Faketime=LIBFAKETIME.so
#   -D Exe=ludoria.exe -D Staging=DIR -D Msi=OUT.msi -D Arch=x86|x64 -D Version=MAJOR.MINOR.PATCH.BUILD
#   -D UpgradeCode=GUID -P make_msi.cmake
# in the staging folder that holds ludoria.wxs, LICENSE.txt and ludoria.ico.
# The ProductCode is a name-based UUID of the upgrade code and the version, so
# that reinstalling a rebuilt installer of one version replaces that version
# instead of adding a second entry; the PackageCode one of the version and
# the program's own bytes, so that another program is another package: the
# bytes built, since strip dates its copy by the clock (or SOURCE_DATE_EPOCH),
# and one program built once is one package whenever it is packed. wixl
# reads the clock for the summary's dates and the files' own times for the
# cabinet's: where SOURCE_DATE_EPOCH is set, the files are dated then, and
# wixl runs at that time under faketime.
execute_process(COMMAND ${Strip} -o ${Staging}/ludoria.exe ${Exe} COMMAND_ERROR_IS_FATAL ANY)
file(SHA256 ${Exe} program_hash)
string(UUID product_code NAMESPACE ${UpgradeCode} NAME "ProductCode ${Version}" TYPE SHA1 UPPER)
string(UUID package_code NAMESPACE ${UpgradeCode} NAME "PackageCode ${Version} ${program_hash}" TYPE SHA1 UPPER)
set(clock)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  foreach(file ludoria.exe LICENSE.txt THIRD-PARTY-NOTICES.txt ludoria.ico ludoria.wxs)
    execute_process(COMMAND touch -d @$ENV{SOURCE_DATE_EPOCH} ${Staging}/${file} COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
  if(Faketime)
    string(TIMESTAMP epoch "%Y-%m-%d %H:%M:%S" UTC)  # SOURCE_DATE_EPOCH's time
    # libfaketime preloaded, frozen there; not through the faketime wrapper,
    # which leaves a semaphore in /dev/shm named by its process id at every
    # run, and fails ("sem_open: File exists") once an id comes round again.
    set(clock ${CMAKE_COMMAND} -E env TZ=UTC LD_PRELOAD=${Faketime} "FAKETIME=${epoch}")
  endif()
endif()
# The installer's two steps, each under the frozen clock; a step that fails
# fails the build with what it printed.
function(installer_step)
  execute_process(COMMAND ${clock} ${ARGN} WORKING_DIRECTORY ${Staging} RESULT_VARIABLE failed
                  OUTPUT_VARIABLE said ERROR_VARIABLE said)
  if(failed)
    message(FATAL_ERROR "installer step failed (${failed}): ${ARGN}\n${said}")
  endif()
endfunction()
installer_step(${Wixl} --arch ${Arch} -D Version=${Version} -D ProductCode=${product_code}
               -D PackageCode=${package_code} -D UpgradeCode=${UpgradeCode} -D Exe=ludoria.exe
               -D License=LICENSE.txt -D Icon=ludoria.ico -o ${Msi} ludoria.wxs)
# wixl draws the package code at random, whatever the source says: set again
# with msitools, the template written as Windows reads it ("Intel;1033"; the
# semicolon escaped, so that it stays one argument through the step).
if(Msibuild)
  installer_step(${Msibuild} ${Msi} -s "Ludoria installer" "The Ludoria developers" "Intel\\;1033" "{${package_code}}")
endif()
