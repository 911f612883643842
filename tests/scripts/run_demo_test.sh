#!/usr/bin/env bash
# scripts/run-demo against stand-ins for the server, the till, tee and sleep, in the order that
# once failed it: its first look for the server's guide comes before tee has written (or made)
# the output file. The stand-ins hand each other the turn through named pipes, so the order is
# the same on every run and nothing waits for time. Then a server that never gives its guide:
# run-demo stops at its limit and says so.
set -euo pipefail
run_demo="$1"
work=$(mktemp -d /tmp/run-demo-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/home"
mkfifo "$work/go" "$work/teed" "$work/never"
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

# tee that makes its file only with the first line it is given, then tells the first sleep.
cat >"$work/bin/tee" <<STANDIN
#!/usr/bin/env bash
[ "\$1" = -a ] && shift
told=
while IFS= read -r line; do
  printf '%s\n' "\$line" >>"\$1"
  printf '%s\n' "\$line"
  [ -n "\$told" ] || { told=1; [ ! -e "$work/release" ] || echo >"$work/teed"; }
done
STANDIN
# sleep that takes no time; the first one of a run with a release lets the server speak and
# returns once tee has written what it said.
cat >"$work/bin/sleep" <<STANDIN
#!/usr/bin/env bash
if [ -e "$work/release" ]; then
  echo >"$work/go"
  read -r _ <"$work/teed"
  rm "$work/release"
fi
STANDIN
cat >"$work/server" <<STANDIN
#!/usr/bin/env bash
[ "\${1:-}" = silent ] || { read -r _ <"$work/go"; echo "The demo pharmacy is ready."; echo "Start the till with ROVALEN_DEFAULT_SERVER=http://127.0.0.1:4567"; }
read -r _ <"$work/never"
STANDIN
cat >"$work/till" <<STANDIN
#!/usr/bin/env bash
printf '%s' "\$ROVALEN_DEFAULT_SERVER" >"$work/till-got"
STANDIN
chmod +x "$work/bin/tee" "$work/bin/sleep" "$work/server" "$work/till"
demo() {
  HOME="$work/home" POS_TEST_SESSION_INNER=1 PATH="$work/bin:$PATH" bash "$run_demo" "$@"
}

# The guide comes after the first look.
touch "$work/release"
status=0
demo "$work/server" "$work/till" 2>"$work/errors" || status=$?
[ "$status" -eq 0 ] || fail "a late guide: run-demo ended with $status: $(cat "$work/errors")"
[ "$(cat "$work/till-got" 2>/dev/null)" = "http://127.0.0.1:4567" ] ||
  fail "a late guide: the till was not started against the guide's address"

# No guide at all.
rm -f "$work/till-got"
printf '#!/usr/bin/env bash\nexec "%s" silent\n' "$work/server" >"$work/silent-server"
chmod +x "$work/silent-server"
status=0
demo "$work/silent-server" "$work/till" 2>"$work/errors" || status=$?
[ "$status" -eq 1 ] || fail "no guide: run-demo ended with $status"
grep -q "gave no address within 10 seconds" "$work/errors" || fail "no guide: it said $(cat "$work/errors")"
[ ! -e "$work/till-got" ] || fail "no guide: the till was started"

[ "$failures" -eq 0 ] && echo "run-demo: passed"
exit "$failures"
