#!/usr/bin/env python3
"""Lays out the browser build's site: content-hashed game files (an update never mixes an old
script with a new binary), their gzip and brotli copies for the server, the page with the names
and sizes of the files it loads, the app icons and favicon drawn from a car icon, the web app
manifest and the service worker that keeps the game for offline play.

Usage: stage.py BUILD_BIN ASSET_ROOT SITE_DIR
"""
import base64
import gzip
import hashlib
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile

GAME_FILES = {"js": "gearyard.js", "wasm": "gearyard.wasm", "data": "gearyard.data"}
ICON_CAR = "Assets/Game/UI/Sprites/Car/Car05.png"
COMPRESSED = (".js", ".wasm", ".data", ".html", ".webmanifest", ".ico")


def content_hash(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    return h.hexdigest()[:12]


def icon_svg(car_png, size, maskable):
    """The car on the game's night-blue tile with a yellow ring; the maskable one bleeds to the
    edges and keeps the car inside the middle 80 %."""
    car = base64.b64encode(car_png).decode()
    if maskable:
        tile = '<rect width="100" height="100" fill="url(#bg)"/>'
        car_box = (18, 20, 64, 64)
    else:
        tile = ('<rect x="2" y="2" width="96" height="96" rx="22" fill="url(#bg)"/>'
                '<rect x="5" y="5" width="90" height="90" rx="19" fill="none" stroke="#FFC83D" stroke-width="3"/>')
        car_box = (8, 10, 84, 84)
    x, y, w, h = car_box
    return (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            f'width="{size}" height="{size}" viewBox="0 0 100 100">'
            '<defs><radialGradient id="bg" cx="50%" cy="40%" r="70%">'
            '<stop offset="0" stop-color="#2A4E8C"/><stop offset="1" stop-color="#14213D"/></radialGradient></defs>'
            f'{tile}<image x="{x}" y="{y}" width="{w}" height="{h}" xlink:href="data:image/png;base64,{car}"/></svg>')


def render_icon(car_png, size, maskable, out_path):
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as f:
        f.write(icon_svg(car_png, size, maskable))
        svg = f.name
    try:
        subprocess.run(["rsvg-convert", "--format", "png", "--width", str(size), "--height", str(size),
                        "--output", out_path, svg], check=True)
    finally:
        os.unlink(svg)


def write_ico(png_path, out_path, size):
    """A one-image .ico holding the PNG as it is, which every current browser reads."""
    with open(png_path, "rb") as f:
        png = f.read()
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(png), 6 + 16)
    with open(out_path, "wb") as f:
        f.write(header + entry + png)


def compress(path):
    with open(path, "rb") as f:
        raw = f.read()
    with open(path + ".gz", "wb") as f:
        f.write(gzip.compress(raw, 9, mtime=0))
    brotli = shutil.which("brotli")
    if brotli:
        subprocess.run([brotli, "--best", "--force", "--output=" + path + ".br", path], check=True)


def service_worker(version, files):
    return f"""// Keeps this version of the game for offline play. Every game file has its content's hash in
// its name, so a new version is a new cache: it is filled whole before it takes over, and the old
// one is dropped only then. The page itself is asked from the network first, so an update is seen
// at the next start, and taken from the cache when there is no network.
const version = {json.dumps(version)};
const files = {json.dumps(files)};
self.addEventListener('install', event => {{
  event.waitUntil(caches.open(version).then(cache => cache.addAll(files)).then(() => self.skipWaiting()));
}});
self.addEventListener('activate', event => {{
  event.waitUntil(caches.keys()
    .then(keys => Promise.all(keys.filter(k => k.startsWith('gearyard-') && k !== version).map(k => caches.delete(k))))
    .then(() => self.clients.claim()));
}});
self.addEventListener('fetch', event => {{
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  const page = request.mode === 'navigate';
  if (page) {{
    event.respondWith(fetch(request).then(response => {{
      if (response.ok) {{
        const copy = response.clone();
        caches.open(version).then(cache => cache.put('./', copy));
      }}
      return response;
    }}).catch(() => caches.match('./', {{cacheName: version}}).then(hit => hit || caches.match(request))));
    return;
  }}
  event.respondWith(caches.match(request, {{ignoreSearch: true}}).then(hit => hit || fetch(request)));
}});
"""


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    bin_dir, asset_root, site = sys.argv[1:]
    # Emptied rather than removed: a server may be serving from it.
    os.makedirs(site, exist_ok=True)
    for name in os.listdir(site):
        path = os.path.join(site, name)
        shutil.rmtree(path) if os.path.isdir(path) else os.unlink(path)

    files = {}
    for key, name in GAME_FILES.items():
        source = os.path.join(bin_dir, name)
        stem, ext = os.path.splitext(name)
        hashed = f"{stem}.{content_hash(source)}{ext}"
        shutil.copyfile(source, os.path.join(site, hashed))
        files[key] = {"url": hashed, "size": os.path.getsize(source)}

    with open(os.path.join(bin_dir, "gearyard.html"), encoding="utf-8") as f:
        page = f.read()
    start, end = page.index("/*FILES*/"), page.index("/*END*/")
    page = page[:start + len("/*FILES*/")] + json.dumps(files) + page[end:]
    for name in ("index.html", "gearyard.html"):
        with open(os.path.join(site, name), "w", encoding="utf-8") as f:
            f.write(page)

    with open(os.path.join(asset_root, ICON_CAR), "rb") as f:
        car = f.read()
    icons = []
    for size, maskable in ((192, False), (512, False), (512, True)):
        name = f"icon-{'maskable-' if maskable else ''}{size}.png"
        render_icon(car, size, maskable, os.path.join(site, name))
        icons.append({"src": name, "sizes": f"{size}x{size}", "type": "image/png",
                      "purpose": "maskable" if maskable else "any"})
    render_icon(car, 32, False, os.path.join(site, "favicon-32.png"))
    write_ico(os.path.join(site, "favicon-32.png"), os.path.join(site, "favicon.ico"), 32)

    manifest = {"name": "Gearyard", "short_name": "Gearyard", "description": "Buy cars, merge them into better ones and race.",
                "start_url": "./", "scope": "./", "display": "standalone", "orientation": "portrait",
                "background_color": "#14213D", "theme_color": "#14213D", "icons": icons}
    with open(os.path.join(site, "manifest.webmanifest"), "w", encoding="utf-8") as f:
        json.dump(manifest, f, indent=2)

    cached = ["./", "manifest.webmanifest", "favicon-32.png", "icon-192.png"] + [v["url"] for v in files.values()]
    version = "gearyard-" + hashlib.sha256("".join(cached).encode()).hexdigest()[:12]
    with open(os.path.join(site, "sw.js"), "w", encoding="utf-8") as f:
        f.write(service_worker(version, cached))

    for name in os.listdir(site):
        if name.endswith(COMPRESSED) or name == "sw.js":
            compress(os.path.join(site, name))

    sent = sum(os.path.getsize(os.path.join(site, v["url"] + ".gz")) for v in files.values())
    print(f"stage: {site}: {sent / 1048576:.2f} MiB of game files to send gzipped, version {version}")


if __name__ == "__main__":
    main()
