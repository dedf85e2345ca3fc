#!/usr/bin/env bash
# Installs what is missing, builds Almarin and starts it with its default data folder.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/tools/setup.sh" "$here/build"
exec "$here/build/almarin"
