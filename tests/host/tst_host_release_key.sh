#!/usr/bin/env bash
# A Release configure of the Windows host program without the real update
# key fails, as the program's own does; with a test key or a malformed one
# too; with a key it goes through. Configures only (no build). Skipped (77) without MinGW-w64.
#   tst_host_release_key.sh <source folder> <scratch folder>
set -uo pipefail
ROOT="$1"
OUT="$2"
if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null || ! command -v x86_64-w64-mingw32-windres >/dev/null; then
  echo "tst_host_release_key: MinGW-w64 not installed: skipped"
  exit 77
fi
rm -rf "$OUT"
mkdir -p "$OUT"
# An Ed25519 public key of the standard's test vectors: well formed, not ours.
KEY="11qYAYKxCrfVS/7TyWQHOg7hcvPapiMlrwIaaPcHURo="
configure() {
  local name="$1"
  shift
  cmake -S "$ROOT" -B "$OUT/$name" -G Ninja -DTAVRO_HOST_ONLY=ON -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release "$@" >"$OUT/$name.log" 2>&1
}
refused() {
  local name="$1"
  local why="$2"
  shift 2
  if configure "$name" "$@"; then
    echo "tst_host_release_key: $name: a Release host was configured"
    return 1
  fi
  if ! grep -q "$why" "$OUT/$name.log"; then
    echo "tst_host_release_key: $name: refused for another reason:"
    cat "$OUT/$name.log"
    return 1
  fi
}
status=0
NEEDS_KEY="A Release build needs the real update key"
refused no-key "$NEEDS_KEY" || status=1
refused test-key "$NEEDS_KEY" -DTAVRO_UPDATE_PUBLIC_KEY="$KEY" -DTAVRO_TEST_UPDATE_KEY=ON || status=1
refused short-key "is not 44 Base64 characters" -DTAVRO_UPDATE_PUBLIC_KEY="${KEY:1}" || status=1
if ! configure with-key -DTAVRO_UPDATE_PUBLIC_KEY="$KEY"; then
  echo "tst_host_release_key: with a key the Release host was refused:"
  cat "$OUT/with-key.log"
  status=1
fi
[ "$status" -eq 0 ] && echo "tst_host_release_key: passed"
exit "$status"
