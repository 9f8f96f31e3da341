#!/usr/bin/env bash
# Sets up this machine, builds, and starts the server in ./run (its working directory:
# data/ and kestrune.ini live there). Extra arguments go to kestrune (e.g. --headless).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh kestrune
mkdir -p run
cd run
exec ../"${VELK_BUILD_DIR:-build}"/server/app/kestrune "$@"
