#!/usr/bin/env bash
# Builds the user manual, docs/manual/varnoth-manual.pdf, from its Markdown source with
# Debian packages: pandoc turns the Markdown into groff's ms macros, pic (part of groff)
# draws the signal flow from docs/manual/signal-flow.pic, img2pdf wraps the picture of the
# window (docs/manual/window.png, a rendering that the product tests write as
# build/tests/product/snapshots/panel-1530.png) and groff writes the PDF with its URW fonts
# embedded, which their licence allows. The PDF is committed, so building the plug-in
# needs none of these tools; run this after changing the manual and commit the result.
set -euo pipefail
cd "$(dirname "$0")/.."

missing=()
for tool in pandoc:pandoc groff:groff img2pdf:img2pdf pdfinfo:poppler-utils; do
    command -v "${tool%%:*}" >/dev/null || missing+=("${tool##*:}")
done
if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp docs/manual/signal-flow.pic "$scratch/"
img2pdf docs/manual/window.png -o "$scratch/window.pdf"
pandoc docs/manual/manual.md --standalone --to ms -o "$scratch/manual.ms"
# -s reads the pictures in (soelim) before pic draws them; -U lets gropdf embed the PDF
# picture of the window; -P-e embeds every font, the standard ones included.
(cd "$scratch" && groff -s -p -t -k -U -ms -Tpdf -dpaper=a4 -P-pa4 -P-e manual.ms > manual.pdf)
mv "$scratch/manual.pdf" docs/manual/varnoth-manual.pdf
echo "Wrote docs/manual/varnoth-manual.pdf"
