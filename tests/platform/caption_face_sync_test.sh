#!/usr/bin/env bash
# The committed caption face data is what tools/caption_outlines writes from the font today:
# written afresh into a scratch folder and compared byte for byte. Skips (exit 77) where the
# font is not installed (Debian package fonts-texgyre).
# Usage: caption_face_sync_test.sh TOOL COMMITTED.inc [FONT]
set -euo pipefail
tool=$1 committed=$2
font=${3:-/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyrepagella-regular.otf}
if [ ! -f "$font" ]; then
  echo "skipped: no $font (Debian package fonts-texgyre)"
  exit 77
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$tool" "$font" "$scratch/caption_face.inc"
if ! cmp "$committed" "$scratch/caption_face.inc"; then
  diff "$committed" "$scratch/caption_face.inc" | head -n 20 || true
  echo "the committed data is stale; write it again with: $tool $font $committed"
  exit 1
fi
echo "$committed is what $font gives"
