"""The path a new user takes on a clean machine, after the build:
install into a fresh prefix, start a project with `norva init`, add a
second module, compile both, install the packed run-time with npm, and run
the program under Node.js. CPython, running the same modules as a package,
says what the program must print.

usage: install_path.py --build BUILD_DIR
"""

import argparse
import glob
import json
import os
import shutil
import subprocess
import sys
import tempfile

SHAPES = '''\
import math
from collections import Counter


def area(r: float) -> float:
    return math.pi * r * r


def tally(words: list[str]) -> dict[str, int]:
    return dict(Counter(words))
'''

MAIN = '''\
import json
from .shapes import area, tally

print(round(area(2.0), 3))
print(json.dumps(tally(["a", "b", "a"]), sort_keys=True))
'''


def run(args, cwd, env=None, check=True):
    done = subprocess.run(args, cwd=cwd, env=env, capture_output=True, text=True)
    if check and done.returncode != 0:
        sys.exit(f"{' '.join(args)} failed ({done.returncode}):\n{done.stdout}{done.stderr}")
    return done


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    build = parser.parse_args().build
    failures = []

    with tempfile.TemporaryDirectory(prefix="norva-install-") as root:
        prefix = os.path.join(root, "prefix")
        run(["cmake", "--install", build, "--prefix", prefix], cwd=root)
        env = dict(os.environ, PATH=os.path.join(prefix, "bin") + os.pathsep + os.environ["PATH"])
        env.pop("NO_COLOR", None)
        env["NORVA_NO_CACHE"] = "1"

        version = run(["norva", "--version"], cwd=root, env=env).stdout
        if not (version.startswith("norva ") and version.count("\n") == 1):
            failures.append(f"norva --version printed {version!r}")
        if shutil.which("nvdump", path=env["PATH"]) != os.path.join(prefix, "bin", "nvdump"):
            failures.append("nvdump is not installed in bin/")
        share = os.path.join(prefix, "share", "norva")
        tarballs = glob.glob(os.path.join(share, "norva-runtime-*.tgz"))
        if len(tarballs) != 1:
            sys.exit(f"expected one run-time tarball in {share}, found {tarballs}")
        if not os.path.isfile(os.path.join(share, "norva-runtime", "package.json")):
            failures.append("the unpacked run-time package is missing from share/norva/")
        # The installed import map generator maps every name the installed
        # package exports to one of its files.
        mapped = run(["node", os.path.join(share, "import_map.mjs"), os.path.join(share, "norva-runtime"),
                      "/node_modules/norva-runtime/"], cwd=root, env=env)
        imports = json.loads(mapped.stdout)["imports"]
        for name in ("norva-runtime", "norva-runtime/stdlib/json"):
            url = imports.get(name, "")
            served = os.path.join(share, "norva-runtime", url.removeprefix("/node_modules/norva-runtime/"))
            if not url.startswith("/node_modules/norva-runtime/") or not os.path.isfile(served):
                failures.append(f"the installed import map sends {name} to {url!r}")

        run(["norva", "init", "demo"], cwd=root, env=env)
        project = os.path.join(root, "demo")
        with open(os.path.join(project, "src", "shapes.nv"), "w") as f:
            f.write(SHAPES)
        with open(os.path.join(project, "src", "main.nv"), "w") as f:
            f.write(MAIN)
        for module in ("src/shapes.nv", "src/main.nv"):
            compiled = run(["norva", "compile", module], cwd=project, env=env)
            if "\x1b" in compiled.stdout + compiled.stderr:
                failures.append(f"colour escapes written into a pipe by norva compile {module}")
        run(["npm", "install", "--offline", "--no-audit", "--no-fund", "--loglevel=error", tarballs[0]],
            cwd=project, env=env)
        ran = run(["node", "src/main.js"], cwd=project, env=env, check=False)

        # CPython runs the same modules as the package `src`.
        python_root = os.path.join(root, "python")
        os.makedirs(os.path.join(python_root, "src"))
        open(os.path.join(python_root, "src", "__init__.py"), "w").close()
        for name, text in (("shapes.py", SHAPES), ("main.py", MAIN)):
            with open(os.path.join(python_root, "src", name), "w") as f:
                f.write(text)
        expected = run([sys.executable, "-m", "src.main"], cwd=python_root)
        if ran.returncode != 0 or ran.stdout != expected.stdout:
            failures.append(f"node src/main.js printed {ran.stdout!r} (exit {ran.returncode}), "
                            f"python3 printed {expected.stdout!r}\n{ran.stderr}")

    for failure in failures:
        print("FAIL:", failure)
    if failures:
        sys.exit(1)
    print("install path: ok")


if __name__ == "__main__":
    main()
