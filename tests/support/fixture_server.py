"""What the fixture servers on 127.0.0.1 share: a threaded server that logs
every request target to a file, one per line, and the start that prints
"PORT <n>" once it listens."""

import threading
from http.server import ThreadingHTTPServer


class LoggingServer(ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, port, handler, log_path):
        super().__init__(("127.0.0.1", port), handler)
        self.log_path = log_path
        self.log_lock = threading.Lock()

    def log_request_target(self, target):
        if not self.log_path:
            return
        with self.log_lock, open(self.log_path, "a", encoding="utf-8") as log:
            log.write(target + "\n")


def serve(server):
    print("PORT %d" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0
