#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (the "fuzz" preset) and runs each for N seconds from a
# small seed corpus: the committed seeds in fuzz/corpus/<target>/ plus seeds made here (a real
# 258-byte parameter file read from the virtual controller, live and word replies).
#
#   fuzz/run.sh [SECONDS] [TARGET...]      SECONDS defaults to 30; TARGET e.g. link_replies
#   BUILD_DIR=... fuzz/run.sh              build directory (default build/fuzz, as the preset says)
#
# Findings (crash-*, leak-*, timeout-*) are left in the build directory's fuzz-out/<target>/.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-30}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(link_replies parameter_file car_data frame_parser text_numbers datalog_reader)
build="${BUILD_DIR:-$root/build/fuzz}"
jobs="${JOBS:-2}"

# libFuzzer and FuzzedDataProvider.h come with clang's runtime package on Debian.
probe="$(mktemp -d)"
trap 'rm -rf "$probe"' EXIT
printf '#include <fuzzer/FuzzedDataProvider.h>\nextern "C" int LLVMFuzzerTestOneInput(const unsigned char *, unsigned long) { return 0; }\n' \
    >"$probe/probe.cpp"
if ! clang++ -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" 2>/dev/null; then
    echo "clang++ cannot build a libFuzzer program; installing libclang-rt-14-dev" >&2
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get install -y clang-14 libclang-rt-14-dev
fi

cmake --preset fuzz -S "$root" -B "$build" >/dev/null
cmake --build "$build" --target fuzz_all orventa-cli -j"$jobs"

# Seeds made from the system itself.
seeds="$build/fuzz-seeds"
rm -rf "$seeds"
for t in "${targets[@]}"; do mkdir -p "$seeds/$t"; done
mkdir -p "$seeds/parameter_file" "$seeds/link_replies" "$seeds/car_data"
if "$build/apps/orventa-cli/orventa-cli" --simulate read-params --out "$seeds/parameter_file/simulated.secp" \
    >/dev/null 2>&1; then
    head -c 257 "$seeds/parameter_file/simulated.secp" >"$seeds/parameter_file/one_short.secp"
    cp "$seeds/parameter_file/simulated.secp" "$seeds/car_data/simulated.secp"
else
    echo "orventa-cli could not read the virtual controller; going on without the file seed" >&2
fi
python3 - "$seeds" <<'PY'
import os, sys
out = sys.argv[1]
def live(words):
    body = b''.join(w.to_bytes(2, 'big') for w in reversed(words))
    return b'V' + body + bytes([sum(body) & 0xFF]) + b';'
good = live([(i * 97 + 13) & 0xFFFF for i in range(32)])
bad = good[:65] + bytes([(good[65] + 1) & 0xFF]) + b';'
word = lambda letter, i, v: bytes([ord(letter), i, v >> 8, v & 0xFF, 0, ord(';')])
replies = {
    'live_good': good, 'live_bad_checksum': bad, 'live_split': good[:30] + b'\x00' * 4 + good[30:],
    'words': word('d', 5, 0x1234) + word('e', 7, 0x4142) + b'I\x05\x17\x00;' + word('d', 0, 0x0064),
}
for name, data in replies.items():
    open(os.path.join(out, 'link_replies', name), 'wb').write(data)
text = 'WX 12345    Škoda          Octavia        Instalacja sekwencyjna LPG    20050307'.encode('cp1250')
open(os.path.join(out, 'car_data', 'record'), 'wb').write(text + b'\x00' * 40 + b'\x03\x0a\x19\x00')
PY

status=0
for t in "${targets[@]}"; do
    out="$build/fuzz-out/$t"
    mkdir -p "$out/corpus"
    dirs=("$out/corpus" "$seeds/$t")
    [ -d "$root/fuzz/corpus/$t" ] && dirs+=("$root/fuzz/corpus/$t")
    echo "== $t: ${seconds}s"
    if ! (cd "$out" && "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$out/" "${dirs[@]}" 2>"$out/log.txt"); then
        echo "   FAILED: see $out/log.txt and the crash-* input there" >&2
        grep -E "ERROR|SUMMARY|runtime error" "$out/log.txt" | head -5 >&2 || true
        status=1
    else
        grep -E "stat::number_of_executed_units|cov:" "$out/log.txt" | tail -2 | sed 's/^/   /'
    fi
done
exit $status
