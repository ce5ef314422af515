#!/usr/bin/env python3
"""Makes cairo's path walkers callable in WebAssembly, where a call through a function pointer
of another type traps: every two-argument line_to cast to the three-argument spline callback
gets a wrapper of the exact type. Usage: web-cairo-patch.py CAIRO_SOURCE_DIR (run once)."""
import re
import sys
from pathlib import Path

CAST = re.compile(r"\(cairo_spline_add_point_func_t\)\s*([A-Za-z_][A-Za-z0-9_]*)\b(?!\s*->)")
WRAPPER = """static cairo_status_t
{name}__spline (void *closure, const cairo_point_t *point, const cairo_slope_t *tangent)
{{
    (void) tangent;
    return {name} (closure, point);
}}

"""


def enclosing_function_start(lines, index):
    """The line of the return type of the function that holds line `index`."""
    for i in range(index, 0, -1):
        if re.match(r"^[A-Za-z_][A-Za-z0-9_]* \(", lines[i]) and not lines[i - 1].startswith(" "):
            return i - 1
    raise SystemExit("no enclosing function")


def patch_file(path):
    text = path.read_text()
    if "__spline (" in text or "_cpf_spline_add_point" in text:
        return
    three_args = set(re.findall(r"^([A-Za-z_][A-Za-z0-9_]*) \([^)]*\n[^)]*\n[^)]*cairo_slope_t", text, re.M))
    lines = text.split("\n")
    wrapped = {}
    for i, line in enumerate(lines):
        for name in CAST.findall(line):
            if name not in three_args and name not in wrapped:
                wrapped[name] = enclosing_function_start(lines, i)
    # Insert from the bottom so that earlier indices stay valid.
    for name, at in sorted(wrapped.items(), key=lambda kv: -kv[1]):
        lines.insert(at, WRAPPER.format(name=name).rstrip("\n") + "\n")
    text = "\n".join(lines)
    text = CAST.sub(lambda m: m.group(1) + ("" if m.group(1) in three_args else "__spline"), text)
    if path.name == "cairo-path-fixed.c":
        old = "(cairo_spline_add_point_func_t)cpf->line_to,\n\t\t\t      cpf->closure,"
        if old not in text:
            raise SystemExit("cairo-path-fixed.c: the spline call is not where it was")
        text = text.replace(old, "_cpf_spline_add_point, cpf,")
        anchor = "static cairo_status_t\n_cpf_curve_to"
        text = text.replace(anchor, """static cairo_status_t
_cpf_spline_add_point (void *closure, const cairo_point_t *point, const cairo_slope_t *tangent)
{
    cpf_t *cpf = closure;
    (void) tangent;
    return cpf->line_to (cpf->closure, point);
}

""" + anchor, 1)
    path.write_text(text)


src = Path(sys.argv[1]) / "src"
for f in sorted(src.glob("cairo-path-*.c")):
    patch_file(f)
