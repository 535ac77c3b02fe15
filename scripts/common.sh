# Sourced by the scripts that build and test Ludoria: what every one of them
# needs, written once.

# A step that overruns its deadline is killed, and fails the run.
deadline() { timeout --kill-after=30 "$@"; }

# Dates inside the artifacts (the changelog, the manual page, the installer)
# are the last commit's, so that every build of one commit is the same.
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$(dirname "${BASH_SOURCE[0]}")" log -1 --format=%ct 2>/dev/null ||
  date +%s)}
export SOURCE_DATE_EPOCH

# Emscripten's tools need Debian's acorn, which a Node from elsewhere does not
# find by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
