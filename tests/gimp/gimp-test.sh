#!/usr/bin/env bash
# gimp-test.sh KORVENA: GIMP, in batch mode, is the outside reader. It reads the GIMP palettes
# Korvena writes (all 32768 words, 256 a file, in each widening) with every color where Korvena
# put it; and Korvena reads the palettes GIMP ships, each color the level of GIMP's own value / 8
# at the same index.
set -euo pipefail
exe=$(realpath "$1")
command -v gimp >/dev/null || { echo "FAIL: gimp is not installed (scripts/install-deps installs it)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
profile=$work/profile
mkdir -p "$profile/palettes" "$profile/gradients" "$work/in"
cd "$work"

# Korvena's files: 128 palettes of 256 words, in the three widenings.
python3 - "$work/in" <<'PY'
import struct, sys
for k in range(128):
    words = range(k * 256, k * 256 + 256)
    open(f"{sys.argv[1]}/w{k:03}.bin", "wb").write(b"".join(struct.pack("<H", w) for w in words))
PY
widenings=(scaled times8 times8top)
for k in $(seq 0 127); do
  w=${widenings[k % 3]}
  "$exe" --convert "in/w$(printf %03d "$k").bin" "$profile/palettes/kv$(printf %03d "$k").gpl" \
    --widen "$w" || { echo "FAIL: korvena could not write palette $k"; exit 1; }
done

# GIMP's reading of every palette it finds, its own and Korvena's: "NAME INDEX R G B" lines.
cat >dump.scm <<SCM
(let ((out (open-output-file "$work/gimp.txt")))
  (for-each
    (lambda (name)
      (let ((n (car (gimp-palette-get-info name))))
        (let loop ((i 0))
          (if (< i n)
            (let ((c (car (gimp-palette-entry-get-color name i))))
              (display name out) (display "\t" out) (write i out) (display " " out)
              (write (car c) out) (display " " out) (write (cadr c) out) (display " " out)
              (write (caddr c) out) (newline out)
              (loop (+ i 1)))))))
    (cadr (gimp-palettes-get-list "")))
  (close-output-port out))
SCM
GIMP2_DIRECTORY=$profile timeout 300 gimp -i -f -b "$(cat dump.scm)" -b '(gimp-quit 0)' \
  >gimp.log 2>&1 || { echo "FAIL: GIMP's batch run failed"; cat gimp.log; exit 1; }
[ -s gimp.txt ] || { echo "FAIL: GIMP wrote nothing"; cat gimp.log; exit 1; }

# GIMP's own palettes, as Korvena reads them: the words, one a line.
shipped=$(ls /usr/share/gimp/2.0/palettes/*.gpl)
for file in $shipped; do
  "$exe" --print dw "$file" 2>/dev/null >"$work/$(basename "$file" .gpl).dw" ||
    { echo "FAIL: korvena could not read GIMP's $(basename "$file")"; exit 1; }
done

python3 - "$work" $shipped <<'PY'
import os, re, sys
work, shipped = sys.argv[1], sys.argv[2:]
gimp = {}
for line in open(f"{work}/gimp.txt"):
    name, rest = line.rstrip("\n").split("\t")
    i, r, g, b = map(int, rest.split())
    gimp.setdefault(name, []).append((i, r, g, b))
def widen(level, kind):
    return {0: level * 255 // 31, 1: level * 8, 2: level * 8 + (level >> 2)}[kind]
faults = 0
for k in range(128):
    name = f"kv{k:03}"
    got = gimp.get(name)
    want = []
    for w in range(k * 256, k * 256 + 256):
        levels = (w & 31, w >> 5 & 31, w >> 10 & 31)
        want.append(tuple(widen(l, k % 3) for l in levels))
    if got is None or [(r, g, b) for _, r, g, b in got] != want or [i for i, *_ in got] != list(range(256)):
        faults += 1
        print(f"FAIL: GIMP reads {name} as {len(got or [])} colors, not Korvena's 256 "
              f"(first: {got[:2] if got else None}, wanted {want[:2]})")
checked = 0
for path in shipped:
    base = os.path.basename(path)[:-4]
    # GIMP lists a palette by its Name: line.
    title = next((l[6:].strip() for l in open(path, encoding="latin-1") if l.startswith("Name: ")), base)
    colors = gimp.get(title)
    if colors is None:
        continue
    words = [int(m.group(1), 16) for m in re.finditer(r"^dw \$([0-9A-F]{4})$", open(f"{work}/{base}.dw").read(), re.M)]
    want = [(b // 8) * 1024 + (g // 8) * 32 + r // 8 for _, r, g, b in colors[:256]]
    if words != want:
        faults += 1
        print(f"FAIL: Korvena reads GIMP's {base} as {len(words)} words; GIMP's colors / 8 are {len(want)}")
    checked += 1
if checked < 30:
    faults += 1
    print(f"FAIL: only {checked} of GIMP's palettes were compared")
if faults:
    sys.exit(1)
print(f"gimp test passed: 128 of Korvena's palettes (all 32768 words) as GIMP reads them, "
      f"{checked} of GIMP's own as Korvena reads them")
PY
