#!/bin/bash
# bench_all against stand-in benchmark programs: their rows come back as one table under their sections,
# a missed goal shows as NOT MET without failing, a program that stops or a broken row fails the run and
# says why.
set -u
BENCH_ALL=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
fail() { echo "FAIL: $*"; echo "--- output"; cat out.txt; exit 1; }

# Rows: section (set by bench_all), figure, value, unit, goal, comparison (0 <, 1 <=, 2 >, 3 >=), error.
cat > good <<'P'
#!/bin/bash
printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$DP_BENCH_SECTION" "frame" 0.5 ms 1 0 "" >> "$DP_BENCH_TABLE"
printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$DP_BENCH_SECTION" "speed" 150 x 200 2 "" >> "$DP_BENCH_TABLE"
printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$DP_BENCH_SECTION" "  detail" 7 ms 0 0 "" >> "$DP_BENCH_TABLE"
echo "noise only the log should hold"
P
cat > stops <<'P'
#!/bin/bash
echo "no window: the display is gone" >&2
exit 3
P
cat > broken <<'P'
#!/bin/bash
printf 'only\ttwo\n' >> "$DP_BENCH_TABLE"
P
chmod +x good stops broken

"$BENCH_ALL" table.tsv "First part" ./good "Second part" ./good > out.txt 2>&1
rc=$?
[ $rc -eq 0 ] || fail "a run with a missed goal exited $rc, not 0"
grep -q "^First part$" out.txt && grep -q "^Second part$" out.txt || fail "section headings missing"
[ "$(grep -c '^frame .* met$' out.txt)" -eq 2 ] || fail "the met row is not shown once per section"
[ "$(grep -c '^speed .*> 200 x  NOT MET$' out.txt)" -eq 2 ] || fail "the missed goal is not shown as NOT MET"
grep -q '^  detail .*7 ms' out.txt || fail "a row without a goal is not shown"
grep -q "noise only" out.txt && fail "a program's own output reached the table"
grep -q "noise only" good.log || fail "a program's own output is not in its log"
grep -q "4 figures with a goal: 2 met, 2 not met; 0 could not be measured" out.txt || fail "wrong totals"

"$BENCH_ALL" table.tsv "First part" ./good "Stopping part" ./stops > out.txt 2>&1
rc=$?
[ $rc -eq 1 ] || fail "a stopped program gave exit $rc, not 1"
grep -q "stops stopped with exit 3" out.txt || fail "the stopped program is not named with its exit"
grep -q "no window: the display is gone" out.txt || fail "the stopped program's last line is not shown"
[ "$(grep -c '^frame ' out.txt)" -eq 1 ] || fail "rows of an earlier run were kept"

"$BENCH_ALL" table.tsv "Broken part" ./broken > out.txt 2>&1
rc=$?
[ $rc -eq 1 ] || fail "a broken row gave exit $rc, not 1"
grep -q "a row of 2 fields, not 7" out.txt || fail "the broken row is not named"

"$BENCH_ALL" table.tsv "Missing" ./nowhere > out.txt 2>&1
[ $? -eq 1 ] || fail "a missing program did not fail the run"
grep -q "could not be started\|stopped with exit 127" out.txt || fail "a missing program is not named"
echo "bench_all: all cases passed"
