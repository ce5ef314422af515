# Sourced by the linked-number and X3 end-to-end scripts: script lines for paths through cells,
# and what a dump shows of the numbers.

# cell X Y: the point of cell (X, Y) in a headless script.
cell() {
    echo "cell $1 $2"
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
