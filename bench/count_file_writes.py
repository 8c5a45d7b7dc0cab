#!/usr/bin/env python3
"""Counts completed file writes (close after writing, or a file renamed into place) in the given
folders until it receives SIGTERM, then prints 'total max_per_file' and one 'count name' line per file.
Usage: count_file_writes.py folder..."""
import ctypes, os, select, signal, struct, sys

IN_CLOSE_WRITE, IN_MOVED_TO = 0x8, 0x80
libc = ctypes.CDLL("libc.so.6", use_errno=True)
fd = libc.inotify_init1(os.O_NONBLOCK)
watches = {}
for folder in sys.argv[1:]:
    os.makedirs(folder, exist_ok=True)
    wd = libc.inotify_add_watch(fd, folder.encode(), IN_CLOSE_WRITE | IN_MOVED_TO)
    watches[wd] = folder
counts = {}
running = True
def stop(*_):
    global running
    running = False
signal.signal(signal.SIGTERM, stop)
while running:
    try:
        ready, _, _ = select.select([fd], [], [], 0.5)
    except InterruptedError:
        continue
    if not ready:
        continue
    try:
        data = os.read(fd, 65536)
    except BlockingIOError:
        continue
    offset = 0
    while offset < len(data):
        wd, mask, _, length = struct.unpack_from("iIII", data, offset)
        name = data[offset + 16:offset + 16 + length].rstrip(b"\0").decode(errors="replace")
        offset += 16 + length
        # An atomic write shows as a temporary file closed and then renamed: count the rename only.
        if mask & IN_MOVED_TO or (mask & IN_CLOSE_WRITE and not name.startswith(".") and "tmp" not in name):
            key = os.path.join(os.path.basename(watches.get(wd, "?")), name)
            counts[key] = counts.get(key, 0) + 1
total = sum(counts.values())
print(total, max(counts.values()) if counts else 0)
for key, count in sorted(counts.items()):
    print(count, key)
