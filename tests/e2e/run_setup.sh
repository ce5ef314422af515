# Sourced by the end-to-end scripts: their arguments (the app, this folder, an output folder that
# is emptied) and `fail`.
app=$1
src=$2
out=$3
rm -rf "$out"
mkdir -p "$out"
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
