#!/usr/bin/env python3
"""A hand-framed WSS peer: it answers the opening and ends the channel in ways a library peer
will not (close frames followed by an untidy end, empty close frames, 1014, broken replies).

Usage: raw_peer.py CERT KEY
Prints "READY <port>", then "SEEN <path> <what>" lines. Each connection's path picks its case.
"""
import base64
import hashlib
import signal
import socket
import ssl
import struct
import sys
import threading

signal.alarm(60)
GUID = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11"


def note(*parts):
    print("SEEN", *parts, flush=True)


def frame(opcode, payload=b""):
    assert len(payload) < 126
    return bytes([0x80 | opcode, len(payload)]) + payload


def close_frame(code=None, reason=""):
    if code is None:
        return frame(0x8)
    return frame(0x8, struct.pack("!H", code) + reason.encode())


def read_exact(conn, n):
    data = b""
    while len(data) < n:
        chunk = conn.recv(n - len(data))
        if not chunk:
            raise EOFError
        data += chunk
    return data


def read_frame(conn):
    """One client frame: (opcode, unmasked payload)."""
    b0, b1 = read_exact(conn, 2)
    length = b1 & 0x7F
    if length == 126:
        length = struct.unpack("!H", read_exact(conn, 2))[0]
    elif length == 127:
        length = struct.unpack("!Q", read_exact(conn, 8))[0]
    mask = read_exact(conn, 4) if b1 & 0x80 else b"\0\0\0\0"
    payload = bytes(c ^ mask[i % 4] for i, c in enumerate(read_exact(conn, length)))
    return b0 & 0x0F, payload


def read_close(conn, path):
    """Reads up to the client's close frame and notes its code."""
    while True:
        opcode, payload = read_frame(conn)
        if opcode == 0x8:
            code = struct.unpack("!H", payload[:2])[0] if len(payload) >= 2 else "none"
            note(path, "client-close", code)
            return


def reset(conn):
    conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    conn.close()


def drop(conn):
    """Ends TCP without a TLS close_notify."""
    conn.shutdown(socket.SHUT_RDWR)
    conn.close()


def answer(path, key):
    accept = base64.b64encode(hashlib.sha1((key + GUID).encode()).digest()).decode()
    upgrade = ("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
               "Sec-WebSocket-Accept: %s\r\n")
    replies = {
        "/bad-accept": upgrade % base64.b64encode(b"0" * 20).decode() + "\r\n",
        "/not-upgraded": "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello",
        "/unasked-protocol": upgrade % accept + "Sec-WebSocket-Protocol: chat\r\n\r\n",
        "/asked-protocol": upgrade % accept + "Sec-WebSocket-Protocol: superchat\r\n\r\n",
        "/unoffered-extension": upgrade % accept + "Sec-WebSocket-Extensions: x-webkit-deflate-frame\r\n\r\n",
        "/lookalike-extension": upgrade % accept + "Sec-WebSocket-Extensions: permessage-deflate-x\r\n\r\n",
        "/bad-deflate-parameter": upgrade % accept + "Sec-WebSocket-Extensions: permessage-deflate; colour=blue\r\n\r\n",
    }
    return replies.get(path, upgrade % accept + "\r\n")


def serve(conn):
    try:
        request = b""
        while b"\r\n\r\n" not in request:
            chunk = conn.recv(4096)
            if not chunk:
                return
            request += chunk
        lines = request.decode().split("\r\n")
        path = lines[0].split(" ")[1]
        headers = {l.split(":", 1)[0].strip().lower(): l.split(":", 1)[1].strip() for l in lines[1:] if ":" in l}
        conn.sendall(answer(path, headers.get("sec-websocket-key", "")).encode())
        if path == "/close-then-tcp-end":
            conn.sendall(close_frame(4002, "done"))
            drop(conn)
        elif path == "/close-then-close-notify":
            conn.sendall(close_frame(4003, "early"))
            conn.settimeout(2)
            try:
                conn.unwrap()
            except (OSError, ssl.SSLError):
                pass
            drop(conn)
        elif path == "/close-then-reset":
            conn.sendall(close_frame(4004, "reset"))
            read_close(conn, path)  # a reset before that would discard the frame unread
            reset(conn)
        elif path == "/empty-close":
            conn.sendall(close_frame())
            read_close(conn, path)
            drop(conn)
        elif path == "/bad-gateway":
            conn.sendall(close_frame(1014, "upstream failed"))
            read_close(conn, path)
            drop(conn)
        elif path == "/answers-close-empty":
            read_close(conn, path)
            conn.sendall(close_frame())
            drop(conn)
        elif path == "/drop":
            conn.sendall(frame(0x1, b"hello"))
            conn.settimeout(1)
            try:
                conn.recv(1)  # lets the text go before the end
            except (OSError, ssl.SSLError):
                pass
            reset(conn)
        else:
            conn.settimeout(5)
            read_close(conn, path)
            conn.sendall(close_frame(1000))
            drop(conn)
    except (EOFError, OSError, ssl.SSLError) as error:
        note("error", type(error).__name__)


def main():
    cert, key = sys.argv[1:3]
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen()
    print("READY", listener.getsockname()[1], flush=True)
    while True:
        conn, _ = listener.accept()
        try:
            tls = context.wrap_socket(conn, server_side=True)
        except (OSError, ssl.SSLError):
            conn.close()
            continue
        threading.Thread(target=serve, args=(tls,), daemon=True).start()


main()
