# Sourced by the linked-number and X3 end-to-end scripts: where cells and buttons are on the
# window, read from a dump of the puzzle screen.

# grid DUMP.json: sets GX, GY (the grid's top-left corner) and CS (a cell's size in pixels).
grid() {
    local line
    line=$(grep -o '"type":"ZUBCanvas[A-Za-z0-9]*"[^}]*' "$1" | head -1)
    [ -n "$line" ] || fail "$(basename "$1"): no canvas"
    GX=$(sed 's/.*"gridX":\([-0-9.]*\).*/\1/' <<<"$line")
    GY=$(sed 's/.*"gridY":\([-0-9.]*\).*/\1/' <<<"$line")
    CS=$(sed 's/.*"cellSize":\([-0-9.]*\).*/\1/' <<<"$line")
}

# cell X Y: the window point at the centre of cell (X, Y), as "px py".
cell() {
    awk -v x="$1" -v y="$2" -v gx="$GX" -v gy="$GY" -v cs="$CS" \
        'BEGIN { printf "%d %d", gx + (x + 0.5) * cs, gy + (y + 0.5) * cs }'
}

# button DUMP.json TAG: the centre of the node with that tag, as "px py".
button() {
    local line
    line=$(grep -o "\"tag\":$2,[^}]*" "$1" | head -1)
    [ -n "$line" ] || fail "$(basename "$1"): no node with tag $2"
    awk -v l="$line" 'BEGIN {
        n = split(l, f, ",");
        for (i = 1; i <= n; ++i) { split(f[i], kv, ":"); v[kv[1]] = kv[2] }
        printf "%d %d", v["\"x\""] + v["\"w\""] / 2, v["\"y\""] + v["\"h\""] / 2 }'
}

# path "X,Y X,Y ...": script lines that drag one finger through the cells in order (a tap for
# a single cell).
path() {
    local cells=($1) first=1 c
    for c in "${cells[@]}"; do
        if [ $first = 1 ]; then
            echo "down $(cell "${c%,*}" "${c#*,}")"
            first=0
        else
            echo "move $(cell "${c%,*}" "${c#*,}")"
        fi
    done
    c=${cells[-1]}
    echo "up $(cell "${c%,*}" "${c#*,}")"
}

# visible DUMP.json TAG TEXT: whether a label with that tag and text is shown.
visible() {
    grep -q "\"type\":\"Label\",\"tag\":$2,[^}]*\"text\":\"$3\"" "$1"
}
