#!/usr/bin/env python3
"""Checks the README's layer table against the code: the CMake links of every folder of src/
equal its "links" column, every include of another folder's header is allowed by those links
(directly or through the folders they link), and every link is used by at least one include.

Usage: check_layers.py SOURCE_DIR. Prints one line per disagreement; exit status 1 if any."""
import os
import re
import sys

root = sys.argv[1] if len(sys.argv) > 1 else "."
problems = []

# The table: | `src/DIR/` | `a`, `b` | holds |
readme = open(os.path.join(root, "README.md"), encoding="utf-8").read()
table = {}
for m in re.finditer(r"^\| `src/([a-z_/]+)/` \|([^|]*)\|", readme, re.M):
    table[m.group(1)] = set(re.findall(r"`([a-z_/]+)`", m.group(2)))
if not table:
    sys.exit("check_layers: no layer table in README.md")

# The CMake targets: kletka_layer(TARGET DIR LINKS...), the engine's and the app's own lists.
cmake_text = ""
for path in ["CMakeLists.txt", "src/platform/ui/CMakeLists.txt", "src/app/CMakeLists.txt"]:
    cmake_text += open(os.path.join(root, path), encoding="utf-8").read() + "\n"
target_dir = {"kletka_ui": "platform/ui", "kletka": "app"}
target_links = {}
for m in re.finditer(r"^kletka_layer\((\w+) ([a-z_/]+)([^)]*)\)", cmake_text, re.M):
    target_dir[m.group(1)] = m.group(2)
    target_links[m.group(1)] = m.group(3).split()
for target in ("kletka_ui", "kletka"):
    m = re.search(r"^target_link_libraries\(%s (?:INTERFACE )?([^)]*)\)" % target, cmake_text, re.M)
    target_links[target] = m.group(1).split() if m else []
dir_target = {d: t for t, d in target_dir.items()}
links = {}
for target, deps in target_links.items():
    links[target_dir[target]] = {target_dir[d] for d in deps if d in target_dir}

for folder in sorted(set(table) | set(links)):
    if folder not in links:
        problems.append(f"README lists src/{folder}/, which is no CMake layer")
    elif folder not in table:
        problems.append(f"src/{folder}/ is missing from the README's layer table")
    elif table[folder] != links[folder]:
        problems.append(
            f"src/{folder}/: README links {sorted(table[folder])}, CMake links {sorted(links[folder])}")


def reach(folder, seen=None):
    seen = set() if seen is None else seen
    for dep in links.get(folder, ()):
        if dep not in seen:
            seen.add(dep)
            reach(dep, seen)
    return seen


def layer_of(include):
    for folder in sorted(links, key=len, reverse=True):
        if include.startswith(folder + "/"):
            return folder
    return None


include_re = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
def inside(folder, other):
    return other.startswith(folder + "/")


for folder in sorted(links):
    used = set()
    own_files = 0
    allowed = reach(folder)
    for base, dirs, files in os.walk(os.path.join(root, "src", folder)):
        # A folder that is a layer of its own is checked as that layer.
        dirs[:] = [d for d in dirs
                   if os.path.relpath(os.path.join(base, d), os.path.join(root, "src")) not in links]
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            own_files += 1
            path = os.path.join(base, name)
            rel = os.path.relpath(path, root)
            for inc in include_re.findall(open(path, encoding="utf-8").read()):
                if inc.startswith(".."):
                    problems.append(f"{rel}: includes {inc} by a relative path")
                    continue
                other = layer_of(inc)
                if other is None or other == folder:
                    continue
                if other not in allowed:
                    problems.append(f"{rel}: includes {inc}, but src/{folder}/ does not link src/{other}/")
                else:
                    used.add(other)
    if own_files == 0:
        continue  # a layer made only of the layers in its folder (the engine's four)
    # Such a layer is used through any of the layers in it.
    used |= {dep for dep in links[folder] if any(inside(dep, u) for u in used)}
    for dep in sorted(links[folder] - used):
        problems.append(f"src/{folder}/ links src/{dep}/, which none of its files includes")

for p in problems:
    print("layers: " + p)
sys.exit(1 if problems else 0)
