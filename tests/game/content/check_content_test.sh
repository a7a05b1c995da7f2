#!/usr/bin/env bash
# scripts/check-content passes on the content as generated and fails, naming the file, on a hand
# edit and on a stale file the generator does not write.
set -uo pipefail
repo=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/sniper-drift.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp -r "$repo/content" "$work/content"
fail() { echo "FAIL: $*" >&2; exit 1; }

"$repo/scripts/check-content" "$work/content" > "$work/out" 2>&1 || fail "the generated content was refused: $(cat "$work/out")"

sed -i 's/"fieldOfView": 60/"fieldOfView": 61/' "$work/content/scenes/MainGarage.scene.json"
if "$repo/scripts/check-content" "$work/content" > "$work/out" 2>&1; then fail "a hand edit passed"; fi
grep -q "MainGarage.scene.json" "$work/out" || fail "the edited file is not named: $(cat "$work/out")"

cp -r "$repo/content/scenes/MainGarage.scene.json" "$work/content/scenes/MainGarage.scene.json"
echo '{}' > "$work/content/materials/Stale.mat.json"
if "$repo/scripts/check-content" "$work/content" > "$work/out" 2>&1; then fail "a stale file passed"; fi
grep -q "Stale.mat.json" "$work/out" || fail "the stale file is not named: $(cat "$work/out")"
echo "ok"
