#!/usr/bin/python3
"""The files of the web page (make web) as they leave the build: its service worker, stamped with
their hashes, and the zip a game site takes, index.html at its root.

usage: page_files.py worker BUILD_WEB        writes BUILD_WEB/sw.js from web/sw.js
       page_files.py zip BUILD_WEB ZIP        the page's files, and its worker, in ZIP

The zip is the same bytes from the same files: its entries in the order of their names, each of
one fixed date and mode, deflated.
"""

import hashlib
import json
import os
import sys
import zipfile
from pathlib import Path

# Everything the page loads, which its worker keeps for a visit with no server. The worker itself is
# the browser's to keep and to look at again.
KEPT = ["favicon.ico", "icons/driftle-192.png", "icons/driftle-512.png", "index.data", "index.html",
        "index.js", "index.wasm", "manifest.webmanifest"]
WORKER = "sw.js"
TEMPLATE = Path(__file__).resolve().parent / "sw.js"
# The earliest moment a zip can name: no entry tells when it was built.
DATE = (1980, 1, 1, 0, 0, 0)


def worker_text(build):
    """web/sw.js with the hash of each kept file of build and, from them all, the build's own."""
    hashes = {}
    for name in KEPT:
        path = Path(build) / name
        if not path.is_file():
            raise SystemExit("page_files: %s is missing (make web builds it)" % path)
        hashes[name] = hashlib.sha256(path.read_bytes()).hexdigest()
    build_id = hashlib.sha256("".join("%s %s\n" % item for item in hashes.items()).encode()).hexdigest()[:16]
    text = TEMPLATE.read_text()
    for mark, value in (('"@BUILD@"', json.dumps(build_id)), ("@FILES@", json.dumps(hashes, indent=2))):
        if mark not in text:
            raise SystemExit("page_files: %s has no %s" % (TEMPLATE, mark))
        text = text.replace(mark, value)
    return text


def write_worker(build):
    # Put in place whole: a server of the build folder never hands out half a worker.
    path = Path(build) / WORKER
    partial = path.with_name(WORKER + ".partial")
    partial.write_text(worker_text(build))
    os.replace(partial, path)


def write_zip(build, target):
    """The kept files and a worker stamped from them (never an older one left in the folder)."""
    entries = {name: (Path(build) / name).read_bytes() for name in KEPT}
    entries[WORKER] = worker_text(build).encode()
    target = Path(target)
    target.parent.mkdir(parents=True, exist_ok=True)
    partial = target.with_name(target.name + ".partial")
    with zipfile.ZipFile(partial, "w") as archive:
        for name in sorted(entries):
            info = zipfile.ZipInfo(name, DATE)
            info.create_system = 3  # Unix, whose mode follows
            info.external_attr = 0o100644 << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(info, entries[name], compresslevel=9)
    os.replace(partial, target)


def main(argv):
    if len(argv) == 3 and argv[1] == "worker":
        write_worker(argv[2])
    elif len(argv) == 4 and argv[1] == "zip":
        write_zip(argv[2], argv[3])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
