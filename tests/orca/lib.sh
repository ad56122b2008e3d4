# Helpers for tests of what Orca speaks. Source it inside with-orca, after x11/lib.sh.
spoken=$ORCA_SPOKEN

mark() { echo "$(date +%s.%N) MARK: $1" >>"$spoken"; }
# after MARK: what was spoken since MARK, one utterance a line, without the times.
after() { awk -v m="MARK: $1" 'index($0, m) { on = 1; next } on && / SPOKEN: / { sub(/^[^ ]+ SPOKEN: /, ""); print }' "$spoken"; }
# hear MARK REGEX WHAT: waits up to eight seconds for an utterance since MARK to match REGEX.
hear() {
  for _ in $(seq 80); do
    after "$1" | grep -Eq "$2" && return 0
    sleep 0.1
  done
  fail "$3: not heard; after '$1' Orca said: $(after "$1" | tr '\n' '|')"
}
quiet() { sleep "${1:-1.5}"; }
