#!/bin/sh
# Checks the sound files with sox: each one listed by `soundgen --list` exists, is 16-bit mono 44.1 kHz,
# has the listed length, is not silent and does not clip; the folder stays small enough to commit.
# usage: verify_sounds.sh SOUNDGEN_BINARY SOUND_DIR
set -u
soundgen=$1
dir=$2
failures=0
fail() {
    echo "FAIL $1: $2"
    failures=$((failures + 1))
}
list=$("$soundgen" --list) || { echo "FAIL: $soundgen --list"; exit 1; }
count=0
while read -r name seconds _; do
    count=$((count + 1))
    file="$dir/$name.wav"
    if [ ! -f "$file" ]; then
        fail "$name" "missing $file"
        continue
    fi
    [ "$(sox --i -r "$file")" = 44100 ] || fail "$name" "sample rate $(sox --i -r "$file")"
    [ "$(sox --i -c "$file")" = 1 ] || fail "$name" "channels $(sox --i -c "$file")"
    [ "$(sox --i -b "$file")" = 16 ] || fail "$name" "bits $(sox --i -b "$file")"
    stats=$(sox "$file" -n stat 2>&1) || { fail "$name" "sox cannot read it"; continue; }
    length=$(echo "$stats" | awk '/^Length/ {print $NF}')
    rms=$(echo "$stats" | awk '/^RMS     amplitude/ {print $NF}')
    max=$(echo "$stats" | awk '/^Maximum amplitude/ {print $NF}')
    min=$(echo "$stats" | awk '/^Minimum amplitude/ {print $NF}')
    awk -v a="$length" -v b="$seconds" 'BEGIN {d = a - b; exit !(d < 0.001 && d > -0.001)}' ||
        fail "$name" "length $length s, expected $seconds s"
    awk -v r="$rms" 'BEGIN {exit !(r >= 0.03)}' || fail "$name" "RMS $rms: too quiet"
    awk -v hi="$max" -v lo="$min" 'BEGIN {exit !(hi < 0.95 && lo > -0.95)}' ||
        fail "$name" "peaks $min..$max: clipping"
    echo "ok   $name: ${length} s, RMS $rms, peaks $min..$max"
done <<LIST
$list
LIST
bytes=$(cat "$dir"/*.wav | wc -c)
[ "$bytes" -lt 2000000 ] || fail "all" "$bytes bytes, over 2 MB"
echo "$count sounds, $bytes bytes"
echo "$((count - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
