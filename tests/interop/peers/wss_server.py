#!/usr/bin/env python3
"""A WSS server built on python's websockets, for the client's interop checks.

Usage: wss_server.py CERT KEY deflate|plain
Prints "READY <port>", then one "SEEN <path> <what>" line per thing worth checking. What each
connection does is chosen by its path.
"""
import asyncio
import signal
import ssl
import sys

import websockets

signal.alarm(60)  # never outlives a stuck test


def note(*parts):
    print("SEEN", *parts, flush=True)


async def serve(ws, path):
    if path == "/echo":
        async for message in ws:
            await ws.send(message)
    elif path.startswith("/close/"):
        code = int(path.split("/")[2])
        await ws.close(code, "closing " + str(code))
    elif path == "/ping":
        pong = await ws.ping(b"are you there")
        await asyncio.wait_for(pong, 5)
        note(path, "pong")
        await ws.send("after ping")
        await ws.wait_closed()
    elif path == "/fragments":
        await ws.send(["frag", "mented ", "text"])
        await ws.send([b"\x00\x01", b"\x02"])
        await ws.wait_closed()
    elif path == "/big":
        message = await ws.recv()
        note(path, "received", len(message))
        await ws.send(message)
        await ws.wait_closed()
    if ws.close_code is not None:
        note(path, "closed", ws.close_code, ws.close_reason or "-")


async def main():
    cert, key, mode = sys.argv[1:4]
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    compression = "deflate" if mode == "deflate" else None
    async with websockets.serve(serve, "127.0.0.1", 0, ssl=context, compression=compression,
                                max_size=4 * 1024 * 1024, ping_interval=None) as server:
        port = server.sockets[0].getsockname()[1]
        print("READY", port, flush=True)
        await asyncio.Future()


asyncio.run(main())
