#!/usr/bin/env python3
"""HTTP server for the download tests, on 127.0.0.1 at a free port written to the file named by
the first argument.

Every path serves the same 200,000 bytes (byte i is (7 i + i div 251) mod 256) with an ETag, a
Last-Modified date and ranges, except:
  /missing...  answers 404;
and, the query included in the path:
  ...drop...     cuts the connection half way through the first GET of each such path;
  ...changed...  has another ETag (and other bytes) after the first GET of each such path.
"""

import email.utils
import os
import http.server
import sys
import threading

SIZE = 200_000
BODY = bytes((i * 7 + i // 251) & 0xFF for i in range(SIZE))
CHANGED_BODY = bytes((b + 1) & 0xFF for b in BODY)
LAST_MODIFIED = email.utils.formatdate(1_700_000_000, usegmt=True)

_gets = {}
_lock = threading.Lock()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, format, *args):
        pass

    def _count_get(self):
        with _lock:
            count = _gets.get(self.path, 0)
            _gets[self.path] = count + 1
        return count

    def _answer(self, with_body):
        if self.path.startswith("/missing"):
            self.send_error(404)
            return
        count = self._count_get() if with_body else _gets.get(self.path, 0)
        changed = "changed" in self.path and count >= 1
        body = CHANGED_BODY if changed else BODY
        etag = '"v2"' if changed else '"v1"'
        start = 0
        range_header = self.headers.get("Range", "")
        if_range = self.headers.get("If-Range")
        if range_header.startswith("bytes=") and (if_range is None or if_range == etag):
            start = int(range_header[6:].split("-")[0])
        if start:
            self.send_response(206)
            self.send_header("Content-Range", f"bytes {start}-{SIZE - 1}/{SIZE}")
        else:
            self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(SIZE - start))
        self.send_header("ETag", etag)
        self.send_header("Last-Modified", LAST_MODIFIED)
        self.send_header("Accept-Ranges", "bytes")
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        if not with_body:
            return
        if "drop" in self.path and count == 0:
            self.wfile.write(body[start:start + (SIZE - start) // 2])
            self.wfile.flush()
            self.close_connection = True
            return
        self.wfile.write(body[start:])

    def do_HEAD(self):
        self._answer(False)

    def do_GET(self):
        self._answer(True)


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    with open(sys.argv[1] + ".tmp", "w") as port_file:
        port_file.write(str(server.server_address[1]))
    # The port file appears whole, under its final name.
    os.replace(sys.argv[1] + ".tmp", sys.argv[1])
    server.serve_forever()


if __name__ == "__main__":
    main()
