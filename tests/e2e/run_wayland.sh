#!/usr/bin/env bash
# Runs the Wayland suite (test_wayland.py) in a private session of its own
# (private_session.sh).
# Usage: run_wayland.sh EXECUTABLE VIRTUAL_INPUT [unittest args]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
export LUDORIA_EXECUTABLE=$(realpath "$1") LUDORIA_VIRTUAL_INPUT=$(realpath "$2")
shift 2
exec bash "$here/private_session.sh" tests.e2e.test_wayland "$@"
