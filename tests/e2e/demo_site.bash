# Sourced by the scripts that run tools/demo-site (site_common.bash and contest_common.bash, so
# the site_*, contest_* scripts and the tour, and scripts/run.sh): starts the site on a free
# loopback port and stops it when the script ends, also on failure. Sourcing it sets an EXIT
# trap that stops the site; a script with more to stop sets its own trap that calls
# stop_demo_site too.
demo_site_pid=""

# stop_demo_site: stops the site start_demo_site started, if it still runs.
stop_demo_site() {
    if [ -n "$demo_site_pid" ]; then
        kill "$demo_site_pid" 2>/dev/null || true
        wait "$demo_site_pid" 2>/dev/null || true
        demo_site_pid=""
    fi
}
trap stop_demo_site EXIT

# start_demo_site PROGRAM ISSUES ENTRIES LOG ERRORS [ARGS...]: runs the demo site PROGRAM on a
# free loopback port over the issue files in ISSUES, recording the entries it gets in ENTRIES
# (both made when missing), with the further ARGS (--login, --password, ...). Its output (the
# port line, then one line a request) goes to LOG, its errors to ERRORS (which may be LOG).
# Waits for the port line and sets demo_site_port and demo_site_url (http://127.0.0.1:PORT);
# when the site ends first or prints no port, sets demo_site_error and returns 1.
start_demo_site() {
    local program=$1 issues=$2 entries=$3 log=$4 errors=$5
    shift 5
    mkdir -p "$issues" "$entries"
    : >"$log"
    if [ "$errors" = "$log" ]; then
        "$program" --port 0 --issues "$issues" --entries "$entries" "$@" >"$log" 2>&1 &
    else
        "$program" --port 0 --issues "$issues" --entries "$entries" "$@" >"$log" 2>"$errors" &
    fi
    demo_site_pid=$!
    demo_site_port=""
    demo_site_url=""
    demo_site_error=""
    for _ in $(seq 1 200); do
        demo_site_port=$(sed -n 's/^demo-site listening on http:\/\/127\.0\.0\.1:\([0-9]*\)$/\1/p' \
            "$log")
        [ -n "$demo_site_port" ] && break
        if ! kill -0 "$demo_site_pid" 2>/dev/null; then
            demo_site_error="the demo site did not start: $(cat "$errors")"
            return 1
        fi
        sleep 0.05
    done
    if [ -z "$demo_site_port" ]; then
        demo_site_error="the demo site printed no port"
        return 1
    fi
    demo_site_url="http://127.0.0.1:$demo_site_port"
}
