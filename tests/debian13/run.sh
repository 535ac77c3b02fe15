#!/usr/bin/env bash
# Builds and tests the Linux program, the page and the Windows builds on
# Debian 13 (trixie), as a fresh machine of that release has it: a root of
# the test's own made by debootstrap from the archive this machine installs
# from, the test packages installed there by scripts/install-deps.sh, a copy
# of the checkout built with warnings as errors, and CTest run there for each
# preset listed below (linux: engine, window, end-to-end with the screen
# readers, packaging, scripts and memcheck; web: the page by that release's
# Emscripten, in its Chromium, WebKitGTK and Firefox ESR; the two Windows
# builds under its Wine). The root is
# removed at the end, and every mount it needs is made in a mount namespace
# of its own, which ends with the run, so that nothing is left mounted
# whatever happens. Needs root. Usage: tests/debian13/run.sh [BUILD_AREA]
# (BUILD_AREA defaults to build-debian13 in the checkout; the root is made
# in a folder of its own under it).
set -euo pipefail
checkout=$(cd "$(dirname "$0")/../.." && pwd)
area=${1:-$checkout/build-debian13}
[ "$(id -u)" -eq 0 ] || { echo "run as root" >&2; exit 2; }
source "$checkout/scripts/common.sh"
step() { printf '\n=== debian 13: %s (%s)\n' "$*" "$(date +%T)"; }

lock=(-o DPkg::Lock::Timeout=600)
if ! command -v debootstrap >/dev/null; then
  deadline 900 apt-get "${lock[@]}" update -qq
  deadline 900 apt-get "${lock[@]}" install -y -qq debootstrap
fi
# The archive this machine already installs from, not an address written here.
mirror=$(apt-get indextargets --format '$(REPO_URI) $(COMPONENT)' | awk '$2 == "main" { print $1; exit }')
[ -n "$mirror" ] || { echo "no main archive in this machine's apt sources" >&2; exit 1; }

mkdir -p "$area"
root=$(mktemp -d "$(realpath "$area")/debian13-root.XXXXXX")
chmod 755 "$root"  # a root's own mode: its users besides root (the Wayland suites' own) reach its files
# The same root as debootstrap leaves it, for the package to be installed on.
clean=$(mktemp -d "$(realpath "$area")/debian13-clean.XXXXXX")
# A kill of this script kills the namespace below with it (its processes,
# and so its mounts), and then the roots go.
trap 'rm -rf --one-file-system "$root" "$clean"' EXIT
trap 'exit 130' INT TERM

# The presets built and tested there, in this order (the 32-bit Windows
# build's end-to-end suite reads the emulated program with the x86-64
# build's probe), each a workflow of CMakePresets.json.
presets=(linux web windows-x86_64 windows-i686)

step "debootstrap trixie from $mirror"
# ca-certificates, which every installed Debian machine has and minbase
# leaves out: the trust carried in below is installed through it.
deadline 1800 debootstrap --variant=minbase --include=ca-certificates trixie "$root" "$mirror" \
    >"$root.debootstrap.log" 2>&1 ||
  { tail -20 "$root.debootstrap.log" >&2; rm -f "$root.debootstrap.log"; exit 1; }
rm -f "$root.debootstrap.log"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp -a "$root/." "$clean"
# The certificate authorities this machine trusts besides Debian's own, as a
# machine of this place has them: the network path to the npm registry (where
# the page's closure compiler and its suites' axe-core come from) may be one
# of theirs, and a fresh root would refuse it as self-signed. Installed the
# Debian way (below, by update-ca-certificates), so that the root's bundle,
# which its Node.js reads, holds them; verification stays on.
find /usr/local/share/ca-certificates -name '*.crt' -exec cp -t "$root/usr/local/share/ca-certificates" {} +
# The checkout as git has it (tracked and new files, no build folders).
mkdir "$root/src"
git -C "$checkout" ls-files -z --cached --others --exclude-standard |
  (cd "$checkout" && xargs -0 cp --parents -t "$root/src" 2>/dev/null || true)
[ -f "$root/src/scripts/install-deps.sh" ] || { echo "the checkout was not copied" >&2; exit 1; }

# In a mount and process namespace of its own: /proc of its own processes
# (a screen reader that looks for other instances of itself finds only
# this run's), the host's /dev, and nothing of it outlives the run.
jobs=$(nproc)
status=0
deadline 5400 unshare --mount --propagation private --pid --fork --kill-child \
    env root="$root" jobs="$jobs" checkout="$checkout" bash -c '
  set -euo pipefail
  source "$checkout/scripts/common.sh"
  step() { printf "\n=== debian 13: %s (%s)\n" "$*" "$(date +%T)"; }
  mount -t proc proc "$root/proc"
  mount --rbind /dev "$root/dev"
  # Shared memory of its own: what its programs leave there (libfaketime'"'"'s
  # semaphores, seen left in the host'"'"'s) goes with the namespace.
  mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
  in_root=(chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 TERM=dumb
           SOURCE_DATE_EPOCH="$SOURCE_DATE_EPOCH" CTEST_PARALLEL_LEVEL="$jobs")
  deadline 300 "${in_root[@]}" update-ca-certificates >/dev/null
  step "the test packages, as scripts/install-deps.sh installs them"
  deadline 2400 "${in_root[@]}" bash -c "cd /src && bash scripts/install-deps.sh test" >"$root/install.log" 2>&1 ||
    { tail -30 "$root/install.log" >&2; exit 1; }
  # The page'"'"'s build-time tool, as the test command installs it.
  deadline 600 "${in_root[@]}" bash -c "cd /src && bash app/web/tools/install.sh build-tools/web"
  for preset in "$@"; do
    step "the $preset preset: configure, build (warnings as errors) and CTest"
    deadline 3600 "${in_root[@]}" bash -c "cd /src && cmake --workflow --preset \"\$1\"" bash "$preset"
  done
' bash "${presets[@]}" || status=$?
step "the package built there, installed by apt on a clean Debian 13 and started"
deadline 1800 unshare --mount --propagation private --pid --fork --kill-child \
  bash "$checkout/tests/debian13/package-on-clean-root.sh" "$root" "$clean" || status=$?
step "done, status $status"
exit "$status"
