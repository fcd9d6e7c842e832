#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer above its own.

The layers, lowest first, and what each may include besides itself:
  records  core/records, core/support, core/globals.*, core/version.h
  store    core/storage
  cloud    core/cloud                  proxy   core/proxy    (siblings: neither sees the other)
  automation  core/repository, core/automation
  root     core/core.*, core/app_initializer_service.*
  app      app/            sim   sim/ (the simulated cloud needs only records and store)
  server   server/ (the self-hosted proxy server: it runs the core's automation, so it sees the
           core's layers up to the composition root, and nothing of app, sim or cli)
  entry    app/app_main.h, app/platform_services.h: the application library's one door
  runner   runner/ (only the entry and the secure store: it knows nothing of cars)
  cli      cli/
Tests and benchmarks may include anything.
"""
import pathlib
import re
import sys

ALLOWED = {
    "records": {"records"},
    "store": {"records", "store"},
    "cloud": {"records", "store", "cloud"},
    "proxy": {"records", "store", "proxy"},
    "automation": {"records", "store", "cloud", "proxy", "automation"},
    "root": {"records", "store", "cloud", "proxy", "automation", "root"},
    "sim": {"records", "store", "sim"},
    "server": {"records", "store", "cloud", "proxy", "automation", "root", "server"},
    "app": {"records", "store", "cloud", "proxy", "automation", "root", "entry", "app"},
    "entry": {"store", "entry"},
    "runner": {"store", "entry", "runner"},
    "cli": {"records", "store", "cloud", "proxy", "automation", "root", "sim", "cli"},
}

PREFIXES = [
    ("core/records/", "records"),
    ("core/support/", "records"),
    ("core/globals.", "records"),
    ("core/version.h", "records"),
    ("core/storage/", "store"),
    ("core/cloud/", "cloud"),
    ("core/proxy/", "proxy"),
    ("core/repository/", "automation"),
    ("core/automation/", "automation"),
    ("core/core.", "root"),
    ("core/app_initializer_service.", "root"),
    ("app/app_main.h", "entry"),
    ("app/platform_services.h", "entry"),
    ("app/", "app"),
    ("sim/", "sim"),
    ("server/", "server"),
    ("runner/", "runner"),
    ("cli/", "cli"),
]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def layer_of(path):
    for prefix, layer in PREFIXES:
        if path.startswith(prefix):
            return layer
    return None


def violations(root):
    found = []
    for source in sorted(root.rglob("*")):
        if source.suffix not in (".h", ".cpp") or "build" in source.relative_to(root).parts[:1]:
            continue
        relative = source.relative_to(root).as_posix()
        own = layer_of(relative)
        if own is None:
            continue
        for included in INCLUDE.findall(source.read_text(encoding="utf-8")):
            target = layer_of(included)
            if target is not None and target not in ALLOWED[own]:
                found.append(f"{relative}: includes {included} ({own} may not use {target})")
    return found


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    if not (root / "core").is_dir():
        print(f"check_layers: {root} holds no core/ folder", file=sys.stderr)
        return 2
    found = violations(root)
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} include(s) reach a higher layer", file=sys.stderr)
        return 1
    print("every include stays within its layer or below")
    return 0


if __name__ == "__main__":
    sys.exit(main())
